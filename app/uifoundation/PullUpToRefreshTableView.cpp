/*
 * Runs a pull-up-to-load footer from three forwarded scroll events. selfWillDragging arms the pull
 * and places the footer, selfHasScroll shows whether letting go would load, and selfEndDragging
 * calls startLoading when the pull went far enough. From then on loading_ blocks further pulls
 * until the owner calls stopLoading, which also puts the footer back below the content.
 */
#include "app/uifoundation/PullUpToRefreshTableView.h"

#include <algorithm>
#include <numbers>

#include "ui/Font.h"

ZEL_DEFINE_CLASS(PullUpToRefreshTableView)

namespace pull_up_table_detail {
constexpr double kWidth = 320;
constexpr double kDuration = 0.3;
cg::AffineTransform halfTurn() { return cg::AffineTransform::makeRotation(std::numbers::pi); }
cg::AffineTransform fullTurn() { return cg::AffineTransform::makeRotation(2 * std::numbers::pi); }
}  // namespace pull_up_table_detail

void PullUpToRefreshTableView::initWithFrame(const cg::Rect& frame, ui::TableViewStyle style) {
    namespace d = pull_up_table_detail;
    TableView::initWithFrame(frame, style);
    footer_ = ui::View::createWithFrame({0, frame.size.height, d::kWidth, kFooterHeight});
    footer_->setBackgroundColor(ui::Color::clearColor());
    // placeFooter later gives the footer a height of 0, so the label, arrow and spinner show only
    // because clipping is off.
    footer_->setClipsToBounds(false);

    label_ = ui::Label::createWithFrame({0, 0, d::kWidth, kFooterHeight});
    label_->setBackgroundColor(ui::Color::clearColor());
    label_->setFont(ui::Font::boldSystemFontOfSize(12));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setText(textPull);
    footer_->addSubview(label_);

    arrow_ = ui::ImageView::createWithFrame({12, 4, 27, 44});
    arrow_->setImage(ui::Image::imageNamed("blueArrow.png"));
    arrow_->setTransform(d::halfTurn());
    footer_->addSubview(arrow_);

    spinner_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    spinner_->setFrame({16, 16, 20, 20});
    footer_->addSubview(spinner_);
    addSubview(footer_);
}

// With content 1000 high, a view of 500 and no inset, offset 500 gives 0 and offset 552 gives -52.
// The bottom inset is taken off the visible height, so space reserved for the footer does not
// count as a pull.
double PullUpToRefreshTableView::overshoot() const {
    return contentSize().height - (contentOffset().y + bounds().size.height - contentInset().bottom);
}

void PullUpToRefreshTableView::placeFooter() {
    // Content shorter than the view puts the footer at the view's bottom edge instead of right
    // under the last row, where it would show without a pull.
    footer_->setFrame({0, std::max(frame().size.height, contentSize().height), pull_up_table_detail::kWidth, 0});
}

void PullUpToRefreshTableView::selfWillDragging() {
    if (loading_) return;
    dragging_ = true;
    placeFooter();
}

void PullUpToRefreshTableView::selfHasScroll() {
    namespace d = pull_up_table_detail;
    const double y = contentOffset().y;
    if (loading_) {
        if (y > 0) {
            // Only the bottom edge changes; the footer's 52 points stay reserved while the page
            // loads. The early return below keeps the loading text from being replaced by the pull
            // texts.
            auto inset = contentInset();
            inset.bottom = kFooterHeight;
            setContentInset(inset);
        }
        return;
    }
    if (!hasMore) {
        label_->setText(textNoMore);
        arrow_->setHidden(true);
        return;
    }
    const double over = overshoot();
    // A positive value means the end of the content is still below the visible edge, so the footer
    // needs no update yet.
    if (!dragging_ || over > 0) return;
    auto weak = std::weak_ptr<PullUpToRefreshTableView>(
        std::static_pointer_cast<PullUpToRefreshTableView>(shared_from_this()));
    ui::View::animateWithDuration(0.2, [weak, over] {
        auto self = weak.lock();
        if (!self) return;
        self->arrow_->setHidden(false);
        // An overshoot of -60 shows the release text and turns the arrow; -30 goes back to the
        // pull text, so the user can still change their mind before letting go.
        if (over <= -kFooterHeight) {
            self->label_->setText(self->textRelease);
            self->arrow_->setTransform(d::fullTurn());
        } else {
            self->label_->setText(self->textPull);
            self->arrow_->setTransform(d::halfTurn());
        }
    });
}

void PullUpToRefreshTableView::selfEndDragging() {
    if (loading_ || !hasMore) return;
    dragging_ = false;
    // Short content overshoots even at rest: 200 points in a view of 500 give -300. The offset
    // test therefore demands a real upward pull as well.
    if (overshoot() <= -kFooterHeight && contentOffset().y > 0) startLoading();
}

void PullUpToRefreshTableView::startLoading() {
    namespace d = pull_up_table_detail;
    auto delegate = refreshDelegate_.lock();
    if (!delegate || !delegate->respondsToTableViewStartRefresh()) return;
    // Set before the delegate is told, so a delegate that calls stopLoading from within
    // TableViewStartRefresh leaves the flag cleared. Without a delegate that answers, the flag
    // stays false and later pulls are not blocked.
    loading_ = true;
    auto weak = std::weak_ptr<PullUpToRefreshTableView>(
        std::static_pointer_cast<PullUpToRefreshTableView>(shared_from_this()));
    ui::View::animateWithDuration(d::kDuration, [weak] {
        auto self = weak.lock();
        if (!self) return;
        auto inset = self->contentInset();
        inset.bottom = kFooterHeight;
        self->setContentInset(inset);
        self->label_->setText(self->textLoading);
        self->arrow_->setHidden(true);
        self->spinner_->startAnimating();
    });
    delegate->TableViewStartRefresh();
}

void PullUpToRefreshTableView::stopLoading() {
    namespace d = pull_up_table_detail;
    loading_ = false;
    auto weak = std::weak_ptr<PullUpToRefreshTableView>(
        std::static_pointer_cast<PullUpToRefreshTableView>(shared_from_this()));
    ui::View::animateWithDuration(
        d::kDuration,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // All four edges go to zero here, whereas startLoading changes only the bottom one.
            self->setContentInset(ui::EdgeInsetsZero);
            self->arrow_->setTransform(d::halfTurn());
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // The text and spinner change after the inset has closed, so the footer slides away
            // still showing the loading state. placeFooter then uses the content size as it is at
            // that moment.
            self->label_->setText(self->textPull);
            self->arrow_->setHidden(false);
            self->placeFooter();
            self->spinner_->stopAnimating();
        });
}
