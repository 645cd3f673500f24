/*
 * Lays a custom button bar and a sideways pager of flight watermarks over the system camera.
 * Whenever a screen of the picker is about to show in camera mode, the stock controls are hidden,
 * the bar is built if absent, and the pager is attached to the live preview. The pager's labels
 * are filled once, from the share dictionary, so that has to be set before the camera first shows.
 * A picked picture and the pager are snapped together as one image, which goes to the custom
 * delegate before the picker closes.
 */
#include "app/sharing/CustomImagePickerController.h"

#include <cmath>

#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ns/Device.h"
#include "ns/StringFormat.h"
#include "ui/Accessibility.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(CustomImagePickerController)

namespace camera_detail {

// A record without a code skips the lookup, and a code the airport data does not know gives an
// empty name too, so the watermark shows a blank rather than the raw code.
std::string airportName(const ns::Value& record, const char* key) {
    const std::string code = record[key].stringValue();
    if (code.empty()) return {};
    return LocalDataManager::getAirportNameByCode(code).value_or("");
}

// Searches depth first by class name, testing a view before its children. Null means no match,
// which attachWatermark takes as no preview to draw on.
ui::ViewPtr findPreview(const ui::ViewPtr& root, const std::string& className) {
    if (!root) return nullptr;
    if (root->className() == className) return root;
    for (const auto& child : root->subviews())
        if (auto found = findPreview(child, className)) return found;
    return nullptr;
}

ui::LabelPtr impact(const cg::Rect& frame, double size, const std::string& text,
                    ui::TextAlignment alignment = ui::TextAlignment::Left) {
    return UIUtils::getLabel(frame, ui::Font::fontWithName("Impact", size), ui::Color::whiteColor(), alignment, text);
}

ui::LabelPtr dateLabel(const cg::Rect& frame, const std::string& text) {
    auto label = ui::Label::createWithFrame(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setShadowColor(ui::Color::grayColor());
    label->setTextColor(ui::Color::whiteColor());
    // The size goes through ZelScreenMetrics here, while impact hands its size over as it is.
    label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
    label->setText(text);
    return label;
}

// The frame set after creation replaces the size taken from the image, so the layout holds
// whatever the size of the file.
ui::ImageViewPtr picture(const cg::Rect& frame, const char* name) {
    auto v = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
    v->setFrame(frame);
    return v;
}

}  // namespace camera_detail

// Hours come from the division and minutes from the remainder, which is left out when it is zero:
// 120 gives "2小时", 45 gives "0小时45分".
std::string CustomImagePickerController::durationText(long m) {
    const std::string rest = m % 60 >= 1 ? std::to_string(m % 60) + "分" : std::string();
    return std::to_string(m / 60) + "小时" + rest;
}

// The two kinds of share carry the same facts under different keys. Both are brought to one set of
// texts here, so the templates ask for the kind only once, for a heading. Any sharetype other than
// 1 takes the second set of keys.
CustomImagePickerController::FlightTexts CustomImagePickerController::flightTexts(const ns::Value& dict) {
    using camera_detail::airportName;
    const ns::Value& r = dict["sharedata"];
    FlightTexts t;
    t.flightShare = dict["sharetype"].intValue() == 1;
    if (t.flightShare) {
        t.date = r["pdate1"].stringValue();
        t.departure = airportName(r, "pairport1");
        t.arrival = airportName(r, "pairport2");
        t.departureTerminal = r["pterminal1"].stringValue();
        t.arrivalTerminal = r["pterminal2"].stringValue();
        t.departureTime = r["pplantime1"].stringValue();
        t.arrivalTime = r["pplantime2"].stringValue();
        t.flightNo = r["pflycode"].stringValue();
        t.distance = r["flightDistance"].stringValue();
        // This record brings its duration as finished text; the other kind brings minutes, which
        // durationText has to format.
        t.duration = r["flightDuration"].stringValue();
        t.third = r["ontime"].stringValue();
    } else {
        t.date = r["pflydate"].stringValue();
        t.departure = airportName(r, "pbegaddress");
        t.arrival = airportName(r, "pendaddress");
        t.departureTerminal = r["pflybegterm"].stringValue();
        t.arrivalTerminal = r["pflyendterm"].stringValue();
        t.departureTime = r["pflybegtime"].stringValue();
        t.arrivalTime = r["pflyendtime"].stringValue();
        t.flightNo = r["pflynum"].stringValue();
        t.distance = r["pflykilo"].stringValue();
        t.duration = durationText(r["pflytotaltime"].intValue());
        // Without a pflytype the dashes keep the third column of template 3 from being empty.
        t.third = r["pflytype"].exists() ? r["pflytype"].stringValue() : "--";
    }
    return t;
}

// The picker is its own delegate, which is how the navigation, picking and cancel callbacks below
// reach it. The reference is weak, so the picker does not keep itself alive.
void CustomImagePickerController::viewDidLoad() {
    ui::ImagePickerController::viewDidLoad();
    setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(self<CustomImagePickerController>()));
}

