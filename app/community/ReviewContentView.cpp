/*
 * Lays out the body of a review from a record and resizes itself to fit. The subviews are built
 * once; each update then measures the text, decides how much of it to show, has layoutBody place
 * text, thumbnails and time, and derives the view's height from the y it returns. The last record
 * stays in data_, because a thumbnail tap passes it on with the tapped index. Events go to a
 * weakly held delegate and are dropped when there is none.
 */
#include "app/community/ReviewContentView.h"

#include <algorithm>

#include "app/community/CommunityViews.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ReviewContentView)

namespace review_content_detail {

// Nil becomes "", so a record without the key shows an empty label; numbers and other values go
// through stringValue().
std::string text(const ns::Value& v) { return v.isString() ? v.asString() : (v.isNil() ? "" : v.stringValue()); }

}  // namespace review_content_detail

double ReviewContentView::labelWidth() { return ZelScreenMetrics::length320(235); }

double ReviewContentView::heightForContent(const std::string& text, double fontSize, double width) {
    return community::textSize(text, fontSize, {width, 1000 * ZelScreenMetrics::scaleY()}).height;
}

void ReviewContentView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    initUI();
}

void ReviewContentView::initUI() {
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clearColor());
    // The closures below are kept by recognizers that this view owns, so a strong pointer in them
    // would keep the view alive forever.
    std::weak_ptr<ReviewContentView> weak = self<ReviewContentView>();

    contentLabel_ = community::label(12, "#7a7f83");
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    // Both updates measure the text at this label's width, and layoutBody changes only the height,
    // so the width set here decides every later line break.
    contentLabel_->setFrame({0, 0, labelWidth(), 12});
    addSubview(contentLabel_);

    arrowButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    arrowButton_->setImage(ui::Image::imageNamed("review_arrow.png"), ui::ControlStateNormal);
    arrowButton_->setHidden(true);
    addSubview(arrowButton_);

    // A step of 73 is a 65 point picture plus a gap of 8, giving x = 0, 73 and 146. Each closure
    // captures its own k, which is also the picture's index in the record's lists.
    for (long k = 0; k < 3; ++k) {
        auto item = TTTableImageItem::createWithFrame({73.0 * double(k), 20, 65, 65});
        item->setTag(k);
        item->setUserInteractionEnabled(true);
        item->setClipsToBounds(true);
        item->addGestureRecognizer(
            ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak, k](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->showPhoto(k);
            }));
        images_[k] = item;
        addSubview(item);
    }

    auto press = ui::LongPressGestureRecognizer::createWithAction<ui::LongPressGestureRecognizer>(
        [weak](ui::GestureRecognizer& r) {
            if (auto s = weak.lock()) s->longPress(r);
        });
    press->setMinimumPressDuration(1);
    addGestureRecognizer(press);

    pubTime_ = community::label(11, "#7a7f83");
    pubTime_->setFrame({0, 0, 100, 11});
    addSubview(pubTime_);
}

// Shared by both updates. With shownHeight 75 and two pictures, the thumbnails start at y 95 and
// the time at 75 + 20 + 85 = 180; without pictures the time moves up to 95.
double ReviewContentView::layoutBody(const ns::Value& record, double shownHeight, bool withDefaultImage) {
    namespace d = review_content_detail;
    const cg::Rect lf = contentLabel_->frame();
    contentLabel_->setFrame({lf.origin.x, lf.origin.y, lf.size.width, shownHeight});
    contentLabel_->setText(d::text(record["content"]));

    const ns::Value& urls = record["smallImgs"];
    const std::size_t count = urls.isArray() ? urls.asArray().size() : 0;
    // All three slots are set on every call, since a view used again may still show pictures of
    // its previous record. URLs after the third are not shown.
    for (std::size_t k = 0; k < 3; ++k) {
        auto& item = images_[k];
        if (k < count) {
            item->setFrame({73.0 * double(k), shownHeight + 20, 65, 65});
            item->setHidden(false);
            const auto url = community::pictureURL(urls[k]);
            if (withDefaultImage)
                item->loadURL(url, ui::Image::imageNamed("review_back.png"));
            else
                item->loadURL(url);
        } else {
            item->setHidden(true);
        }
    }
    const double t = shownHeight + 20 + (count > 0 ? 85 : 0);
    pubTime_->setText(d::text(record["createTime"]));
    pubTime_->setFrame({0, t, pubTime_->frame().size.width, pubTime_->frame().size.height});
    return t;
}

