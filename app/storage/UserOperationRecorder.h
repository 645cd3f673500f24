#pragma once
// A few of the user's recent actions, kept across launches in the standard
// user defaults: the last flight a search found and when the home page was
// last refreshed ("userOperationRecord"), and the latest home-page reply
// ("newHomepageData"). The flag that forces the next home-page refresh lives
// in memory only. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ns/Object.h"
#include "ns/Value.h"

class UserOperationRecorder : public ns::Object {
    ZEL_OBJECT(UserOperationRecorder, ns::Object)
public:
    static constexpr const char* kRecordKey = "userOperationRecord";
    static constexpr const char* kHomepageDataKey = "newHomepageData";
    // How long a home-page refresh counts as fresh, in seconds.
    static constexpr double kHomepageFreshSeconds = 5;

    static std::shared_ptr<UserOperationRecorder> sharedInstance();
    // Loads the record from the defaults (empty when there is none).
    void init() override;

    // Writes the record to the defaults and synchronises them.
    void saveData();

    // Records a search: the flight number when the flight has one, each
    // other value that is given; saves; forces the next refresh.
    void updateLastSearchFlight(const std::shared_ptr<FlightStatusInfoModel>& flight,
                                const std::optional<std::string>& date, const std::optional<std::string>& startCode,
                                const std::optional<std::string>& endCode);
    void updateLastSearchFlight(const std::shared_ptr<FlightStatusInfoModel>& flight,
                                const std::optional<std::string>& date);
    // Does nothing.
    void updateLastSearchFlight(const std::shared_ptr<FlightStatusInfoModel>& flight);

    // Absent when not recorded.
    ns::Value lastSearchFlightcode() const;
    ns::Value lastSearchTime() const;
    ns::Value lastSearchStartcode() const;
    ns::Value lastSearchEndcode() const;
    ns::Value homepageLastUpdateDate() const;

    // True without a last refresh, when forced, or once the last refresh is
    // more than five seconds old.
    bool homepageNeedUpdate() const;
    void updateHomepageShouldUpdateStatus(bool shouldUpdate);
    bool homepageForceUpdate() const { return homepageForceUpdate_; }

    // Keeps a home-page reply dictionary and stamps the refresh time in the
    // record (saved with the next saveData); anything else changes nothing.
    void updateNewHomepage(const ns::Value& homepageData);
    // The stored reply, absent when missing or not a dictionary.
    ns::Value cachedHomepageData() const;
    ns::Value newHomepageData() const;

    // Each server trip to LocalDataManager::updateTravel with type 0, in order.
    void updateTravelData(const ns::Value& trips);
    // Does nothing.
    void updateHomepageCacheData();

    const ns::Value& userDataDic() const { return userDataDic_; }

private:
    void recordSearch(const std::shared_ptr<FlightStatusInfoModel>& flight, const std::optional<std::string>& date,
                      const std::optional<std::string>* startCode, const std::optional<std::string>* endCode);

    ns::Value userDataDic_;
    bool homepageForceUpdate_ = false;
};
