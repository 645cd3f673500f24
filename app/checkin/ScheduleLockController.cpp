/*
 * Shows one switch for trip protection and keeps it in step with the server. viewDidLoad asks for
 * the setting, and the reply fills isAuthen_, isProtected_ and confirmed_. isProtected_ is what
 * the switch and the footer show, while confirmed_ is the last value the server gave or accepted.
 * A flip changes isProtected_ and sends it; the reply either moves confirmed_ along or puts
 * isProtected_ back. The table is reloaded after each outcome that stays on the screen, which
 * redraws both.
 */
#include "app/checkin/ScheduleLockController.h"

#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/shell/NotificationController.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"

ZEL_DEFINE_CLASS(ScheduleLockController)

namespace schedule_lock_detail {

double W() { return ZelScreenMetrics::screenWidth(); }
bool tall() { return ZelScreenMetrics::screenHeight() >= 667; }
// Lengths of the 320-point design, grown on tall screens only.
double T(double v) { return tall() ? v * W() / 320 : v; }

// The first text is the status line and the other two are hints. footerTexts reads exactly three
// from either array, so both must keep at least that many.
constexpr const char* kOn[] = {"当前为开启状态", "1.他人持有您的身份证件时，也无法提取您的未来行程并替您值机",
                               "2.为进一步保障您的信息安全，请不要在非官方渠道注册时预留完整的身份信息"};
constexpr const char* kOff[] = {"当前为关闭状态", "1. 如果经常由别人帮您办理值机，建议保持关闭状态",
                                "2. 为进一步保障您的信息安全，请不要在非官方渠道注册时预留完整的身份信息"};

}  // namespace schedule_lock_detail

void ScheduleLockController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    setTitle("行程严格保护");
    isProtected_ = isAuthen_ = confirmed_ = 0;
    innerTableView_ = checkinViews::clearTable(ZelExtend::clientRect(*this), self<ScheduleLockController>());
    innerTableView_->setScrollEnabled(false);
    innerTableView_->setAllowsSelection(false);
    initCkiProtectSwitch();
}

void ScheduleLockController::initCkiProtectSwitch() { send(checkinCalls::kProtectSwitch, ns::Value()); }

void ScheduleLockController::replyArrived(long api, const ns::Value& reply) {
    if (api == checkinCalls::kProtectSwitch)
        initCkiProtectSwitchSuccess(reply);
    else if (api == checkinCalls::kUpdateProtectSwitch)
        updateCkiProtectSwitch(reply);
}

void ScheduleLockController::initCkiProtectSwitchSuccess(const ns::Value& reply) {
    // A refused read says nothing of the setting: showing "off" would pass
    // for the server's word.
    const ServerReply r(reply);
    if (!r.succeeded()) {
        // A refused read is treated like a failed call: callEnded shows the message and leaves the
        // screen.
        callEnded(checkinCalls::kProtectSwitch, false);
        return;
    }
    const ns::Value& d = r.success();
    isAuthen_ = checkinCalls::integer(d["isAuthen"]);
    // Only the value 1 means on; any other number becomes 0. Both fields start equal, so a change
    // refused later has a server value to return to.
    isProtected_ = confirmed_ = checkinCalls::integer(d["isProtected"]) == 1 ? 1 : 0;
    innerTableView_->reloadData();
}

// Turning on needs isAuthen_ other than 0; turning off is always allowed. In the refused case
// isProtected_ is untouched, so the reload sets the flipped switch back.
void ScheduleLockController::iSwitch(bool on) {
    if (on && isAuthen_ == 0) {
        checkinCalls::alert(std::string("提示"), std::string("非认证用户不支持开启行程严格保护,请进行身份认证。"), "确定");
        innerTableView_->reloadData();
        return;
    }
    // Changed ahead of the reply, while confirmed_ still holds the old value in case the server
    // refuses.
    isProtected_ = on ? 1 : 0;
    send(checkinCalls::kUpdateProtectSwitch, ns::Value::dictionary({{"isProtected", isProtected_}}));
}

// Accepted only with both codes 0: an error reply without "status" is no yes.
void ScheduleLockController::updateCkiProtectSwitch(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& status = r.success()["status"];
    if (r.succeeded() && checkinCalls::code(status) == 0)
        confirmed_ = isProtected_;
    else
        isProtected_ = confirmed_;
    innerTableView_->reloadData();
}

