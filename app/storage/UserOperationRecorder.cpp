/*
 * Holds the recent-action record in one dictionary, userDataDic_, which init fills from the user
 * defaults and the getters read. A recorded search goes into the dictionary and straight on to the
 * defaults, while a home-page refresh writes the reply to the defaults but stamps its time only in
 * the dictionary. homepageNeedUpdate weighs that stamp together with the force flag. A search
 * raises the flag and storing a new reply does not lower it, so
 * updateHomepageShouldUpdateStatus(false) has to be called before the stamp counts again.
 */
#include "app/storage/UserOperationRecorder.h"

#include "app/storage/LocalDataManager.h"
#include "ns/Date.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(UserOperationRecorder)

namespace operation_recorder_detail {

constexpr const char* kFlightCode = "lastSearchFlightCode";
constexpr const char* kTime = "lastSearchTime";
constexpr const char* kStartCode = "lastSearchStartCode";
constexpr const char* kEndCode = "lastSearchEndCode";
constexpr const char* kLastUpdate = "homepageLastUpdateDate";

std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

}  // namespace operation_recorder_detail

std::shared_ptr<UserOperationRecorder> UserOperationRecorder::sharedInstance() {
    return ns::sharedInstance<UserOperationRecorder>([] { return UserOperationRecorder::create(); });
}

void UserOperationRecorder::init() {
    userDataDic_ = operation_recorder_detail::defaults()->dictionaryForKey(kRecordKey);
    // Without a stored dictionary, as on a first launch, the record becomes an empty one, so that
    // the later set calls have a dictionary to write into.
    if (!userDataDic_.isDictionary()) userDataDic_ = ns::Value::emptyDictionary();
}

void UserOperationRecorder::saveData() {
    auto defaults = operation_recorder_detail::defaults();
    defaults->setObject(userDataDic_, kRecordKey);
    defaults->synchronize();
}

// Both recording overloads end here. The codes come as pointers so that the overload without codes
// can pass null; a null pointer and an empty optional are treated alike, and the code stored by an
// earlier search stays. After a search with both codes, the two-argument overload therefore
// replaces the flight number and time and leaves the two codes as they were.
void UserOperationRecorder::recordSearch(const std::shared_ptr<FlightStatusInfoModel>& flight,
                                         const std::optional<std::string>& date,
                                         const std::optional<std::string>* startCode,
                                         const std::optional<std::string>* endCode) {
    using namespace operation_recorder_detail;
    if (flight) {
        // A flight whose number reads as empty text must not wipe the number already recorded.
        std::string flightNo = flight->flightNo().stringValue();
        if (!flightNo.empty()) userDataDic_.set(kFlightCode, flightNo);
    }
    if (date) userDataDic_.set(kTime, *date);
    if (startCode && *startCode) userDataDic_.set(kStartCode, **startCode);
    if (endCode && *endCode) userDataDic_.set(kEndCode, **endCode);
    saveData();
    // Stands outside the conditions above, so the next refresh is forced even when the call
    // brought no value to record.
    homepageForceUpdate_ = true;
}

void UserOperationRecorder::updateLastSearchFlight(const std::shared_ptr<FlightStatusInfoModel>& flight,
                                                   const std::optional<std::string>& date,
                                                   const std::optional<std::string>& startCode,
                                                   const std::optional<std::string>& endCode) {
    recordSearch(flight, date, &startCode, &endCode);
}

void UserOperationRecorder::updateLastSearchFlight(const std::shared_ptr<FlightStatusInfoModel>& flight,
                                                   const std::optional<std::string>& date) {
    recordSearch(flight, date, nullptr, nullptr);
}

void UserOperationRecorder::updateLastSearchFlight(const std::shared_ptr<FlightStatusInfoModel>&) {}

ns::Value UserOperationRecorder::lastSearchFlightcode() const {
    return userDataDic_[operation_recorder_detail::kFlightCode];
}
ns::Value UserOperationRecorder::lastSearchTime() const { return userDataDic_[operation_recorder_detail::kTime]; }
ns::Value UserOperationRecorder::lastSearchStartcode() const {
    return userDataDic_[operation_recorder_detail::kStartCode];
}
ns::Value UserOperationRecorder::lastSearchEndcode() const { return userDataDic_[operation_recorder_detail::kEndCode]; }
ns::Value UserOperationRecorder::homepageLastUpdateDate() const {
    return userDataDic_[operation_recorder_detail::kLastUpdate];
}

bool UserOperationRecorder::homepageNeedUpdate() const {
    const ns::Value& last = userDataDic_[operation_recorder_detail::kLastUpdate];
    // The type test comes first because the age below can only be taken from a date; a record that
    // was never stamped counts as stale.
    if (!last.isDate() || homepageForceUpdate_) return true;
    // The interval to a past date is negative, so the minus sign turns it into an age: a stamp 8
    // seconds old gives -(-8) = 8, which is above 5 and asks for a refresh. An age of exactly 5 is
    // still fresh.
    return -last.asDate().timeIntervalSinceNow() > kHomepageFreshSeconds;
}

void UserOperationRecorder::updateHomepageShouldUpdateStatus(bool shouldUpdate) { homepageForceUpdate_ = shouldUpdate; }

void UserOperationRecorder::updateNewHomepage(const ns::Value& homepageData) {
    if (!homepageData.isDictionary()) return;
    // Goes to memory only, unlike the reply below. If the program ends before the next saveData,
    // init loads the older stamp beside the newer reply, and the page is refreshed sooner than
    // needed.
    userDataDic_.set(operation_recorder_detail::kLastUpdate, ns::Date::now());
    auto defaults = operation_recorder_detail::defaults();
    defaults->setObject(homepageData, kHomepageDataKey);
    defaults->synchronize();
}

ns::Value UserOperationRecorder::cachedHomepageData() const {
    // Read from the defaults on each call, as the reply has no copy in this object.
    return operation_recorder_detail::defaults()->dictionaryForKey(kHomepageDataKey);
}

ns::Value UserOperationRecorder::newHomepageData() const { return cachedHomepageData(); }

void UserOperationRecorder::updateTravelData(const ns::Value& trips) {
    for (const auto& trip : trips.asArray()) LocalDataManager::updateTravel(trip, 0);
}

void UserOperationRecorder::updateHomepageCacheData() {}
