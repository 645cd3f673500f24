/*
 * Builds the parts of a journey row once, in initWithStyle, and refills them from a journey with
 * each call of the content setter. The frames are set at creation, scaled from 375-point design
 * numbers, and only the separator line moves later, when layoutSubviews learns the row's real
 * height. The section view and the two info lines take the journey itself and pick out their own
 * fields, while the cell fills just the status label.
 */
#include "app/journey/MyJourneyCell.h"

#include "ZelCore/Models/ActivityInfo.h"
#include "app/journey/JourneyLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MyJourneyCell)

void MyJourneyCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using namespace journey_layout;
    setBackgroundColor(ui::Color::clearColor());
    auto content = contentView();
    // A cell that has no width yet falls back to the screen's width, so that the section view is
    // not created zero points wide.
    const double width = frame().size.width > 0 ? frame().size.width : ZelScreenMetrics::screenWidth();
    myJourneySectionView_ = MyJourneySectionView::createWithFrame(cg::Rect(0, 0, width, l375(40)));
    content->addSubview(myJourneySectionView_);
    departInfo_ = MyJourneyDepartArriveInfo::createWithFrame(rect375(0, 48, 240, 12));
    content->addSubview(departInfo_);
    arriveInfo_ = MyJourneyDepartArriveInfo::createWithFrame(rect375(0, 68, 240, 12));
    content->addSubview(arriveInfo_);
    endStatus_ = ui::Label::createWithFrame(rect375(242, 50, 80, 20));
    endStatus_->setFont(ui::Font::systemFontOfSize(font375(17)));
    endStatus_->setTextAlignment(ui::TextAlignment::Right);
    endStatus_->setBackgroundColor(ui::Color::clearColor());
    content->addSubview(endStatus_);
    arrow_ = ui::ImageView::createWithFrame(rect375(343, 53, 7, 14));
    arrow_->setImage(ui::Image::imageNamed("right_gray_arrow"));
    content->addSubview(arrow_);
    lineView_ = ui::View::createWithFrame(cg::Rect(0, 0, ZelScreenMetrics::screenWidth(), 0.5));
    lineView_->setBackgroundColor(qorinColor::hexColor("#ededed"));
    content->addSubview(lineView_);
}

void MyJourneyCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    cg::Rect r = lineView_->frame();
    // At creation the line sits at y 0 because the height is not known there. With a content
    // height of 102 it lands at 101.5, its half point just inside the bottom edge.
    r.origin.y = contentView()->bounds().size.height - 0.5;
    lineView_->setFrame(r);
}

void MyJourneyCell::setContentForMyJourneyCellWithMyJourneyModel(const std::shared_ptr<ActivityInfo>& j) {
    // A null journey returns before anything changes, so the row keeps its former content and
    // activity_.
    if (!j) return;
    activity_ = j;
    myJourneySectionView_->setContentForMyJourneySectionViewForJourney(j);
    departInfo_->setContentForMyJourneyDepartInfoWithMyJourneyModel(j);
    arriveInfo_->setContentForMyJourneyArriveInfoWithMyJourneyModel(j);
    endStatus_->setText(journey_layout::text(j->tktStatusDesc()));
    // Only the value 1 counts as future; any other value gives grey, the same split that
    // readMyJourneyFromDB makes.
    endStatus_->setTextColor(qorinColor::hexColor(j->isFuture() == 1 ? "#53AB3A" : "#858585"));
}
