/*
 * Slides a drawer by animating its frame between an open and a closed position. The frame is the
 * one record of the state: isExpand reads its y, zoom sets it, and pullMessageList uses the first
 * to choose the target of the second. setFrameIsExpand places the drawer at a starting point
 * without animation, then opens it through zoom.
 */
#include "app/uifoundation/PullDownDrawerView.h"

#include "ui/Image.h"

ZEL_DEFINE_CLASS(PullDownDrawerView)

namespace pull_down_drawer_detail {
constexpr double kDuration = 0.5;
constexpr double kPeekPause = 0.4;
constexpr double kPeekHeight = 24;
// The closed drawer also clears the status and navigation bars.
constexpr double kBarsHeight = 64;
}  // namespace pull_down_drawer_detail

bool PullDownDrawerView::isExpand() const { return frame().origin.y >= 0; }

cg::Rect PullDownDrawerView::openFrame() const { return {0, 0, frame().size.width, frame().size.height}; }

// With a height of 300 the closed drawer sits at y = -300 - 64 = -364.
cg::Rect PullDownDrawerView::closedFrame() const {
    const auto s = frame().size;
    return {0, -s.height - pull_down_drawer_detail::kBarsHeight, s.width, s.height};
}

void PullDownDrawerView::showArrow(bool up) {
    if (drawerArrow_)
        drawerArrow_->setImage(
            ui::Image::imageNamed(up ? "flightstatus_drawerArrowUp.png" : "flightstatus_drawerArrowDown.png"));
}

void PullDownDrawerView::zoom(bool expand) {
    showArrow(expand);
    setFrame(expand ? openFrame() : closedFrame());
}

void PullDownDrawerView::pullMessageList() {
    std::weak_ptr<PullDownDrawerView> weak = std::static_pointer_cast<PullDownDrawerView>(shared_from_this());
    // Read before the animation block runs, because zoom changes the frame that isExpand looks at.
    const bool open = !isExpand();
    ui::View::animateWithDuration(pull_down_drawer_detail::kDuration, [weak, open] {
        if (auto self = weak.lock()) self->zoom(open);
    });
}

void PullDownDrawerView::setFrameIsExpand(bool expand) {
    namespace d = pull_down_drawer_detail;
    showArrow(false);
    const auto s = frame().size;
    std::weak_ptr<PullDownDrawerView> weak = std::static_pointer_cast<PullDownDrawerView>(shared_from_this());
    auto open = [weak] {
        if (auto self = weak.lock()) self->zoom(true);
    };
    if (expand) {
        setFrame({0, -s.height, s.width, s.height});
        ui::View::animateWithDuration(d::kDuration, open);
        return;
    }
    // With a height of 300 the peek starts at y = 24 - 300 = -276, opens to 0 and, after the
    // pause, ends at -300.
    setFrame({0, d::kPeekHeight - s.height, s.width, s.height});
    const auto options = ui::ViewAnimationOptionCurveEaseIn | ui::ViewAnimationOptionBeginFromCurrentState;
    ui::View::animateWithDuration(d::kDuration, 0, options, open, [weak, options](bool) {
        ui::View::animateWithDuration(d::kDuration, d::kPeekPause, options, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->showArrow(false);
            const auto size = self->frame().size;
            // Stops just above the top edge, without the extra 64 points of closedFrame; the
            // negative y still counts as closed.
            self->setFrame({0, -size.height, size.width, size.height});
        }, nullptr);
    });
}
