#include "app/flightstatus/FlightStatusSummaryTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ca/Animation.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(FlightStatusSummaryTableViewCell)

namespace flight_summary {
using namespace flightstatus;
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(wsFont(size)); }
std::size_t count(const ns::Value& list) { return list.isArray() ? list.asArray().size() : 0; }
std::string element(const ns::Value& list, std::size_t i) {
    return i < count(list) ? text(list.asArray()[i]) : std::string();
}
}  // namespace flight_summary

using namespace flightstatus;
using flight_summary::font;

void FlightStatusSummaryTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = screenW();
    auto content = contentView();
    arrowImageView = makeArrow({W - ws(26), ts(30), ws(9), ts(16)});
    content->addSubview(arrowImageView);

    badgeView = ui::View::create();
    badgeView->setFrame({ws(15), ts(10), ws(93), ts(52)});
    badgeView->setBackgroundColor(ui::Color::clearColor());
    badgeView->setClipsToBounds(true);
    badgeView->layer()->setCornerRadius(5);
    content->addSubview(badgeView);
    const double bw = badgeView->frame().size.width;
    flightStatusLabel = makeLabel({0, 0, bw, ts(32)}, wsFont(17), "#ffffff", ui::TextAlignment::Center, "延误");
    flightStatusLabel->setBackgroundColor(qorinColor::hexColor("#d01a25"));
    flightStatusSubLabel = makeLabel({0, flightStatusLabel->frame().size.height - 2, bw, ts(22)}, wsFont(12), "#ffffff",
                                     ui::TextAlignment::Center, "正在登机");
    flightStatusSubLabel->setBackgroundColor(qorinColor::hexColor("51a508"));
    badgeView->addSubview(flightStatusLabel);
    badgeView->addSubview(flightStatusSubLabel);

    reasonLabel =
        makeLabel({ws(135), ts(7), ws(155), ts(28)}, wsFont(12), "#999999", ui::TextAlignment::Left, "延误原因");
    const auto r = reasonLabel->frame();
    reasonSubLabel = makeLabel({r.origin.x, r.origin.y + r.size.height, r.size.width, ts(29)}, wsFont(16), "#f71826",
                               ui::TextAlignment::Left, "出发机场天气异常");
    reasonSubLabel->setNumberOfLines(0);
    reasonSubLabel->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    content->addSubview(reasonLabel);
    content->addSubview(reasonSubLabel);
}

void FlightStatusSummaryTableViewCell::setFlightStatus(const std::shared_ptr<FlightStatusInfoModel>& flight) {
    flightStatus = flight;
    if (!flight) return;
    setFlightStatusAndSubTitle(text(flight->flightStatus()), text(flight->flightSubStatus()));
    setFlightMessage();
}

void FlightStatusSummaryTableViewCell::setFlightStatusAndSubTitle(const std::string& s, const std::string& t) {
    flightStatusLabel->setFrame({0, 0, ws(93), ts(34)});
    flightStatusLabel->setFont(font(17));
    flightStatusSubLabel->setFont(font(13));
    flightStatusSubLabel->setHidden(false);
    reasonSubLabel->setNumberOfLines(0);
    flightStatusLabel->setText(s);
    flightStatusSubLabel->setText(t);
    if (t.empty()) {
        flightStatusLabel->setFrame({0, 0, ws(93), ts(55)});
        flightStatusLabel->setFont(font(20));
        flightStatusSubLabel->setHidden(true);
    }
    if (s == "计划" || s == "到达" || s == "起飞") {
        flightStatusLabel->setBackgroundColor(qorinColor::hexColor("#51a508"));
        flightStatusSubLabel->setBackgroundColor(qorinColor::hexColor("#68c61c"));
    } else if (s == "预警") {
        flightStatusLabel->setBackgroundColor(qorinColor::hexColor("#fb8804"));
        flightStatusSubLabel->setBackgroundColor(qorinColor::hexColor("#ffa921"));
    } else if (s == "延误") {
        flightStatusLabel->setBackgroundColor(qorinColor::hexColor("#d01a25"));
        flightStatusSubLabel->setBackgroundColor(qorinColor::hexColor("#f71826"));
    } else if (s.empty()) {
        flightStatusLabel->setBackgroundColor(qorinColor::hexColor("#51a508"));
    } else {
        flightStatusLabel->setBackgroundColor(qorinColor::hexColor("#d01a25"));
    }
    const bool noArrow = s == "到达" || s == "备降" || s == "起飞" || s == "返航" || s == "取消";
    arrowImageView->setHidden(noArrow);
}

