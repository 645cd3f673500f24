/*
 * Records view life cycle calls as "name event" strings in a log that several controllers can
 * share, so tests can check their relative order.
 */
#pragma once
// A view controller that logs its life cycle ("A load", "A willAppear", ...).

#include <memory>
#include <string>
#include <vector>

#include "ui/ViewController.h"

namespace controllers_test {

using Log = std::vector<std::string>;

class LoggingController : public ui::ViewController {
public:
    // Not owned: it must outlive the controller's last callback. Null turns logging off.
    Log* log = nullptr;
    std::string name;

    void loadView() override {
        // Logged before the base call, so it precedes anything the base triggers.
        put("loadView");
        ui::ViewController::loadView();
    }
    void viewDidLoad() override { put("didLoad"); }
    void viewWillAppear(bool) override { put("willAppear"); }
    void viewDidAppear(bool) override { put("didAppear"); }
    void viewWillDisappear(bool) override { put("willDisappear"); }
    void viewDidDisappear(bool) override { put("didDisappear"); }

private:
    void put(const char* what) {
        if (log) log->push_back(name + " " + what);
    }
};

inline std::shared_ptr<LoggingController> logging(std::string name, Log* log) {
    auto vc = LoggingController::create<LoggingController>();
    vc->name = std::move(name);
    vc->log = log;
    // Reads the member because the parameter has been moved from.
    vc->setTitle(vc->name);
    return vc;
}

}  // namespace controllers_test