// Found by tag instead of being kept in a field. Null until buildOverlay has run, so callers test
// the result.
ui::ViewPtr CustomImagePickerController::overlyView() { return view()->viewWithTag(kOverlayTag); }

// Meant to run once per picker: the caller looks for the bar first, since a second one would carry
// the same tag and lie over the first.
void CustomImagePickerController::buildOverlay() {
    const double width = ui::Screen::mainScreen()->bounds().size.width;
    // The top edge is fixed for two classes of screen: up to 480 high the bar spans 426 to 470, on
    // taller ones 490 to 534.
    const double y = ui::Screen::mainScreen()->bounds().size.height <= 480 ? 426 : 490;
    auto bar = ui::View::createWithFrame({0, y, width, 44});
    if (auto pattern = ui::Image::imageNamed("photo_line.png")) bar->setBackgroundColor(ui::Color::colorWithPatternImage(pattern));
    bar->setTag(kOverlayTag);
    view()->addSubview(bar);
    auto me = self<CustomImagePickerController>();
    // Gives a button the natural size of its picture. If the picture cannot be loaded, 44 by 24
    // still leaves an area to touch.
    auto sized = [](const char* name, double x, double y0) {
        auto image = ui::Image::imageNamed(name);
        const cg::Size s = image ? image->size() : cg::Size{44, 24};
        return cg::Rect{x, y0, s.width, s.height};
    };
    // Only x is used from the adapted rectangle; y stays at 10 and the size comes from the
    // picture.
    const cg::Rect backAt = AdaptiveRectMake(8, 10, 0, 0);
    auto backButton = qorinButton::imageButton("photo_back.png", zelAction(me, &CustomImagePickerController::back),
                                               ui::ControlEventTouchUpInside, sized("photo_back.png", backAt.origin.x, 10));
    ui::setAccessibilityLabel(*backButton, std::string("返回"));
    bar->addSubview(backButton);
    auto take = ui::Image::imageNamed("photo_take.png");
    // The fallback equals the one in sized, so the button stays centred without its picture: on a
    // width of 320 it starts at (320 - 44) / 2 = 138.
    const double takeWidth = take ? take->size().width : 44;
    bar->addSubview(qorinButton::imageButton("photo_take.png", zelAction(me, &CustomImagePickerController::shutter),
                                             ui::ControlEventTouchUpInside,
                                             sized("photo_take.png", (width - takeWidth) / 2, 10)));
    bar->addSubview(qorinButton::imageButton("camera_myalbum.png", zelAction(me, &CustomImagePickerController::album),
                                             ui::ControlEventTouchUpInside, AdaptiveRectMake(260, 5, 70, 40)));
}

// Can be called many times for one picker, so each step has to bear repetition: the bar is built
// only if absent, and attachWatermark reuses its views.
void CustomImagePickerController::navigationControllerWillShowViewController(ui::NavigationController&,
                                                                             const ui::ViewControllerPtr& vc, bool) {
    // The album has no live preview to cover, and the camera controls belong to the camera source
    // alone.
    if (sourceType() != ui::ImagePickerControllerSourceType::Camera) return;
    setShowsCameraControls(false);
    if (!overlyView()) buildOverlay();
    if (vc) attachWatermark(vc->view());
}