// Without the first setting there is nothing to show, so a failed read gives the message and goes
// back. A cancelled call of either kind goes back without a message. A failed update stays on the
// screen and returns the switch to confirmed_.
void ScheduleLockController::callEnded(long api, bool cancelled) {
    if (api == checkinCalls::kProtectSwitch || cancelled) {
        if (!cancelled) CustomAlertView::getInstance()->show("网络请求失败！");
        back();
        return;
    }
    CustomAlertView::getInstance()->show("网络请求失败！");
    isProtected_ = confirmed_;
    innerTableView_->reloadData();
}

void ScheduleLockController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::vector<std::string> ScheduleLockController::footerTexts() const {
    const auto& t = isProtected_ == 1 ? schedule_lock_detail::kOn : schedule_lock_detail::kOff;
    return {t[0], t[1], t[2]};
}

// Each entry of dataArray_ is one section, holding the titles of its rows.
long ScheduleLockController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(dataArray_[static_cast<std::size_t>(section)].size());
}

std::optional<double> ScheduleLockController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Rounded down to whole points: 375 * 40 / 320 = 46.875 gives 46.
    return schedule_lock_detail::tall() ? std::floor(schedule_lock_detail::W() * 40 / 320) : 40;
}

std::optional<double> ScheduleLockController::tableViewHeightForHeaderInSection(ui::TableView&, long) { return 15; }

std::optional<double> ScheduleLockController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return schedule_lock_detail::T(20);
}

ui::TableViewCellPtr ScheduleLockController::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<NotificationPlainTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = NotificationPlainTableViewCell::createWithStyle<NotificationPlainTableViewCell>(ui::TableViewCellStyle::Default,
                                                                                            kCellIdentifier);
        std::weak_ptr<ScheduleLockController> weak = self<ScheduleLockController>();
        std::weak_ptr<NotificationPlainTableViewCell> weakCell = cell;
        // The handler is added when a cell is made, not when it is reused, so one flip does not
        // call iSwitch twice. It holds the screen and the cell weakly; a strong reference to the
        // cell inside its own handler would keep the cell alive for good.
        cell->addTarget(
            [weak, weakCell] {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (s && c) s->iSwitch(c->segmentStatus());
            },
            ui::ControlEventValueChanged);
    }
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->textLabel()->setText(dataArray_[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)]);
    cell->imageView()->setImage(ui::Image::imageNamed("行程严格保护.png"));
    // Set from isProtected_ each time a cell is asked for, which is how reloadData undoes a
    // refused flip.
    cell->setSegmentStatus(isProtected_ == 1);
    return cell;
}

// Stacks the status line and two wrapped hints from the top down. The hints start at T(10) + 26,
// right under the status label, and each moves y on by its measured height plus T(5). At 375 by
// 667 the first begins at 11.71875 + 26 = 37.71875.
ui::ViewPtr ScheduleLockController::tableViewViewForFooterInSection(ui::TableView&, long) {
    using namespace schedule_lock_detail;
    const double w = W();
    auto footer = ui::View::createWithFrame({0, 0, w, T(120)});
    footer->setBackgroundColor(ui::Color::clearColor());
    const auto texts = footerTexts();
    // Grows with the width alone, unlike T: 14 * 375 / 320 = 16.4 is rounded down to 16.
    const double statusFont = w > 320 ? std::floor(14 * w / 320) : 14;
    footer->addSubview(checkinViews::label({15, T(10), w, 26}, statusFont, "#454545", texts[0]));
    const double width = ZelScreenMetrics::length320(290);
    double y = T(10) + 26;
    for (int i = 1; i <= 2; ++i) {
        // Measured with the same width, font size and wrapping mode as the label below; if one of
        // them differs, the text may be cut off or the next hint misplaced.
        const double h = checkinViews::textHeight(texts[static_cast<std::size_t>(i)], width, 12, 0, 1000,
                                                  ui::LineBreakMode::ByCharWrapping);
        auto l = checkinViews::label({15, y, width, h}, 12, "#7a7f83", texts[static_cast<std::size_t>(i)]);
        // With 0 the label takes as many lines as its frame holds; the default of one line would
        // cut the hint short.
        l->setNumberOfLines(0);
        l->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
        footer->addSubview(l);
        y += h + T(5);
    }
    return footer;
}
