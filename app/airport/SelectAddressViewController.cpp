/*
 * Turns a typed search text into a list of addresses to choose from. The search button leads to
 * searchAddress, which sends the request with this object as receiver, and the answer comes back
 * through the serviceDid methods. A good reply goes to showAddresses, which fills addressList_,
 * and the table callbacks read their rows from that list. The row index therefore has to match the
 * list at every reload. The airport sent along must be settled before a search, either by
 * setAirportCode or by viewDidLoad.
 */
#include "app/airport/SelectAddressViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/String.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

ZEL_DEFINE_CLASS(SelectAddressViewController, [](auto& c) {
    using S = SelectAddressViewController;
    // The getter hands back the code as it was given, possibly none, and not the code the search
    // sends, which airportCode() returns.
    c.property("airportCode", &S::givenAirportCode, &S::setAirportCode).input();
})

namespace select_address_detail {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n");
    // A text of blanks alone has no first character to keep, and substr with npos as its start
    // would throw.
    if (first == std::string::npos) return "";
    // For "  T3 " the first kept character is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters
    // remain: "T3".
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace select_address_detail

// Keeps the raw value beside the resolved one, because viewDidLoad has to tell "not given" from a
// code that was given.
void SelectAddressViewController::setAirportCode(std::optional<std::string> code) {
    givenAirport_ = std::move(code);
    airportCode_ = airport::knownAirportOr(givenAirport_);
}

void SelectAddressViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::whiteColor());
    // An airport set by the opener before loading wins; the stored one is read only when none was
    // given.
    if (!givenAirport_) airportCode_ = airport::knownAirportOr(airport::storedAirport());
    auto me = self<SelectAddressViewController>();
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(me, &SelectAddressViewController::navBackButtonClicked)));
    const double w = ZelScreenMetrics::screenWidth(), h = ZelScreenMetrics::screenHeight();
    searchBar_ = ui::SearchBar::createWithFrame({0, 0, w, 44});
    searchBar_->setBarTintColor(ui::Color::whiteColor());
    searchBar_->setPlaceholder(kPlaceholder);
    searchBar_->setDelegate(me);
    view()->addSubview(searchBar_);
    // The table starts at 44, where the search bar ends, and its height gives up the same 44.
    tableView_ = ui::TableView::createWithFrame({0, 44, w, h - 64 - 44}, ui::TableViewStyle::Plain);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    noAddressLabel_ = airport::makeLabel({0, 84, w, 20}, 14, "#999999");
    noAddressLabel_->setTextAlignment(ui::TextAlignment::Center);
    noAddressLabel_->setText(kNoAddressText);
    // Hidden at first, so that the text does not show before a search has come back empty.
    noAddressLabel_->setHidden(true);
    view()->addSubview(noAddressLabel_);
}

void SelectAddressViewController::searchAddress(const std::string& key) {
    const std::string query = select_address_detail::trimmed(key);
    if (query.empty()) return;
    airport::invoke(airport::api(kService, "API_TAXI_GETADDRESSLIST"),
                    ns::Value::dictionary({{"queryKey", query}, {"airportCode", airportCode_}}),
                    self<SelectAddressViewController>(), 2);
}

void SelectAddressViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    searchBar.resignFirstResponder();
    searchAddress(searchBar.text());
}

// Replaces the former result as a whole. Anything but an array counts as no result, and an entry
// whose address is missing, not a string or only blanks is dropped, so every row has a text to
// show.
void SelectAddressViewController::showAddresses(const ns::Value& list) {
    addressList_ = ns::Value::emptyArray();
    if (list.isArray())
        for (const auto& entry : list.asArray())
            if (entry.isDictionary() && entry["address"].isString() &&
                !select_address_detail::trimmed(entry["address"].stringValue()).empty())
                addressList_.append(entry);
    // Both views exist only after viewDidLoad, while searchAddress is public and its reply may
    // come without them.
    if (noAddressLabel_) noAddressLabel_->setHidden(addressList_.count() > 0);
    if (tableView_) tableView_->reloadData();
}

void SelectAddressViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void SelectAddressViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Loading ends before the reply is judged, so the early returns below cannot leave it running.
    airport::endLoading(service);
    if (!service || service->serviceType() != kService) return;
    const ns::Value& reply = service->data();
    const ServerReply r(reply);
    // A refusal shows the server's message, with "查询失败" as the default text, and other failures
    // get the common notice. The addresses of the former search stay listed in both cases.
    if (!r.succeeded()) return r.refused() ? airport::alert("", r.message("查询失败")) : airport::fetchFailed();
    showAddresses(r.success()["locationInfos"]);
}

void SelectAddressViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr&) {
    airport::endLoading(service);
    airport::fetchFailed();
}

void SelectAddressViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
}

long SelectAddressViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return long(addressList_.count());
}

std::optional<double> SelectAddressViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return 50;
}

ui::TableViewCellPtr SelectAddressViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& ip) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("address");
    if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "address");
    // A recycled cell still holds its former row's text, so text, font and colour are set each
    // time. The sign is tested before the cast, which would turn -1 into a huge index.
    if (ip.row >= 0 && std::size_t(ip.row) < addressList_.count()) {
        cell->textLabel()->setText(addressList_[std::size_t(ip.row)]["address"].stringValue());
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
        cell->textLabel()->setTextColor(qorinColor::hexColor("#454545"));
    }
    return cell;
}

void SelectAddressViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || std::size_t(ip.row) >= addressList_.count()) return;
    // Held in a local, so that the value stays in place even if addressList_ is replaced during
    // the delegate call.
    const ns::Value chosen = addressList_[std::size_t(ip.row)];
    // The delegate is held weakly; if it is gone, the tap just goes back.
    if (auto d = delegate()) d->selectedAddress(chosen);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
