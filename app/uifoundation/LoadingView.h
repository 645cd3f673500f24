#pragma once
// The one full-screen loading overlay of the phone program, bound to the
// server calls it shows. A call's loading style decides what it shows:
// 1 the overlay, 2 the overlay with its close button, anything else only the
// network activity indicator.
//
// The overlay keeps the calls it shows (weakly, in the order shown), so the
// first of several calls to end does not take the overlay away from the
// others: it goes when the last shown call has ended, or at once when
// hiddenLoading is given no call. The close button cancels the latest shown
// call; the call's delegate hides the overlay on its cancel path.
//
// Main thread only; the shared instance lives until releaseInstance.

#include <memory>
#include <vector>

#include "app/uifoundation/LoadingOverlay.h"
#include "ca/Animation.h"
#include "ui/Button.h"
#include "ui/View.h"

class ZelService;

class LoadingView : public ui::View {
    ZEL_VIEW(LoadingView, ui::View)
public:
    // Made on first use with the main screen's bounds.
    static std::shared_ptr<LoadingView> getInstance();
    static void releaseInstance();

    void initWithFrame(const cg::Rect& frame) override;

    // nullptr shows the overlay with its close button, bound to no call.
    void showLoadingWithService(const std::shared_ptr<ZelService>& service);
    // The end of a call: it is no longer shown, and the overlay goes when no
    // shown call is left. A call that was never shown (style 0) hides
    // nothing; when it is the held call it ends as hiddenActivityIndicator.
    // nullptr hides the overlay whatever it shows.
    void hiddenLoading(const std::shared_ptr<ZelService>& ended = nullptr);
    // The end of a call of another style: the indicator goes off (unless the
    // overlay still shows calls) and the call is forgotten.
    void hiddenActivityIndicator();
    // The close button: cancels the latest shown call (and drops the calls
    // waiting for the install when that was the re-install call and its
    // cancel path left it shown); with none, hides.
    void close();

    ca::AnimationPtr opacityAnimation(float from, float to) const;

    // The latest call given to showLoadingWithService and not yet forgotten.
    const std::shared_ptr<ZelService>& service() const { return service_; }
    void setService(std::shared_ptr<ZelService> service) { service_ = std::move(service); }
    // From the first show until the next hide.
    bool isLoading() const { return loading_; }

    const ui::ViewPtr& panel() const { return parts_.panel; }
    const std::array<ui::ImageViewPtr, 3>& dots() const { return parts_.dots; }
    const ui::ButtonPtr& closeButton() const { return parts_.closeButton; }

private:
    std::vector<std::weak_ptr<ZelService>>::iterator findShown(const std::shared_ptr<ZelService>& service);
    // Drops ended and vanished calls; the latest call still shown, or null.
    std::shared_ptr<ZelService> latestShown();
    void hideOverlay();

    loading_overlay::Parts parts_;
    std::shared_ptr<ZelService> service_;
    std::vector<std::weak_ptr<ZelService>> shown_;
    bool loading_ = false;
};
