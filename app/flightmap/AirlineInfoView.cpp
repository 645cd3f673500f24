#include "app/flightmap/AirlineInfoView.h"

#include <cmath>

#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "cl/Geodesic.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/SwipeGestureRecognizer.h"

ZEL_DEFINE_CLASS(CityInfoView)
ZEL_DEFINE_CLASS(AirlineProgressView)
ZEL_DEFINE_CLASS(AirlineInfoView)

namespace airline_info_detail {
ui::Color blue() { return qorinColor::hexColor("14d0fe"); }
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }
ui::ImageViewPtr imageView(const std::string& name, const cg::Rect& frame) {
    auto v = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
    v->setFrame(frame);
    return v;
}
// The image at its own size, centred on the point.
ui::ImageViewPtr dot(const std::string& name, cg::Point centre) {
    auto v = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
    cg::Size s = v->image() ? v->image()->size() : cg::Size{0, 0};
    v->setFrame({{centre.x - s.width / 2, centre.y - s.height / 2}, s});
    return v;
}
}  // namespace airline_info_detail

using namespace airline_info_detail;

void CityInfoView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    cityName_ = ui::Label::createWithFrame({});
    cityName_->setFont(ui::Font::systemFontOfSize(12.4));
    cityName_->setTextColor(blue());
    cityName_->setTextAlignment(ui::TextAlignment::Center);
    cityName_->setBackgroundColor(ui::Color::clearColor());
    addSubview(cityName_);
    timeBg_ = ui::ImageView::createWithImage(ui::Image::imageNamed("radar_info_time_bg"));
    addSubview(timeBg_);
    time_ = ui::Label::createWithFrame({});
    time_->setFont(ui::Font::boldSystemFontOfSize(11.8));
    time_->setTextColor(blue());
    time_->setTextAlignment(ui::TextAlignment::Center);
    time_->setBackgroundColor(ui::Color::clearColor());
    addSubview(time_);
}

void CityInfoView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().size.width;
    cityName_->setFrame({{0, 6}, {w, 20}});
    cg::Size s = timeBg_->image() ? timeBg_->image()->size() : cg::Size{60, 16};
    timeBg_->setFrame({{(w - s.width) / 2, 27}, s});
    time_->setFrame(timeBg_->frame());
}

void AirlineProgressView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    scrollView_ = ui::ScrollView::createWithFrame(bounds());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setBackgroundColor(ui::Color::clearColor());
    addSubview(scrollView_);
    darkLine_ = ui::View::createWithFrame({});
    darkLine_->setBackgroundColor(ui::Color::darkGrayColor());
    lightLine_ = ui::View::createWithFrame({});
    lightLine_->setBackgroundColor(ui::Color::whiteColor());
    scrollView_->addSubview(darkLine_);
    scrollView_->addSubview(lightLine_);
    rightArrowImg_ = imageView("radar_info_rightarrow", {{303, 13}, {13, 18.5}});
    addSubview(rightArrowImg_);
}

void AirlineProgressView::layoutSubviews() {
    ui::View::layoutSubviews();
    scrollView_->setFrame(bounds());
}

void AirlineProgressView::resetUI() {
    for (const auto& v : aryPointView_) v->removeFromSuperview();
    aryPointView_.clear();
    const double screenW = ui::Screen::mainScreen()->bounds().size.width;
    const double W = screenW <= 320 ? 320 : screenW;
    const double m = 40 * ZelScreenMetrics::scaleX();
    const std::size_t n = aryPoint_.size();
    const double L = n == 0 ? 0 : static_cast<double>(n - 1) * W / 4;
    const double p = progress_;
    scrollView_->setFrame(bounds());
    scrollView_->setContentSize({L + 2 * m, bounds().size.height});
    const double lineH = 3 * ZelScreenMetrics::scaleY();
    lightLine_->setFrame({{m, 20}, {L * p, lineH}});
    darkLine_->setFrame({{m + L * p, 20}, {L - L * p, lineH}});
    scrollView_->setContentOffset({m + L * p - bounds().size.width / 2, 0});
    const double fontSize = screenW > 320 ? std::floor(screenW * 11.6 / 320) : 11.6;
    for (const auto& point : aryPoint_) {
        const double f = point["progress"].doubleValue();
        const double x = m + L * f;
        const char* image = f >= p ? "radar_info_dot_dark" : f != 0 ? "radar_info_dot_mid" : "radar_info_dot_big";
        auto d = dot(image, {x, 21});
        const double lw = 80 * ZelScreenMetrics::scaleX(), lh = 15 * ZelScreenMetrics::scaleY();
        auto label = qorinLabel::labelWithRect({{x - lw / 2, 42.5 - lh / 2}, {lw, lh}}, fontSize,
                                               f >= p ? ui::Color::grayColor() : blue());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(text(point["city"]));
        scrollView_->addSubview(d);
        scrollView_->addSubview(label);
        aryPointView_.push_back(d);
        aryPointView_.push_back(label);
    }
    auto plane = dot("radar_info_dot_mid", {m + L * p, 21});
    scrollView_->addSubview(plane);
    aryPointView_.push_back(plane);
}

