#include "extensions/common/UIMultiPageView.h"

ZEL_DEFINE_CLASS(UIMultiPageView)

namespace multi_page_view_detail {
constexpr double kFlickSpeed = 300;
constexpr double kSettleTime = 0.2;
}  // namespace multi_page_view_detail

std::shared_ptr<UIMultiPageView> UIMultiPageView::createWithFrame(
    const cg::Rect& frame, const std::shared_ptr<UIMultiPageViewDelegate>& delegate) {
    auto view = ui::View::createWithFrame<UIMultiPageView>(frame);
    view->delegate_ = delegate;
    view->currentIndex_ = 0;
    view->numberOfPages_ = delegate ? delegate->pageViewNumberOfPages(*view) : 0;
    std::weak_ptr<UIMultiPageView> weak = view;
    view->panGesture_ =
        ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            if (auto self = weak.lock()) self->onPanGesture(static_cast<ui::PanGestureRecognizer&>(g));
        });
    view->panGesture_->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(view));
    view->addGestureRecognizer(view->panGesture_);
    view->initContentForOffset(0);
    view->updateViewFrameAccordingToTranslation(0);
    return view;
}

void UIMultiPageView::setCurrentIndex(std::int64_t index) {
    if (!isIndexInRange(index)) return;
    currentIndex_ = index;
    for (auto* slot : {&activeViewLeft_, &activeView_, &activeViewRight_}) {
        if (*slot) (*slot)->removeFromSuperview();
        slot->reset();
    }
    initContentForOffset(0);
    updateViewFrameAccordingToTranslation(0);
}

void UIMultiPageView::initContentForOffset(int d) {
    const std::int64_t index = currentIndex_ + d;
    if (!isIndexInRange(index)) return;
    ui::ViewPtr& slot = d < 0 ? activeViewLeft_ : d > 0 ? activeViewRight_ : activeView_;
    if (slot) return;
    auto delegate = delegate_.lock();
    if (!delegate) return;
    slot = delegate->pageViewViewForPageAtIndex(*this, index);
    if (slot) addSubview(slot);
}

void UIMultiPageView::updateViewFrameAccordingToTranslation(double t) {
    const cg::Size size = frame().size;
    if (activeViewLeft_) activeViewLeft_->setFrame({t - size.width, 0, size.width, size.height});
    if (activeView_) activeView_->setFrame({t, 0, size.width, size.height});
    if (activeViewRight_) activeViewRight_->setFrame({size.width + t, 0, size.width, size.height});
}

int UIMultiPageView::dragDirection(double x) { return x < 0 ? 1 : x > 0 ? -1 : 0; }

int UIMultiPageView::finalDirectionAccordingToGesture(ui::PanGestureRecognizer& gesture) const {
    const double velocity = gesture.velocityInView(this).x;
    const double translation = gesture.translationInView(this).x;
    const double half = frame().size.width / 2;
    if (velocity < -multi_page_view_detail::kFlickSpeed || translation < -half) return 1;
    if (velocity > multi_page_view_detail::kFlickSpeed || translation > half) return -1;
    return 0;
}

void UIMultiPageView::onPanGesture(ui::PanGestureRecognizer& gesture) {
    switch (gesture.state()) {
        case ui::GestureRecognizerState::Changed: {
            const double x = gesture.translationInView(this).x;
            const int d = dragDirection(x);
            if (isIndexInRange(currentIndex_ + d)) {
                initContentForOffset(d);
                updateViewFrameAccordingToTranslation(x);
            }
            break;
        }
        case ui::GestureRecognizerState::Ended:
            updatePageStatusAfterGestureEnd(gesture);
            break;
        case ui::GestureRecognizerState::Cancelled:
            settle(0);
            break;
        default:
            break;
    }
}

void UIMultiPageView::updatePageStatusAfterGestureEnd(ui::PanGestureRecognizer& gesture) {
    int d = finalDirectionAccordingToGesture(gesture);
    // Past the first or last page the pages slide back.
    if (!isIndexInRange(currentIndex_ + d)) d = 0;
    currentIndex_ += d;
    settle(d);
}

void UIMultiPageView::settle(int d) {
    std::weak_ptr<UIMultiPageView> weak = self<UIMultiPageView>();
    const double width = frame().size.width;
    ui::View::animateWithDuration(
        multi_page_view_detail::kSettleTime,
        [weak, d, width] {
            if (auto self = weak.lock()) self->updateViewFrameAccordingToTranslation(-d * width);
        },
        [weak, d](bool) {
            if (auto self = weak.lock()) self->animationDidStop(d);
        });
}

void UIMultiPageView::animationDidStop(int d) {
    if (d == -1) {
        if (activeViewRight_) activeViewRight_->removeFromSuperview();
        activeViewRight_ = std::move(activeView_);
        activeView_ = std::move(activeViewLeft_);
        activeViewLeft_.reset();
    } else if (d == 1) {
        if (activeViewLeft_) activeViewLeft_->removeFromSuperview();
        activeViewLeft_ = std::move(activeView_);
        activeView_ = std::move(activeViewRight_);
        activeViewRight_.reset();
    }
    if (auto delegate = delegate_.lock()) delegate->pageViewDidScrollToIndex(*this, currentIndex_);
}
