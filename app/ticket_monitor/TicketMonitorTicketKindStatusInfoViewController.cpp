/*
 * Splits the marks of a single ticket item into separate records and shows them as table rows. The
 * list is built in initWithActivityInfo, before the table exists, so the row count is settled by
 * the time viewDidLoad creates it. The cell and height callbacks index the same list, which keeps
 * content and height in step.
 */
#include "app/ticket_monitor/TicketMonitorTicketKindStatusInfoViewController.h"

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/TicketMonitorModel.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/ticket_monitor/MonitorTicketKindDetailCell.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(TicketMonitorTicketKindStatusInfoViewController)

using ticket_monitor::s;

std::shared_ptr<TicketMonitorTicketKindStatusInfoViewController>
TicketMonitorTicketKindStatusInfoViewController::createWithActivityInfo(std::shared_ptr<ActivityInfo> trip,
                                                                        std::shared_ptr<TicketMonitorModel> model) {
    auto screen = create();
    screen->initWithActivityInfo(std::move(trip), std::move(model));
    return screen;
}

void TicketMonitorTicketKindStatusInfoViewController::initWithActivityInfo(std::shared_ptr<ActivityInfo> trip,
                                                                           std::shared_ptr<TicketMonitorModel> model) {
    activityInfo_ = std::move(trip);
    kindModel_ = std::move(model);
    kindListModel_.clear();
    generateKindList();
}

// Walks a fixed table of getter and setter pairs, so the rows follow that table's order. An item
// marked isAdTicket and isShareTicket gives two records: the first with just the ad mark, the
// second with the share mark and the flight number. With no item nothing is added.
void TicketMonitorTicketKindStatusInfoViewController::generateKindList() {
    if (!kindModel_) return;
    using Setter = void (TicketMonitorModel::*)(bool);
    using Getter = bool (TicketMonitorModel::*)() const;
    const std::pair<Getter, Setter> marks[] = {
        {&TicketMonitorModel::isAdTicket, &TicketMonitorModel::setIsAdTicket},
        {&TicketMonitorModel::isGroupTicket, &TicketMonitorModel::setIsGroupTicket},
        {&TicketMonitorModel::isConnTicket, &TicketMonitorModel::setIsConnTicket},
        {&TicketMonitorModel::isChdTicket, &TicketMonitorModel::setIsChdTicket},
        {&TicketMonitorModel::isInfTicket, &TicketMonitorModel::setIsInfTicket},
        {&TicketMonitorModel::isStopOverTicket, &TicketMonitorModel::setIsStopOverTicket},
        {&TicketMonitorModel::isShareTicket, &TicketMonitorModel::setIsShareTicket},
    };
    for (const auto& [has, set] : marks) {
        if (!((*kindModel_).*has)()) continue;
        // A fresh record per mark lets the cell and its height be worked out for one kind alone;
        // passing kindModel_ itself would carry all its marks into each row.
        auto record = TicketMonitorModel::create();
        ((*record).*set)(true);
        // The flight number is copied for the share mark alone; the other records hold nothing but
        // their mark.
        if (set == &TicketMonitorModel::setIsShareTicket) record->setOptFlightNo(kindModel_->optFlightNo());
        kindListModel_.push_back(record);
    }
}

void TicketMonitorTicketKindStatusInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("购票种类");
    tableView_ = ticket_monitor::tableUnderFlightBar(*this, activityInfo_);
    tableView_->setBackgroundColor(ui::Color::whiteColor());
}

ui::TableViewCellPtr TicketMonitorTicketKindStatusInfoViewController::tableViewCellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // at() throws for a row outside the list, where the height callback answers 0 instead.
    const auto& record = kindListModel_.at(std::size_t(indexPath.row));
    auto cell = MonitorTicketKindDetailCell::createWithStyle(ui::TableViewCellStyle::Default, "kindCell", record);
    cell->fillData(record);
    return cell;
}

std::optional<double> TicketMonitorTicketKindStatusInfoViewController::tableViewHeightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= kindListModel_.size()) return 0;
    return MonitorTicketKindDetailCell::cellHeightWithModel(kindListModel_[std::size_t(indexPath.row)]);
}
