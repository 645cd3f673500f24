#include "ui/RefreshControl.h"

#include <algorithm>

#include "ui/Font.h"
#include "ui/ScrollView.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(RefreshControl, "UIRefreshControl")

void RefreshControl::initWithFrame(const cg::Rect& frame) {
    Control::initWithFrame(frame);
    setBackgroundColor(Color::clearColor());
    spinner_ = ActivityIndicatorView::createWithActivityIndicatorStyle(ActivityIndicatorViewStyle::Gray);
    spinner_->setHidesWhenStopped(false);
    spinner_->setHidden(true);
    addSubview(spinner_);
    titleLabel_ = Label::createWithFrame(cg::RectZero);
    titleLabel_->setFont(Font::systemFontOfSize(12));
    titleLabel_->setTextColor(Color::fromRGB(0x8e8e93));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setBackgroundColor(Color::clearColor());
    addSubview(titleLabel_);
}

ScrollView* RefreshControl::scrollView() const { return dynamic_cast<ScrollView*>(superview()); }

void RefreshControl::didMoveToSuperview() {
    Control::didMoveToSuperview();
    if (auto* s = scrollView()) {
        if (s->refreshControl().get() != this) s->setRefreshControl(self<RefreshControl>());
        setFrame({0, -kHeight, s->bounds().size.width, kHeight});
        setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    }
}

void RefreshControl::layoutSubviews() {
    Control::layoutSubviews();
    const cg::Rect b = bounds();
    const bool titled = !title_.empty();
    spinner_->setCenter({b.size.width / 2, titled ? b.size.height / 2 - 8 : b.size.height / 2});
    titleLabel_->setFrame({0, b.size.height - 22, b.size.width, 16});
    titleLabel_->setHidden(!titled);
}

void RefreshControl::setAttributedTitle(std::string title) {
    title_ = std::move(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void RefreshControl::setTintColor(std::optional<Color> color) {
    tint_ = color;
    spinner_->setColor(color.value_or(Color::fromRGB(0x8e8e93)));
}

void RefreshControl::keepInView(bool keep) {
    auto* s = scrollView();
    if (!s) return;
    EdgeInsets inset = s->contentInset();
    if (keep && insetAdded_ == 0) {
        insetAdded_ = kHeight;
        inset.top += kHeight;
        s->setContentInset(inset);
    } else if (!keep && insetAdded_ != 0) {
        inset.top -= insetAdded_;
        insetAdded_ = 0;
        s->setContentInset(inset);
        // Back over the spinner's room, unless the person holds the content.
        const cg::Point top{s->contentOffset().x, -inset.top};
        if (!s->isDragging() && s->contentOffset().y < top.y) s->setContentOffset(top, true);
    }
}

void RefreshControl::beginRefreshing() {
    if (refreshing_) return;
    refreshing_ = true;
    spinner_->setHidden(false);
    spinner_->startAnimating();
    if (auto* s = scrollView(); s && !s->isDragging()) keepInView(true);
}

void RefreshControl::endRefreshing() {
    if (!refreshing_) return;
    refreshing_ = false;
    spinner_->stopAnimating();
    spinner_->setHidden(true);
    keepInView(false);
}

void RefreshControl::scrollViewDidScroll(ScrollView& s) {
    if (scrollView() != &s) return;
    // How far the content is pulled below its resting top.
    const double pulled = -(s.contentOffset().y + s.contentInset().top - insetAdded_);
    if (!refreshing_) spinner_->setHidden(pulled <= 0);
    if (!s.isDragging()) {
        firedThisDrag_ = false;
        return;
    }
    if (!refreshing_ && !firedThisDrag_ && pulled >= kPullDistance) {
        firedThisDrag_ = true;
        beginRefreshing();
        const auto keep = self<RefreshControl>();
        sendActionsForControlEvents(ControlEventValueChanged);
    }
}

void RefreshControl::scrollViewWillEndDragging(ScrollView& s) {
    if (scrollView() != &s) return;
    firedThisDrag_ = false;
    if (refreshing_) keepInView(true);
}

}  // namespace ui