void FlightStatusSummaryTableViewCell::largeText(double fontSize) {
    const auto r = reasonLabel->frame();
    reasonSubLabel->setFrame({r.origin.x, 0, r.size.width, ts(75)});
    reasonSubLabel->setFont(font(fontSize));
    reasonSubLabel->setTextColor(qorinColor::hexColor("#484848"));
    reasonLabel->setHidden(true);
}

void FlightStatusSummaryTableViewCell::titleOverContent(const char* colour) {
    reasonSubLabel->setTextColor(qorinColor::hexColor(colour));
}

void FlightStatusSummaryTableViewCell::setFlightMessage() {
    if (!flightStatus) return;
    const std::string s = text(flightStatus->flightStatus());
    const ns::Value& titles = flightStatus->hintTitleArray();
    const ns::Value& contents = flightStatus->hintContentArray();
    const std::string title = flight_summary::element(titles, 0);
    const std::string content =
        flight_summary::count(contents) ? flight_summary::element(contents, 0) : std::string("暂无信息");
    const std::size_t n = flight_summary::count(titles);

    reasonLabel->setHidden(false);
    reasonSubLabel->setHidden(false);
    for (const auto& l : {flightQueueTitleLabel, flightQueueInfoLabel, departureRateTitleLabel, departureRateInfoLabel})
        if (l) l->setHidden(true);
    if (planeImageView) planeImageView->setHidden(true);
    if (progressLayer) progressLayer->setHidden(true);

    reasonLabel->setFrame({ws(127), ts(9), ws(163), ts(24)});
    reasonLabel->setFont(font(12));
    reasonLabel->setTextColor(qorinColor::hexColor("#999999"));
    reasonLabel->setText(title);
    const auto r = reasonLabel->frame();
    reasonSubLabel->setFrame({r.origin.x, r.origin.y + r.size.height, r.size.width, ts(29)});
    reasonSubLabel->setFont(font(15));
    reasonSubLabel->setTextColor(qorinColor::hexColor("#f71826"));
    reasonSubLabel->setText(content);

    auto queue = [this] {
        reasonLabel->setHidden(true);
        reasonSubLabel->setHidden(true);
        setAirportInfoView();
    };
    if (s == "计划") {
        if (n == 0)
            largeText(15);
        else if (n == 1)
            titleOverContent("#fb8804");
        else
            queue();
    } else if (s == "到达" || s == "备降") {
        largeText(15);
    } else if (s == "起飞") {
        if (title.empty()) {
            largeText(15);
        } else {
            reasonLabel->setFrame({r.origin.x, ts(6), r.size.width, ts(20)});
            reasonLabel->setFont(font(11));
            reasonSubLabel->setFrame({r.origin.x, ts(50), ws(184), ts(12)});
            reasonSubLabel->setNumberOfLines(1);
            reasonSubLabel->setTextColor(reasonLabel->textColor());
            reasonSubLabel->setFont(font(11));
            // The usual hint ("…请接机旅客合理安排时间") is a little wider than the row on a small screen.
            reasonSubLabel->setAdjustsFontSizeToFitWidth(true);
            reasonSubLabel->setMinimumScaleFactor(0.8);
            setFlightProgressView(flightStatus->flyRatio());
        }
    } else if (s == "预警") {
        titleOverContent("#fb8804");
    } else if (s == "延误") {
        if (n <= 1)
            titleOverContent("#f71826");
        else
            queue();
    } else {
        largeText(17);
    }
}

