/*
 * Lets tests act on navigation bars, tab bars, alerts and action sheets, and read what they show.
 * The actions look up the live control, tap it, and report whether tap or tapAt returned something
 * other than null. The queries read the live state too, so nothing is kept here between calls.
 * When several alerts or sheets are up, the last one in the list is used.
 */
#include "ui/TestingControllers.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace ui::testing {

namespace testing_controllers_detail {

// Looks only at the last entry of shown and taps the first button whose title matches exactly; an
// equal title at a higher index is not reached.
template <class T>
bool tapTitled(const std::vector<std::shared_ptr<T>>& shown, std::string_view title) {
    if (shown.empty()) return false;
    auto& front = shown.back();
    for (long i = 0; i < front->numberOfButtons(); ++i) {
        if (front->buttonTitleAtIndex(i) != title) continue;
        auto button = front->buttons()[static_cast<std::size_t>(i)];
        return tap(*button) != nullptr;
    }
    return false;
}

}  // namespace testing_controllers_detail

bool tapBackButton(NavigationController& nav) {
    auto back = nav.navigationBar()->backButton();
    if (!back || !back->window()) return false;
    return tap(*back) != nullptr;
}

bool tapTab(TabBarController& tab, std::size_t index) {
    auto bar = tab.tabBar();
    // The index is checked before the bar is asked for that item's frame.
    if (index >= bar->items().size() || !bar->window() || bar->isHidden()) return false;
    cg::Rect f = bar->frameForItemAtIndex(index);
    // The middle of the item is tapped: x 80 with width 80 gives 120. It goes from bar to window
    // here, then to the screen.
    cg::Point p = bar->convertPointToView({f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2}, nullptr);
    p = bar->window()->convertPointToWindow(p, nullptr);
    return tapAt(p) != nullptr;
}

bool answerAlert(std::string_view buttonTitle) {
    return testing_controllers_detail::tapTitled(AlertView::visibleAlerts(), buttonTitle);
}

bool answerActionSheet(std::string_view buttonTitle) {
    return testing_controllers_detail::tapTitled(ActionSheet::visibleSheets(), buttonTitle);
}

// An empty result means no alert or an untitled one; isAlertShowing tells them apart.
std::string visibleAlertTitle() {
    auto shown = AlertView::visibleAlerts();
    return shown.empty() ? std::string() : shown.back()->title();
}

std::string visibleAlertMessage() {
    auto shown = AlertView::visibleAlerts();
    return shown.empty() ? std::string() : shown.back()->message();
}

bool isAlertShowing() { return !AlertView::visibleAlerts().empty(); }
bool isActionSheetShowing() { return !ActionSheet::visibleSheets().empty(); }

std::vector<std::string> navigationStackTitles(const NavigationController& nav) {
    std::vector<std::string> out;
    for (auto& vc : nav.viewControllers()) out.push_back(vc->title());
    return out;
}

ViewControllerPtr topPresentedViewController(const Window& window) {
    auto vc = rootViewController(window);
    while (vc && vc->presentedViewController()) vc = vc->presentedViewController();
    return vc;
}

}  // namespace ui::testing
