#include "app/uifoundation/LoadingView.h"

#include <algorithm>
#include <mutex>

#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Network/ZelService.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(LoadingView)

std::shared_ptr<LoadingView> LoadingView::getInstance() {
    return ns::sharedInstance<LoadingView>([] {
        return LoadingView::createWithFrame(
            cg::Rect(0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight()));
    });
}

void LoadingView::releaseInstance() { ns::releaseSharedInstance<LoadingView>(); }

void LoadingView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    parts_ = loading_overlay::build(*this, zelAction(self<LoadingView>(), &LoadingView::close));
}

void LoadingView::showLoadingWithService(const std::shared_ptr<ZelService>& service) {
    if (service) {
        service_ = service;
        const long style = service->loadingStyle();
        if (style == 2) {
            parts_.closeButton->setHidden(false);
        } else if (style == 1) {
            parts_.closeButton->setHidden(true);
        } else {
            loading_overlay::setNetworkActivity(true);
            return;
        }
        if (findShown(service) == shown_.end()) shown_.push_back(service);
    } else {
        parts_.closeButton->setHidden(false);
    }
    if (loading_) return;
    loading_ = true;
    loading_overlay::startDots(parts_);
    loading_overlay::setNetworkActivity(true);
    loading_overlay::present(self<LoadingView>());
}

std::vector<std::weak_ptr<ZelService>>::iterator LoadingView::findShown(const std::shared_ptr<ZelService>& service) {
    return std::find_if(shown_.begin(), shown_.end(),
                        [&](const std::weak_ptr<ZelService>& w) { return w.lock() == service; });
}

std::shared_ptr<ZelService> LoadingView::latestShown() {
    std::erase_if(shown_, [](const std::weak_ptr<ZelService>& w) { return w.expired(); });
    return shown_.empty() ? nullptr : shown_.back().lock();
}

void LoadingView::hiddenLoading(const std::shared_ptr<ZelService>& ended) {
    if (ended) {
        auto it = findShown(ended);
        if (it == shown_.end()) {
            // A call that only lit the indicator: its end puts that out too.
            if (ended == service_) hiddenActivityIndicator();
            return;
        }
        shown_.erase(it);
        if (auto latest = latestShown()) {
            service_ = latest;
            parts_.closeButton->setHidden(latest->loadingStyle() != 2);
            return;
        }
    }
    hideOverlay();
}

void LoadingView::hideOverlay() {
    loading_ = false;
    service_ = nullptr;
    shown_.clear();
    loading_overlay::stopDots(parts_);
    loading_overlay::setNetworkActivity(false);
    std::weak_ptr<LoadingView> weak = self<LoadingView>();
    loading_overlay::fadeOut(self<LoadingView>(), [weak] {
        auto v = weak.lock();
        return v && v->loading_;
    });
}

void LoadingView::hiddenActivityIndicator() {
    // The overlay's own calls still run: the indicator stays on for them.
    if (loading_) {
        service_ = latestShown();
        return;
    }
    loading_overlay::setNetworkActivity(false);
    service_ = nullptr;
}

void LoadingView::close() {
    auto keep = self<LoadingView>();
    auto target = latestShown();
    if (!target) {
        hiddenLoading();
        return;
    }
    // The cancel reaches the call's delegate before cancelService returns;
    // the delegate hides the overlay there.
    target->cancelService();
    // The waiting calls go only when nobody on the cancel path took the
    // re-install call down (the request adapter does, and then they stay).
    if (findShown(target) != shown_.end() && target->serviceType() == 1) {
        auto queue = ServiceQueue::getIMDelegateInstance();
        std::lock_guard lock(queue->mutex());
        queue->removeAllQueues();
    }
    // A call that was not running, or a delegate that does not hide on
    // cancel, must not leave the user behind a veil they cannot close; hides
    // are counted, so one already done is not repeated.
    hiddenLoading(target);
    service_ = latestShown();
}

ca::AnimationPtr LoadingView::opacityAnimation(float from, float to) const {
    return loading_overlay::opacityAnimation(from, to);
}
