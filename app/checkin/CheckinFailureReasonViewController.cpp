/*
 * Lays out two stacked blocks once, when the view loads: the failure text with its icon above a
 * separator, and the advice on solving it below. The texts come from the passenger's errorDes and
 * solution, so the passenger must be set before the view loads; setting it later changes nothing
 * on screen. Positions are given in a 320-point design and scaled by AdaptiveRectMake.
 */
#include "app/checkin/CheckinFailureReasonViewController.h"

#include "app/checkin/CheckinViews.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(CheckinFailureReasonViewController, [](auto& c) {
    c.property("passengerInfo", &CheckinFailureReasonViewController::passengerInfo,
               &CheckinFailureReasonViewController::setPassengerInfo);
})

void CheckinFailureReasonViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("选座失败");
    auto R = [](double x, double y, double w, double h) { return AdaptiveRectMake(x, y, w, h); };
    auto F = [](double s) { return ZelScreenMetrics::fontSize320(s); };
    const double W = ZelScreenMetrics::screenWidth();
    auto* v = view().get();
    auto icon = ui::ImageView::createWithFrame(R(22, 26, 15, 15));
    icon->setImage(ui::Image::imageNamed("check_failedreason"));
    v->addSubview(icon);
    v->addSubview(checkinViews::label(R(45, 26, 320 - 92, 19), F(18), "ff4a4a", "选座失败"));
    // Without a passenger, or without the text in its record, the label stays empty and the rest
    // of the screen is still built.
    const std::string des = passengerInfo_ ? passengerInfo_->errorDes.value_or("") : "";
    const cg::Rect d = R(45, 55, 212, 0);
    description_ = checkinViews::label(d, F(14), "#616264", des);
    description_->setNumberOfLines(0);
    description_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    // The height starts at 0 and is replaced by the measured one. Measuring must use the same
    // width, font and line breaking as the label, or the last lines could be cut off.
    description_->setFrame({d.origin.x, d.origin.y, d.size.width,
                            checkinViews::textHeight(des, d.size.width, F(14), 0, 1000, ui::LineBreakMode::ByCharWrapping)});
    v->addSubview(description_);
    const cg::Rect line = R(0, 119, 320, 0.5);
    v->addSubview(checkinViews::line({0, line.origin.y, W, 0.5}, "dadada"));
    // Everything in the lower block is offset from the separator, so moving the line moves the
    // block with it. Each offset is scaled by itself and then added: the notice icon sits at the
    // scaled 119 plus the scaled 28.
    const double below = line.origin.y;
    auto notice = ui::ImageView::createWithFrame({R(22, 0, 15, 15).origin.x, below + R(0, 28, 0, 0).origin.y,
                                                  R(0, 0, 15, 15).size.width, R(0, 0, 15, 15).size.height});
    notice->setImage(ui::Image::imageNamed("check_result_notice"));
    v->addSubview(notice);
    v->addSubview(checkinViews::label({R(45, 0, 0, 0).origin.x, below + R(0, 25, 0, 0).origin.y, W - R(45, 0, 0, 0).origin.x,
                                       R(0, 0, 0, 18).size.height},
                                      F(17), "616264", "如何解决"));
    const std::string solution = passengerInfo_ ? passengerInfo_->solution.value_or("") : "";
    const cg::Rect s = R(45, 0, 250, 0);
    solution_ = checkinViews::label({s.origin.x, below + R(0, 52, 0, 0).origin.y, s.size.width, 0}, F(13), "#626365", solution);
    solution_->setNumberOfLines(0);
    solution_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    cg::Rect sf = solution_->frame();
    // Only the height changes here; the position and width set above are kept.
    sf.size.height = checkinViews::textHeight(solution, s.size.width, F(13), 0, 1000, ui::LineBreakMode::ByCharWrapping);
    solution_->setFrame(sf);
    v->addSubview(solution_);
}
