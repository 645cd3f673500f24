/*
 * Lays out three labels in a line and fills them either from a journey, through fill, or from a
 * dictionary. The departure and arrival setters differ in the word, the fields they read and
 * whether the time may shrink.
 */
#include "app/journey/MyJourneyDepartArriveInfo.h"

#include "ZelCore/Models/ActivityInfo.h"
#include "app/journey/JourneyLayout.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIFont+WidthLetterEqual.h"

ZEL_DEFINE_CLASS(MyJourneyDepartArriveInfo)

void MyJourneyDepartArriveInfo::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace journey_layout;
    setBackgroundColor(ui::Color::clearColor());
    const double h = frame.size.height;
    // x and w are 375-point design numbers and are scaled here; h comes from the frame as given
    // and must not be scaled again.
    auto make = [&](double x, double w) {
        auto label = ui::Label::createWithFrame(cg::Rect(l375(x), 0, l375(w), h));
        label->setFont(ui::Font::systemFontOfSize(font375(13)));
        label->setTextColor(qorinColor::hexColor("#858585"));
        label->setBackgroundColor(ui::Color::clearColor());
        addSubview(label);
        return label;
    };
    departLabel_ = make(51, 35);
    departLabel_->setTextAlignment(ui::TextAlignment::Left);
    departLabelTime_ = make(80, 45);
    departLabelPlace_ = make(125, 200);
}

void MyJourneyDepartArriveInfo::fill(const char* word, const ns::Value& time, const ns::Value& city,
                                     const ns::Value& terminal, bool shrink) {
    using journey_layout::text;
    departLabel_->setText(word);
    departLabelTime_->setText(text(time));
    // Only the departure line asks for this. Nothing sets the font back, so a view once filled as
    // a departure keeps the equal-width, shrinking time label; use separate views for the two
    // lines, as the cell does.
    if (shrink) {
        departLabelTime_->setFont(WidthLetterEqual::fontWithEqualWidthSize(journey_layout::font375(13)));
        departLabelTime_->setAdjustsFontSizeToFitWidth(true);
    }
    // No city, no place: a terminal alone says nothing.
    const std::string cityText = text(city);
    // A terminal that counts as null or empty becomes an empty string, so no such text shows up
    // behind the city. City "北京" with terminal "T3" gives "北京  T3".
    const std::string term = CommonUtil::isNullOrEmptyString(text(terminal)) ? std::string() : text(terminal);
    departLabelPlace_->setText(cityText.empty() ? std::string() : cityText + "  " + term);
}

void MyJourneyDepartArriveInfo::setContentForMyJourneyDepartInfoWithMyJourneyModel(
    const std::shared_ptr<ActivityInfo>& j) {
    // A null journey leaves the labels as they were.
    if (j) fill("出发 ", j->std(), j->deptCityName(), j->deptTerminal(), true);
}

void MyJourneyDepartArriveInfo::setContentForMyJourneyArriveInfoWithMyJourneyModel(
    const std::shared_ptr<ActivityInfo>& j) {
    if (j) fill("到达 ", j->sta(), j->destCityName(), j->destTerminal(), false);
}

void MyJourneyDepartArriveInfo::setContentForMyJourneyDepartInfo(const ns::Value& d) {
    // Anything but a dictionary is ignored. This path sets texts only and leaves the time label's
    // font alone.
    if (!d.isDictionary()) return;
    if (d.contains("depart")) departLabel_->setText(d["depart"].stringValue());
    if (d.contains("departtime")) departLabelTime_->setText(d["departtime"].stringValue());
    if (d.contains("departplace")) departLabelPlace_->setText(d["departplace"].stringValue());
}
