/*
 * Runs a settings screen with a single switch that decides whether new trips go into the device
 * calendar. TravelDataManager holds the setting; the switch row and the footer are filled from it
 * and from the calendar permission when the table reloads, so each branch of calenderSwitch ends
 * in a reload. Turning the switch on depends on the permission status: granted stores the setting
 * and adds events at once, undecided asks the system first, and the other statuses raise an alert.
 * The answer to that request is moved to the main queue before it touches the setting or the
 * table.
 */
#include "app/journeyentry/ScheduleToCalendarController.h"

#include <cmath>

#include "app/journey/TravelDataManager.h"
#include "app/services/EKEventStore+zel.h"
#include "app/shell/NotificationController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ek/EventStore.h"
#include "ns/Dispatch.h"
#include "ns/UserDefaults.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(ScheduleToCalendarController)

namespace schedule_calendar_detail {

// Dequeuing and creating the cell must use the same identifier, or no cell is ever reused.
constexpr const char* kCellIdentifier = "NotificationCellPlain";
// The footer and the switch both query the status with this value, so they judge the same
// permission.
constexpr long kEventEntity = 0;

// From 667 points of height on, the row, the footer and its font grow with the screen width;
// shorter screens keep the fixed 320-point sizes.
bool tall() { return ZelScreenMetrics::screenHeight() >= 667; }

}  // namespace schedule_calendar_detail

// No copy of the setting is kept in the screen, so a reload shows what TravelDataManager holds at
// that moment.
bool ScheduleToCalendarController::autoAddToCalendar() { return TravelDataManager::autoAddToCalendar(); }

void ScheduleToCalendarController::saveAutoAddToCalendar(bool on) { TravelDataManager::saveAutoAddToCalendar(on); }

// Status 3 is granted, 0 not asked yet, 2 denied; everything else, 1 included, falls to the last
// text. The setting matters only for status 3, since without the permission nothing is imported
// whatever was stored.
std::string ScheduleToCalendarController::footerText(long status, bool on) {
    switch (status) {
        case 3:
            return on ? "新行程会自动导入日历中" : "打开开关，新行程会自动导入到日历中";
        case 0:
            return "打开开关，新行程会自动导入到日历中";
        case 2:
            return "需要您到设置->隐私->日历->云翼行记中打开设置";
        default:
            return "你的系统无法使用该功能";
    }
}

void ScheduleToCalendarController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("行程自动导入日历");
    // The title is longer than the bar leaves between its buttons: it shrinks rather than lose its end.
    auto title = ui::Label::createWithFrame({0, 0, ZelScreenMetrics::screenWidth(), 44});
    title->setText("行程自动导入日历");
    title->setFont(ui::Font::boldSystemFontOfSize(17));
    title->setTextColor(ui::Color::whiteColor());
    title->setBackgroundColor(ui::Color::clearColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setAdjustsFontSizeToFitWidth(true);
    // The 17-point title may shrink to 0.6 of its size, about 10 points.
    title->setMinimumScaleFactor(0.6);
    navigationItem()->setTitleView(title);
    auto me = self<ScheduleToCalendarController>();
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setScrollEnabled(false);
    tableView_->setAllowsSelection(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    // The screen owns the table, so the table gets weak references back; strong ones would keep
    // both alive for good.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
}

ui::TableViewCellPtr ScheduleToCalendarController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath&) {
    using schedule_calendar_detail::kCellIdentifier;
    auto cell =
        std::dynamic_pointer_cast<NotificationPlainTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    // The target is attached only to a newly made cell. A dequeued one still has its target, and a
    // second would run calenderSwitch twice for one flip.
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle<NotificationPlainTableViewCell>(ui::TableViewCellStyle::Default,
                                                                                  kCellIdentifier);
        std::weak_ptr<ScheduleToCalendarController> weak = self<ScheduleToCalendarController>();
        // The closure is stored in the cell itself, so a strong reference to the cell here would
        // be a cycle.
        std::weak_ptr<NotificationPlainTableViewCell> weakCell = cell;
        cell->addTarget(
            [weak, weakCell] {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (s && c) s->calenderSwitch(*c->switchView());
            },
            ui::ControlEventValueChanged);
    }
    cell->textLabel()->setText("  日历开关");
    // Set on each pass, not just at creation: this is what moves the switch back after a refusal,
    // once the table reloads.
    cell->setSegmentStatus(autoAddToCalendar());
    return cell;
}

