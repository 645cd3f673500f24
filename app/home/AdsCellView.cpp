/*
 * Builds a single banner page from an item's data and reports taps on it. The factory constructs
 * the object and then runs the initialiser, which adds the picture, a tap recognizer and, on
 * request, a caption inside the picture. A tap runs imageTaped(), which calls the handler the
 * owner has put in imageTapBlock; AdsView uses that to pass the item on.
 */
#include "app/home/AdsCellView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/UIImageView+ZelWebImageView.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(AdsCellView)

namespace ads_cell_view_detail {
inline constexpr const char* kPlaceholder = "sky_gift_b@2x.png";
}

std::shared_ptr<AdsCellView> AdsCellView::createWithFrameAndData(const cg::Rect& frame, const cg::Rect& imageFrame,
                                                                 const cg::Rect& labelFrame, const ns::Value& data,
                                                                 bool showText) {
    auto v = std::make_shared<AdsCellView>();
    v->initWithFrameAndData(frame, imageFrame, labelFrame, data, showText);
    return v;
}

void AdsCellView::initWithFrameAndData(const cg::Rect& frame, const cg::Rect& imageFrame, const cg::Rect& labelFrame,
                                       const ns::Value& data, bool showText) {
    ui::View::initWithFrame(frame);
    data_ = data;
    const ns::Value& url = data["picUrl"];
    // A missing or non-text "picUrl" is passed as nullopt, so the loader is not given an empty
    // address.
    imageView_ = ZelWebImageView::loadPicFromURL(url.isString() ? std::optional(url.stringValue()) : std::nullopt,
                                                 ads_cell_view_detail::kPlaceholder);
    // An item without an address keeps the placeholder.
    if (!imageView_)
        imageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed(ads_cell_view_detail::kPlaceholder));
    imageView_->setFrame(imageFrame);
    addSubview(imageView_);
    // The recognizer is attached to this page, so a strong pointer in its action would close a
    // cycle and keep the page alive.
    std::weak_ptr<AdsCellView> weak = self<AdsCellView>();
    addGestureRecognizer(
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto page = weak.lock()) page->imageTaped();
        }));
    if (!showText) return;
    // With an image frame at x = 5 and a label frame at x = 10, the caption starts 15 points from
    // the page's left edge.
    textLabel_ = ui::Label::createWithFrame(labelFrame);
    textLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)));
    textLabel_->setTextColor(qorinColor::hexColor("#454545"));
    textLabel_->setTextAlignment(ui::TextAlignment::Left);
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    textLabel_->setText(data["text"].stringValue());
    // Inside the picture: the caption's frame is measured from its corner.
    imageView_->addSubview(textLabel_);
}

void AdsCellView::imageTaped() {
    // The handler is copied before the call, so it may replace or clear imageTapBlock without
    // destroying the function that is running.
    if (auto block = imageTapBlock) block();
}
