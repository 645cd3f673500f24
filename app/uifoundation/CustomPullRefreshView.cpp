/*
 * Draws a refresh strip of label, arrow and spinner and moves it between normal, pulling and
 * loading. While the user drags, forwarded scroll events switch between normal and pulling by the
 * offset. A drag that ends beyond the threshold tells the delegate, enters loading and opens the
 * scroll view's inset; the finished call closes the inset and returns to normal. The initializer
 * has to run before the rest, which uses the parts it creates. With the has-more flag off,
 * scrolling only shows the no-more text.
 */
#include "app/uifoundation/CustomPullRefreshView.h"

#include <algorithm>
#include <numbers>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Transaction.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(CustomPullRefreshView)

namespace custom_pull_refresh_detail {
constexpr double kStripHeight = 40;
constexpr double kArrowTurnDuration = 0.18;
constexpr double kOpenDuration = 0.2;
constexpr double kCloseDuration = 0.3;
// Where the label sits while the no-more text shows (not scaled).
constexpr double kNoMoreLabelX = 118;
constexpr const char* kPullingText = "松开刷新...";
constexpr const char* kLoadingText = "加载中...";
}  // namespace custom_pull_refresh_detail

std::shared_ptr<CustomPullRefreshView> CustomPullRefreshView::createWithFrame(const cg::Rect& frame, int type,
                                                                               ui::ImagePtr backgroundImage) {
    // Construction alone leaves the label, arrow and spinner null; the init call creates them.
    auto v = std::make_shared<CustomPullRefreshView>();
    v->initWithFrame(frame, type, std::move(backgroundImage));
    return v;
}

void CustomPullRefreshView::initWithFrame(const cg::Rect& frame, int type, ui::ImagePtr backgroundImage) {
    namespace d = custom_pull_refresh_detail;
    View::initWithFrame(frame);
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    type_ = type;
    const double k = ZelScreenMetrics::scaleX();
    // The 40-point row sits at the edge next to the content: in a header 100 points high it starts
    // at y = 60, in a footer at 0.
    const double base = type == kHeader ? frame.size.height - d::kStripHeight : 0;
    const bool onPicture = backgroundImage != nullptr;

    // Added before the other parts so that the picture lies beneath them.
    if (onPicture) {
        auto background = ui::ImageView::createWithFrame(bounds());
        background->setImage(backgroundImage);
        background->setUserInteractionEnabled(false);
        addSubview(background);
    }

    // Kept in a member because the no-more text moves the label, and setHasMore(true) has to bring
    // it back here.
    labelX_ = 138 * k;
    statusLabel_ = ui::Label::createWithFrame({labelX_, base, frame.size.width - labelX_, d::kStripHeight});
    statusLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    statusLabel_->setFont(ui::Font::boldSystemFontOfSize(13));
    statusLabel_->setTextColor(onPicture ? ui::Color::whiteColor() : qorinColor::hexColor("#7a7f83"));
    statusLabel_->setBackgroundColor(ui::Color::clearColor());
    statusLabel_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(statusLabel_);

    arrow_ = ca::Layer::create();
    arrow_->setFrame(onPicture ? cg::Rect{120 * k, base + 13, 12, 14} : cg::Rect{120 * k, base + 5, 11.5, 30});
    arrow_->setContentsGravity(ca::ContentsGravity::ResizeAspect);
    // A layer created by hand does not take on the screen's scale; without this the arrow would
    // look blurred on a high-density display.
    arrow_->setContentsScale(ui::Screen::mainScreen()->scale());
    if (auto image = ui::Image::imageNamed(onPicture ? "white_arrow.png" : "blueArrow.png"))
        arrow_->setContents(image->CGImage());
    layer()->addSublayer(arrow_);

    activity_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(
        onPicture ? ui::ActivityIndicatorViewStyle::White : ui::ActivityIndicatorViewStyle::Gray);
    activity_->setFrame({116 * k, base + 10, 20, 20});
    addSubview(activity_);

    hasMore_ = true;
    // Needs the label, arrow and spinner to exist already. On a fresh view state_ is normal from
    // the start, so the arrow takes its first direction without a turn.
    setState(kNormal);
    noMoreStr_.clear();
}