void ReviewContentView::updateContent(const ns::Value& record) {
    namespace d = review_content_detail;
    // data_ is kept a dictionary so that showPhoto can add its index; dic_ holds the record as it
    // was given.
    data_ = record.isDictionary() ? record : ns::Value::emptyDictionary();
    dic_ = record;
    // The size 12 must match the font size given to contentLabel_, or the measured height would
    // not fit the drawn text.
    const double h = heightForContent(d::text(record["content"]), 12, contentLabel_->frame().size.width);
    const bool extended = record["isExtended"].boolValue();
    // The arrow depends on the full height, not the shown one, so it stays visible on an opened
    // text and can close it again.
    arrowButton_->setHidden(h < kLimit);
    // A text of 120 points in limited mode shows 75 until "isExtended" is set, then 120. Outside
    // limited mode it shows 120 at once.
    const double shown = isLimite_ && !extended && h >= kLimit ? kLimit : h;
    const double t = layoutBody(record, shown, true);
    // The 15 point arrow fits into the 20 points layoutBody leaves between the text and what
    // follows.
    arrowButton_->setFrame({0, shown, contentLabel_->frame().size.width, 15});
    arrowButton_->setImage(ui::Image::imageNamed(extended ? "review_arrow_up.png" : "review_arrow_down.png"),
                           ui::ControlStateNormal);
    arrowButton_->setTag(record["index"].integerValue());
    const cg::Rect f = frame();
    // The time label is 11 points high, so t + 20 leaves 9 points below it.
    setFrame({f.origin.x, f.origin.y, f.size.width, t + 20});
}

// A follow-up does not look at "isExtended": in limited mode a long one stays cut at 75 points.
// This method leaves the arrow as it was, loads pictures without a placeholder and keeps a wider
// bottom margin than updateContent.
void ReviewContentView::updateAdditionContent(const ns::Value& record) {
    namespace d = review_content_detail;
    data_ = record.isDictionary() ? record : ns::Value::emptyDictionary();
    dic_ = record;
    const double h = heightForContent(d::text(record["content"]), 12, contentLabel_->frame().size.width);
    const double shown = isLimite_ && h >= kLimit ? kLimit : h;
    const double t = layoutBody(record, shown, false);
    const cg::Rect f = frame();
    setFrame({f.origin.x, f.origin.y, f.size.width, t + 35});
}

void ReviewContentView::showPhoto(long index) {
    // Before the first update data_ is still nil, so it is made a dictionary here before the index
    // is set.
    if (!data_.isDictionary()) data_ = ns::Value::emptyDictionary();
    data_.set("selectIndex", ns::Value(index));
    if (auto d = delegate()) d->showPhoto(data_);
}

void ReviewContentView::longPress(ui::GestureRecognizer& recognizer) {
    // A long press recognizer reports again when the finger moves or lifts; passing on only the
    // start gives the delegate one call for each press.
    if (recognizer.state() != ui::GestureRecognizerState::Began) return;
    if (auto d = delegate()) d->longPress(recognizer);
}

void ReviewContentView::contentTaped(const ns::Value&) {
    if (auto d = delegate()) d->contentTaped(ns::Value());
}

void ReviewContentView::deleteReview(const ns::Value& sender) {
    if (auto d = delegate()) d->deleteReview(sender);
}
