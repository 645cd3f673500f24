/*
 * Asks for the yearly ranking when the page loads and draws the reply as labels, a globe, a ring
 * and a plane. viewDidLoad creates the requesting model and registers the page as its delegate;
 * the success callback swaps that model for the filled record and calls updateView, which builds
 * the views in code. loaded_ turns true only with a record, and sharing depends on it. A failed
 * request changes nothing, so the provisional title and the otherwise bare page remain.
 */
#include "app/journeyentry/FlightStaticsViewController.h"

#include <cmath>

#include "app/services/ZelUtil.h"
#include "app/sharing/ShareManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ns/DateFormatter.h"
#include "ns/Device.h"
#include "ns/String.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(FlightStaticsViewController)

namespace flight_statics_detail {

double L(double v) { return ZelScreenMetrics::length375(v); }
double F(double size) { return ZelScreenMetrics::fontSize375(size); }

// The thin weight is requested only from system version 8 on; below that the regular system font
// of the same scaled size stands in.
ui::FontPtr thin(double size) {
    return ns::Device::current()->systemVersionFloat() >= 8 ? ui::Font::systemFontOfSize(F(size), ui::FontWeight::Thin)
                                                             : ui::Font::systemFontOfSize(F(size));
}

ui::LabelPtr label(const cg::Rect& frame, const ui::FontPtr& font, const char* color, const std::string& text = {}) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(font);
    l->setTextColor(qorinColor::hexColor(color));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setText(text);
    return l;
}

}  // namespace flight_statics_detail

// The login need is decided once, here: it is set only if no user is logged in when the page is
// created.
void FlightStaticsViewController::init() {
    ZelUIViewController::init();
    setNeedLogin(!ZelUtil::checkUserLogin());
}

void FlightStaticsViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // A provisional title from the device's clock; updateView replaces it with the year in the
    // reply, which may differ.
    ns::DateFormatter year("yyyy");
    setTitle(year.stringFromDate(ns::Date::now()) + "年排名");
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<FlightStaticsViewController>();
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneShareButton(zelAction(me, &FlightStaticsViewController::onSendButtonClicked)));
    flightYearStatics_ = FlightYearStatics::create();
    // The delegate has to be set before the request, since the model looks it up when the reply
    // arrives. The model keeps it weakly, so page and model do not keep each other alive.
    flightYearStatics_->setDelegate(std::weak_ptr<FlightYearStaticsDelegate>(me));
    flightYearStatics_->flightYearStaticsRequest();
}

// The record is a new object, not the model that sent the request, and it carries no delegate. To
// ask again, set the delegate on the instance that sends the request, as viewDidLoad does. A null
// record leaves loaded_ false and draws nothing.
void FlightStaticsViewController::flightYearStaticsRequestSuccess(const std::shared_ptr<FlightYearStatics>& record) {
    flightYearStatics_ = record;
    loaded_ = record != nullptr;
    updateView();
}

