/*
 * Holds one car-screen session in a shared object: the proxy wrapper, two flight lists with an
 * index for each, four soft button values and the phone lock. It is a ZelServiceDelegate, so
 * server calls can report back through the two serviceDid overrides. A subclass changes its
 * behaviour through the virtual members, and the const accessors let tests read the state without
 * changing it.
 */
#pragma once
// A head-unit app on the proxy wrapper: the traveller's next trip to fly or
// a chosen followed flight on the car screen with a status picture and a
// spoken sentence, four soft buttons, two pick lists, the phone's lock screen
// at every HMI level FULL, and a heartbeat for one maker's head units.
// Nothing in the program makes it; the live manager is HSDLProxyManager.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/car/LockViewController.h"
#include "app/car/PhoneLock.h"
#include "app/car/ZFProxyManager.h"
#include "app/journey/Activity.h"
#include "app/storage/SubFlightStatus.h"
#include "ns/Object.h"
#include "ns/Timer.h"
#include "ns/Value.h"

class FordSDLManager : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(FordSDLManager, ns::Object)
public:
    static constexpr long kTripChoiceSetID = 201;
    static constexpr double kHeartBeatInterval = 6.0;

    static std::shared_ptr<FordSDLManager> sharedManager();
    void init() override;

    // startProxy(), stopProxy() and toggleProxy() are not virtual; of this group only resetProxy()
    // can be replaced by a subclass.
    void startProxy();
    void stopProxy();
    virtual void resetProxy();
    void toggleProxy();
    unsigned long state() const;
    void sendNotification(const ns::Value& payload);
    void refreshData();
    void showPreFlight();
    static std::string getDateStringWith(const std::string& date);
    // Optional texts let a caller tell a line that is absent from one that is present but empty.
    void showAlertWithString(const std::optional<std::string>& alert1, const std::optional<std::string>& alert2,
                             const std::optional<std::string>& alert3);

    void showTrip();
    void showTripWithIndex(long index);
    void showLoginWaining();
    void showNoTripWaining();
    void attentionData();
    void requestFlightDetail();
    void requestFlightDetailWithStatus(const std::shared_ptr<SubFlightStatus>& flight);
    void syncFlight();
    void searchByCodeSuccess(const ns::Value& reply);
    void saveFlightSuccess(const ns::Value& reply);
    virtual void setDepFlightInfo(const ns::Value& flight);
    ns::Value statusImage();
    void lockUserInterface();
    void unlockUserInterface();
    virtual void unlockClicked();
    void teardownProxy();
    void startHeartBeat();
    void stopHeartBeat();
    void onHeartBeatTimeOut();

    const ns::Value& playStatusButton();
    const ns::Value& collectChannelButton();
    const ns::Value& tripListButton();
    const ns::Value& attentionButton();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    // State, for tests.
    const std::shared_ptr<ZFProxyManager>& proxyManager() const { return proxyManager_; }
    const std::shared_ptr<ZFAppearance>& app() const { return app_; }
    bool isConnect() const { return isConnect_; }
    bool isLocked() const { return lock_.isLocked(); }
    const std::shared_ptr<LockViewController>& lockVC() const { return lock_.screen(); }
    const std::shared_ptr<ns::Timer>& poHeartBeatTimer() const { return poHeartBeatTimer_; }
    // Returns the member itself, not a copy. A caller that keeps the reference sees later changes
    // to the list, and its iterators end when the vector is refilled; the reference must not
    // outlive the manager.
    const std::vector<std::shared_ptr<Activity>>& myTripsDataArray() const { return myTripsDataArray_; }
    const std::vector<std::shared_ptr<SubFlightStatus>>& subscribeDataArray() const { return subscribeDataArray_; }
    const ns::Value& userDic() const { return userDic_; }
    long type() const { return type_; }
    long tripIndex() const { return tripIndex_; }
    long statusIndex() const { return statusIndex_; }
    long hotChannelChoiceInteractionSetID() const { return kHotChannelChoiceInteractionSetID_; }
    const std::string& statusString() const { return statusString_; }
    bool preShow() const { return preShow_; }

protected:
    // The points where the third manager differs.
    virtual void connectedOnceSteps();
    // A virtual call in place of a constant, so that a subclass can give its alerts another
    // duration; this class gives 5000.
    virtual long alertDuration() const { return 5000; }

    void _setupAPP();
    void _setupProxy();
    void _addTripChoiceSet();
    void _addStatusChoiceSet();
    ns::Value _defaultSoftButtons();
    // The body is empty and the method is not virtual, so calling it adds no command, and a
    // subclass method of the same name would not be reached through this class.
    void _addCommand() {}
    void readTrips();
    void chooseTrip(long index);
    void registerButtonHandlers();
    // The three lines, the picture and its upload; gives the two route texts.
    void keepShowAndUpload(const ns::Value& flight, std::string* monthDayFrom, std::string* to, std::string* d);

    // Null until it is set, so readers through proxyManager() must allow for a missing wrapper.
    std::shared_ptr<ZFProxyManager> proxyManager_;
    std::shared_ptr<ZFAppearance> app_;
    std::vector<std::shared_ptr<Activity>> myTripsDataArray_;
    std::vector<std::shared_ptr<SubFlightStatus>> subscribeDataArray_;
    // Shared ownership keeps the chosen trip alive even after myTripsDataArray_ is refilled or
    // cleared.
    std::shared_ptr<Activity> currentActivity_;
    ns::Value userDic_;
    // The in-class initialisers make a new object read as not connected, with both indexes at 0,
    // before init() does any work.
    bool isConnect_ = false;
    std::shared_ptr<ns::Timer> poHeartBeatTimer_;
    ns::Value playStatusButton_, collectChannelButton_, tripListButton_, attentionButton_;
    PhoneLock lock_;
    std::vector<std::string> statusArray_;
    std::string statusString_;
    std::string preflightstatus_;
    bool preShow_ = false;
    long type_ = 0;
    long tripIndex_ = 0;
    long statusIndex_ = 0;
    long index_ = 0;
    // An ordinary member in spite of its k prefix, starting at 100. It has to stay different from
    // kTripChoiceSetID (201), since a head unit tells choice sets apart by id.
    long kHotChannelChoiceInteractionSetID_ = 100;
};
