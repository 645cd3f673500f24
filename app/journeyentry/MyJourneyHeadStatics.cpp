/*
 * Builds a three-column band of icons, values and titles, then fills in the values on request.
 * initWithFrame creates the subviews once and loads the icons; the value labels stay without text
 * until one of the two content setters runs. Those setters write to the same three labels, one
 * from a dictionary and one from a model, so the later call wins.
 */
#include "app/journeyentry/MyJourneyHeadStatics.h"

#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "app/journey/JourneyLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MyJourneyHeadStatics)

namespace head_statics_detail {

using journey_layout::text;

}  // namespace head_statics_detail

void MyJourneyHeadStatics::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    auto l = [](double v) { return ZelScreenMetrics::length375(v); };
    const double W = frame.size.width;
    setBackgroundColor(ui::Color::whiteColor());
    // The x only places the first frame; setCenter then moves the icon to the middle of its third
    // of the width. The centre height of 37 is the top at 15 plus half of 44.
    auto icon = [&](double x, double cx) {
        auto v = ui::ImageView::createWithFrame(cg::Rect(l(x), l(15), l(44), l(44)));
        v->setCenter({cx, l(37)});
        addSubview(v);
        return v;
    };
    LeftDistance_ = icon(40, W / 6);
    middleTime_ = icon(183, W / 2);
    rightFrequency_ = icon(295, 5 * W / 6);
    // Labels are 125 wide and start at 0, 125 and 250, so they fill a width of 375 before scaling.
    auto label = [&](double x, double y, const char* color, const char* title) {
        auto lab = ui::Label::createWithFrame(cg::Rect(l(x), l(y), l(125), l(10)));
        lab->setBackgroundColor(ui::Color::clearColor());
        lab->setTextAlignment(ui::TextAlignment::Center);
        lab->setTextColor(qorinColor::hexColor(color));
        lab->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(12)));
        if (title) lab->setText(title);
        addSubview(lab);
        return lab;
    };
    distanceLabel_ = label(0, 68, "#f9622f", nullptr);
    timeLabel_ = label(125, 68, "#fda731", nullptr);
    frequencyLabel_ = label(250, 68, "#479dfc", nullptr);
    distanceTitle_ = label(0, 82, "#5e5e5e", "飞行里程");
    timeTitle_ = label(125, 82, "#5e5e5e", "飞行时间");
    frequencyTitle_ = label(250, 82, "#5e5e5e", "飞行次数");
    // Comes last because it uses the image views made above.
    setContentForMyJourneyHeadStatusImage();
}

void MyJourneyHeadStatics::setContentForMyJourneyHeadStatusImage() {
    LeftDistance_->setImage(ui::Image::imageNamed("journey_mile@2x.png"));
    middleTime_->setImage(ui::Image::imageNamed("journer_time@2x.png"));
    rightFrequency_->setImage(ui::Image::imageNamed("journey_account@2x"));
}

// An absent key leaves its label as it was, so a partial dictionary updates only part of the band.
void MyJourneyHeadStatics::setContentForMyJourneyHeadStatusLabel(const ns::Value& d) {
    if (!d.isDictionary()) return;
    if (d.contains("totalMileage")) distanceLabel_->setText(d["totalMileage"].stringValue());
    if (d.contains("totalFlyTime")) timeLabel_->setText(d["totalFlyTime"].stringValue());
    if (d.contains("totalFlyCount")) frequencyLabel_->setText(d["totalFlyCount"].stringValue());
}

// Unlike the dictionary setter this one writes all three labels each time; a null model changes
// nothing.
void MyJourneyHeadStatics::setContentForMyJourneyHeadStatusLabelWithMyJourneyModel(
    const std::shared_ptr<MyJourneyConfigModel>& m) {
    if (!m) return;
    using head_statics_detail::text;
    distanceLabel_->setText(text(m->totalMilage()));
    timeLabel_->setText(text(m->totalFlyTime()));
    frequencyLabel_->setText(text(m->totalFlyCount()));
}
