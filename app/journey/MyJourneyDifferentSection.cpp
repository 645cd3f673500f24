/*
 * Lays out a section header once at creation and later fills its icon, title and count from a
 * dictionary. The content call needs the subviews made by initWithFrame.
 */
#include "app/journey/MyJourneyDifferentSection.h"

#include "app/journey/JourneyLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MyJourneyDifferentSection)

void MyJourneyDifferentSection::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace journey_layout;
    setBackgroundColor(ui::Color::whiteColor());
    auto band = ui::ImageView::createWithFrame(rect375(0, 0, 375, 7));
    band->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    addSubview(band);
    journeyView_ = ui::ImageView::createWithFrame(rect375(15, 15, 23, 23));
    addSubview(journeyView_);
    // Shared set-up for both labels: creates, styles and attaches one, then returns it for the
    // member to keep.
    auto label = [&](const cg::Rect& r, const char* color, double size, ui::TextAlignment align) {
        auto l = ui::Label::createWithFrame(r);
        l->setTextColor(qorinColor::hexColor(color));
        l->setFont(ui::Font::systemFontOfSize(font375(size)));
        l->setTextAlignment(align);
        l->setBackgroundColor(ui::Color::clearColor());
        addSubview(l);
        return l;
    };
    journeyLabel_ = label(rect375(51, 15, 200, 23), "#5e5e5e", 17, ui::TextAlignment::Left);
    journeyCountLabel_ = label(rect375(255, 15, 95, 23), "#858585", 12, ui::TextAlignment::Right);
    // Placed from the frame's height at creation, half a point above the bottom edge, so the frame
    // must have its final height by then. It starts at the title's left edge.
    auto rule = ui::ImageView::createWithFrame(
        cg::Rect(l375(51), frame.size.height - 0.5, ZelScreenMetrics::screenWidth(), 0.5));
    rule->setBackgroundColor(qorinColor::hexColor("#ededed"));
    addSubview(rule);
}

// The presence of a key decides, not its value, and "futurejourney" wins if both are there.
void MyJourneyDifferentSection::setContentForMyJourneyDifferentSection(const ns::Value& dict) {
    if (!dict.isDictionary()) return;
    if (dict.contains("futurejourney")) {
        journeyView_->setImage(ui::Image::imageNamed("journey_plan"));
        journeyLabel_->setText("我的飞行计划");
    } else if (dict.contains("endjourney")) {
        journeyView_->setImage(ui::Image::imageNamed("journey_done"));
        journeyLabel_->setText("已结束行程");
    } else {
        // Leaves before the count is touched, so an unrecognised dictionary changes nothing.
        return;
    }
    // Without "journeytimes" the previous count stays.
    if (dict.contains("journeytimes")) journeyCountLabel_->setText(dict["journeytimes"].stringValue());
}
