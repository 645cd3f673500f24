#pragma once
// The home of "全民预测": a ranking panel ("排行榜": the most accurate
// predictors, three lines that scroll sideways when too long, and the
// biggest earner) over a paged list of recommended flights. A row opens
// the flight's prediction; "预测记录" opens the records on their prediction
// tab. A pull-down starts again at page 1, a pull-up fetches the next page;
// one page is asked for at a time, and a failed page gives its number
// back. Layout on the 375-point design.

#include <memory>
#include <string>
#include <vector>

#include "app/games/GameModels.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Label.h"
#include "ui/TableView.h"

// The survey reply as a record; the screen reads the reply's keys itself.
class PredictSurvey : public ns::Object {
    ZEL_OBJECT(PredictSurvey, ns::Object)
public:
    ns::Array recommends;
    ns::Array predictBest;
    std::string earnBest, earnDesc;
};

class PredictHomeViewController : public ZelUIViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public CustomPullRefreshDelegate {
    ZEL_OBJECT(PredictHomeViewController, ZelUIViewController)
public:
    static constexpr int kSurveyApi = 325;
    static constexpr double kRowHeight = 89, kLineWidth = 300;

    void viewDidLoad() override;

    void apiRequest();
    void apiResponseSuccessWithData(const ns::Value& reply);
    void updateView();
    void goRecord();
    void hasMoreRefresh(CustomPullRefreshView& footer);
    void noMoreRefresh(CustomPullRefreshView& footer);
    void resetFooterViewFrame();
    void doneLoadingTableViewData();

    long long pageNum() const { return pageNum_; }
    long long nextPage() const { return nextPage_; }
    bool reloading() const { return reloading_; }
    const std::vector<std::string>& predictBest() const { return predictBest_; }
    const std::string& earnBest() const { return earnBest_; }
    const std::string& earnDesc() const { return earnDesc_; }
    const std::string& headImg() const { return headImg_; }
    const std::vector<FlightInfoModelPtr>& airArray() const { return airArray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshAllHeaderView() const { return refreshAllHeaderView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshFooterView() const { return refreshFooterView_; }
    const ui::ViewPtr& checkView() const { return checkView_; }
    const ui::LabelPtr& item1Label() const { return item1Label_; }
    const ui::LabelPtr& item2Label() const { return item2Label_; }
    const ui::LabelPtr& item3Label() const { return item3Label_; }
    const TTTableImageItemPtr& photaImageView() const { return photaImageView_; }
    const ui::LabelPtr& earnLabel() const { return earnLabel_; }
    const ui::LabelPtr& resuleLabel() const { return resuleLabel_; }

    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

private:
    ui::ViewPtr headerView();
    void pageFailed();

    long long pageNum_ = 1, nextPage_ = 0;
    bool reloading_ = false;
    std::vector<std::string> predictBest_;
    std::string earnBest_, earnDesc_, headImg_;
    std::vector<FlightInfoModelPtr> airArray_;
    ui::TableViewPtr tableView_;
    std::shared_ptr<CustomPullRefreshView> refreshAllHeaderView_, refreshFooterView_;
    ui::ViewPtr checkView_;
    ui::LabelPtr item1Label_, item2Label_, item3Label_;
    TTTableImageItemPtr photaImageView_;
    ui::LabelPtr earnLabel_, resuleLabel_;
};