std::shared_ptr<AirlineInfoView> AirlineInfoView::createWithFrame(const cg::Rect& frame, const ui::ViewPtr& parent) {
    auto v = std::make_shared<AirlineInfoView>();
    v->initWithFrame(frame, parent);
    return v;
}

ui::LabelPtr AirlineInfoView::label(const cg::Rect& r, const ui::FontPtr& font, const ui::Color& color,
                                    ui::TextAlignment alignment) {
    auto l = ui::Label::createWithFrame(r);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

void AirlineInfoView::initWithFrame(const cg::Rect& frame, const ui::ViewPtr& parent) {
    MapOverView::initWithFrame(frame);
    setDefaultFrame(frame);
    fullFrame_ = frame;
    fullFrame_.origin.y -= kRise * ZelScreenMetrics::scaleY();
    build();
    parent_ = parent.get();
    if (parent) parent->addSubview(buttonHandle_);
    setHandleButtonPos();
}

void AirlineInfoView::build() {
    using ui::Font;
    setBackgroundColor(ui::Color::clearColor());
    auto bg = imageView("radar_info_bg", bounds());
    bg->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(bg);
    logobg_ = imageView("radar_info_logobg", AdaptiveRectMake(13.5, 9.5, 29, 28.5));
    logo_ = imageView("MU", AdaptiveRectMake(7, 7.5, 16, 16));
    logobg_->addSubview(logo_);
    addSubview(logobg_);
    airlinName_ = label(AdaptiveRectMake(44, 11.5, 55, 20), Font::systemFontOfSize(12.4), blue());
    airlinNumber_ = label(AdaptiveRectMake(97.5, 11.5, 80, 20), Font::systemFontOfSize(13.4), blue());
    airlinDesc_ = label(AdaptiveRectMake(227, 14.5, 80, 15), Font::systemFontOfSize(11), ui::Color::whiteColor(),
                        ui::TextAlignment::Right);
    addSubview(airlinName_);
    addSubview(airlinNumber_);
    addSubview(airlinDesc_);
    line_ = imageView("radar_info_line", AdaptiveRectMake(46, 31, 262, 3));
    addSubview(line_);
    startendbg_ = imageView("radar_info_start_end_bg", AdaptiveRectMake(7.5, 38.5, 305, 48));
    addSubview(startendbg_);
    startCity_ = CityInfoView::createWithFrame<CityInfoView>(AdaptiveRectMake(30, 0, 80, 48));
    endCity_ = CityInfoView::createWithFrame<CityInfoView>(AdaptiveRectMake(195, 0, 80, 48));
    startendbg_->addSubview(startCity_);
    startendbg_->addSubview(endCity_);
    const cg::Rect s = startCity_->frame(), e = endCity_->frame();
    const auto typeFont = Font::boldSystemFontOfSize(11.8);
    starTimeType_ = label({{s.origin.x - 25, s.origin.y + 26}, {40, 16}}, typeFont, blue(), ui::TextAlignment::Right);
    endTimeType_ = label({{e.origin.x + e.size.width - 15, e.origin.y + 26}, {40, 16}}, typeFont, blue());
    startendbg_->addSubview(starTimeType_);
    startendbg_->addSubview(endTimeType_);
    flghtStatus_ = label(AdaptiveRectMake(112, 0, 80, 40), Font::systemFontOfSize(17), ui::Color::redColor(),
                         ui::TextAlignment::Center);
    startendbg_->addSubview(flghtStatus_);
    const double bandW = startendbg_->frame().size.width;
    darkLine_ = ui::View::createWithFrame({{(bandW - 110) / 2, s.origin.y + 33}, {110, 3}});
    darkLine_->setBackgroundColor(ui::Color::darkGrayColor());
    darkLine_->layer()->setCornerRadius(1.5);
    lightLine_ = ui::View::createWithFrame({darkLine_->frame().origin, {55, 3}});
    lightLine_->setBackgroundColor(ui::Color::whiteColor());
    lightLine_->layer()->setCornerRadius(1.5);
    startendbg_->addSubview(darkLine_);
    startendbg_->addSubview(lightLine_);

    handleImg_ = ui::ImageView::createWithImage(ui::Image::imageNamed("radar_info_handle"));
    cg::Size hs = handleImg_->image() ? handleImg_->image()->size() : cg::Size{60, 20};
    handleImg_->setFrame({{(bounds().size.width - hs.width) / 2, -hs.height}, hs});
    addSubview(handleImg_);
    arrowImg_ = ui::ImageView::createWithImage(ui::Image::imageNamed("radar_info_arrow_down"));
    cg::Size as = arrowImg_->image() ? arrowImg_->image()->size() : cg::Size{12, 8};
    arrowImg_->setFrame({{(hs.width - as.width) / 2, (hs.height - as.height) / 2}, as});
    handleImg_->addSubview(arrowImg_);

    progressView_ = AirlineProgressView::createWithFrame<AirlineProgressView>(
        {{0, 93 * ZelScreenMetrics::scaleY()}, {bounds().size.width, 60 * ZelScreenMetrics::scaleY()}});
    addSubview(progressView_);

    const auto white = ui::Color::whiteColor();
    distanceBg_ = imageView("radar_info_distance_bg", AdaptiveRectMake(20, 158.5, 282, 20));
    addSubview(distanceBg_);
    distanceTitle_ = label({{10, 0}, {80, 20}}, Font::systemFontOfSize(10.2), white);
    distanceTitle_->setText("飞行总距离");
    distanceNum_ = label({{120, 0}, {120, 20}}, Font::boldSystemFontOfSize(17), blue(), ui::TextAlignment::Right);
    distanceKm_ = label({{244, 0}, {30, 20}}, Font::systemFontOfSize(8.6), blue());
    distanceKm_->setText("公里");
    for (const auto& l : {distanceTitle_, distanceNum_, distanceKm_}) distanceBg_->addSubview(l);
    flyTimeBg_ = imageView("radar_info_distance_bg", AdaptiveRectMake(20, 183, 282, 20));
    addSubview(flyTimeBg_);
    flyTimeTitle_ = label({{10, 0}, {80, 20}}, Font::systemFontOfSize(10.2), white);
    flyTimeTitle_->setText("飞行总时间");
    flyTimeNum_ = label({{150, 0}, {40, 20}}, Font::boldSystemFontOfSize(17), blue(), ui::TextAlignment::Right);
    flyTime_ = label({{190, 0}, {24, 20}}, Font::systemFontOfSize(9.3), blue(), ui::TextAlignment::Center);
    flyTime_->setText("小时");
    flyMinNum_ = label({{214, 0}, {30, 20}}, Font::boldSystemFontOfSize(17), blue(), ui::TextAlignment::Right);
    flyMin_ = label({{246, 0}, {20, 20}}, Font::boldSystemFontOfSize(11), blue());
    flyMin_->setText("分");
    for (const auto& l : {flyTimeTitle_, flyTimeNum_, flyTime_, flyMinNum_, flyMin_}) flyTimeBg_->addSubview(l);

    std::weak_ptr<AirlineInfoView> weak = std::static_pointer_cast<AirlineInfoView>(shared_from_this());
    auto up = ui::GestureRecognizer::createWithAction<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock(); self && g.state() == ui::GestureRecognizerState::Ended) self->swipUp();
    });
    up->setDirection(ui::SwipeGestureRecognizerDirectionUp);
    up->setCancelsTouchesInView(false);
    addGestureRecognizer(up);
    auto down = ui::GestureRecognizer::createWithAction<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock(); self && g.state() == ui::GestureRecognizerState::Ended) self->swipDown();
    });
    down->setDirection(ui::SwipeGestureRecognizerDirectionDown);
    down->setCancelsTouchesInView(false);
    addGestureRecognizer(down);

    buttonHandle_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    buttonHandle_->addTarget(std::static_pointer_cast<AirlineInfoView>(shared_from_this()), &AirlineInfoView::buttonClick,
                             ui::ControlEventTouchUpInside);
}

