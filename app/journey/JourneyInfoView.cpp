/*
 * Draws the flight card of a journey: a header bar, the airline and airports, planned and
 * estimated times, a tip and a strip of smaller facts. initWithFrame creates all the subviews
 * once, and updateViewWithData fills them from the flight status record and the journey detail
 * record. Either record may be absent when it runs. The update also resizes the view, because the
 * tip is left out once the flight has departed and the strip then moves up.
 */
#include "app/journey/JourneyInfoView.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/journey/ActivityInforModel.h"
#include "app/journey/JourneyLayout.h"
#include "app/services/CommonUtil.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIFont+WidthLetterEqual.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIUtils.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/ZWVerticalAlignLabel.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(JourneyInfoView)

namespace journey_info_detail {

using journey_layout::font375;
using journey_layout::l375;
using journey_layout::rect375;

// Height of the header bar. The rows below it are placed at kBody plus an offset, so changing it
// shifts them together; the heights set in updateViewWithData include it as a plain number.
constexpr double kBody = 54;
constexpr double kDesignWidth = 375;

ui::LabelPtr label(ui::View& parent, const cg::Rect& frame, double size, const char* color) {
    auto l = qorinLabel::labelWithRect(frame, size, qorinColor::hexColor(color));
    parent.addSubview(l);
    return l;
}

// The right flag sets both the text alignment and the maker's horizontal type, which have to
// agree. Bottom alignment lets the 12-point captions and 20-point times of one row share a lower
// edge.
std::shared_ptr<ZWVerticalAlignLabel> aligned(ui::View& parent, const cg::Rect& frame, ui::FontPtr font,
                                              const char* color, bool right) {
    auto l = ZWVerticalAlignLabel::createWithFrame(frame);
    l->setFont(std::move(font));
    l->setTextColor(qorinColor::hexColor(color));
    l->setBackgroundColor(ui::Color::clearColor());
    if (right) l->setTextAlignment(ui::TextAlignment::Right);
    l->textAlign([right](ZWMaker& make) { make.addAlignType()(ZWAlignType::Bottom)->addAlignType()(right ? ZWAlignType::Right : ZWAlignType::Left); });
    parent.addSubview(l);
    return l;
}

// Nil counts as empty, as does a value whose text is empty.
bool empty(const ns::Value& v) {
    return CommonUtil::isNullOrEmptyString(v.isNil() ? std::nullopt : std::optional<std::string>(v.stringValue()));
}
bool empty(const std::string& v) { return CommonUtil::isNullOrEmptyString(v); }

}  // namespace journey_info_detail

