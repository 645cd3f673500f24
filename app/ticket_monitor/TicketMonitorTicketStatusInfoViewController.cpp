/*
 * Loads the status history of one ticket coupon and draws it as a single tall table row.
 * viewDidLoad creates the data source and the table before it calls getStatusHistory, which needs
 * the first and whose reply reloads the second. The reply replaces modelAry_, from which both the
 * row height and the cell are then worked out.
 */
#include "app/ticket_monitor/TicketMonitorTicketStatusInfoViewController.h"

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoRequest.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoResponse.h"
#include "ZelCore/Models/TicketMonitorStatusModel.h"
#include "app/ticket_monitor/GetMonitorDetailInfoDataSource.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/ticket_monitor/MonitorTicketStatusDetailInfoCell.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(TicketMonitorTicketStatusInfoViewController)

using ticket_monitor::s;
using ticket_monitor::str;

std::shared_ptr<TicketMonitorTicketStatusInfoViewController>
TicketMonitorTicketStatusInfoViewController::createWithActivityInfo(std::shared_ptr<ActivityInfo> trip) {
    auto screen = create();
    screen->initWithActivityInfo(std::move(trip));
    return screen;
}

void TicketMonitorTicketStatusInfoViewController::initWithActivityInfo(std::shared_ptr<ActivityInfo> trip) {
    activityInfo_ = std::move(trip);
}

void TicketMonitorTicketStatusInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("客票状态");
    dataSource_ = GetMonitorDetailInfoDataSource::create();
    tableView_ = ticket_monitor::tableUnderFlightBar(*this, activityInfo_);
    getStatusHistory();
}

// Without a trip the request still goes out, with ticket number and coupon left unset.
void TicketMonitorTicketStatusInfoViewController::getStatusHistory() {
    auto request = GetTicketMonitorStatusDetailInfoRequest::create();
    if (activityInfo_) {
        request->setTicketNo(str(activityInfo_->tktNo()));
        request->setCoupon(str(activityInfo_->coupon()));
    }
    // The callback holds a weak pointer, so a pending request does not keep a closed screen alive,
    // and a reply that comes after it is gone is dropped.
    std::weak_ptr<TicketMonitorTicketStatusInfoViewController> weak = self<TicketMonitorTicketStatusInfoViewController>();
    dataSource_->getTicketStatusDetailInfoWithRequest(request, [weak](const auto& reply, const auto&) {
        auto me = weak.lock();
        if (!me) return;
        auto history = std::dynamic_pointer_cast<GetTicketMonitorStatusDetailInfoResponse>(reply);
        // A null reply or one of another type gives an empty list, so an earlier history is
        // cleared and not kept.
        me->modelAry_ = history ? history->detailList() : decltype(me->modelAry_){};
        if (me->tableView_) me->tableView_->reloadData();
    });
}

// Adds the measured texts to the fixed spacing around them. Three steps, one of them with a note,
// give s(20 + 132 + 8) = s(160) on top of the text heights. The row gets exactly this height, so
// fonts, width and spacing have to agree with the layout of the cell.
double TicketMonitorTicketStatusInfoViewController::tableViewCellHeight() const {
    if (modelAry_.empty()) return 0;
    const double width = ZelScreenMetrics::screenWidth() - s(85);
    double sum = 0;
    long withNote = 0;
    for (const auto& step : modelAry_) {
        if (!step) continue;
        sum += ticket_monitor::textHeight(str(step->statusDesc()), ticket_monitor::font(14), width);
        // A step without a note adds neither a text height nor the extra 8.
        if (!step->note().isNil()) {
            sum += ticket_monitor::textHeight(str(step->note()), ticket_monitor::font(11), width);
            ++withNote;
        }
        sum += ticket_monitor::textHeight(str(step->optTime()), ticket_monitor::font(11), width);
    }
    return sum + s(20 + 44.0 * double(modelAry_.size()) + 8.0 * double(withNote));
}

ui::TableViewCellPtr TicketMonitorTicketStatusInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                               const ui::IndexPath&) {
    auto cell = MonitorTicketStatusDetailInfoCell::createWithStyle(ui::TableViewCellStyle::Default, "cell", modelAry_);
    cell->fillData(modelAry_);
    return cell;
}