void FlightStatusSummaryTableViewCell::setAirportInfoView() {
    auto content = contentView();
    if (!flightQueueTitleLabel) {
        flightQueueTitleLabel =
            makeLabel({ws(127), ts(11), ws(84), ts(28)}, wsFont(13), "#999999", ui::TextAlignment::Left, "前方排队");
        const auto q = flightQueueTitleLabel->frame();
        flightQueueInfoLabel = makeLabel({q.origin.x, q.origin.y + q.size.height, q.size.width, ts(24)}, wsFont(15),
                                         "#f71826", ui::TextAlignment::Left, "10架");
        departureRateTitleLabel = makeLabel({q.origin.x + q.size.width, q.origin.y, ws(86), q.size.height}, wsFont(13),
                                            "#999999", ui::TextAlignment::Left, "出港速度");
        const auto d = departureRateTitleLabel->frame();
        departureRateInfoLabel =
            makeLabel({d.origin.x, d.origin.y + d.size.height, d.size.width, flightQueueInfoLabel->frame().size.height},
                      wsFont(15), "#f71826", ui::TextAlignment::Left, "10架/分钟");
        departureRateInfoLabel->setFont(flightQueueInfoLabel->font());
        for (const auto& l :
             {flightQueueTitleLabel, flightQueueInfoLabel, departureRateTitleLabel, departureRateInfoLabel})
            content->addSubview(l);
    }
    const auto colour = qorinColor::hexColor(flightStatusLabel->text() == "计划" ? "#61a508" : "#f71826");
    flightQueueInfoLabel->setTextColor(colour);
    departureRateInfoLabel->setTextColor(colour);
    for (const auto& l : {flightQueueTitleLabel, flightQueueInfoLabel, departureRateTitleLabel, departureRateInfoLabel})
        l->setHidden(false);
    const ns::Value& contents = flightStatus ? flightStatus->hintContentArray() : ns::Value();
    const ns::Value& titles = flightStatus ? flightStatus->hintTitleArray() : ns::Value();
    if (flight_summary::count(contents) >= 2) {
        flightQueueInfoLabel->setText(flight_summary::element(contents, 0));
        departureRateInfoLabel->setText(flight_summary::element(contents, 1));
    }
    if (flight_summary::count(titles) >= 2) {
        flightQueueTitleLabel->setText(flight_summary::element(titles, 0));
        departureRateTitleLabel->setText(flight_summary::element(titles, 1));
    }
}

void FlightStatusSummaryTableViewCell::setFlightProgressView(double ratio) {
    if (planeImageView) planeImageView->removeFromSuperview();
    if (progressLayer) progressLayer->removeFromSuperlayer();
    planeImageView.reset();
    progressLayer.reset();
    const double r = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;

    progressLayer = ca::ShapeLayer::create();
    progressLayer->setLineWidth(ts(4));
    progressLayer->setCornerRadius(ws(2));
    progressLayer->setMasksToBounds(true);
    progressLayer->setStrokeColor(qorinColor::hexColor("#61a508"));
    progressLayer->setFillColor(std::nullopt);
    progressLayer->setBackgroundColor(qorinColor::hexColor("#cdcdcf"));
    progressLayer->setFrame({ws(130), ts(34), ws(159), ts(4)});
    contentView()->layer()->addSublayer(progressLayer);

    planeImageView = ui::ImageView::create();
    planeImageView->setFrame({ws(130) - ws(7), ts(28), ws(24), ts(16)});
    planeImageView->setImage(ui::Image::imageNamed("new_flightstatus_plane"));
    contentView()->addSubview(planeImageView);

    cg::Path track;
    track.moveTo(0, ws(2));
    track.lineTo(ws(159) * r, ws(2));
    progressLayer->setLineJoin(cg::LineJoin::Round);
    progressLayer->setPath(track);
    progressLayer->removeAllAnimations();
    drawLineAnimation(*progressLayer);

    const auto p = planeImageView->frame();
    cg::Path flight;
    const double y = p.origin.y + p.size.height * 0.5;
    flight.moveTo(p.origin.x, y);
    flight.lineTo(p.origin.x + ws(159) * r, y);
    planeImageView->layer()->removeAllAnimations();
    drawPlaneAnimation(*planeImageView->layer(), flight);
}

void FlightStatusSummaryTableViewCell::drawLineAnimation(ca::ShapeLayer& layer) {
    auto a = ca::BasicAnimation::animationWithKeyPath("strokeEnd");
    a->setFromValue(0);
    a->setToValue(1);
    a->setDuration(1);
    layer.addAnimation(a, "key");
}

void FlightStatusSummaryTableViewCell::drawPlaneAnimation(ca::Layer& layer, const cg::Path& path) {
    auto a = ca::KeyframeAnimation::animationWithKeyPath("position");
    a->setPath(path);
    a->setDuration(1);
    a->setFillMode(ca::FillMode::Forwards);
    a->setRemovedOnCompletion(false);
    layer.addAnimation(a);
}
