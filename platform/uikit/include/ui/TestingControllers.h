#pragma once
// Test-driver additions for controllers: taps on the back button, the tabs,
// alert and action-sheet buttons, and the stacks they change.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

namespace ui::testing {

// Taps the navigation bar's back button; false when none shows.
bool tapBackButton(NavigationController& nav);
// Taps the tab (the delegate is asked, as for a person); false out of range.
bool tapTab(TabBarController& tab, std::size_t index);
// Taps the button with the title on the frontmost alert / action sheet; false
// when no alert or sheet shows such a button.
bool answerAlert(std::string_view buttonTitle);
bool answerActionSheet(std::string_view buttonTitle);
// The frontmost alert's title and message ("" when none shows).
std::string visibleAlertTitle();
std::string visibleAlertMessage();
bool isAlertShowing();
bool isActionSheetShowing();

// The navigation stack's titles, bottom first.
std::vector<std::string> navigationStackTitles(const NavigationController& nav);
// The controller shown at the top of the window's presentation chain.
ViewControllerPtr topPresentedViewController(const Window& window);

}  // namespace ui::testing
