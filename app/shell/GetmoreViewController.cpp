/*
 * Builds a list of one or two rows for a trip and opens a screen for the row tapped. loadView
 * fills two parallel lists, titles and icons, from the trip's data, and the table made in
 * viewDidLoad reads them back by row index. A tap is told apart by position alone, so the order in
 * which loadView adds rows and the row numbers tested on selection must change together.
 */
#include "app/shell/GetmoreViewController.h"

#include "app/shell/AboutViewController.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/SettingsTableViewCell.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(GetmoreViewController, [](auto& c) {
    c.property("passengerInfo", &GetmoreViewController::passengerInfo, &GetmoreViewController::setPassengerInfo);
})

bool GetmoreViewController::offersFreeTax(const ns::Value& data) {
    const ns::Value& has = data["hasfreeTax"];
    const ns::Value& url = data["freeTaxUrl"];
    // Both keys must be present, the flag must read as 1 and the address must not be empty, so a
    // flag of 1 with an empty address adds no row.
    return !has.isNil() && !url.isNil() && has.intValue() == 1 && !url.stringValue().empty();
}

void GetmoreViewController::loadView() {
    auto root = ui::View::createWithFrame(AdaptiveRectMake(0, 0, 320, 480));
    root->setBackgroundColor(ui::Color::clearColor());
    setView(root);
    setTitle("更多");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<GetmoreViewController>(), &GetmoreViewController::backtoback)));
    // The certificate row is always row 0, so the duty-free row can only be row 1. Push a title
    // and its icon together: the cell method checks the row against titles_ alone before it
    // indexes both lists.
    titles_ = {"我的行程"};
    icons_ = {"xingcheng.png"};
    if (offersFreeTax(data())) {
        titles_.push_back("机上免税品");
        icons_.push_back("mianshui.png");
    }
}

void GetmoreViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    const cg::Rect r = AdaptiveRectMake(0, 0, 320, view()->bounds().size.height);
    tableView_ = ui::TableView::createWithFrame({r.origin.x, r.origin.y, r.size.width, view()->bounds().size.height},
                                                ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setDataSource(self<GetmoreViewController>());
    tableView_->setDelegate(self<GetmoreViewController>());
    view()->addSubview(tableView_);
}

void GetmoreViewController::goToTravelCertificate() {
    // The screen is known here only by its class name, so the passenger is passed by key and not
    // through a setter. An unregistered class gives null, and the tap then does nothing.
    auto screen = FunctionProxy::makeScreen("TicketCertificateSubmitViewController");
    if (!screen) return;
    screen->setValueForKey("passengerInfo", ns::Value(passengerInfo_));
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

void GetmoreViewController::openFreeTax() {
    AboutViewController::presentWebPage(*this, data()["freeTaxUrl"].stringValue(), "机上免税品");
}

void GetmoreViewController::backtoback() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

long GetmoreViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(titles_.size());
}

ui::TableViewCellPtr GetmoreViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SettingsTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(SettingsTableViewCell::kReuseIdentifier));
    if (!cell) {
        cell = SettingsTableViewCell::createWithStyle<SettingsTableViewCell>(ui::TableViewCellStyle::Default,
                                                                             SettingsTableViewCell::kReuseIdentifier);
        // Set only on a new cell, as a reused one already has it.
        cell->setBackgroundColor(ui::Color::whiteColor());
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < titles_.size()) {
        cell->updateCellInfo(titles_[row]);
        cell->updateCellInfo(titles_[row], icons_[row]);
    }
    return cell;
}

std::optional<double> GetmoreViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    const double w = ZelScreenMetrics::screenWidth();
    // Screens under 667 points tall get a fixed 44; from there on the height grows with the width,
    // so 375 points wide gives 375 * 44 / 320 = 51.6.
    return ZelScreenMetrics::screenHeight() < 667 ? 44 : w * 44 / 320;
}

void GetmoreViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row == 0)
        goToTravelCertificate();
    else if (indexPath.row == 1)
        openFreeTax();
}