void JourneyInfoView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace journey_info_detail;
    setBackgroundColor(ui::Color::whiteColor());
    // Positions are worked out in design points and scaled by rect375, so the width of the given
    // frame plays no part in them.
    const double W = kDesignWidth;

    auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("flight_icon.png"));
    icon->setFrame(rect375(20, 17, 20, 20));
    addSubview(icon);
    auto title = qorinLabel::labelWithRect(rect375(60, 17, 100, 20), 16, qorinColor::hexColor("#454545"));
    title->setText("航班信息");
    addSubview(title);
    // Runs from 156 to 336, which ends it 9 points before the arrow at 345.
    contentLabel_ = label(*this, rect375(W - 39 - 180, 17, 180, 20), font375(15), "#7a7f83");
    contentLabel_->setTextAlignment(ui::TextAlignment::Right);
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("arrow.png"));
    // 27 is the middle of the 54-point bar, so the 15-point arrow starts at 19.5.
    arrow->setFrame(rect375(W - 20 - 10, 27 - 7.5, 10, 15));
    addSubview(arrow);
    auto line = ui::View::createWithFrame(rect375(59.5, 53.5, 337, 1));
    line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    addSubview(line);
    // Covers the whole header bar and is added after its contents, so it lies on top of them and
    // receives the taps.
    statusButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    statusButton_->setFrame(rect375(0, 0, W, kBody));
    addSubview(statusButton_);

    airIconImage_ = TTTableImageItem::createWithFrame(rect375(60, kBody + 17, 16, 16));
    addSubview(airIconImage_);
    airlineLabel_ = label(*this, rect375(86, kBody + 17, 270, 16), font375(14), "#7a7f83");
    flydateLabel_ = label(*this, rect375(W - 39 - 120, kBody + 17, 120, 16), font375(14), "#7a7f83");
    flydateLabel_->setTextAlignment(ui::TextAlignment::Right);

    startLabel_ = label(*this, rect375(60, kBody + 42, 122.4, 25), font375(21), "#454545");
    auto plane = ui::ImageView::createWithImage(ui::Image::imageNamed("plane.png"));
    plane->setFrame(rect375(182, kBody + 42, 34, 25));
    addSubview(plane);
    endLabel_ = label(*this, rect375(227, kBody + 42, W - 227, 25), font375(21), "#454545");
    timeZoneDept_ = label(*this, rect375(60, kBody + 42 + 25 + 4.5, 150, 13), font375(12), "#5E5E5E");
    timeZoneDest_ = label(*this, rect375(227, kBody + 42 + 25 + 4.5, 140, 13), font375(12), "#5E5E5E");

    const auto timeFont = WidthLetterEqual::fontWithEqualWidthSize(font375(20));
    const auto captionFont = ui::Font::systemFontOfSize(font375(12));
    // Makes one line of caption and time for departure and arrival, with y counted from kBody. The
    // four labels are handed back by reference, so the caller decides which ones to keep for later
    // updates.
    auto row = [&](double y, const char* startCaption, const char* arriveCaption,
                   std::shared_ptr<ZWVerticalAlignLabel>& startCaptionLabel,
                   std::shared_ptr<ZWVerticalAlignLabel>& startTime,
                   std::shared_ptr<ZWVerticalAlignLabel>& arriveCaptionLabel,
                   std::shared_ptr<ZWVerticalAlignLabel>& arriveTime) {
        startCaptionLabel = aligned(*this, rect375(60, kBody + y, 52, 20), captionFont, "#7a7f83", false);
        startCaptionLabel->setText(startCaption);
        startTime = aligned(*this, rect375(114, kBody + y, 68, 20), timeFont, "#4ca920", false);
        arriveCaptionLabel = aligned(*this, rect375(227, kBody + y, 52, 20), captionFont, "#7a7f83", false);
        arriveCaptionLabel->setText(arriveCaption);
        arriveTime = aligned(*this, rect375(W - 39 - 68, kBody + y, 68, 20), timeFont, "#4ca920", true);
    };
    // The planned captions never change, so they stay local; the estimated ones are members
    // because the status record supplies their wording.
    std::shared_ptr<ZWVerticalAlignLabel> planStartCaption, planArriveCaption;
    row(83, "计划起飞", "计划到达", planStartCaption, planStartTimeLabel_, planArriveCaption, planArriveTimeLabel_);
    row(111, "预计起飞", "预计到达", estimatedStartLabel_, estimatedStartTimeLabel_, estimatedArriveLabel_,
        estimatedArriveTimeLabel_);

    tipLabel_ = label(*this, rect375(60, kBody + 144, W - 39 - 60, 18), font375(10), "#858585");
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setBackgroundColor(qorinColor::hexColor("#f1f1f1"));
    tipLabel_->layer()->setCornerRadius(l375(10));
    tipLabel_->layer()->setMasksToBounds(true);
    tipLabel_->setHidden(true);

    // The facts are children of this strip with coordinates relative to it, so updateViewWithData
    // can move all of them by changing one frame.
    additionview_ = ui::View::createWithFrame(rect375(0, kBody + 174, W, 60));
    additionview_->setBackgroundColor(ui::Color::clearColor());
    addSubview(additionview_);
    auto stripLine = ui::View::createWithFrame(rect375(60, 0, 315, 1));
    stripLine->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    additionview_->addSubview(stripLine);
    planeTypeLabel_ = label(*additionview_, rect375(60, 17, 128, 14), font375(12), "#7a7f83");
    planeAgeLabel_ = label(*additionview_, rect375(190, 17, 80, 14), font375(12), "#7a7f83");
    mealLabel_ = label(*additionview_, rect375(W - 42 - 90, 17, 90, 14), font375(12), "#7a7f83");
    mealLabel_->setTextAlignment(ui::TextAlignment::Right);
    mileLabel_ = label(*additionview_, rect375(60, 39, 128, 14), font375(12), "#7a7f83");
    timeLabel_ = label(*additionview_, rect375(190, 39, 150, 14), font375(12), "#7a7f83");
}

