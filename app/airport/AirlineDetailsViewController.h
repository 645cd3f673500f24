/*
 * Declares a screen that can act as data source and delegate for two tables of its own, one for
 * telephone numbers and one for aircraft types, and that takes service replies through one set of
 * callbacks. The airline's record has to come first: AirlinesViewController calls setAirlineList,
 * then sets the title, then pushes the screen. A change in the segmented control is handed to
 * segmentAction. The fetched data, the tables and the control are kept as fields, with read-only
 * accessors for them.
 */
#pragma once
// One airline in three segments: "简介" (logo, names, code, introduction),
// "服务电话" (its numbers, dialled after the question) and "公司机型" (the
// types it flies; a type opens its seat map). The opener hands over the
// airline's detail record (the "pdata" of 125) and sets the title.

#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"

class AirlineDetailsViewController : public ZelUIViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    ZEL_OBJECT(AirlineDetailsViewController, ZelUIViewController)
public:
    // The three numbers differ, so one set of service callbacks can tell the replies apart, in the
    // way AirlinesViewController compares serviceType with its own 124 and 125.
    static constexpr long kTelService = 122, kFleetService = 126, kSeatService = 128;
    static constexpr const char* kNoSeatMap = "很抱歉，该机型数据暂未提供！";

    void viewDidLoad() override;
    void viewDidUnload();
    void openAirline();
    void openTel();
    void openModel();
    void commitToServiceForNext(const std::string& value);
    void requestSeatImage(const std::string& type);
    void contactTelephone(long row);
    void serviceSuccess(const ns::Value& reply);
    void segmentAction(ui::SegmentedControl& control);
    long numberOfOptionsInSegmentControl() const { return 3; }

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const ns::Value& airlineList() const { return airlineList_; }
    // Call this before the push, as AirlinesViewController does, so that the record is in place
    // when the view loads.
    void setAirlineList(ns::Value v) { airlineList_ = std::move(v); }
    const ns::Value& bookphoneList() const { return bookphoneList_; }
    const ns::Value& telarray() const { return telarray_; }
    const ns::Value& modelList() const { return modelList_; }
    long clickBtn() const { return clickBtn_; }
    const std::string& selectAirType() const { return selectAirType_; }
    const ui::ViewPtr& contentForTableview() const { return contentForTableview_; }
    const std::shared_ptr<ui::TableView>& bookphoneTableview() const { return bookphoneTableview_; }
    const std::shared_ptr<ui::TableView>& modelTableview() const { return modelTableview_; }
    const std::shared_ptr<ui::SegmentedControl>& segment() const { return segment_; }

private:
    std::string code() const;
    void clearContent();
    std::shared_ptr<ui::TableView> makeTable();

    // telarray_ is the one that starts as an empty array, so it counts as 0 rows before anything
    // fills it. The others start as default values.
    ns::Value airlineList_, bookphoneList_, telarray_ = ns::Value::emptyArray(), modelList_;
    long clickBtn_ = 0;
    std::string selectAirType_;
    ui::ViewPtr contentForTableview_;
    // Both tables have the same type, so the tableView argument of the row methods can be compared
    // with these two pointers to learn which one is asking.
    std::shared_ptr<ui::TableView> bookphoneTableview_, modelTableview_;
    std::shared_ptr<ui::SegmentedControl> segment_;
    std::shared_ptr<ui::ViewController> showmodelVC_;
};
