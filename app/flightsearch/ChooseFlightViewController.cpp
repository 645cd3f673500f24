/*
 * Shows prepared texts in a table, one row per string, and hands the tapped text to a weakly held
 * delegate after the screen has been popped. Two free functions serve the caller at either end:
 * chooseFlightRows builds the texts from flight numbers, and flightNoOfChosenRow gets the number
 * back from the text picked. They rely on the same layout, with the number after the last blank.
 */
#include "app/flightsearch/ChooseFlightViewController.h"

#include "app/flightsearch/FlightSearchCalls.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(ChooseFlightViewController)

void ChooseFlightViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("选择航班");
    auto me = self<ChooseFlightViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ChooseFlightViewController::back)));
    tableView = ui::TableView::create();
    tableView->initWithFrame({0, ZelExtend::clientRect(*this).origin.y, ZelScreenMetrics::screenWidth(),
                              ZelScreenMetrics::screenHeight() - 64},
                             ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(ui::Color::clearColor());
    tableView->setBackgroundView(nullptr);
    tableView->setClipsToBounds(false);
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    view()->addSubview(tableView);
}

void ChooseFlightViewController::back() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

long ChooseFlightViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArray.size());
}

ui::TableViewCellPtr ChooseFlightViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& ip) {
    // A reused cell still carries its former row's text, so the text is set on every pass.
    auto cell = table.dequeueReusableCellWithIdentifier("CellIdentifier");
    if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "CellIdentifier");
    cell->textLabel()->setText(dataArray[static_cast<std::size_t>(ip.row)]);
    cell->setBackgroundColor(ui::Color::clearColor());
    return cell;
}

void ChooseFlightViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // A row outside the current list is dropped before it can index the vector.
    if (ip.row < 0 || ip.row >= static_cast<long>(dataArray.size())) return;
    const std::string text = dataArray[static_cast<std::size_t>(ip.row)];
    // Popping may release the stack's reference to this controller, so it is held until the method
    // ends. The text is copied and the delegate locked beforehand for the same reason.
    auto keep = self<ChooseFlightViewController>();
    auto d = delegate.lock();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(false);
    if (d) d->didSelectFlight(text);
}

// Trimming first keeps a trailing blank from giving an empty result. "Air China CA1501" gives
// "CA1501", so blanks inside the airline name do no harm, and a text without a blank comes back
// whole.
std::string flightNoOfChosenRow(const std::string& text) {
    const std::string t = flightsearch::trimmed(text);
    const auto blank = t.rfind(' ');
    return blank == std::string::npos ? t : t.substr(blank + 1);
}

std::vector<std::string> chooseFlightRows(const ns::Array& numbers,
                                          const std::function<std::string(const std::string& code)>& airlineName) {
    std::vector<std::string> rows;
    for (const auto& n : numbers) {
        const std::string number = flightsearch::str(n);
        // A number shorter than two characters has no full airline code, so no lookup is made and
        // it stands alone.
        const std::string name = number.size() >= 2 ? airlineName(number.substr(0, 2)) : "";
        rows.push_back(name.empty() ? number : name + " " + number);
    }
    return rows;
}
