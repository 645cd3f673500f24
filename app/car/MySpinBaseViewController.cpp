/*
 * Runs one repeating refresh timer for a head-unit screen, from startRefreshData until the view
 * disappears or the object is destroyed. Appearing does not start it, so a screen must call
 * startRefreshData itself.
 */
#include "app/car/MySpinBaseViewController.h"

ZEL_DEFINE_CLASS(MySpinBaseViewController)

void MySpinBaseViewController::initWithRemoteScreenSize(cg::Size size) {
    init();
    remoteScreeSize_ = size;
}

MySpinBaseViewController::~MySpinBaseViewController() { stopTimer(); }

// The phone's bar and back button do not belong on the head unit.
void MySpinBaseViewController::viewDidLoad() { ui::ViewController::viewDidLoad(); }

void MySpinBaseViewController::viewWillAppear(bool animated) { ui::ViewController::viewWillAppear(animated); }

void MySpinBaseViewController::viewDidDisappear(bool animated) {
    ZelUIViewController::viewDidDisappear(animated);
    stopTimer();
}

void MySpinBaseViewController::stopTimer() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_ = nullptr;
}

void MySpinBaseViewController::startRefreshData() {
    stopTimer();
    // A strong capture would let the timer's callback keep the screen alive.
    std::weak_ptr<MySpinBaseViewController> weak = self<MySpinBaseViewController>();
    refreshTimer_ = ns::Timer::scheduledTimerWithTimeInterval(kRefreshInterval, true, [weak](ns::Timer&) {
        if (auto me = weak.lock()) me->refreshData();
    });
    refreshData();
}

void MySpinBaseViewController::alertViewClickedButtonAtIndex(myspin::AlertView&, long buttonIndex) {
    // Retrying restarts the interval too: tapped 200 s into a period, the next timed refresh comes
    // 300 s after the tap.
    if (buttonIndex == 1) startRefreshData();
}
