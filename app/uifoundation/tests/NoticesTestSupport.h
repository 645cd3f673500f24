#pragma once
// Shared by the notice, dialog and ServiceUI tests: the registered classes,
// a key window on a chosen screen, what a view shows now, and instances of
// classes that other folders own, found by their runtime names.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/AppClasses.h"
#include "app/testing/ScreenTesting.h"
#include "ns/Object.h"
#include "ui/Window.h"

namespace notices_testing {

// The opacity on screen now (running animations included).
inline double shownOpacity(const ui::View& view) { return view.layer()->presentationLayer()->opacity(); }

// An instance of the class registered under the name: the owner's class
// when it is registered, else the stand-in (which registers under the name).
template <class StandIn, class T>
std::shared_ptr<T> instanceNamed(std::string_view name) {
    if (!ns::Class::named(name)) StandIn::classObject();
    const ns::Class* cls = ns::Class::named(name);
    if (!cls) return nullptr;
    return std::dynamic_pointer_cast<T>(cls->createInstance());
}

class NoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    // A new key window on a screen of that size.
    void onScreen(double width, double height) {
        app_testing::ScreenHelpers::useScreen(width, height);
        window->setHidden(true);
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        if (window) window->setHidden(true);
    }

    ui::WindowPtr window;
};

}  // namespace notices_testing
