/*
 * Shows the state of the ticket check as a ring image and a line of text on a banner, with the
 * last update time below. The state is a plain number that the setter stores without redrawing;
 * updateImageStatus then applies it to ring and text. Layout passes renew the ring and the
 * positions but not the status text. Since updateImageStatus also ends the rotation,
 * startAnimating has to come after it when the ring should turn.
 */
#include "app/ticket_monitor/MonitorTicketCell.h"

#include <numbers>

#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Animation.h"
#include "ca/Layer.h"
#include "ns/UserDefaults.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(MonitorTicketCell)

using ticket_monitor::s;

namespace monitor_summary {
// States 2 and 3 share one ring and differ in their text alone. Null means an unknown state, and
// the caller keeps the current image.
const char* ringOf(int status) {
    switch (status) {
        case 0: return "monitor_ticket_loading_ciecle";
        case 1: return "monitor_status_progress_circle_normal";
        case 2:
        case 3: return "monitor_status_progress_circle_new";
        default: return nullptr;
    }
}
// Must cover the same states as ringOf: updateImageStatus checks the ring and then uses this text
// without a null check of its own.
const char* textOf(int status) {
    switch (status) {
        case 0: return "正在检测您的机票";
        case 1: return "暂无新的监控提示";
        case 2: return "有新的监控提示";
        case 3: return "加载失败";
        default: return nullptr;
    }
}
}  // namespace monitor_summary

void MonitorTicketCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ZelBaseTableCell::initWithStyle(style, std::move(reuseIdentifier));
    if (line()) line()->setHidden(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = ZelScreenMetrics::screenWidth();
    banner_ = ui::View::create();
    banner_->setFrame({0, 0, W, s(312)});
    banner_->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    contentView()->addSubview(banner_);
    ticketView_ = ui::ImageView::create();
    ticketView_->setImage(ui::Image::imageNamed("monitor_ticket_aia_ticket"));
    ticketView_->setFrame({W / 2 - s(128) / 2, s(100), s(128), s(61.5)});
    banner_->addSubview(ticketView_);
    circleView_ = ui::ImageView::create();
    circleView_->setBackgroundColor(ui::Color::clearColor());
    circleView_->setFrame({0, 0, s(184), s(184)});
    // The ticket needs its frame before its centre is copied. That centre lies at 100 + 61.5 / 2 =
    // 130.75 design points, so the ring of 184 runs from 38.75 to 222.75.
    circleView_->setCenter(ticketView_->center());
    banner_->addSubview(circleView_);
    monitorStatus_ = ticket_monitor::label("", ticket_monitor::font(15), "ffffff");
    banner_->addSubview(monitorStatus_);
    monitorTime_ = ticket_monitor::label("", ticket_monitor::font(12), "ffffff");
    banner_->addSubview(monitorTime_);
    // The state is 0 at first, so a new cell shows the loading ring, while its status text stays
    // empty until updateImageStatus runs.
    setRing();
}

bool MonitorTicketCell::setRing() {
    const char* ring = monitor_summary::ringOf(status_);
    if (!ring) return false;
    circleView_->setImage(ui::Image::imageNamed(ring));
    return true;
}

// The lines hang on each other: status 30 below the ring, time 12 below the status, so the status
// is fitted and placed first.
void MonitorTicketCell::placeLines() {
    const double W = ZelScreenMetrics::screenWidth();
    ticket_monitor::fit(*monitorStatus_);
    ZelFrame::setCenterX(*monitorStatus_, W / 2);
    ZelFrame::setTop(*monitorStatus_, circleView_->frame().maxY() + s(30));
    const std::string time =
        ns::UserDefaults::standardUserDefaults()->stringForKey("monitorListTime").value_or(std::string());
    // Without a stored time the time label is left as it is, text and position included.
    if (time.empty()) return;
    monitorTime_->setText("上次更新:" + time);
    ticket_monitor::fit(*monitorTime_);
    ZelFrame::setCenterX(*monitorTime_, W / 2);
    ZelFrame::setTop(*monitorTime_, monitorStatus_->frame().maxY() + s(12));
}

void MonitorTicketCell::updateImageStatus() {
    stopAnimating();
    // An unknown state leaves both ring and text as they were, so the two cannot disagree.
    if (setRing()) monitorStatus_->setText(monitor_summary::textOf(status_));
    placeLines();
}

void MonitorTicketCell::layoutSubviews() {
    ZelBaseTableCell::layoutSubviews();
    setRing();
    placeLines();
}

void MonitorTicketCell::startAnimating() {
    auto turn = ca::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    turn->setToValue(static_cast<double>(static_cast<float>(2 * std::numbers::pi)));
    turn->setDuration(1.3);
    // Each turn continues from the end of the one before, and the huge repeat count makes it run
    // until stopAnimating removes it by its key.
    turn->setCumulative(true);
    turn->setRepeatCount(9.223372e18);
    circleView_->layer()->addAnimation(turn, kRotationKey);
}

void MonitorTicketCell::stopAnimating() { circleView_->layer()->removeAnimationForKey(kRotationKey); }