// The first call that finds a preview builds the pager and its dots; later calls move the same
// views onto the preview found then, so the texts and views are kept after a visit to the album.
// Without a preview nothing is created, and the next call tries again.
void CustomImagePickerController::attachWatermark(const ui::ViewPtr& screenRoot) {
    // The class to look for changes with system version 8. If the name does not match, findPreview
    // returns null and no watermark appears.
    const std::string name =
        ns::Device::current()->systemVersionFloat() >= 8 ? "CAMPreviewView" : "PLCameraPreviewView";
    auto preview = camera_detail::findPreview(screenRoot, name);
    if (!preview) return;
    // The page control is made in the same run as the pager, so one test covers both. Returning
    // here also keeps the labels and the flip button from being added twice.
    if (contentView_) {
        preview->addSubview(contentView_);
        preview->addSubview(pageControl_);
        return;
    }
    const cg::Rect bounds = preview->bounds();
    const double w = bounds.size.width, h = bounds.size.height;
    contentView_ = ui::ScrollView::createWithFrame(bounds);
    // Both strips lie inside the pager and are four pages wide, so one swipe moves them together.
    // This one ends at the preview's lower edge: with h = 426 it spans 291 to 426.
    contentViewBottom_ = ui::ScrollView::createWithFrame({0, h - 135, 4 * w, 135});
    contentViewTop_ = ui::ScrollView::createWithFrame({0, 0, 4 * w, 150});
    for (const auto& strip : {contentViewTop_, contentViewBottom_}) strip->setBackgroundColor(ui::Color::clearColor());
    contentView_->setBackgroundColor(ui::Color::clearColor());
    // The content width and the column width given to fillTemplates come from the picker's view,
    // while a page is as wide as the preview. Templates and pages line up only while these widths
    // are equal.
    contentView_->setContentSize({4 * view()->bounds().size.width, h});
    contentView_->setPagingEnabled(true);
    contentView_->setShowsHorizontalScrollIndicator(false);
    contentView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<CustomImagePickerController>()));
    fillTemplates(view()->bounds().size.width);
    contentView_->addSubview(contentViewTop_);
    contentView_->addSubview(contentViewBottom_);
    contentView_->setTag(kPagerTag);
    preview->addSubview(contentView_);
    // The dots are a sibling of the pager, not a child, so they stay in place during a swipe and
    // do not get into the finished picture.
    pageControl_ = ui::PageControl::createWithFrame({0, h - 20, w, 20});
    pageControl_->setNumberOfPages(4);
    pageControl_->setCurrentPage(0);
    preview->addSubview(pageControl_);
    auto me = self<CustomImagePickerController>();
    // Replaces the stock camera switch, which is hidden with the other controls. It sits on the
    // picker's view, outside the pager, and so stays out of the finished picture.
    auto flip = ui::Button::buttonWithType(ui::ButtonType::Custom);
    flip->setFrame(AdaptiveRectMake(270, 15, 35, 35));
    flip->setBackgroundImage(ui::Image::imageNamed("photo_switch.png"), ui::ControlStateNormal);
    zelAddAction(*flip, zelAction(me, &CustomImagePickerController::switchCamera), ui::ControlEventTouchUpInside);
    view()->addSubview(flip);
    switchButton_ = flip;
}

