/*
 * Holds the state that links a request to its reply and a table to its rows. The create function
 * fixes the type, the caller then supplies the airport code, and loading the view starts the
 * fetch. Each list has its own value and table pointer, so the shared table callbacks can tell
 * them apart by address.
 */
#pragma once
// "机场交通": the ground-traffic lines of one airport (type 0 or 1), a tap
// fetching the line's detail page; type 2 lists the airport's telephones
// instead. Lists are fetched once for the life of the page.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TableView.h"

// A forward declaration is enough for holding a shared_ptr; code that creates or uses the page
// needs its full header.
class AirPortTranficInfoDetailViewController;

class AirPortInfoVIewController : public ZelUIViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    ZEL_OBJECT(AirPortInfoVIewController, ZelUIViewController)
public:
    // Compared with serviceType() when a reply comes in, so they must stay distinct.
    static constexpr long kListService = 102, kDetailService = 103, kTelService = 106;

    // Sets the type before init() runs. The airport code is still empty on return, so set it
    // before the view is loaded.
    static std::shared_ptr<AirPortInfoVIewController> createWithInfoType(int type) {
        auto s = std::make_shared<AirPortInfoVIewController>();
        s->infoType_ = type;
        s->init();
        return s;
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void openTraffic();
    void openContacts();

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    int infoType() const { return infoType_; }
    const std::string& airportCode() const { return airportCode_; }
    void setAirportCode(std::string v) { airportCode_ = std::move(v); }
    long clickBtn() const { return clickBtn_; }
    const ns::Value& airporttrafficList() const { return airporttrafficList_; }
    const ns::Value& airportcontactList() const { return airportcontactList_; }
    const std::shared_ptr<ui::TableView>& airporttrafficTableview() const { return airporttrafficTableview_; }
    const std::shared_ptr<ui::TableView>& airportcontactTableview() const { return airportcontactTableview_; }
    const std::shared_ptr<AirPortTranficInfoDetailViewController>& airporttrafficVC() const { return airporttrafficVC_; }

private:
    // Empties the container before adding the new table, so a table made earlier goes off screen
    // even though its pointer is kept.
    std::shared_ptr<ui::TableView> makeTable();

    int infoType_ = 0;
    std::string airportCode_;
    // 0 until a list is requested, then 2 for traffic or 4 for contacts.
    long clickBtn_ = 0;
    // Not arrays until a fetch succeeds; the open methods rely on this to know whether to ask.
    ns::Value airporttrafficList_, airportcontactList_;
    ui::ViewPtr contentForTableview_;
    std::shared_ptr<ui::TableView> airporttrafficTableview_, airportcontactTableview_;
    std::shared_ptr<AirPortTranficInfoDetailViewController> airporttrafficVC_;
};
