#pragma once
// The program's app on head units of the head-unit protocol: one manager for
// the process, owning one proxy of the client library. On the head unit it
// shows the traveller's next trip or a followed flight (three lines, a status
// picture, a spoken sentence) with four soft buttons and two pick lists; on
// the phone it shows the lock screen while the car screen is in use. Every
// closed connection leaves it waiting for the next head unit with a new proxy.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Network/ZelService.h"
#include "app/car/LockViewController.h"
#include "app/car/PhoneLock.h"
#include "ns/NotificationCenter.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "sdl/Protocol.h"
#include "sdl/Proxy.h"

class HSDLProxyManager : public ns::Object, public sdl::ProxyListener, public ZelServiceDelegate {
    ZEL_OBJECT(HSDLProxyManager, ns::Object)
public:
    static constexpr const char* kIconName = "zelpro_ford";
    static constexpr const char* kDisconnectNotification = "com.sdl.notification.sdldisconnect";
    static constexpr const char* kLockScreenNotification = "com.sdl.notification.sdlchangeLockScreenStatus";
    static constexpr const char* kNotificationObjectKey = "com.sdl.notification.keys.sdlnotificationObject";
    static constexpr const char* kSubscribeDataKey = "subscribeDataArray";
    static constexpr long kTripChoiceSetID = 201;
    static constexpr long kStatusChoiceSetID = 202;
    static constexpr long kNetworkFailureAlertDuration = 5000;
    // Where the car has no trip to show while its first sync runs.
    static constexpr const char* kFetchingTripsText = "正在获取行程…";

    static std::shared_ptr<HSDLProxyManager> manager();

    // ---- connection, registration and files ----
    void startProxy();
    void disposeProxy();
    ns::Value hsdl_getNextCorrelationId();
    long long autoIncCorrIDNum() { return hsdl_getNextCorrelationId().longLongValue(); }

    void showAlertWithString(const std::optional<std::string>& alert1, const std::optional<std::string>& alert2,
                             const std::optional<std::string>& alert3);
    void lockUserInterface();
    void unlockUserInterface();
    void unlockClicked();
    void hsdl_postNotification(const std::string& name, const ns::Value& object = ns::Value());

    void showMessageWithField1(const std::string& field1, const std::string& field2, const ns::Value& mediaTrack,
                               const ns::Value& graphic, const ns::Value& softButtons);
    void setMessageWithField1(const std::string& field1, const std::string& field2, const std::string& field3,
                              const ns::Value& mediaTrack, const ns::Value& graphic, const ns::Value& softButtons);
    void showMessageWithField1(const std::string& field1, const std::string& field2, const std::string& field3,
                               const std::string& field4, const ns::Value& mediaTrack, const ns::Value& graphic,
                               const ns::Value& softButtons);
    void sendImage(const std::string& name);
    ns::Value buildSDLSoftButtonText(const std::string& text, const ns::Value& image, long long softButtonID);
    ns::Value choiceWithName(const std::string& text, long long choiceID);
    void addChoiceSetsWithID(long setID, const ns::Value& choices, const ns::Value& correlationID);
    void showPerformInteractionWithInitialPrompt(const std::string& prompt, const std::string& initialText,
                                                 long choiceSetID);
    void speakWithString();
    // Never reached by the manager's own flow.
    void hsdl_performWelcomeMessage();
    void hsdl_addCommands();

    // ---- trips, followed flights and notices ----
    void initZel();
    void showTrip();
    void showTripWithIndex(long index);
    void requestFlightDetail();
    void requestFlightDetailWithStatus(const ns::Value& entry);
    void refreshData();
    void syncFlight();
    void getSubscribeData();
    void attentionData();
    void _addTripChoiceSet();
    void _addStatusChoiceSet();
    ns::Value _defaultSoftButtons();
    ns::Value statusImage();
    void setDepFlightInfo(const ns::Value& flight);
    void searchByCodeSuccess(const ns::Value& reply);
    void saveFlightSuccess(const ns::Value& reply);
    void getSubscribeDataSuccess(const ns::Value& reply);
    void showLoginWaining();
    void showNoTripWaining();
    void showFetchingTrips();
    // The logout leaves no account's flights on the manager, and puts the
    // login text on a car that shows one.
    void userLoggedOut(const ns::Notification&);
    void showNoTripAlert();
    void showNoAttentionAlert();
    void showPreFlight();

    const ns::Value& playStatusButton();
    const ns::Value& collectChannelButton();
    const ns::Value& tripListButton();
    const ns::Value& attentionButton();

