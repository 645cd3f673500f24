#pragma once
// "选择地址": the addresses around the current airport ("historyAirport",
// PEK without one) that match what the traveller types, by API 165
// "API_TAXI_GETADDRESSLIST" ({"queryKey", "airportCode"}) when the search
// button is pressed. A tap on an address hands it to the delegate and goes
// back. No screen of the program opens it yet.

#include <memory>
#include <optional>
#include <string>

#include "app/airport/SelectAddressDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class SelectAddressViewController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::SearchBarDelegate {
    ZEL_OBJECT(SelectAddressViewController, ZelUIViewController)
public:
    static constexpr long kService = 165;
    static constexpr const char* kTitle = "选择地址";
    static constexpr const char* kPlaceholder = "输入地址、地标或酒店名称";
    static constexpr const char* kNoAddressText = "没有找到相关地址";

    void viewDidLoad() override;
    // Asks for the addresses matching the text (blanks at its ends dropped);
    // an empty text asks nothing.
    void searchAddress(const std::string& key);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;

    std::shared_ptr<SelectAddressDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SelectAddressDelegate> d) { delegate_ = std::move(d); }
    // The airport the addresses are around; the kept one unless an opener sets it.
    const std::string& airportCode() const { return airportCode_; }
    const std::optional<std::string>& givenAirportCode() const { return givenAirport_; }
    void setAirportCode(std::optional<std::string> code);
    // The addresses shown: entries with a text "address" only.
    const ns::Value& addressList() const { return addressList_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const ui::LabelPtr& noAddressLabel() const { return noAddressLabel_; }

private:
    void showAddresses(const ns::Value& list);

    std::weak_ptr<SelectAddressDelegate> delegate_;
    std::string airportCode_;
    std::optional<std::string> givenAirport_;
    ns::Value addressList_ = ns::Value::emptyArray();
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::TableView> tableView_;
    ui::LabelPtr noAddressLabel_;
};
