/*
 * Drives the chart screen of one airport. viewDidLoad builds the views around an empty list and
 * then sends the request; the reply fills imagesKeyArray_ and typeArray_, from which the pager,
 * counter, time, arrows and kind picker are all fed. Swiping comes back through imageChanged, a
 * tap hands the whole list to the full-screen player, and picking a kind stores its index and
 * sends the same request again. The pager's index and imagesKeyArray_ must match, so the two are
 * always set together.
 */
#include "app/airport/AirportMeteorologyViewController.h"

#include <numbers>

#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirportCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+Rotate.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Control.h"
#include "ui/Event.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Touch.h"
#include "ui/Window.h"

// Makes the code settable by name through the same getter and setter that direct callers use. It
// has to be set before the view loads, because viewDidLoad takes both the title and the request
// from it.
ZEL_DEFINE_CLASS(AirportMeteorologyViewController, [](auto& c) {
    using S = AirportMeteorologyViewController;
    c.property("airportCode", &S::airportCode, &S::setAirportCode).input();
})

namespace meteorology_detail {

cg::Rect rect(double x, double y, double w, double h) { return AdaptiveRectMake(x, y, w, h); }

// Center mode draws the image at its own size in the middle of the frame, so setIndexArrow can
// swap the image without touching the layout.
ui::ImageViewPtr arrow(const char* image, const cg::Rect& frame) {
    auto v = ui::ImageView::createWithImage(ui::Image::imageNamed(image));
    v->setFrame(frame);
    v->setContentMode(ui::ViewContentMode::Center);
    return v;
}

}  // namespace meteorology_detail

// Needs container_ to exist, since the new label is put into it at once. Callers may drop the
// result, as the fixed captions do: the container keeps the label alive.
std::shared_ptr<ui::Label> AirportMeteorologyViewController::label(const cg::Rect& frame, double size,
                                                                   const ui::Color& colour, const std::string& text) {
    auto l = ui::Label::createWithFrame(frame);
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)));
    l->setTextColor(colour);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setText(text);
    container_->addSubview(l);
    return l;
}