void AirlineInfoView::setParent(const ui::ViewPtr& parent, const cg::Rect& frame) {
    setDefaultFrame(frame);
    fullFrame_ = frame;
    fullFrame_.origin.y -= kRise * ZelScreenMetrics::scaleY();
    fullInfo_ = false;
    parent_ = parent.get();
    if (parent) parent->addSubview(buttonHandle_);
    setHandleButtonPos();
}

void AirlineInfoView::setData(const ns::Value& dict) {
    if (dict.isNil()) return;
    logo_->setImage(ui::Image::imageNamed(text(dict["airlineCode"])));
    airlinName_->setText(text(dict["airlineName"]));
    airlinNumber_->setText(text(dict["flightNo"]));
    auto part = [&](const char* key) { return dict[key].isNil() ? std::string("-") : text(dict[key]); };
    airlinDesc_->setText(part("equipmentCode") + "/" + part("equipmentAge") + "年");
    startCity_->cityName()->setText(LocalDataManager::getAirportNameByCode(text(dict["departureAirport"])).value_or(""));
    startCity_->time()->setText(text(dict["departureTime"]));
    endCity_->cityName()->setText(LocalDataManager::getAirportNameByCode(text(dict["arrivalAirport"])).value_or(""));
    endCity_->time()->setText(text(dict["arrivalTime"]));
    starTimeType_->setText(text(dict["departureTimeType"]));
    endTimeType_->setText(text(dict["arrivalTimeType"]));
    darkLine_->setHidden(false);
    lightLine_->setHidden(false);
    flghtStatus_->setFrame(AdaptiveRectMake(112, 0, 80, 40));
    const std::string status = text(dict["status"]);
    flghtStatus_->setText(status);
    const bool fine = status == "计划" || status == "起飞" || status == "到达";
    flghtStatus_->setTextColor(fine ? qorinColor::hexColor("#78ff00") : ui::Color::redColor());
    distanceNum_->setText(text(dict["flightDistance"]));
    const long t = dict["flightTime"].intValue();
    flyTimeNum_->setText(ns::stringWithFormat("%d", static_cast<int>(t / 60)));
    flyMinNum_->setText(ns::stringWithFormat("%02d", static_cast<int>(t % 60)));
    flightProcess_ = dict["flightProcess"].doubleValue();
    progressView_->setProgress(flightProcess_);
    cg::Rect track = darkLine_->frame();
    track.size.width *= flightProcess_;
    lightLine_->setFrame(track);
}

