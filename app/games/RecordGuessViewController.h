#pragma once
// "竞猜记录": the traveller's entries in the two bean games, one tab each,
// "猜一猜" (delay bets) and "全民预测" (predictions), 20 a page (333); a
// pull-up loads the next page, one at a time. A prediction record opens the
// prediction of its issue; a bet record is for display only. Layout on the
// 375-point design.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/ZelBaseModel.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"

// One delay-bet entry.
class GuessRecordNewModel : public ZelBaseModel {
    ZEL_OBJECT(GuessRecordNewModel, ZelBaseModel)
public:
    long long betFlag = 0;
    std::string betResultDesc;
    std::optional<std::string> betStatusDesc;
    std::string dept, deptFlightDate, dest, flightNo;
    long long peasBet = 0;
    std::string peasChange;
};
using GuessRecordNewModelPtr = std::shared_ptr<GuessRecordNewModel>;

// One prediction entry.
class PredictRecordNewModel : public ZelBaseModel {
    ZEL_OBJECT(PredictRecordNewModel, ZelBaseModel)
public:
    long long betFlag = 0;
    std::string betResultDesc, dept, deptFlightDate, dest, flightNo;
    long long issueId = 0;
    std::string peasChange, predictDesc;
};
using PredictRecordNewModelPtr = std::shared_ptr<PredictRecordNewModel>;

// One reply page, and the request of it.
class DelayRecordNewModel : public ZelBaseModel {
    ZEL_OBJECT(DelayRecordNewModel, ZelBaseModel)
public:
    static constexpr int kApi = 333;
    using ReturnValue = std::function<void(const std::shared_ptr<DelayRecordNewModel>& page)>;

    static std::shared_ptr<DelayRecordNewModel> initWithDic(const ns::Value& dic);
    // Tab 0 asks for "businessSource" 1, any other for 2. The block gets
    // the page, or null for a failed or cancelled call; a reply without a
    // data part calls nothing back.
    static void apiRequestWithBusinessSource(int tab, int limit, int page, ReturnValue block);

    int hasNextPage = 0;
    std::vector<GuessRecordNewModelPtr> guessRecordArray;
    std::vector<PredictRecordNewModelPtr> predictRecordArray;
};
using DelayRecordNewModelPtr = std::shared_ptr<DelayRecordNewModel>;

// The same two records read member by member; no screen builds them.
class GuessRecordModel : public ns::Object {
    ZEL_OBJECT(GuessRecordModel, ns::Object)
public:
    static std::shared_ptr<GuessRecordModel> initWithDic(const ns::Value& dic);
    int betFlag = 0;
    std::string betResultDesc, betStatusDesc, dept, deptFlightDate, dest, flightNo, peasChange;
    long long peasBet = 0;
};

class PredictRecordModel : public ns::Object {
    ZEL_OBJECT(PredictRecordModel, ns::Object)
public:
    static std::shared_ptr<PredictRecordModel> initWithDic(const ns::Value& dic);
    std::string flightNo, deptFlightDate, betResultDesc, peasChange, predictDesc, resultDesc;
    long long issueId = 0;
    int betFlag = 0;
};

// One record row, in the bet form ("recordCellIdentifierForGuess") or the
// prediction form (any other identifier: with the arrow).
class GuessRecordCell : public ZelBaseTableCell {
    ZEL_VIEW(GuessRecordCell, ZelBaseTableCell)
public:
    static constexpr const char* kGuessIdentifier = "recordCellIdentifierForGuess";
    static constexpr const char* kPredictionIdentifier = "recordCellIdentifierForPrediction";
    void initUI() override;
    void setCellContentWithGuessRecordModel(const GuessRecordNewModelPtr& record);
    void setCellContentWithPredictRecordModel(const PredictRecordNewModelPtr& record);

    ui::LabelPtr airlineLabel, dateLabel, resultLabel, changeLabel, descLabel, infoLabel;
    ui::ViewPtr resultBox, rule;
    ui::ImageViewPtr arrow;
};
using GuessRecordCellPtr = std::shared_ptr<GuessRecordCell>;

class RecordGuessViewController : public ZelUIViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public CustomPullRefreshDelegate {
    ZEL_OBJECT(RecordGuessViewController, ZelUIViewController)
public:
    static constexpr int kLimit = 20;
    static constexpr double kRowHeight = 106;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long selectIndex() const { return selectIndex_; }
    void setSelectIndex(long index) { selectIndex_ = index; }

    void requestPage();
    void pageArrived(const DelayRecordNewModelPtr& page);
    void segmentChanged();
    void back();

    int pageNum() const { return pageNum_; }
    bool loading() const { return loading_; }
    const std::vector<GuessRecordNewModelPtr>& guessRecordArray() const { return guessRecordArray_; }
    const std::vector<PredictRecordNewModelPtr>& predictRecordArray() const { return predictRecordArray_; }
    const DelayRecordNewModelPtr& delayRecordModel() const { return delayRecordModel_; }
    const ui::SegmentedControlPtr& segmentControl() const { return segmentControl_; }
    const ui::TableViewPtr& listView() const { return listView_; }
    const std::shared_ptr<CustomPullRefreshView>& getMoreFootView() const { return getMoreFootView_; }

    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

private:
    void startAgain();
    void endFooterLoading();
    void moveFooter();

    long selectIndex_ = 0;
    int pageNum_ = 1;
    bool loading_ = false, shownOnce_ = false;
    std::uint64_t generation_ = 0;
    std::vector<GuessRecordNewModelPtr> guessRecordArray_;
    std::vector<PredictRecordNewModelPtr> predictRecordArray_;
    DelayRecordNewModelPtr delayRecordModel_;
    ui::SegmentedControlPtr segmentControl_;
    ui::TableViewPtr listView_;
    std::shared_ptr<CustomPullRefreshView> getMoreFootView_;
};
