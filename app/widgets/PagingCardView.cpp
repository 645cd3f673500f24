#include "app/widgets/PagingCardView.h"

#include <algorithm>
#include <cmath>

#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(PagingCardPage)
ZEL_DEFINE_CLASS(PagingCardView)
ZEL_DEFINE_CLASS(MyPageView)

void PagingCardPage::initWithFrame(const cg::Rect& frame) { ui::View::initWithFrame(frame); }

void PagingCardView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setClipsToBounds(true);
    pageSize_ = frame.size;
    scrollView_ = ui::ScrollView::createWithFrame({});
    scrollView_->setPagingEnabled(true);
    scrollView_->setClipsToBounds(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self<PagingCardView>()));
    addSubview(scrollView_);
}

void PagingCardView::setPageSize(cg::Size size) {
    pageSize_ = size;
    setNeedsLayout();
}

void PagingCardView::reloadData() {
    for (const auto& p : pages_) p->removeFromSuperview();
    pages_.clear();
    currentPage_ = 0;
    if (auto d = dataSource_.lock()) {
        const std::int64_t n = d->numberOfPagesInCardView(*this);
        for (std::int64_t i = 0; i < n; ++i) {
            auto page = d->cardViewPageAtIndex(*this, i);
            if (!page) page = PagingCardPage::createWithFrame({});
            scrollView_->addSubview(page);
            pages_.push_back(page);
        }
    }
    setNeedsLayout();
    layoutIfNeeded();
    scrollView_->setContentOffset({0, 0});
    placePages();
}

void PagingCardView::layoutSubviews() {
    ui::View::layoutSubviews();
    const cg::Rect b = bounds();
    // One page width per step, centred: the neighbours show beside it.
    scrollView_->setFrame({(b.width() - pageSize_.width) / 2, (b.height() - pageSize_.height) / 2, pageSize_.width,
                           pageSize_.height});
    scrollView_->setContentSize({pageSize_.width * double(pages_.size()), pageSize_.height});
    placePages();
}

// Each page shrinks towards minimumPageScale as it moves one page away from the centre.
void PagingCardView::placePages() {
    const double w = pageSize_.width;
    const double x = scrollView_->contentOffset().x;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const double distance = w > 0 ? std::min(1.0, std::abs(double(i) * w - x) / w) : 0;
        const double scale = 1 - (1 - minimumPageScale_) * distance;
        const double pw = pageSize_.width * scale, ph = pageSize_.height * scale;
        pages_[i]->setFrame({double(i) * w + (w - pw) / 2, (pageSize_.height - ph) / 2, pw, ph});
    }
}

void PagingCardView::scrollToPage(std::int64_t index, bool animated) {
    if (index < 0 || index >= std::int64_t(pages_.size())) return;
    scrollView_->setContentOffset({double(index) * pageSize_.width, 0}, animated);
    if (!animated) settle();
}

ui::ViewPtr PagingCardView::hitTest(cg::Point point, const ui::EventPtr& event) {
    ui::ViewPtr hit = ui::View::hitTest(point, event);
    if (hit.get() == this) return scrollView_;
    return hit;
}

void PagingCardView::scrollViewDidScroll(ui::ScrollView&) { placePages(); }

void PagingCardView::scrollViewDidEndDecelerating(ui::ScrollView&) { settle(); }

void PagingCardView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { settle(); }

void PagingCardView::settle() {
    const double w = pageSize_.width;
    if (w <= 0 || pages_.empty()) return;
    currentPage_ = std::clamp<std::int64_t>(std::int64_t(std::lround(scrollView_->contentOffset().x / w)), 0,
                                            std::int64_t(pages_.size()) - 1);
    if (auto d = delegate_.lock()) d->cardViewDidScrollToPage(*this, currentPage_);
}

void MyPageView::initWithFrame(const cg::Rect& frame) {
    PagingCardPage::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setCornerRadius(6);
    setClipsToBounds(true);
    auto title = ui::Label::createWithFrame({});
    title->setTag(1);
    title->setFont(ui::Font::systemFontOfSize(15));
    title->setTextAlignment(ui::TextAlignment::Center);
    addSubview(title);
    title_ = title;
    auto picture = ui::ImageView::createWithFrame({});
    picture->setTag(2);
    picture->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    addSubview(picture);
    picture_ = picture;
    auto scroll = ui::ScrollView::createWithFrame({});
    scroll->setTag(10);
    addSubview(scroll);
    scroll_ = scroll;
}

void MyPageView::layoutSubviews() {
    PagingCardPage::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    title_->setFrame({10, 10, W - 20, 24});
    picture_->setFrame({10, 40, W - 20, std::max(0.0, H * 0.5 - 40)});
    scroll_->setFrame({0, H * 0.5, W, H * 0.5});
}
