#pragma once
// "旅豆中心": the beans balance with "参   加" into the delay bet, and the
// rows 旅豆明细 (the deals list), 旅豆介绍 and 规则说明 (web pages from the
// reply). API 311 on every appearance. Opened by page id.

#include <memory>
#include <vector>

#include "app/points/BeansNumberCell.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class ZelBeanController : public ZelUIViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public BeansNumberCellDelegate {
    ZEL_OBJECT(ZelBeanController, ZelUIViewController)
public:
    static constexpr int kApi = 311;
    static constexpr const char* kRowIdentifier = "ZelBeansCell";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getZelBeanData();
    void getZelBeanDataSucceed();
    void zelBeanDetail() override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    const ns::Value& zelBeanData() const { return zelBeanData_; }
    const std::vector<int>& aryBiding() const { return aryBiding_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    // Rows 2 and 3: the reply's page under the key, when it has one.
    void openPage(const char* key, const std::string& title);

    ns::Value zelBeanData_;
    std::vector<int> aryBiding_;
    ui::TableViewPtr tableView_;
};