// Views are added here and none are removed, so the method counts on running once per page, which
// holds while the page sends a single request. The order of the addSubview calls is the stacking
// order: globe, then ring, then plane, then the texts.
void FlightStaticsViewController::updateView() {
    using namespace flight_statics_detail;
    const auto& r = flightYearStatics_;
    if (!r) return;
    const double V = view()->bounds().size.width, H = view()->bounds().size.height;
    setTitle(std::to_string(r->thisYear) + "年排名");
    view()->addSubview(label(cg::Rect(0, L(52.5), V, L(30)), ui::Font::systemFontOfSize(F(18)), "#5E5E5E",
                             r->totalFlyKilo));
    const double lines[] = {350, 385, 420};
    // Three lines are placed whatever the reply holds: with two descriptions the third label is
    // blank, and a fourth description would not be shown.
    for (int i = 0; i < 3; ++i)
        view()->addSubview(label(cg::Rect(0, L(lines[i]), V, L(30)), thin(14), "#5E5E5E",
                                 std::size_t(i) < r->describeMessage.size() ? r->describeMessage[i] : std::string()));
    auto corner = ui::ImageView::createWithImage(ui::Image::imageNamed("zelvanePrint"));
    // 255 + 120 = 375, so the picture ends at the right edge of the design width, and its bottom
    // meets the bottom of the view.
    corner->setFrame(cg::Rect(L(255), H - L(120), L(120), L(120)));
    view()->addSubview(corner);
    // Globe, ring, plane circle and percentage share this centre; moving one alone would break the
    // concentric picture.
    const cg::Point centre(V / 2, L(208));
    auto globe = ui::ImageView::createWithImage(ui::Image::imageNamed("earthBackground"));
    globe->setFrame(cg::Rect(0, 0, L(176), L(176)));
    globe->setCenter(centre);
    view()->addSubview(globe);
    // With a side of 233 the ring's stroke runs at radius (233 - 40) / 2 = 96.5 and is 15 wide, so
    // its inner edge is at 89. The globe's radius of 88 just fits inside.
    circleView_ = JourneyCircleView::createWithFrame(cg::Rect(0, 0, L(233), L(233)), qorinColor::hexColor("#FCB76E"),
                                                     qorinColor::hexColor("#FCB76E", 1));
    circleView_->setCenter(centre);
    // The ring's own number and captions: this page writes its own.
    circleView_->rateLabel()->setHidden(true);
    circleView_->rateEndLabel()->setHidden(true);
    // The ring's two captions have no accessor, so they are found by type among its direct
    // subviews. The strokes live in a plain view, which the cast skips, and so they stay visible.
    for (const auto& v : circleView_->subviews())
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) l->setHidden(true);
    view()->addSubview(circleView_);
    // A transparent carrier for the plane: the plane sits at its top, just right of the middle,
    // and turning the whole carrier about its centre moves the plane along the circle. Its radius
    // of 124.5 puts the plane's middle about 115 from the centre, near the ring's outline at
    // 116.5.
    planeCircle_ = ui::View::createWithFrame(cg::Rect(0, 0, L(249), L(249)));
    planeCircle_->setCenter(centre);
    planeCircle_->setClipsToBounds(true);
    planeCircle_->layer()->setCornerRadius(L(249) / 2);
    planeCircle_->layer()->setBorderColor(ui::Color::clearColor());
    planeCircle_->setBackgroundColor(ui::Color::clearColor());
    auto plane = ui::ImageView::createWithImage(ui::Image::imageNamed("yellowAirplane"));
    plane->setFrame(cg::Rect(L(249) / 2, 0, L(20), L(20)));
    planeCircle_->addSubview(plane);
    view()->addSubview(planeCircle_);
    // The reply's percentage is text and the ring wants a fraction: "85.3" becomes 0.853. A share
    // of zero hides both the plane carrier and the progress arc.
    circleView_->rotateViewAnimated(planeCircle_, ns::Value(r->percent).doubleValue() / 100, true);

    auto above = label(cg::Rect(0, 0, L(100), L(30)), ui::Font::systemFontOfSize(F(10)), "#8C8C8C", "飞行里程超过");
    above->setCenter(cg::Point(V / 2, L(168)));
    percentLabel_ = label(cg::Rect(0, 0, L(150), L(50)), ui::Font::systemFontOfSize(F(35)), "#5E5E5E");
    percentLabel_->setCenter(centre);
    // Without a percentage the label stays blank rather than showing a lone percent sign.
    if (!r->percent.empty()) {
        const std::string text = r->percent + "%";
        ui::AttributedString rich(text, {ui::Font::systemFontOfSize(F(35)), qorinColor::hexColor("#5E5E5E")});
        const std::size_t n = ns::utf16Length(text);
        // The range counts UTF-16 units and covers just the last one, the percent sign: "85.3%"
        // has 5 units, so the smaller font applies to {4, 1}.
        rich.addAttributes({ui::Font::systemFontOfSize(F(25)), qorinColor::hexColor("#5E5E5E")}, ns::Range{n - 1, 1});
        percentLabel_->setAttributedText(rich);
    }
    auto below = label(cg::Rect(0, 0, L(100), L(30)), ui::Font::systemFontOfSize(F(10)), "#8C8C8C", "的用户");
    below->setCenter(cg::Point(V / 2, L(250)));
    auto update = label(cg::Rect(0, 0, L(375), L(30)), thin(12), "#858585", r->updateTime);
    update->setCenter(cg::Point(V / 2, H - L(45)));
    for (const auto& l : {above, percentLabel_, below, update}) view()->addSubview(l);
}

// Reads the stored record whether or not a reply came; before one, the text would have year 0 and
// no percentage. onSendButtonClicked therefore checks loaded_ first.
std::string FlightStaticsViewController::shareText() const {
    const auto& r = flightYearStatics_;
    return "我在云翼行记的" + std::to_string(r ? r->thisYear : 0) + "年飞行排名中，超过了" + (r ? r->percent : "") +
           "％的用户";
}

void FlightStaticsViewController::onSendButtonClicked() {
    // Nothing to tell before the figures came.
    if (!loaded_) return;
    const std::string text = shareText();
    // The picture is the current screen, not a separately drawn card, so what the page shows at
    // the tap is what gets sent. The same sentence fills both text arguments.
    ShareManager::shareImage(UIImageUtil::currentScreenImage(), std::string(), "分享航班", text, text,
                             self<FlightStaticsViewController>(), true,
                             {"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"});
}