void AirportMeteorologyViewController::viewDidLoad() {
    using namespace meteorology_detail;
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    const auto city = LocalDataManager::getCityNameByCode(airportCode_);
    // The city name comes first, then the airport's own name; when neither is known the title
    // falls back to a general one.
    const auto name = city ? city : LocalDataManager::getAirportNameByCode(airportCode_);
    setTitle(name ? *name + "气象图" : "机场气象图");
    selectedTypeIndex_ = 0;
    const double w = ZelScreenMetrics::screenWidth();
    container_ = ui::ScrollView::createWithFrame(view()->bounds());
    container_->setContentSize({w, 536 * ZelScreenMetrics::scaleY()});
    view()->addSubview(container_);

    // A flag that was never stored reads as "", so the mask appears until removeFullScreenView has
    // written "1".
    if (ns::UserDefaults::standardUserDefaults()->stringForKey(kFlagKey).value_or("") != "1") {
        // Without a key window the mask is left out and the flag stays unset, so the next opening
        // tries again.
        if (auto window = ui::Application::sharedApplication()->keyWindow()) {
            fullScreenImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("meteorology_mask"));
            fullScreenImageView_->setUserInteractionEnabled(true);
            fullScreenImageView_->setFrame(ui::Screen::mainScreen()->bounds());
            auto close = ui::Button::buttonWithType(ui::ButtonType::Custom);
            close->setFrame(fullScreenImageView_->bounds());
            // The button fills the mask, so a touch anywhere reaches the handler. It acts on
            // touch-down and passes the event on, because the handler needs the touch position.
            close->addTarget(self<AirportMeteorologyViewController>(),
                             &AirportMeteorologyViewController::fullScreenViewTouched, ui::ControlEventTouchDown);
            fullScreenImageView_->addSubview(close);
            window->addSubview(fullScreenImageView_);
            window->bringSubviewToFront(fullScreenImageView_.get());
        }
    }

    contentScrollView_ = InfiniteImageScrollView::createWithFrame(rect(0, 97, 320, 290));
    contentScrollView_->setPagingEnabled(true);
    contentScrollView_->setBackgroundColor(ui::Color::clearColor());
    contentScrollView_->setImageDelegate(std::weak_ptr<InfiniteImageScrollViewDelegate>(
        std::static_pointer_cast<InfiniteImageScrollViewDelegate>(self<AirportMeteorologyViewController>())));
    container_->addSubview(contentScrollView_);
    const auto white = ui::Color::whiteColor();
    meteorologyTitleLabel_ = label(rect(0, 26, 320, 20), 16, white, "机场气象雷达");
    const double sy = ZelScreenMetrics::scaleY();
    // Each line starts where the one above ends. At scale 1 the title ends at 26 + 20 = 46, the
    // time at 72 and the time zone note at 85, which leaves 12 points before the pager at 97.
    timeLabel_ = label({0, meteorologyTitleLabel_->frame().maxY(), w, 26 * sy}, 12, white, "");
    label({0, timeLabel_->frame().maxY(), w, 13 * sy}, 12, white, "(北京时间)");
    auto kinds = ui::Button::buttonWithType(ui::ButtonType::Custom);
    kinds->setFrame(rect(272, 30, 36, 36));
    kinds->setImage(ui::Image::imageNamed("meteorology_typeButton"), ui::ControlStateNormal);
    kinds->addTarget(self<AirportMeteorologyViewController>(), &AirportMeteorologyViewController::selectType,
                     ui::ControlEventTouchUpInside);
    container_->addSubview(kinds);
    // At scale 1 the pager ends at 97 + 290 = 387, so the counter starts at 422 and the hint below
    // it at 422 + 13 + 13 = 448.
    indexNumberLabel_ = label({0, contentScrollView_->frame().maxY() + 35 * sy, w, 13 * sy}, 13, white, "0/0");
    label({0, indexNumberLabel_->frame().maxY() + 13 * sy, w, 13 * sy}, 13, ui::Color::lightGrayColor(),
          "建议在WiFi条件下查看");

    imagesKeyArray_ = ns::Value::emptyArray();
    contentScrollView_->setImageDataArray(imagesKeyArray_);
    indexNumberLabel_->setText(countText(0));
    const cg::Rect index = indexNumberLabel_->frame();
    const double sx = ZelScreenMetrics::scaleX();
    // Both arrows take the counter's height and line. With sx = 1 they cover x from 114 to 131 and
    // from 188 to 205, with 57 points for the counter between them.
    leftArrowView_ = arrow("meteorology_leftArrow_unable", {114 * sx, index.minY(), 17 * sx, index.size.height});
    rightArrowView_ = arrow("meteorology_rightArrow_unable", {188 * sx, index.minY(), 17 * sx, index.size.height});
    view()->addSubview(leftArrowView_);
    view()->addSubview(rightArrowView_);
    // Comes last, because handling the reply writes to the pager, labels and arrows without
    // checking that they exist.
    requsestAirportMeteorology();
}

// Expects a one-based position, so callers add 1 to a pager index; 0 stands for an empty list and
// gives "0/0".
std::string AirportMeteorologyViewController::countText(long shown) const {
    return std::to_string(shown) + "/" + std::to_string(imagesKeyArray_.count());
}

// Sends the kind chosen at the time of the call, so the first load and each later pick share this
// method. selectedTypeIndex_ must be set before it is called.
void AirportMeteorologyViewController::requsestAirportMeteorology() {
    airport::invoke(airport::api(kService, "API_AIRPORT_METEOROLOGY"),
                    ns::Value::dictionary({{"airPort", airportCode_}, {"index", selectedTypeIndex_}}),
                    self<AirportMeteorologyViewController>(), 2);
}

void AirportMeteorologyViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void AirportMeteorologyViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Replies of another service type are not read, but their loading state is still ended below.
    if (service && service->serviceType() == kService) getAirportMessageSuccess(service->data());
    airport::endLoading(service);
}

// The images, counter and kinds of the last good reply stay as they are; only the loading state
// ends.
void AirportMeteorologyViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                   const ns::ErrorPtr&) {
    airport::endLoading(service);
}

void AirportMeteorologyViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
}

void AirportMeteorologyViewController::getAirportMessageSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A refused reply changes nothing on the screen, as this returns before any field is written.
    if (!r.succeeded()) return airport::fetchFailed(r);
    const ns::Value& data = r.success();
    const ns::Value& images = data["imgContentList"];
    // A missing or malformed list counts as empty, so the code below has two cases only. The array
    // must be replaced before countText and setIndexArrow, which both read its count.
    imagesKeyArray_ = images.isArray() ? images : ns::Value::emptyArray();
    contentScrollView_->setImageDataArray(imagesKeyArray_);
    if (imagesKeyArray_.count() > 0) {
        indexNumberLabel_->setText(countText(1));
        timeLabel_->setText(airport::text(imagesKeyArray_[0]["sendTime"]));
        if (noDataView_) noDataView_->setHidden(true);
    } else {
        indexNumberLabel_->setText("0/0");
        timeLabel_->setText("");
        showNoData();
    }
    // A new list starts at its first image, whatever page the old one was on.
    setIndexArrow(0);
    // Taken over even when there are no images, so another kind can still be picked from the
    // picker.
    typeArray_ = data["titleList"].isArray() ? data["titleList"] : ns::Value::emptyArray();
}

// Builds the cover on first need and reuses it afterwards; a later reply with images just hides
// it. It starts at y = 67, leaving the strip above it uncovered.
void AirportMeteorologyViewController::showNoData() {
    const double w = ZelScreenMetrics::screenWidth();
    if (!noDataView_) {
        noDataView_ = ui::View::createWithFrame({0, 67, w, view()->bounds().size.height - 67});
        noDataView_->setBackgroundColor(ui::Color::blackColor());
        auto image = ui::ImageView::createWithImage(ui::Image::imageNamed("noMeteorologyData"));
        image->setFrame({0, 113, w, 118});
        image->setContentMode(ui::ViewContentMode::Center);
        image->setBackgroundColor(ui::Color::blackColor());
        noDataView_->addSubview(image);
        auto text = ui::Label::createWithFrame({0, 265, w, 16});
        text->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
        text->setTextAlignment(ui::TextAlignment::Center);
        text->setTextColor(qorinColor::hexColor("#a3a3a3"));
        text->setBackgroundColor(ui::Color::blackColor());
        text->setText("气象图还在制作中,请稍后再来吧");
        noDataView_->addSubview(text);
        view()->addSubview(noDataView_);
    }
    // Repeated on each call, as the arrows and the pager's container are children of the same view
    // and must stay beneath the cover.
    view()->bringSubviewToFront(noDataView_.get());
    noDataView_->setHidden(false);
}

// Takes a zero-based index. With 3 images, index 0 lights the right arrow only, 1 lights both and
// 2 the left only, as 2 + 1 < 3 fails. An empty list with index 0 leaves both dim, since 1 < 0
// fails too.
void AirportMeteorologyViewController::setIndexArrow(long index) {
    leftArrowView_->setImage(
        ui::Image::imageNamed(index != 0 ? "meteorology_leftArrow_enable" : "meteorology_leftArrow_unable"));
    rightArrowView_->setImage(ui::Image::imageNamed(
        index + 1 < long(imagesKeyArray_.count()) ? "meteorology_rightArrow_enable" : "meteorology_rightArrow_unable"));
}

// The index must lie inside imagesKeyArray_, as it is used for the lookup unchecked. Index 2 of 5
// images reads "3/5".
void AirportMeteorologyViewController::imageChanged(long index) {
    indexNumberLabel_->setText(countText(index + 1));
    setIndexArrow(index);
    timeLabel_->setText(airport::text(imagesKeyArray_[std::size_t(index)]["sendTime"]));
}

void AirportMeteorologyViewController::tapImageView(const ui::ImagePtr& image) {
    if (!bigImageView_)
        bigImageView_ = AirportMeteorologyAnimationImageView::createWithFrame(ui::Screen::mainScreen()->bounds());
    // The still is turned here because the player turns just the images it downloads itself; both
    // then lie the same way. The whole list goes along, so a run starts with the first chart and
    // not with the one tapped.
    bigImageView_->showWithView(image ? Rotate::rotate(image, std::numbers::pi / 2) : nullptr, imagesKeyArray_);
}

