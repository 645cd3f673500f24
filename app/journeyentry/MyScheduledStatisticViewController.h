#pragma once
// "飞行统计": the mileage percentile as a ring with an aeroplane running
// along it (367), a summary strip, and three rows: the totals, the three
// airlines and the three departure cities flown most. The totals, counts and
// texts come from the journeys' summary the opener hands over; without one
// the rows show "--". A share sends the screen's picture. 375-point design.
// Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/journeyentry/FlightStatusModel.h"
#include "app/journeyentry/JourneyCircleView.h"
#include "app/journeyentry/SharePlatDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class MyJourneyConfigModel;

class MyScheduledStatisticViewController : public ZelUIViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public FlightStatusModelDelegate {
    ZEL_OBJECT(MyScheduledStatisticViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void flightStatusStaticsRequestSuccess(const std::shared_ptr<FlightStatusModel>& model) override;
    void flightStatusStaticsRequestFailed(const std::string&) override {}
    void onSendButtonClicked();
    void goBack();

    // The top three of a code-to-count map, highest count first: (key, count).
    static std::vector<std::pair<std::string, long long>> topThree(const ns::Value& map);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 4; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

    const std::shared_ptr<MyJourneyConfigModel>& myJourneyConfigModel() const { return myJourneyConfigModel_; }
    void setMyJourneyConfigModel(std::shared_ptr<MyJourneyConfigModel> m) { myJourneyConfigModel_ = std::move(m); }
    long long selectYear() const { return selectYear_; }
    void setSelectYear(long long y) { selectYear_ = y; }
    long long toYear() const { return toYear_; }
    void setToYear(long long y) { toYear_ = y; }
    const ns::Value& shareDictionary() const { return shareDictionary_; }
    void setShareDictionary(ns::Value d) { shareDictionary_ = std::move(d); }
    std::shared_ptr<SharePlatDelegate> sharePlatDelegate() const { return sharePlatDelegate_.lock(); }
    void setSharePlatDelegate(std::weak_ptr<SharePlatDelegate> d) { sharePlatDelegate_ = std::move(d); }

    const std::shared_ptr<FlightStatusModel>& flightStatusModel() const { return flightStatusModel_; }
    const ui::TableViewPtr& contentTableView() const { return contentTableView_; }
    const JourneyCircleViewPtr& currentCircleView() const { return currentCircleView_; }
    const ui::ViewPtr& clearSquareBack() const { return clearSquareBack_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const std::vector<std::vector<std::string>>& titleArray() const { return titleArray_; }
    const std::vector<std::vector<std::string>>& contentArray() const { return contentArray_; }

private:
    void fillRows();

    std::shared_ptr<MyJourneyConfigModel> myJourneyConfigModel_;
    std::shared_ptr<FlightStatusModel> flightStatusModel_;
    long long selectYear_ = 0, toYear_ = 0;
    ns::Value shareDictionary_;
    ui::ImagePtr shareImage_;
    std::weak_ptr<SharePlatDelegate> sharePlatDelegate_;
    ui::TableViewPtr contentTableView_;
    std::vector<std::vector<std::string>> titleArray_, contentArray_;
    ui::LabelPtr titleLabel_;
    JourneyCircleViewPtr currentCircleView_;
    ui::ViewPtr clearSquareBack_;
};
