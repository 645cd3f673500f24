#pragma once
// What the screen tests of several folders set up alike: the program's
// requests captured on their way to the sample back end, and a key window
// whose root is a navigation stack.
#include <memory>
#include <vector>

#include "ZelCore/tests/ServiceTesting.h"
#include "app/services/ZelRequestHandler.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace screen_testing {

// Each request the program makes lands in requests and is still sent.
inline void captureRequests(std::vector<std::shared_ptr<service_testing::CapturingURLRequest>>& requests) {
    ZelRequestHandler::setRequestFactory([&requests] {
        auto request = service_testing::CapturingURLRequest::create();
        request->forward = true;
        requests.push_back(request);
        return request;
    });
}

// A key window showing a navigation stack over an empty screen.
inline void showStack(ui::WindowPtr& window, ui::NavigationControllerPtr& nav) {
    window = ui::Window::create();
    nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
    ui::setRootViewController(*window, nav);
    window->makeKeyAndVisible();
    ui::testing::advance(0.1);
}

}  // namespace screen_testing
