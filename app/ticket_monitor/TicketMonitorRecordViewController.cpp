/*
 * Loads the monitoring history of one trip and shows it in a table under the flight bar. The trip
 * is handed over at creation, viewDidLoad starts the request, and the reply replaces modelAry_ and
 * reloads the table. The height and cell methods both read modelAry_, and one cell draws the whole
 * list.
 */
#include "app/ticket_monitor/TicketMonitorRecordViewController.h"

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/GetTicketMonitorDetailRequest.h"
#include "ZelCore/Models/GetTicketMonitorDetailResponse.h"
#include "ZelCore/Models/TicketMonitorModel.h"
#include "app/ticket_monitor/GetMonitorDetailInfoDataSource.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/ticket_monitor/MonitorTicketRecordCell.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(TicketMonitorRecordViewController)

using ticket_monitor::s;
using ticket_monitor::str;

std::shared_ptr<TicketMonitorRecordViewController> TicketMonitorRecordViewController::createWithActivityInfo(
    std::shared_ptr<ActivityInfo> trip) {
    auto screen = create();
    screen->initWithActivityInfo(std::move(trip));
    return screen;
}

void TicketMonitorRecordViewController::initWithActivityInfo(std::shared_ptr<ActivityInfo> trip) {
    activityInfo_ = std::move(trip);
}

void TicketMonitorRecordViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("监控记录");
    // The request uses dataSource_ at once, so it must exist first. The table is also made before
    // the request, so that even an immediate reply finds it.
    dataSource_ = GetMonitorDetailInfoDataSource::create();
    tableView_ = ticket_monitor::tableUnderFlightBar(*this, activityInfo_);
    getStatusHistory();
}

void TicketMonitorRecordViewController::getStatusHistory() {
    auto request = GetTicketMonitorDetailRequest::create();
    // Without a trip the request still goes out, with id 0.
    request->setTripId(activityInfo_ ? activityInfo_->activityId() : 0);
    // The callback holds only a weak pointer, so a pending request does not keep a closed screen
    // alive.
    std::weak_ptr<TicketMonitorRecordViewController> weak = self<TicketMonitorRecordViewController>();
    dataSource_->getTicketMonitorRecordWithRequest(request, [weak](const auto& reply, const auto&) {
        auto me = weak.lock();
        if (!me) return;
        auto records = std::dynamic_pointer_cast<GetTicketMonitorDetailResponse>(reply);
        // A null reply or one of another type clears the earlier records.
        me->modelAry_ = records ? records->historyList() : std::nullopt;
        if (me->tableView_) me->tableView_->reloadData();
    });
}

// Measures the whole list, as all records share one cell. Two records, one with a note, give the
// heights of their wrapped texts plus s(8 + 88 + 20) = s(116). With no records the height is 0.
double TicketMonitorRecordViewController::tableViewCellHeight() const {
    if (!modelAry_ || modelAry_->empty()) return 0;
    const double width = ZelScreenMetrics::screenWidth() - s(85);
    double sum = 0;
    long withNote = 0;
    for (const auto& record : *modelAry_) {
        if (!record) continue;
        sum += ticket_monitor::textHeight(str(record->modelStatus()), ticket_monitor::font(14), width);
        // The note is optional; only a record that has one adds its text and the extra gap of 8.
        if (!record->note().isNil()) {
            sum += ticket_monitor::textHeight(str(record->note()), ticket_monitor::font(11), width);
            ++withNote;
        }
        sum += ticket_monitor::textHeight(str(record->time()), ticket_monitor::font(11), width);
    }
    return sum + s(8.0 * double(withNote) + 44.0 * double(modelAry_->size()) + 20);
}

ui::TableViewCellPtr TicketMonitorRecordViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    // Before the first reply modelAry_ is unset, and the cell then gets an empty list.
    const auto records = modelAry_.value_or(MonitorTicketRecordCell::Records{});
    auto cell = MonitorTicketRecordCell::createWithStyle(ui::TableViewCellStyle::Default, "cell", records);
    cell->fillData(records);
    return cell;
}
