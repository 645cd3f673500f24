/*
 * Runs the shared waiting overlay: building it, showing it with moving dots, and fading it out.
 * loading_ is set before the overlay is presented and cleared before the fade, which lets the fade
 * ask whether the view has been shown again in the meantime.
 */
#include "app/uifoundation/WaitingView.h"

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(WaitingView)

std::shared_ptr<WaitingView> WaitingView::getInstance() {
    return ns::sharedInstance<WaitingView>([] {
        return WaitingView::createWithFrame(
            cg::Rect(0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight()));
    });
}

void WaitingView::releaseInstance() { ns::releaseSharedInstance<WaitingView>(); }

void WaitingView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    // The view owns the button and the button owns this action, so the weakly held target avoids a
    // reference cycle.
    parts_ = loading_overlay::build(*this, zelAction(self<WaitingView>(), &WaitingView::close));
}

void WaitingView::showLoading() {
    parts_.closeButton->setHidden(false);
    loading_ = true;
    loading_overlay::startDots(parts_);
    loading_overlay::setNetworkActivity(true);
    loading_overlay::present(self<WaitingView>());
}

void WaitingView::hiddenLoading() {
    loading_ = false;
    loading_overlay::stopDots(parts_);
    loading_overlay::setNetworkActivity(false);
    std::weak_ptr<WaitingView> weak = self<WaitingView>();
    // Answers true when showLoading has run again since the fade was requested, and false once the
    // view is gone.
    loading_overlay::fadeOut(self<WaitingView>(), [weak] {
        auto v = weak.lock();
        return v && v->loading_;
    });
}

void WaitingView::hiddenActivityIndicator() { loading_overlay::setNetworkActivity(false); }

void WaitingView::close() {
    // Holds the view until the end of the call, even if the delegate releases the shared instance.
    auto keep = self<WaitingView>();
    hiddenLoading();
    if (auto delegate = closedelegate()) delegate->closeClicked();
}

ca::AnimationPtr WaitingView::opacityAnimation(float from, float to) const {
    return loading_overlay::opacityAnimation(from, to);
}
