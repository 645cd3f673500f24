/*
 * Declares a screen that is data source and delegate of its own table and delegate of its own
 * requests. The list reply fills airlinesList_, the rows are drawn from it, and a tap stores
 * selectedIndex_ before asking for the details, whose reply opens the next screen.
 */
#pragma once
// "航空公司": the airlines the server lists (124); a tap fetches the
// airline's details (125) and opens them.

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class AirlinesViewController : public ZelUIViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    ZEL_OBJECT(AirlinesViewController, ZelUIViewController)
public:
    // Sent as the request's number and compared with serviceType when the reply comes, so the two
    // must stay different.
    static constexpr long kListService = 124, kDetailService = 125;

    void viewDidLoad() override;
    void commitToServiceForNext(const std::string& code);
    void getAirlineListSuccess(const ns::Value& reply);
    void getAirlineDtailSuccess(const ns::Value& reply);
    // The airline's logo by code, or the default one.
    static ui::ImagePtr logoFor(const std::string& code);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const ns::Value& airlinesList() const { return airlinesList_; }
    long selectedIndex() const { return selectedIndex_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    ns::Value airlinesList_;
    // -1 means that no row has been tapped yet. Code that indexes the list with it has to deal
    // with that value before casting to an unsigned type.
    long selectedIndex_ = -1;
    std::shared_ptr<ui::TableView> tableView_;
};