// Places the four templates side by side, each in a column W wide, with its texts split between
// the top and bottom strips. The texts are copied into labels once; a dictionary set later does
// not change them.
void CustomImagePickerController::fillTemplates(double W) {
    using namespace camera_detail;
    const FlightTexts t = flightTexts(shareDictionary_);
    auto& top = contentViewTop_;
    auto& bottom = contentViewBottom_;
    // Pages count from 0: with W = 320, at(2, 20, 25, 260, 60) starts at x = 660. The y is
    // relative to the strip, so 0 in the bottom strip is 135 above the preview's lower edge.
    auto at = [W](int p, double x, double y, double w, double h) { return cg::Rect{x + p * W, y, w, h}; };
    const std::string route = t.flightNo + " 飞往" + t.arrival + " " + t.arrivalTerminal;
    const std::string departure = t.departure + " " + t.departureTerminal;

    // Template 1.
    top->addSubview(impact(at(0, 45, 30, 260, 60), 14, "轻轻的我走了，", ui::TextAlignment::Right));
    top->addSubview(impact(at(0, 180, 45, 260, 60), 14, "小伙伴们不要太想我"));
    bottom->addSubview(dateLabel(at(0, 20, 0, 260, 20), t.date));
    bottom->addSubview(impact(at(0, 20, 20, 260, 20), 14, route));
    bottom->addSubview(picture(at(0, 20, 40, 20, 15), "photo_up.png"));
    bottom->addSubview(impact(at(0, 50, 40, 260, 20), 16, t.departureTime));
    bottom->addSubview(picture(at(0, 120, 40, 20, 15), "photo_down.png"));
    bottom->addSubview(impact(at(0, 150, 40, 260, 20), 16, t.arrivalTime));
    bottom->addSubview(impact(at(0, 20, 60, 260, 40), 20, "起飞于" + departure));
    bottom->addSubview(picture(at(0, 20, 100, 67, 15), "photo_logo.png"));

    // Template 2.
    top->addSubview(impact(at(1, 20, 25, 260, 60), 22, departure));
    top->addSubview(impact(at(1, 20, 60, 260, 60), 14, route));
    top->addSubview(picture(at(1, 20, 105, 20, 15), "photo_up.png"));
    // The label is 60 high, so its middle at 115 is about level with that of the icon, which spans
    // 105 to 120.
    top->addSubview(impact(at(1, 50, 85, 260, 60), 16, t.departureTime));
    top->addSubview(picture(at(1, 120, 105, 20, 15), "photo_down.png"));
    top->addSubview(impact(at(1, 150, 85, 260, 60), 16, t.arrivalTime));
    top->addSubview(dateLabel(at(1, 20, 110, 260, 60), t.date));
    bottom->addSubview(impact(at(1, 160, 35, 260, 60), 14, "你晚点了么，我晚点了，"));
    bottom->addSubview(impact(at(1, 140, 50, 260, 60), 14, "不管你信不信，反正我信了"));
    bottom->addSubview(picture(at(1, 20, 100, 67, 15), "photo_logo.png"));

    // Template 3.
    top->addSubview(impact(at(2, 20, 25, 260, 60), 20, "起始站： " + departure));
    top->addSubview(impact(at(2, 20, 60, 260, 60), 20, t.flightNo + " 终点站： " + t.arrival + " " + t.arrivalTerminal));
    // Heading and values are two labels whose columns are spaced by blanks alone, so changing one
    // text means checking it against the other. The last heading follows the kind of share, as
    // t.third does.
    top->addSubview(impact(at(2, 30, 90, 260, 60), 16,
                           std::string("航班号                日期              ") + (t.flightShare ? "准点率" : "机型")));
    top->addSubview(impact(at(2, 30, 110, 260, 60), 16, t.flightNo + "        " + t.date + "        " + t.third));
    bottom->addSubview(impact(at(2, 20, 15, 260, 60), 18, "一张新的机票，一段新的征程", ui::TextAlignment::Center));
    bottom->addSubview(impact(at(2, 20, 40, 260, 60), 18, "一张心的照片，一份心的记忆", ui::TextAlignment::Center));
    bottom->addSubview(picture(at(2, 20, 100, 67, 15), "photo_logo.png"));

    // Template 4.
    top->addSubview(dateLabel(at(3, 20, 30, 260, 60), t.date));
    top->addSubview(impact(at(3, 20, 50, 260, 60), 20, departure));
    top->addSubview(impact(at(3, 20, 80, 260, 60), 14, route));
    bottom->addSubview(picture(at(3, 20, 40, 20, 15), "photo_up.png"));
    bottom->addSubview(impact(at(3, 50, 20, 260, 60), 16, t.departureTime));
    bottom->addSubview(picture(at(3, 100, 40, 20, 15), "photo_down.png"));
    bottom->addSubview(impact(at(3, 150, 20, 260, 60), 16, t.arrivalTime));
    bottom->addSubview(impact(at(3, 20, 50, 260, 60), 16, t.distance + "," + t.duration));
    bottom->addSubview(picture(at(3, 20, 100, 67, 15), "photo_logo.png"));
}