std::string CustomPullRefreshView::normalText() const {
    return type_ == kHeader ? "下拉即可刷新..." : "上拉即可刷新...";
}

// The two comparisons agree for a header at rest and for a footer being pulled, which gives the
// half turn. For a header being pulled, true == false fails and the picture stays as drawn.
ca::Transform3D CustomPullRefreshView::arrowTransform(int state) const {
    const bool turned = (type_ == kHeader) == (state == kNormal);
    return turned ? ca::Transform3D::makeRotation(std::numbers::pi, 0, 0, 1) : ca::Transform3D::identity();
}

// Passing false only records the flag; the strip changes at the next forwarded scroll event.
// Passing true undoes at once what that event did to the label's position, its text and the arrow.
void CustomPullRefreshView::setHasMore(bool hasMore) {
    hasMore_ = hasMore;
    if (!hasMore) return;
    auto f = statusLabel_->frame();
    f.origin.x = labelX_;
    statusLabel_->setFrame(f);
    statusLabel_->setText(normalText());
    arrow_->setHidden(false);
}

void CustomPullRefreshView::updateStatusTextColor(const ui::Color& color) { statusLabel_->setTextColor(color); }

void CustomPullRefreshView::setState(int state) {
    namespace d = custom_pull_refresh_detail;
    switch (state) {
        case kPulling:
            statusLabel_->setText(d::kPullingText);
            // The explicit transaction replaces the default duration of the layer's implicit
            // animation.
            ca::Transaction::begin();
            ca::Transaction::setAnimationDuration(d::kArrowTurnDuration);
            arrow_->setTransform(arrowTransform(kPulling));
            ca::Transaction::commit();
            break;
        case kNormal:
            // Only a strip that was being pulled turns its arrow back visibly. After loading the
            // arrow was hidden, so it is put straight into place below.
            if (state_ == kPulling) {
                ca::Transaction::begin();
                ca::Transaction::setAnimationDuration(d::kArrowTurnDuration);
                arrow_->setTransform(arrowTransform(kNormal));
                ca::Transaction::commit();
            }
            statusLabel_->setText(normalText());
            activity_->stopAnimating();
            // With actions disabled the arrow reappears at once instead of fading in.
            ca::Transaction::begin();
            ca::Transaction::setDisableActions(true);
            arrow_->setHidden(false);
            arrow_->setTransform(arrowTransform(kNormal));
            ca::Transaction::commit();
            break;
        case kLoading:
            statusLabel_->setText(d::kLoadingText);
            activity_->startAnimating();
            ca::Transaction::begin();
            ca::Transaction::setDisableActions(true);
            arrow_->setHidden(true);
            ca::Transaction::commit();
            break;
        default:
            // An unknown value returns before state_ is written, so both look and state stay as
            // they were.
            return;
    }
    // Stored last because the normal case above still needs the previous state.
    state_ = state;
}

// A delegate that is gone counts as not loading, just like one that gives no answer.
bool CustomPullRefreshView::delegateIsLoading() {
    auto d = delegate_.lock();
    return d && d->customPullRefreshDataSourceIsLoading(*this).value_or(false);
}

