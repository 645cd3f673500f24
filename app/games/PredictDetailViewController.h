#pragma once
// "预测明细": for one prediction issue the day's number of participants and
// beans staked, and a paged list of the predictions (nickname, predicted
// delay, beans staked or, once the results are out, beans won). Opened by
// the prediction screen with its flight and state. A page request in
// flight blocks further pulls; a failed page gives its page number back.
// Layout on the 375-point design.

#include <memory>
#include <vector>

#include "app/games/PredictModels.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

// The reply of one page as a record; the screen reads the reply's keys itself.
class PredictDetailModel : public ns::Object {
    ZEL_OBJECT(PredictDetailModel, ns::Object)
public:
    ns::Array predictDetails;
    long long bonus = 0, participant = 0, nextPage = 0, hasAccount = 0;
};

class PredictDetailViewController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public CustomPullRefreshDelegate {
    ZEL_OBJECT(PredictDetailViewController, ZelUIViewController)
public:
    static constexpr int kDetailApi = 332;
    static constexpr double kRowHeight = 45;

    void viewDidLoad() override;

    const FlightInfoModelPtr& flightModel() const { return flightModel_; }
    void setFlightModel(FlightInfoModelPtr f) { flightModel_ = std::move(f); }
    const PredictFlightDetailModelPtr& predictModel() const { return predictModel_; }
    void setPredictModel(PredictFlightDetailModelPtr m) { predictModel_ = std::move(m); }

    void apiRequest();
    void apiResponseSuccessWithData(const ns::Value& reply);
    void hasMoreRefresh(CustomPullRefreshView& footer);
    void noMoreRefresh(CustomPullRefreshView& footer);
    void resetFooterViewFrame();
    void doneLoadingTableViewData();

    long long pageNum() const { return pageNum_; }
    long long nextPage() const { return nextPage_; }
    bool reloading() const { return reloading_; }
    const std::vector<OrderDetailModelPtr>& prdictArray() const { return prdictArray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshFooterView() const { return refreshFooterView_; }
    const ui::LabelPtr& title3Label() const { return title3Label_; }
    const ui::LabelPtr& participantLabel() const { return participantLabel_; }
    const ui::LabelPtr& bonusLabel() const { return bonusLabel_; }

    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

private:
    ui::ViewPtr headerView();
    void pageFailed();

    FlightInfoModelPtr flightModel_;
    PredictFlightDetailModelPtr predictModel_;
    long long pageNum_ = 1, nextPage_ = 0;
    bool reloading_ = false;
    std::vector<OrderDetailModelPtr> prdictArray_;
    ui::TableViewPtr tableView_;
    std::shared_ptr<CustomPullRefreshView> refreshFooterView_;
    ui::LabelPtr title3Label_, participantLabel_, bonusLabel_;
};