double AirlineInfoView::getDistanceBetweenPoint(cl::LocationCoordinate2D a, cl::LocationCoordinate2D b) {
    return cl::Location(a.latitude, a.longitude).distanceFromLocation(cl::Location(b.latitude, b.longitude));
}

void AirlineInfoView::setAirlineInfoPosData(const ns::Value& dict) {
    if (dict.isNil()) return;
    const ns::Value& path = dict["cityPath"];
    const std::size_t n = path.isArray() ? path.asArray().size() : 0;
    std::vector<double> cumulative(n, 0);
    double total = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const ns::Value &a = path.asArray()[k], &b = path.asArray()[k + 1];
        const double d = getDistanceBetweenPoint({a["latitude"].doubleValue(), a["longitude"].doubleValue()},
                                                 {b["latitude"].doubleValue(), b["longitude"].doubleValue()});
        if (!std::isnan(d)) total += d;
        if (total == 0) total = 1;
        cumulative[k + 1] = total;
    }
    if (total == 0) total = 1;
    ns::Array points;
    for (std::size_t k = 0; k < n; ++k)
        points.push_back(ns::Value::dictionary(
            {{"city", text(path.asArray()[k]["cityName"])}, {"progress", cumulative[k] / total}}));
    progressView_->setAryPoint(std::move(points));
    progressView_->updateData();
}

void AirlineInfoView::moveToShow() {
    fullInfo_ = false;
    arrowImg_->setImage(ui::Image::imageNamed("radar_info_arrow_down"));
    MapOverView::moveToShow();
    setHandleButtonPos();
}

void AirlineInfoView::moveToHide() {
    MapOverView::moveToHide();
    setHandleButtonPos();
}

void AirlineInfoView::swipUp() {
    if (!fullInfo_) setExpanded(true);
}
void AirlineInfoView::swipDown() {
    if (fullInfo_) setExpanded(false);
}
void AirlineInfoView::buttonClick() { setExpanded(!fullInfo_); }

void AirlineInfoView::setExpanded(bool expanded) {
    fullInfo_ = expanded;
    setHandleStatus();
}

void AirlineInfoView::setHandleStatus() {
    const bool expanded = fullInfo_;
    arrowImg_->setImage(ui::Image::imageNamed(expanded ? "radar_info_arrow_up" : "radar_info_arrow_down"));
    std::weak_ptr<AirlineInfoView> weak = std::static_pointer_cast<AirlineInfoView>(shared_from_this());
    ui::View::animateWithDuration(0.25, [weak, expanded] {
        auto self = weak.lock();
        if (!self) return;
        self->setFrame(expanded ? self->fullFrame_ : self->defaultFrame());
        self->setHandleButtonPos();
        self->darkLine_->setHidden(expanded);
        self->lightLine_->setHidden(expanded);
        self->flghtStatus_->setFrame(AdaptiveRectMake(112, expanded ? 7.5 : 0, 80, 40));
        self->tellDelegate();
    });
    if (parent_) parent_->bringSubviewToFront(buttonHandle_.get());
}

void AirlineInfoView::setHandleButtonPos() {
    const double sy = ZelScreenMetrics::scaleY();
    const double w = handleImg_->frame().size.width;
    const cg::Rect f = frame();
    buttonHandle_->setFrame({{f.origin.x + (f.size.width - w) / 2, f.origin.y - 20 * sy}, {w, 40 * sy}});
}

void AirlineInfoView::layoutSubviews() {
    MapOverView::layoutSubviews();
    if (parent_) parent_->bringSubviewToFront(buttonHandle_.get());
}
