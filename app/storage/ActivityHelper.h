#pragma once
// The table "ZEL_ACTIVITY" of the activity database: the traveller's trips,
// their valid coupon statuses, the synchronisation stamp and the calendar
// flag. Every operation opens the database and closes it before it returns.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/journey/Activity.h"
#include "app/storage/DbHelper.h"
#include "ns/Data.h"

class ActivityHelper : public DbHelper {
public:
    using ActivityList = std::vector<std::shared_ptr<Activity>>;

    // The year and airline filters take this text for "every year" / "every airline".
    static constexpr const char* kAll = "全部";

    // Lists give nullopt when the database cannot be opened. "Valid" means a
    // status of "OPEN FOR USE", "CHECKED IN", "SUSPENDED", "LIFT/BOARDED" or
    // "USED/FLOWN". The year window of Y is FlightDate > Y and < Y+1 as text.
    std::optional<ActivityList> queryAll();        // newest StartTime first
    std::optional<ActivityList> queryAvailable();  // valid, newest first
    std::optional<ActivityList> queryByYear(std::string_view year, std::string_view airCorp);
    std::optional<ActivityList> queryByYear(std::string_view year);      // valid, in the window
    std::optional<ActivityList> queryBeforeYear(std::string_view year);  // valid, FlightDate < Y+1
    std::optional<ActivityList> queryByTktNum(std::string_view tktNum);
    std::optional<ActivityList> queryNeedAddEvent();  // Location 1, CalEvent 0

    bool isActivityExist(long long activityId);
    bool isActivityExist(std::string_view tktNum, long long couponId);
    bool activityIsExist(std::string_view tktNum, long long couponId);
    // YES when the first row of the ticket and coupon has CalEvent 1.
    bool activityIsAddToCal(std::string_view tktNum, long long couponId);

    bool insert(const Activity& activity);
    // Every column but ID and CalEvent, in the rows of the record's ID.
    bool update(const Activity& activity);
    // ContData and InfoType 1.
    bool updateContentById(long long activityId, const ns::Data& content);
    bool deleteById(long long activityId);
    bool clear();
    // NO when no row of the ticket and coupon exists.
    bool updateCalEventToYes(std::string_view tktNum, long long couponId);
    // Brings a "1.0" layout up to date (adds CalEvent, default 1); "1.2" is current.
    bool updatDbFrom(std::string_view version);
    // 0 for an empty table or when the database cannot be opened.
    long long getMaxModifyTime();

private:
    std::optional<ActivityList> queryActivities(std::string_view sql, const std::vector<ns::Value>& arguments);
    bool runWrite(std::string_view sql, const std::vector<ns::Value>& arguments);
    bool ticketExists(std::string_view tktNum, long long couponId);
};
