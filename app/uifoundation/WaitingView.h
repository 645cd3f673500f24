#pragma once
// The twin of LoadingView for work that is not a server call (the photo
// upload of the tax-rebate flow): the same veil, dots and close button, no
// call; the close button hides it and tells closedelegate. Main thread only.

#include <array>
#include <memory>

#include "app/uifoundation/LoadingOverlay.h"
#include "app/uifoundation/LoadingViewDelegate.h"
#include "ca/Animation.h"
#include "ui/Button.h"
#include "ui/View.h"

class WaitingView : public ui::View {
    ZEL_VIEW(WaitingView, ui::View)
public:
    // Made on first use with the main screen's bounds.
    static std::shared_ptr<WaitingView> getInstance();
    static void releaseInstance();

    void initWithFrame(const cg::Rect& frame) override;

    // The overlay with its close button, on the key window; the dots start
    // again at every call.
    void showLoading();
    void hiddenLoading();
    void hiddenActivityIndicator();
    // The close button: hides, then tells the delegate.
    void close();

    ca::AnimationPtr opacityAnimation(float from, float to) const;

    std::shared_ptr<LoadingViewDelegate> closedelegate() const { return closedelegate_.lock(); }
    void setClosedelegate(std::weak_ptr<LoadingViewDelegate> delegate) { closedelegate_ = std::move(delegate); }
    bool isLoading() const { return loading_; }

    const ui::ViewPtr& panel() const { return parts_.panel; }
    const std::array<ui::ImageViewPtr, 3>& dots() const { return parts_.dots; }
    const ui::ButtonPtr& closeButton() const { return parts_.closeButton; }

private:
    loading_overlay::Parts parts_;
    std::weak_ptr<LoadingViewDelegate> closedelegate_;
    bool loading_ = false;
};
