#pragma once
// "历史明细": every change of the traveller's beans in the server's order
// (API 335, the whole history in one reply); pulling the list down asks again.
// Also the history's row, and the category bar and paged tab view that no
// screen shows.

#include <memory>
#include <vector>

#include "app/points/PeasDetailModels.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelTableViewCell.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

class ZELBeanDetailHistoryCell : public ZelTableViewCell {
    ZEL_VIEW(ZELBeanDetailHistoryCell, ZelTableViewCell)
public:
    static constexpr const char* kGainColor = "53ab3a";
    static constexpr const char* kSpendColor = "f35f23";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void fillData(const PeasDetailNewModel& model);
    // 67 on the 375-point design.
    static double rowHeight();

    const ui::LabelPtr& name() const { return name_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const ui::LabelPtr& beanCount() const { return beanCount_; }
    const ui::ViewPtr& seprateLine() const { return seprateLine_; }

private:
    void placeCount();

    ui::LabelPtr name_, timeLabel_, beanCount_;
    ui::ViewPtr seprateLine_;
};

class ZELBeanDetailHistoryViewController : public ZelUIViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public CustomPullRefreshDelegate {
    ZEL_OBJECT(ZELBeanDetailHistoryViewController, ZelUIViewController)
public:
    static constexpr const char* kIdentifier = "identifier";

    void viewDidLoad() override;
    void resetHeaderRefreshView();
    void requestData();
    void doneLoadingTableViewData();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;

    const ui::TableViewPtr& tableView() const { return tableView_; }
    const std::vector<PeasDetailNewModelPtr>& dataAry() const { return dataAry_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshHeaderView() const { return refreshHeaderView_; }
    const PeasDetailListNewModelPtr& detailListModel() const { return detailListModel_; }
    bool reLoading() const { return reLoading_; }

private:
    ui::TableViewPtr tableView_;
    std::vector<PeasDetailNewModelPtr> dataAry_;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView_;
    PeasDetailListNewModelPtr detailListModel_;
    bool reLoading_ = false;
};

// Five category tabs ("全部", "预测", "猜一猜", "兑换", "其他"); the chosen one's
// title is green. The line under the tabs stays where it was made.
class ZELBeanDetailTabBar : public ui::View {
    ZEL_VIEW(ZELBeanDetailTabBar, ui::View)
public:
    static constexpr const char* kSelectedColor = "53ab3a";
    static constexpr const char* kPlainColor = "5e5e5e";

    void initWithFrame(const cg::Rect& frame) override;
    void updateSelectStateWithIndex(long index);

    long selectIndex() const { return selectIndex_; }
    const std::vector<ui::ButtonPtr>& btnAry() const { return btnAry_; }
    const ui::ViewPtr& selectLine() const { return selectLine_; }

private:
    long selectIndex_ = 0;
    std::vector<ui::ButtonPtr> btnAry_;
    ui::ViewPtr selectLine_;
};

// A strip for tabs over a scroll view of five pages, each an empty table.
class ZELBeanDetailTabView : public ui::View, public ui::TableViewDelegate, public ui::TableViewDataSource {
    ZEL_VIEW(ZELBeanDetailTabView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // Declared as the tables' data source, never set as one.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 0; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return nullptr;
    }

    const ui::ViewPtr& tabView() const { return tabView_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    const std::vector<ui::TableViewPtr>& tableListAry() const { return tableListAry_; }
    const std::vector<ui::TableViewPtr>& tables() const { return tables_; }

private:
    ui::ViewPtr tabView_;
    ui::ScrollViewPtr scrollView_;
    // Made for two, never filled.
    std::vector<ui::TableViewPtr> tableListAry_;
    std::vector<ui::TableViewPtr> tables_;
};
