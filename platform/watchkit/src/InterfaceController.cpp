/*
 * Gives a controller its root group and hands its requests to the shared Watch. init makes the
 * group and lets Storyboard fill it with the scene's objects. Titles and activities are stored
 * here first and then announced with controllerChanged, while presenting and dismissing go
 * straight to the watch, which holds the stack of presentations.
 */
#include "watchkit/InterfaceController.h"

#include "ui/Application.h"
#include "watchkit/Storyboard.h"
#include "watchkit/Watch.h"

namespace watchkit {

ZEL_DEFINE_CLASS_NAMED(InterfaceController, "WKInterfaceController")
ZEL_DEFINE_CLASS_NAMED(UserNotificationInterfaceController, "WKUserNotificationInterfaceController")

void InterfaceController::init() {
    // The root has to exist before build, since the scene's builder puts its objects into it. A
    // relative width of 1 fills whatever width the screen offers.
    root_ = InterfaceGroup::create();
    root_->setWidth(Dimension::relative(1));
    root_->setInsets({2, 2, 4, 2});
    Storyboard::build(*this, *root_);
}

void InterfaceController::becomeCurrentPage() {
    // Remembered for a controller that is not in a presented set yet; the loop below then finds no
    // match and scrolls nothing.
    wantsCurrentPage_ = true;
    // Already in a set: that page comes into view.
    auto watch = Watch::shared();
    const auto pages = watch->presentedPages();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].get() == this && watch->currentPageIndex() != long(i)) watch->showPage(long(i));
}

void InterfaceController::presentControllerWithNames(const std::vector<std::string>& names,
                                                     const std::vector<ns::Value>& contexts) {
    Watch::shared()->present(*this, names, contexts);
}

void InterfaceController::presentControllerWithName(const std::string& name, const ns::Value& context) {
    // Wrapped as lists of one, so a single screen takes the same path as a page set.
    Watch::shared()->present(*this, {name}, {context});
}

void InterfaceController::dismissController() { Watch::shared()->dismiss(*this); }

void InterfaceController::setTitle(const std::string& title) {
    title_ = title;
    Watch::shared()->controllerChanged(*this);
}

void InterfaceController::updateUserActivity(const std::string& type, const ns::Value& userInfo,
                                             const std::string& webpageURL) {
    // Stored before the call below, which passes just the controller, so the new activity is
    // already in place when the watch is told.
    activity_ = UserActivity{type, userInfo, webpageURL};
    Watch::shared()->controllerChanged(*this);
}

void InterfaceController::invalidateUserActivity() { activity_.reset(); }

void InterfaceController::openParentApplication(const ns::Value& userInfo, std::function<void(ns::Value reply)> reply,
                                                std::function<void(const ns::Error& error)> failure) {
    ui::Application::openParentApplication(userInfo, std::move(reply), std::move(failure));
}

void InterfaceController::addMenuItem(const std::string& imageName, const std::string& title,
                                      std::function<void()> action) {
    menu_.push_back({imageName, title, std::move(action)});
}

}  // namespace watchkit