    // ZelServiceDelegate
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // sdl::ProxyListener
    void onProxyOpened() override;
    void onProxyClosed() override;
    void onResponse(const sdl::RPCMessage& response) override;
    void onNotification(const sdl::RPCMessage& notification) override;
    void onOnLockScreenNotification(const ns::Value& status) override;

    // State, for the drive steps and tests.
    const std::shared_ptr<sdl::Proxy>& proxy() const { return proxy_; }
    bool graphicsSupported() const { return graphicsSupported_; }
    bool firstHmiFull() const { return firstHmiFull_; }
    bool isLocked() const { return lock_.isLocked(); }
    bool isConnect() const { return isConnect_; }
    const std::shared_ptr<LockViewController>& lockVC() const { return lock_.screen(); }
    const std::set<std::string>& remoteImages() const { return remoteImages_; }
    const std::vector<std::shared_ptr<ActivityInfo>>& myTripsDataArray() const { return myTripsDataArray_; }
    const ns::Value& subscribeDataArray() const { return subscribeDataArray_; }
    const ns::Value& userDic() const { return userDic_; }
    long type() const { return type_; }
    long tripIndex() const { return tripIndex_; }
    long statusIndex() const { return statusIndex_; }
    const std::string& statusString() const { return statusString_; }
    bool preShow() const { return preShow_; }
    const std::optional<sdl::RPCMessage>& imageShow() const { return imageShow_; }
    const std::optional<sdl::RPCMessage>& speaker() const { return speaker_; }
    static const std::vector<std::string>& statusNames();

private:
    void send(const sdl::RPCMessage& request);
    void handleRegistration(const sdl::RPCMessage& response);
    void hsdl_uploadImages();
    void hsdl_uploadImage();
    void hsdl_setAppIcon();
    void onHMIStatus(const sdl::RPCMessage& n);
    void onButtonPress(const sdl::RPCMessage& n);
    void onPerformInteraction(const sdl::RPCMessage& r);
    void onCommand(const sdl::RPCMessage& n);
    std::vector<std::shared_ptr<ActivityInfo>> readTrips() const;
    void chooseTrip(long index);
    void showText(const std::string& line1, const std::string& line2, const std::string& line3);
    void showTripLines(const ActivityInfo& trip, const std::string& failure);
    // 获取行程失败 with the reason, on the screen or over the trip it shows.
    void showSyncFailure(const std::string& message);
    void syncFailed(const std::string& why);
    // A call that ended without a reply the car can use, and why.
    void callFailed(const ZelService& service, const std::string& why);
    void deleteChoiceSet(long setID);
    void deleteAndCreateChoiceSet(long setID, const ns::Value& choices);

    std::shared_ptr<sdl::Proxy> proxy_;
    std::uint64_t correlationID_ = 1;
    bool graphicsSupported_ = false;
    bool firstHmiFull_ = true;
    bool firstHmiNotNone_ = true;
    std::set<std::string> remoteImages_;
    std::optional<long long> appIconId_;
    std::optional<long long> imageID_;
    std::optional<sdl::RPCMessage> imageShow_;
    std::optional<sdl::RPCMessage> speaker_;
    // The car screen shows no trip: 您暂无未来行程, that they are being
    // fetched, or why they could not be had.
    bool showsNoTrip_ = false;
    // The trip sync of the first FULL has not ended yet.
    bool fetchingTrips_ = false;
    PhoneLock lock_;
    bool isConnect_ = false;
    // The flight's status is being asked for (API 58).
    bool detailInFlight_ = false;
    // The trip whose status was asked for last; none for a followed flight.
    std::shared_ptr<ActivityInfo> askedTrip_;
    // Command ids added on this connection: OnCommand acts only on these.
    std::set<long long> addedCommands_;
    // Choice sets made on this connection, deleted before they are made again.
    std::set<long> createdChoiceSets_;

    std::vector<std::shared_ptr<ActivityInfo>> myTripsDataArray_;
    std::shared_ptr<ActivityInfo> currentActivity_;
    ns::Value userDic_;
    ns::Value subscribeDataArray_ = ns::Value::emptyArray();
    long type_ = 0;
    long tripIndex_ = 0;
    long statusIndex_ = 0;
    std::string statusString_;
    std::string preflightstatus_;
    bool preShow_ = false;
    std::vector<std::string> statusArray_;
    ns::Value playStatusButton_, collectChannelButton_, tripListButton_, attentionButton_;
};
