/*
 * Lets one object serve as the screen, as data source and delegate of its table, and as receiver
 * of the request's four service events. The interface splits the work into sending the request,
 * taking over a reply and answering the table's questions about its rows. The airport code is the
 * input; the message array and the views have getters but no setters.
 */
#pragma once
// "机场通知": the notices of one airport (108) in server order along a time
// line, or "暂无机场通知" while there are none. Fetched once per opening.

#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class AirportMessageListViewController : public ZelUIViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    ZEL_OBJECT(AirportMessageListViewController, ZelUIViewController)
public:
    static constexpr long kService = 108;

    void viewDidLoad() override;
    void requsestAirportMessage();
    void getAirportMessageSuccess(const ns::Value& reply);
    static double heightForMessage(const std::string& text);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const std::string& airportCode() const { return airportCode_; }
    // Just stores the code. Nothing is requested from here, so a change made after the request has
    // gone out does not fetch again.
    void setAirportCode(std::string v) { airportCode_ = std::move(v); }
    const ns::Value& messageArray() const { return messageArray_; }
    const std::shared_ptr<ui::TableView>& messageTableView() const { return messageTableView_; }
    const ui::ViewPtr& noDataView() const { return noDataView_; }

private:
    std::string airportCode_;
    ns::Value messageArray_;
    // Null until the screen creates it, as is noDataView_; the getters hand out that null as it
    // is.
    std::shared_ptr<ui::TableView> messageTableView_;
    ui::ViewPtr noDataView_;
};