// The pager's delegate is set before the page control exists, hence the null test; the width test
// guards the division below.
void CustomImagePickerController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != contentView_.get() || !pageControl_) return;
    const double w = scrollView.bounds().size.width;
    if (w <= 0) return;
    // The page changes at the halfway point: with w = 320, an offset of 100 gives floor(-0.19) + 1
    // = 0, and 200 gives floor(0.13) + 1 = 1.
    pageControl_->setCurrentPage(static_cast<long>(std::floor((scrollView.contentOffset().x - w / 2) / w)) + 1);
}

void CustomImagePickerController::back() { dismissViewControllerAnimated(true); }

void CustomImagePickerController::shutter() { takePicture(); }

// The bar lies on the picker's own view and would cover the album too, so it is hidden here;
// imagePickerControllerDidCancel shows it again.
void CustomImagePickerController::album() {
    if (auto bar = overlyView()) bar->setHidden(true);
    ui::Application::sharedApplication()->setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
    setSourceType(ui::ImagePickerControllerSourceType::PhotoLibrary);
}

void CustomImagePickerController::switchCamera() {
    setCameraDevice(cameraDevice() == ui::ImagePickerControllerCameraDevice::Rear
                        ? ui::ImagePickerControllerCameraDevice::Front
                        : ui::ImagePickerControllerCameraDevice::Rear);
}

// Serves both the shutter and the album. The picture is stretched to the pager's size, the pager
// is laid over it, and the pair is snapped as one image.
void CustomImagePickerController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                                                     const ui::ImagePickerMediaInfo& info) {
    ui::ImagePtr picked = info.originalImage;
    ui::ImagePtr result = picked;
    // Zero when no pager was ever built, for example if the picker was opened on the album
    // directly.
    const double width = contentView_ ? contentView_->bounds().size.width : 0;
    // Without a watermark pager the picture goes as it was taken.
    if (picked && width > 0) {
        const cg::Size pagerSize = contentView_->bounds().size;
        auto holder = ui::ImageView::createWithImage(picked);
        holder->setContentMode(ui::ViewContentMode::ScaleToFill);
        holder->setFrame({0, 0, pagerSize.width, pagerSize.height});
        // The offset is read before the pager leaves the preview and put back after its frame is
        // set, so the template the user had chosen is the one that is snapped.
        const cg::Point offset = contentView_->contentOffset();
        contentView_->removeFromSuperview();
        holder->addSubview(contentView_);
        contentView_->setFrame({0, 0, pagerSize.width, pagerSize.height});
        contentView_->setContentOffset(offset);
        result = UIImageUtil::viewSnap(*holder);
    }
    // The delegate is held weakly and may be gone, and there may be no image; the picker closes in
    // either case.
    if (auto d = customDelegate(); d && result) d->cameraPhoto(result);
    // The completion captures nothing, so it does not depend on the picker still being alive.
    dismissViewControllerAnimated(false, [] {
        ui::Application::sharedApplication()->setStatusBarStyle(ui::StatusBarStyle::LightContent, true);
    });
}

// Cancelling in the album returns to the camera, except in single mode, where it closes the picker
// as cancelling in the camera does.
void CustomImagePickerController::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    ui::Application::sharedApplication()->setStatusBarStyle(ui::StatusBarStyle::LightContent, true);
    if (isSingle_ || sourceType() != ui::ImagePickerControllerSourceType::PhotoLibrary)
        dismissViewControllerAnimated(true);
    else
        setSourceType(ui::ImagePickerControllerSourceType::Camera);
    // Undoes the hiding done by album; there is no bar if the camera was never shown.
    if (auto bar = overlyView()) bar->setHidden(false);
}
