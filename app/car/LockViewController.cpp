/*
 * Builds the phone's cover and finds the screen to present it over. The button is made at
 * creation, before the view loads, so presentFor can attach its target first; viewDidLoad then
 * lays that same button over the background. Frames are worked out once from the main screen's
 * bounds and are not recomputed here.
 */
#include "app/car/LockViewController.h"

#include "app/shell/UsageStatistics.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "app/car/DOUSDLManager.h"

ZEL_DEFINE_CLASS(LockViewController)

std::shared_ptr<LockViewController> LockViewController::createWithButton() {
    auto vc = std::make_shared<LockViewController>();
    vc->initWithButton();
    return vc;
}

void LockViewController::initWithButton() {
    ZelUIViewController::init();
    const cg::Rect screen = ui::Screen::mainScreen()->bounds();
    const double w = screen.size.width, h = screen.size.height;
    button_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // Centred at (W / 2, H - 20 - 44 - 32).
    button_->setFrame({{w / 2 - 209.0 / 2, h - 96 - 59.0 / 2}, {209, 59}});
    button_->setImage(ui::Image::imageNamed("ford_unlock.png"), ui::ControlStateNormal);
    button_->setImage(ui::Image::imageNamed("ford_unlock_selected.png"), ui::ControlStateHighlighted);
}

void LockViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(qorinColor::hexColor("#05213d"));
    const cg::Rect screen = ui::Screen::mainScreen()->bounds();
    const double w = screen.size.width, h = screen.size.height;
    auto logo = ui::ImageView::createWithImage(ui::Image::imageNamed("Ford_logo_no_background"));
    // On a 375 x 667 screen the emblem starts at (91, 115.7) and ends at y 426.7, above the
    // button, which starts at y 541.5.
    logo->setFrame({{w / 2 - 193.0 / 2, (h - 64) * 0.4 + 30 - 311.0 / 2}, {193, 311}});
    view()->addSubview(logo);
    // Only initWithButton sets button_, so it has to run before the view loads.
    view()->addSubview(button_);
}

void LockViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    UsageStatistics::beginLogPageView(kPageName);
}

void LockViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    UsageStatistics::endLogPageView(kPageName);
}

// Takes the screen down but leaves the owner's pointer set; the static dismiss also clears it.
void LockViewController::unlockClicked() { dismissViewControllerAnimated(true); }

void LockViewController::unlock(const ns::ObjectPtr&) { dismissViewControllerAnimated(true); }

// Null when there is no key window; presentFor then still returns its lock, but unpresented.
ui::ViewControllerPtr LockViewController::presenterForLock() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    // Follows the presentation chain to its end: a root presenting A, which presents B, gives B.
    ui::ViewControllerPtr vc = ui::rootViewController(*window);
    while (vc && vc->presentedViewController()) vc = vc->presentedViewController();
    return vc;
}

// The pointer is taken by reference so the caller's own copy ends null, and a second call does
// nothing.
void LockViewController::dismiss(std::shared_ptr<LockViewController>& lock) {
    if (lock) lock->dismissViewControllerAnimated(true);
    lock.reset();
}

void LockViewController::addLocalNotification() {
    DOUSDLManager::sharedManager()->showAlertWithString(std::string("您的行程2016-06-24上海虹桥到北京首都的CA1832次航班已到达"),
                                                        std::nullopt, std::nullopt);
}
