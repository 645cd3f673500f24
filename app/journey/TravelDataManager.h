#pragma once
// The owner of the full trip sync ("API_MYJOURNEY_SYNC", 176): whoever gets a
// 176 reply hands it to handleTravelData, which stores the trips (ZEL_ACTIVITY),
// the totals and the history flag, copies the trips to the app group and then
// offers the future ones to the calendar.
//
// The calendar import puts each future flight in once, with a three-hour
// alarm. One key, the flight number followed by the start text, marks an
// imported trip in the user defaults, whichever sync brought it; a trip is
// marked only once its event was saved, and a trip whose times do not parse
// is not imported. An import's events go to the calendar in one commit, and
// their marks into the defaults in one write after it: a sync of many trips
// costs a few disk syncs, not some for each trip. The candidates are copied before the import, so a later
// reply cannot change a running one. The permission is answered on the
// calendar store's queue; the import and its messages then run on the main
// queue. Main thread otherwise; one instance for the process.

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "ek/EventStore.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/AlertView.h"

class ActivityInfo;

class TravelDataManager : public ns::Object, public ZelServiceDelegate, public ui::AlertViewDelegate {
    ZEL_OBJECT(TravelDataManager, ns::Object)
public:
    static constexpr long kFirstTipAlertTag = 2013;
    static constexpr const char* kAutoAddKey = "scheduleAutoAddToCalendar";
    static constexpr const char* kEventAlertKey = "eventalert";
    static constexpr const char* kFirstTipKeyPrefix = "show_first_tip_";
    static constexpr const char* kHistoryFlagKey = "historyflag";
    static constexpr double kAlarmOffset = -10800;
    static constexpr const char* kEventNotes = "起飞降落时间为航班计划时间，仅供参考。";
    static constexpr const char* kEventURL = "zelvanepro://OPENAPP";

    // Also clears isFromHome.
    static std::shared_ptr<TravelDataManager> sharedInstance();

    // The 176 request's parameters, the same for every sender.
    static ns::Value syncParameters();
    // The descriptor {"API": 176, "APIKey": "API_MYJOURNEY_SYNC"}.
    static ns::Value syncApi();
    void syncFlight();

    // YES when the calendar step showed the user a prompt.
    bool handleTravelData(const ns::Value& reply);
    // The storing steps only; always NO.
    bool handleHomeTravelData(const ns::Value& reply);
    void updateTravelEvent(const ns::Value& trip);
    void updateTravelEvent(const ns::Value& trip, bool isFromHome);

    // ---- calendar ----
    static bool autoAddToCalendar();
    static void saveAutoAddToCalendar(bool on);
    bool needShowFirstTip() const;
    void firstTipShown();
    // Rebuild addTravels; YES when a candidate was made.
    bool hasNewTravel(const ns::Value& trips);
    bool hasNewActivity(const std::vector<std::shared_ptr<ActivityInfo>>& journeys);
    bool AddScheduleToCalendar(const ns::Value& trips);
    bool addActivityToCalendar(const std::vector<std::shared_ptr<ActivityInfo>>& journeys);
    void addEvent();
    // Saves the given candidates (a copy) into the store; marks each saved one.
    // Returns how many were saved.
    int saveEKEvent(const ek::EventStorePtr& store, const ns::Value& candidates);
    int saveEKEvent(const ek::EventStorePtr& store) { return saveEKEvent(store, addTravels_); }
    // One event per stored future trip that is not in the calendar yet.
    int addEventFromDB();

    // The first-use question's answer.
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // The de-duplication key of a candidate.
    static std::string eventKey(const ns::Value& candidate);
    // "yyyy-MM-dd HH:mm" of the arrival: the next day's date when the arrival
    // time is not later than the departure; empty when the date does not parse.
    static std::string endText(const std::string& date, const std::string& depTime, const std::string& arrTime);

    bool needAuthentication() const { return needAuthentication_; }
    void setNeedAuthentication(bool v) { needAuthentication_ = v; }
    bool travleIsUpdating() const { return travleIsUpdating_; }
    void setTravleIsUpdating(bool v) { travleIsUpdating_ = v; }
    bool isFromHome() const { return isFromHome_; }
    void setIsFromHome(bool v) { isFromHome_ = v; }
    const ns::Value& addTravels() const { return addTravels_; }

private:
    bool storeReply(const ns::Value& reply);
    bool calendarStep(bool hasCandidates);
    // Acts on the permission status: import, the "denied" alert, or ask first.
    bool importByPermission();
    // Asks for access and, when granted, imports the candidates on the main queue.
    void requestAccessThenImport(bool confirm);
    std::string firstTipKey() const;
    ek::EventPtr makeEvent(const ek::EventStorePtr& store, const std::string& title, const std::string& start,
                           const std::string& end) const;

    bool needAuthentication_ = false;
    bool travleIsUpdating_ = false;
    bool isFromHome_ = false;
    ns::Value addTravels_ = ns::Value::emptyArray();
};
