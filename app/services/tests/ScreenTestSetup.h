#pragma once
// The older names of two shared screen-test steps, for the folders whose
// tests still call them by these names (app/testing/ScreenTesting.h).
#include "app/testing/ScreenTesting.h"

namespace screen_testing {

using app_testing::captureRequests;

inline void showStack(ui::WindowPtr& window, ui::NavigationControllerPtr& nav) {
    app_testing::ScreenHelpers::showStack(window, nav);
}

}  // namespace screen_testing