void AirportMeteorologyViewController::selectType() {
    if (!typeSelectView_) {
        typeSelectView_ = MeteorologyTypeSelectView::createWithFrame(ui::Screen::mainScreen()->bounds());
        // The controller owns the picker, so the picker gets a weak reference back; two strong
        // ones would keep both alive.
        typeSelectView_->setDelegate(std::weak_ptr<MeteorologyTypeSelectViewDelegate>(
            std::static_pointer_cast<MeteorologyTypeSelectViewDelegate>(self<AirportMeteorologyViewController>())));
    }
    typeSelectView_->show();
}

// Stays 0 until a successful reply has brought a title list.
long AirportMeteorologyViewController::numberOfTypes() { return long(typeArray_.count()); }

ui::ViewPtr AirportMeteorologyViewController::typeViewAtIndex(long index) {
    auto tile = ui::View::createWithFrame({0, 0, 94, 84});
    tile->setBackgroundColor(ui::Color::clearColor());
    const double width = tile->bounds().size.width;
    // The picture is bundled with the app and found by position alone: the first title gets
    // "meteorology_0". Title order and image names have to agree.
    auto image = ui::ImageView::createWithImage(ui::Image::imageNamed("meteorology_" + std::to_string(index)));
    // Inside the 94 by 84 tile the picture spans x 6 to 88 and y 10 to 67, and the title fills y
    // 70 to 84.
    image->setFrame({6, 10, width - 12, 57});
    image->layer()->setCornerRadius(2);
    const bool chosen = index == selectedTypeIndex_;
    image->layer()->setBorderColor(chosen ? qorinColor::hexColor("#53ab3a") : ui::Color::blackColor());
    image->layer()->setBorderWidth(chosen ? 2 : 1);
    tile->addSubview(image);
    auto title = ui::Label::createWithFrame({0, 70, width, 14});
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(ui::Color::blackColor());
    title->setFont(ui::Font::systemFontOfSize(10));
    title->setBackgroundColor(ui::Color::clearColor());
    title->setText(airport::text(typeArray_[std::size_t(index)]["title"]));
    tile->addSubview(title);
    return tile;
}

std::optional<bool> AirportMeteorologyViewController::selectedTypeAtIndex(long index) {
    // Set before the redraw and the request below: typeViewAtIndex compares against it for the
    // green border, and the request sends it. The heading changes at once, while the old images
    // stay until the reply arrives.
    selectedTypeIndex_ = index;
    meteorologyTitleLabel_->setText(airport::text(typeArray_[std::size_t(index)]["title"]));
    if (typeSelectView_) {
        typeSelectView_->setNeedsDisplay();
        typeSelectView_->hiden();
    }
    requsestAirportMeteorology();
    return true;
}

void AirportMeteorologyViewController::fullScreenViewTouched(ui::Control&, const ui::EventPtr& event) {
    // The mask covers the bar too: a touch on the back arrow under it goes back as well.
    auto item = navigationItem()->leftBarButtonItem();
    auto back = item ? std::dynamic_pointer_cast<ui::Control>(item->customView()) : nullptr;
    bool onBack = false;
    // A back control that is in no window cannot have been the target, and without an event there
    // is no position to test. One touch inside it is enough.
    if (back && back->window() && event)
        for (const auto& touch : event->allTouches())
            onBack = onBack || back->pointInside(touch->locationInView(back.get()), event);
    // Goes first, so the mask is gone and the flag stored before the back action can close this
    // screen.
    removeFullScreenView();
    if (onBack) back->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
}

void AirportMeteorologyViewController::removeFullScreenView() {
    if (fullScreenImageView_ && fullScreenImageView_->superview()) fullScreenImageView_->removeFromSuperview();
    // Dropping the pointer frees the mask with its button. The flag is written even if no mask was
    // up, so calling this twice does no harm.
    fullScreenImageView_ = nullptr;
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value("1"), kFlagKey);
    defaults->synchronize();
}
