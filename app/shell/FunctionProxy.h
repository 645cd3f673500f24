#pragma once
// The function router: opens the program's functions by number and puts the
// home back in front. Every screen it opens goes onto the root stack, the
// navigation controller around the root tab bar controller. Class
// operations only; main thread.

#include "ui/Window.h"

class FunctionProxy {
public:
    FunctionProxy() = delete;

    // Brings the home tab to the front of the root stack; with login, the
    // login screen follows 0.1 s later.
    static void backToHome(bool login);
    // openHomepageInWindow with the key window.
    static void openHomepage();
    // Selects the home tab and makes the navigation controller (tag 1000)
    // around the root tab bar controller the window's root.
    static void openHomepageInWindow(ui::Window& window);

    static constexpr long kRootStackTag = 1000;
    static constexpr double kLoginDelay = 0.1;
};