// Ranges count UTF-16 units, not bytes: "机型：" is 3 units but 9 bytes in UTF-8. With an empty value
// the text is "机型：--", the dark colour covers {0, 3} and the grey {3, 2}. Using the byte size of
// the caption would put the second range past the end.
void JourneyInfoView::setLabelAttribute(ui::Label& label, const std::string& caption, const ns::Value& value) {
    const std::string shown = journey_info_detail::empty(value) ? "--" : value.stringValue();
    ui::AttributedString text(caption + shown);
    const std::size_t captionLength = ns::utf16Length(caption);
    text.addFont(ui::Font::systemFontOfSize(journey_layout::font375(12)), ns::Range{0, text.length()});
    text.addForegroundColor(qorinColor::hexColor("#454545"), ns::Range{0, captionLength});
    text.addForegroundColor(qorinColor::hexColor("#7a7f83"), ns::Range{captionLength, ns::utf16Length(shown)});
    label.setAttributedText(text);
}

void JourneyInfoView::updateViewWithData() {
    using namespace journey_info_detail;
    auto status = flightStatusModel_;
    auto detail = activityInforModel_;
    if (!detail) detail = ActivityInforModel::create();
    auto textOf = [&](const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); };

    contentLabel_->setText(status ? textOf(status->flightStatus()) : std::string());
    contentLabel_->setTextColor(qorinColor::hexColor("#ef7910"));

    const std::string flightNo = status ? textOf(status->flightNo()) : std::string();
    // The first two characters are the airline code: "XY1234" gives "XY". A shorter number gives
    // no code, and without one neither lookup is tried and the default picture is used.
    const std::optional<std::string> code =
        flightNo.size() >= 2 ? std::optional<std::string>(flightNo.substr(0, 2)) : std::nullopt;
    const auto url = code ? LocalDataManager::flightIconUrlqueryByCode(code) : std::nullopt;
    // Three sources in order: the icon address held by LocalDataManager, the picture UIUtils
    // returns for the code, then the default picture.
    if (url && !url->empty()) {
        airIconImage_->loadURL(url, ui::Image::imageNamed("morenairline.png"));
    } else {
        ui::ImagePtr logo = code ? UIUtils::getFlightIncWithName(code) : nullptr;
        airIconImage_->setImage(logo ? logo : ui::Image::imageNamed("morenairline.png"));
    }

    // No status record: "--"; an empty name stays empty.
    auto place = [&](const ns::Value* name, const std::string& terminal) {
        // The name comes from the status record and the terminal from the detail record, so either
        // can show alone. Without a status record, terminal "T3" gives "--T3".
        std::string text = name ? textOf(*name) : std::string("--");
        if (!empty(terminal)) text += terminal;
        return text;
    };
    startLabel_->setText(place(status ? &status->deptAirportName() : nullptr, detail->deptTerminal));
    endLabel_->setText(place(status ? &status->destAirportName() : nullptr, detail->destTerminal));

    // Without a status record the times and captions keep what they showed; at first that is the
    // wording from initWithFrame. The second row's captions are set together with its times, so
    // the two stay matched.
    if (status) {
        planStartTimeLabel_->setText(textOf(status->std()));
        planArriveTimeLabel_->setText(textOf(status->sta()));
        estimatedStartTimeLabel_->setText(textOf(status->etdOrAtd()));
        estimatedArriveTimeLabel_->setText(textOf(status->etaOrAta()));
        estimatedStartLabel_->setText(textOf(status->etdOrAtdTitle()));
        estimatedArriveLabel_->setText(textOf(status->etaOrAtaTitle()));
    }
    flydateLabel_->setText(detail->deptFlightDate);

    const std::string host = status ? textOf(status->hostFlightDesc()) : std::string();
    // An empty host adds no brackets, and the orange range below then has length 0. With flight
    // "XY1234" and host "ZZ567" the text is "XY1234(ZZ567)": grey covers {0, 6} and orange {6, 7}.
    const std::string bracket = host.empty() ? std::string() : "(" + host + ")";
    ui::AttributedString airline(flightNo + bracket);
    airline.addFont(ui::Font::systemFontOfSize(font375(14)), ns::Range{0, airline.length()});
    const std::size_t noLength = ns::utf16Length(flightNo);
    airline.addForegroundColor(qorinColor::hexColor("#7a7f83"), ns::Range{0, noLength});
    airline.addForegroundColor(qorinColor::hexColor("#fda731"), ns::Range{noLength, ns::utf16Length(bracket)});
    airlineLabel_->setAttributedText(airline);

    // Once departed, the tip about the departure time is hidden and the strip closes the gap. The
    // strip moves from 174 to 143 and the height drops from 288 to 257, 31 points each. Either
    // height is the bar's 54, the strip's offset and its 60: 54 + 174 + 60 = 288. Change these
    // numbers together.
    const bool departed = status && status->alreadyFlying() != 0;
    cg::Rect strip = additionview_->frame();
    strip.origin.y = l375(kBody + (departed ? 143 : 174));
    additionview_->setFrame(strip);
    tipLabel_->setHidden(departed);
    // Also resets the origin to 0, 0, so a caller that places the view elsewhere must do so after
    // the update.
    setFrame(rect375(0, 0, 377, departed ? 257 : 288));

    // A nil value makes setLabelAttribute show "--" after the caption.
    const ns::Value none;
    setLabelAttribute(*planeTypeLabel_, "机型：", status ? status->planeType() : none);
    setLabelAttribute(*planeAgeLabel_, "机龄：", status ? status->planeAge() : none);
    // Despite its name, mealLabel_ shows the number of stops, taken from the detail record rather
    // than the status record.
    setLabelAttribute(*mealLabel_, "经停：", ns::Value(detail->stopCount));
    setLabelAttribute(*mileLabel_, "里程数：", status ? status->flyDistanceDesc() : none);
    setLabelAttribute(*timeLabel_, "时长：", status ? status->flyTimeDesc() : none);
    tipLabel_->setText("预计起飞时间仅供参考，值机时间不变");

    const std::string deptZone = status ? textOf(status->deptTimeZone()) : std::string();
    const std::string destZone = status ? textOf(status->destTimeZone()) : std::string();
    // Zones are shown only as a pair; if one is missing, both labels keep their text. Each is
    // lined up with the left edge of its airport name.
    if (!deptZone.empty() && !destZone.empty()) {
        timeZoneDept_->setText(FlightStatusInfoModel::zoneText(deptZone));
        cg::Rect f = timeZoneDept_->frame();
        f.origin.x = startLabel_->frame().origin.x;
        timeZoneDept_->setFrame(f);
        timeZoneDest_->setText(FlightStatusInfoModel::zoneText(destZone));
        f = timeZoneDest_->frame();
        f.origin.x = endLabel_->frame().origin.x;
        timeZoneDest_->setFrame(f);
    }
}