void CustomPullRefreshView::refreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    namespace d = custom_pull_refresh_detail;
    // Comes before all threshold logic, so no pull is tracked while there is nothing more to load.
    if (!hasMore_) {
        statusLabel_->setText(noMoreStr_);
        arrow_->setHidden(true);
        auto f = statusLabel_->frame();
        f.origin.x = d::kNoMoreLabelX;
        statusLabel_->setFrame(f);
        return;
    }
    const double y = scrollView.contentOffset().y;
    const double h = scrollView.frame().size.height;
    const double c = scrollView.contentSize().height;
    // While loading, the header's inset follows the offset within 0 to 60: y = -80 gives 60, y =
    // -30 gives 30 and y = 10 gives 0. The footer keeps a fixed 40.
    if (state_ == kLoading) {
        if (type_ == kHeader)
            scrollView.setContentInset({std::min(std::max(-y, 0.0), kHeaderLoadingInset), 0, 0, 0});
        else
            scrollView.setContentInset({0, 0, kFooterThreshold, 0});
        return;
    }
    // Only a finger on the view changes the state; movement after release leaves it alone.
    if (!scrollView.isDragging()) return;
    const bool loading = delegateIsLoading();
    if (type_ == kHeader) {
        // At y = -70 a normal header becomes pulling, and back at -50 it is normal again. At
        // exactly -65 neither test holds, so the state stays.
        if (state_ == kPulling && y > -kHeaderThreshold && y < 0 && !loading) setState(kNormal);
        if (state_ == kNormal && y < -kHeaderThreshold && !loading) setState(kPulling);
        // Clears an inset left over from loading, and only touches the scroll view when there is
        // one.
        if (scrollView.contentInset().top != 0) scrollView.setContentInset(ui::EdgeInsetsZero);
    } else {
        // The visible bottom edge is compared with the content's end plus 40. With h = 500 and c =
        // 1000, pulling starts once y passes 540.
        if (state_ == kPulling && y + h < c + kFooterThreshold && y > 0 && !loading) setState(kNormal);
        if (state_ == kNormal && y + h > c + kFooterThreshold && !loading) setState(kPulling);
        if (scrollView.contentInset().bottom != 0) scrollView.setContentInset(ui::EdgeInsetsZero);
    }
}

void CustomPullRefreshView::refreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    namespace d = custom_pull_refresh_detail;
    if (!hasMore_) return;
    const bool loading = delegateIsLoading();
    const double y = scrollView.contentOffset().y;
    const double h = scrollView.frame().size.height;
    const double c = scrollView.contentSize().height;
    // Decided from the offset at release, not from state_: a header let go at -70 triggers, one at
    // -60 does not.
    const bool beyond = type_ == kHeader ? y <= -kHeaderThreshold : y + h > c + kFooterThreshold;
    if (!beyond || loading) return;
    // The delegate is told first, so refreshState() read inside the callback still gives the state
    // before loading.
    if (auto delegate = delegate_.lock()) delegate->customPullRefreshDidTriggerRefresh(*this);
    setState(kLoading);
    const ui::EdgeInsets open = type_ == kHeader ? ui::EdgeInsets{kHeaderLoadingInset, 0, 0, 0}
                                                 : ui::EdgeInsets{0, 0, kFooterThreshold, 0};
    // Held weakly so that the animation does not keep the scroll view alive; if it has gone, the
    // block does nothing.
    auto weak = std::weak_ptr<ui::View>(std::static_pointer_cast<ui::View>(scrollView.shared_from_this()));
    ui::View::animateWithDuration(d::kOpenDuration, [weak, open] {
        if (auto sv = std::dynamic_pointer_cast<ui::ScrollView>(weak.lock())) sv->setContentInset(open);
    });
}

// Of the scroll view handlers only this one ends the loading state, because the did-scroll handler
// returns early while it lasts. Without this call the spinner keeps running and the inset stays
// open.
void CustomPullRefreshView::refreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    namespace d = custom_pull_refresh_detail;
    auto weak = std::weak_ptr<ui::View>(std::static_pointer_cast<ui::View>(scrollView.shared_from_this()));
    ui::View::animateWithDuration(d::kCloseDuration, [weak] {
        if (auto sv = std::dynamic_pointer_cast<ui::ScrollView>(weak.lock())) sv->setContentInset(ui::EdgeInsetsZero);
    });
    setState(kNormal);
}
