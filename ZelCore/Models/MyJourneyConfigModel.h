/*
 * Holds a journey summary, mostly as untyped values. createWithData makes an object and
 * initWithData fills it through the setters. The single values keep the kind they came in, so the
 * reader has to check or convert them. The getters hand out const references to the members, which
 * show any later set.
 */
#pragma once
// The journey summary of one synchronisation page: totals, filters, per-city and
// per-airline counts, share texts, the journeys and the paging stamps. Values are
// taken as they come; missing ones stay nil.

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

// Enough for the shared pointers held here; code that looks into a journey includes
// ActivityInfo.h.
class ActivityInfo;

class MyJourneyConfigModel : public BaseModel {
    ZEL_OBJECT(MyJourneyConfigModel, BaseModel)
public:
    static std::shared_ptr<MyJourneyConfigModel> createWithData(const ns::Value& data);
    // Sets every property, so a second call on the same object leaves no value of the first
    // behind.
    virtual void initWithData(const ns::Value& data);

    const ns::Value& status() const { return status_; }
    void setStatus(ns::Value v) { status_ = std::move(v); }
    const ns::Value& totalMilage() const { return totalMilage_; }
    void setTotalMilage(ns::Value v) { totalMilage_ = std::move(v); }
    const ns::Value& totalFlyTime() const { return totalFlyTime_; }
    void setTotalFlyTime(ns::Value v) { totalFlyTime_ = std::move(v); }
    const ns::Value& totalFlyCount() const { return totalFlyCount_; }
    void setTotalFlyCount(ns::Value v) { totalFlyCount_ = std::move(v); }
    const ns::Value& airlineCodes() const { return airlineCodes_; }
    void setAirlineCodes(ns::Value v) { airlineCodes_ = std::move(v); }
    const ns::Value& years() const { return years_; }
    void setYears(ns::Value v) { years_ = std::move(v); }
    const std::vector<std::shared_ptr<ActivityInfo>>& activityInfoArray() const { return activityInfoArray_; }
    // Takes the list by value and moves it in, so a caller that passes it with std::move saves
    // copying the pointers.
    void setActivityInfoArray(std::vector<std::shared_ptr<ActivityInfo>> v) { activityInfoArray_ = std::move(v); }
    const ns::Value& maxModifyTimeStamp() const { return maxModifyTimeStamp_; }
    void setMaxModifyTimeStamp(ns::Value v) { maxModifyTimeStamp_ = std::move(v); }
    const ns::Value& minFlightTimeStamp() const { return minFlightTimeStamp_; }
    void setMinFlightTimeStamp(ns::Value v) { minFlightTimeStamp_ = std::move(v); }
    const ns::Value& deptCountMap() const { return deptCountMap_; }
    void setDeptCountMap(ns::Value v) { deptCountMap_ = std::move(v); }
    const ns::Value& airlineCountMap() const { return airlineCountMap_; }
    void setAirlineCountMap(ns::Value v) { airlineCountMap_ = std::move(v); }
    const ns::Value& desc() const { return desc_; }
    void setDesc(ns::Value v) { desc_ = std::move(v); }
    const ns::Value& descShare() const { return descShare_; }
    void setDescShare(ns::Value v) { descShare_ = std::move(v); }
    const ns::Value& percent() const { return percent_; }
    void setPercent(ns::Value v) { percent_ = std::move(v); }

private:
    ns::Value status_;
    // The totals come from the reply and are not summed up from the journeys, so changing the list
    // does not change them.
    ns::Value totalMilage_;
    ns::Value totalFlyTime_;
    ns::Value totalFlyCount_;
    ns::Value airlineCodes_;
    ns::Value years_;
    // In the order of activityList, less the entries that had no activityInfo.
    std::vector<std::shared_ptr<ActivityInfo>> activityInfoArray_;
    // Both stamps are copied from the reply, not worked out from the journeys in the list.
    ns::Value maxModifyTimeStamp_;
    ns::Value minFlightTimeStamp_;
    ns::Value deptCountMap_;
    ns::Value airlineCountMap_;
    ns::Value desc_;
    ns::Value descShare_;
    ns::Value percent_;
};
