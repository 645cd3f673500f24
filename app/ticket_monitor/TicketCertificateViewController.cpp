/*
 * Builds a card of fixed rows inside a scroll view, so that a short screen can still reach its
 * lower end. viewDidLoad creates the table and makes this controller its delegate and data source;
 * the table then asks back for row heights and cells. Each cell is made from the two stored
 * records at the moment it is asked for. The setters only store a record and do not reload the
 * table, so both records must be in place before the rows are first built.
 */
#include "app/ticket_monitor/TicketCertificateViewController.h"

#include "ZelCore/Models/TravelInfo.h"
#include "app/checkin/PassengerInfo.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"

// The scanner sets both records by key.
ZEL_DEFINE_CLASS(TicketCertificateViewController, [](auto& c) {
    using S = TicketCertificateViewController;
    // Writing by key accepts an object; a value that holds none clears the record to null, which
    // the cell code tolerates.
    c.property(
        "passengerInfo", [](const S& s) { return ns::Value(s.passengerInfo()); },
        [](S& s, ns::Value v) { s.setPassengerInfo(v.isObject() ? v.objectAs<PassengerInfo>() : nullptr); });
    c.property(
        "travelInfo", [](const S& s) { return ns::Value(s.travelInfo()); },
        [](S& s, ns::Value v) { s.setTravelInfo(v.isObject() ? v.objectAs<TravelInfo>() : nullptr); });
})

using ticket_monitor::str;
using ticket_monitor::sx;
using ticket_monitor::sy;

void TicketCertificateViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("乘机凭证");
    const auto client = ZelExtend::clientRect(*this);
    auto scroll = ui::ScrollView::create();
    scroll->setFrame({0, 0, client.size.width, client.size.height});
    // 514 is the card's 486 plus a margin of 14 above and below it.
    scroll->setContentSize({ZelScreenMetrics::screenWidth(), sy(514)});
    view()->addSubview(scroll);
    auto me = self<TicketCertificateViewController>();
    contentTableView_ = ui::TableView::create();
    // The height of 486 is exactly nine rows of 54, the height returned below. A change to the row
    // count or row height must be carried into this number and into the content height of 514.
    contentTableView_->initWithFrame(AdaptiveRectMake(14, 14, 292, 486), ui::TableViewStyle::Plain);
    contentTableView_->setDelegate(me);
    contentTableView_->setDataSource(me);
    contentTableView_->setSeparatorColor(ui::Color::clearColor());
    contentTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentTableView_->setBackgroundColor(ui::Color::clearColor());
    contentTableView_->setBackgroundView(nullptr);
    // The table shows its full height at once, so the outer scroll view does the scrolling.
    contentTableView_->setScrollEnabled(false);
    contentTableView_->layer()->setCornerRadius(sy(4));
    // The cells paint themselves white, so without clipping their square corners would cover the
    // card's rounded ones.
    contentTableView_->layer()->setMasksToBounds(true);
    scroll->addSubview(contentTableView_);
}

std::optional<double> TicketCertificateViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath&) {
    return sy(54);
}

ui::TableViewCellPtr TicketCertificateViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& p) {
    // An empty record takes the place of a missing one, so the rows below can read fields without
    // null checks and the titles still appear.
    auto pi = passengerInfo_ ? passengerInfo_ : PassengerInfo::create();
    auto ti = travelInfo_ ? travelInfo_ : TravelInfo::create();
    auto t = [](const PassengerInfo::Text& v) { return PassengerInfo::plain(v); };
    struct Column {
        std::string title, value;
    };
    std::vector<Column> columns;
    switch (p.row) {
        case 0: columns = {{"乘机人", t(pi->passengerName)}, {"座位号", t(pi->paSeatNum)}}; break;
        case 1: columns = {{"航班号", t(pi->flightNum)}, {"乘机日期", t(pi->flightDate)}}; break;
        case 2: columns = {{"证件号", t(pi->certId)}}; break;
        case 3: columns = {{"电子客票号", t(pi->tktNum)}}; break;
        case 4: columns = {{"始发机场", str(ti->deptCityName())}, {"目的机场", str(ti->destCityName())}}; break;
        case 5: columns = {{"计划起飞时间", str(ti->ptdTime())}}; break;
        case 6: columns = {{"实际起飞时间", str(ti->atdTime())}}; break;
        case 7: columns = {{"计划到达时间", str(ti->ptaTime())}}; break;
        // Catches row 8, the last one, and makes sure that columns is never empty.
        default: columns = {{"实际到达时间", str(ti->ataTime())}}; break;
    }
    const bool two = columns.size() == 2;
    auto cell = ui::TableViewCell::createWithStyle<ui::TableViewCell>(
        ui::TableViewCellStyle::Default, two ? "FlightCellIdentifier" : "TimeCellIdentifier");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
    const double width = ZelScreenMetrics::screenWidth() - sx(47);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const double x = i == 0 ? sx(22) : sx(150);
        // In a row of two, the first column gets the 128 units between 22 and 150 and the second
        // runs from 150 to the table's right edge. A single value gets the wide width.
        const double w = two ? (i == 0 ? sx(150) - sx(22) : table.frame().size.width - sx(150)) : width;
        auto title = ticket_monitor::label(columns[i].title, ticket_monitor::font320(12), "858585");
        title->setFrame({x, sy(11.5), w, sy(12)});
        cell->contentView()->addSubview(title);
        auto value = ticket_monitor::label(columns[i].value, ticket_monitor::font320(15), "484848");
        // The title ends at 11.5 + 12 = 23.5, so the value starts at 30 and ends at 45, clear of
        // the line at 53.
        value->setFrame({x, title->frame().maxY() + sy(6.5), w, sy(15)});
        cell->contentView()->addSubview(value);
    }
    auto line = ui::View::create();
    line->setFrame({0, sy(53), table.frame().size.width, 1});
    line->setBackgroundColor(qorinColor::hexColor("d6d6d6"));
    // The last row has no row beneath it to be divided from.
    line->setHidden(p.row == 8);
    cell->contentView()->addSubview(line);
    return cell;
}
