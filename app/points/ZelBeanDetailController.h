/*
 * Declares a screen that is its own table's data source and delegate and also receives the outcome
 * of its request. Data flows one way: the reply is kept whole, its deals are split off into a
 * separate list, and header and rows are drawn from these. The accessors hand out references to
 * the live members, so what a caller sees changes with the next accepted reply.
 */
#pragma once
// "旅豆明细": the beans balance (net of open stakes) over the list of deals
// (API 316, one reply, asked again on every appearance), with "历史明细" in
// the bar for the history.

#include <memory>
#include <vector>

#include "app/points/ZelBeanDetail.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class ZelBeanDetailController : public ZelUIViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    ZEL_OBJECT(ZelBeanDetailController, ZelUIViewController)
public:
    static constexpr int kApi = 316;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getZelBeanDetailData();
    // Expects zelBeanDetailData_ to hold the accepted reply already, and the view to be loaded,
    // because it writes to the header label and the table.
    void getZelBeanDetailDataSucceed();
    // Only measures and places the balance group; it doesn't set the number. Call it after each
    // change of the balance text.
    void updateView();
    void gotoBeanHistoryDetail();

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    const ns::Value& zelBeanDetailData() const { return zelBeanDetailData_; }
    const ns::Value& aryBiding() const { return aryBiding_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::LabelPtr& beanNumber() const { return beanNumber_; }
    const ui::ImageViewPtr& iv() const { return iv_; }
    const ui::ViewPtr& back() const { return back_; }

private:
    ns::Value zelBeanDetailData_;
    // Starts as an empty array so that the table can ask for its row count before a first reply
    // and get 0.
    ns::Value aryBiding_ = ns::Value::emptyArray();
    ui::TableViewPtr tableView_;
    ui::LabelPtr beanNumber_;
    ui::ImageViewPtr iv_;
    ui::ViewPtr back_, header_;
};