std::optional<double> ScheduleToCalendarController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    // On a 375-point wide, 667-point high screen: 375 * 41 / 320 = 48.04, floored to 48.
    return schedule_calendar_detail::tall() ? std::floor(ZelScreenMetrics::screenWidth() * 41 / 320) : 41;
}

std::optional<double> ScheduleToCalendarController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return schedule_calendar_detail::tall() ? 20 * ZelScreenMetrics::screenWidth() / 320 : 20;
}

ui::ViewPtr ScheduleToCalendarController::tableViewViewForFooterInSection(ui::TableView& tableView, long section) {
    // Dereferencing is fine without a check because the height method returns a number on both of
    // its branches.
    const double h = *tableViewHeightForFooterInSection(tableView, section);
    auto footer = ui::Label::createWithFrame(cg::Rect(0, 0, ZelScreenMetrics::screenWidth(), h));
    footer->setBackgroundColor(ui::Color::clearColor());
    footer->setTextAlignment(ui::TextAlignment::Center);
    footer->setTextColor(qorinColor::hexColor("#7a7f83"));
    // The font follows the same rule as the row: at 375 points wide, 12 * 375 / 320 = 14.06,
    // floored to 14.
    const double size = schedule_calendar_detail::tall() ? std::floor(12 * ZelScreenMetrics::screenWidth() / 320) : 12;
    footer->setFont(ui::Font::systemFontOfSize(size));
    footer->setText(footerText(zel::zelAuthorizationStatusForEntityType(schedule_calendar_detail::kEventEntity),
                               autoAddToCalendar()));
    return footer;
}

void ScheduleToCalendarController::showAlert(const std::string& message) {
    UIAlertViewUtil::showAlertViewWithTitle("提示", message, {}, "确定");
}

// The switch has already moved when this runs, so isOn() is the state the user wants; the stored
// setting follows only as far as the permission allows.
void ScheduleToCalendarController::calenderSwitch(ui::Switch& sender) {
    if (!sender.isOn()) {
        // Events already in the calendar stay there.
        saveAutoAddToCalendar(false);
        tableView_->reloadData();
        return;
    }
    switch (zel::zelAuthorizationStatusForEntityType(schedule_calendar_detail::kEventEntity)) {
        case 3:
            saveAutoAddToCalendar(true);
            TravelDataManager::sharedInstance()->addEventFromDB();
            tableView_->reloadData();
            break;
        case 0: {
            // Stored as on before the answer is known, so the switch stays on behind the system's
            // question; a refusal takes it back below.
            saveAutoAddToCalendar(true);
            std::weak_ptr<ScheduleToCalendarController> weak = self<ScheduleToCalendarController>();
            ek::EventStore::create()->requestAccessToEntityType(
                ek::EntityType::Event, [weak](bool granted, const ns::ErrorPtr&) {
                    // The answer need not arrive on the main thread, and the setting, the alert
                    // and the table are all handled there.
                    ns::dispatchAsync(ns::mainQueue(), [weak, granted] {
                        if (granted) {
                            // This needs no screen: the events are added even when the user has
                            // left before answering. Only the alert and the reload depend on the
                            // screen still existing.
                            TravelDataManager::sharedInstance()->addEventFromDB();
                        } else {
                            // No event can be written: the switch goes back off.
                            saveAutoAddToCalendar(false);
                            if (auto s = weak.lock()) s->showAlert("您未允许云翼行记使用日历，不能使用该功能");
                        }
                        if (auto s = weak.lock()) s->tableView_->reloadData();
                    });
                });
            tableView_->reloadData();
            break;
        }
        case 2:
            showAlert("使用该功能，需要您到设置->隐私->日历->云翼行记中打开设置");
            // Denied: nothing can be written, so the setting stays off.
            saveAutoAddToCalendar(false);
            // The reload flips the switch back to off, as the stored setting now says.
            tableView_->reloadData();
            break;
        default:
            showAlert("您的系统不支持该功能");
            // The setting is not written here; the reload returns the switch to whatever was
            // stored before the tap.
            tableView_->reloadData();
            break;
    }
}
