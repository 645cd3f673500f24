/*
 * Runs the car screen of a connected head unit from registration to disconnect, using the trips
 * stored on the phone and the flights the traveller follows. The first FULL level calls initZel(),
 * which shows a trip, raises the phone lock and starts the server calls; their replies return
 * through the service delegate methods. A flight status becomes a waiting Show and a waiting
 * Speak, which leave only once the head unit has answered the picture's upload. Button presses and
 * list choices lead back into the same requests, with type_ telling trips (0) from followed
 * flights (1).
 */
#include "app/car/HSDLProxyManager.h"

#include <algorithm>
#include <cstdio>

#include "app/car/MySpinCalls.h"
#include "app/car/SdlText.h"
#include "app/services/ZelUtil.h"
#include "app/shell/UsageStatistics.h"
#include "app/storage/CityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/MyJourneyDBHelper.h"
#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TicketStatus.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ns/NotificationCenter.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ns/UserDefaults.h"
#include "sdl/Requests.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(HSDLProxyManager)

using car_sdl::log;
using car_sdl::str;

namespace hsdl_detail {

// The number given here comes back as the service type in serviceDidFinishLoad() and callFailed(),
// so a new call needs a case in those switches as well.
ns::Value api(long number, const char* name) { return ns::Value::dictionary({{"API", number}, {"APIKey", name}}); }

// Gives no value when the bundle has no such image. The two callers differ: the icon upload then
// stops, while sendImage() goes on with empty data.
std::optional<ns::Data> pngOfBundleImage(const std::string& name) {
    auto image = ui::Image::imageNamed(name);
    return image ? ui::ImagePNGRepresentation(image) : std::nullopt;
}

// A city's name by its code (the code stands in for a city without a row).
std::string cityOf(const std::string& code) { return CityHelper::getCityNameByCode(code).value_or(code); }

// "%@ %@ %@-%@": date, flight, the two city names.
std::string choiceText(const std::string& date, const std::string& flightNo, const std::string& from,
                       const std::string& to) {
    return date + " " + flightNo + " " + cityOf(from) + "-" + cityOf(to);
}

// "MM-dd" of a "yyyy-MM-dd" date; a shorter date gives no day.
std::string dayOf(const std::string& date) {
    // "2024-05-17" has ten characters and gives "05-17". The length test keeps the cut at index 5
    // inside the text, so an empty or partial date gives an empty string.
    return ns::utf16Length(date) >= 10 ? ns::substringFromIndex(date, 5) : std::string();
}

// A trip's end of its route as the flight status names it: city and terminal ("北京T3").
std::string placeOf(const ns::Value& cityName, const ns::Value& cityCode, const ns::Value& terminal) {
    // The stored name wins, and the code is looked up only when the name is empty. With no name,
    // the code "XYZ" without a row and the terminal "T2", the result is "XYZT2".
    const std::string name = str(cityName);
    return (name.empty() ? cityOf(str(cityCode)) : name) + str(terminal);
}

}  // namespace hsdl_detail

std::shared_ptr<HSDLProxyManager> HSDLProxyManager::manager() {
    // The observer is registered inside the factory block, so it is added once, together with the
    // one shared instance, and not at each call of manager().
    return ns::sharedInstance<HSDLProxyManager>([] {
        auto m = HSDLProxyManager::create();
        ns::NotificationCenter::defaultCenter()->addObserver(m, &HSDLProxyManager::userLoggedOut,
                                                             LocalDataManager::kLoggedOutNotification);
        return m;
    });
}

const std::vector<std::string>& HSDLProxyManager::statusNames() {
    // A function-local static is built at the first call and lives to the end of the program, so
    // the returned reference stays valid. initZel() copies the list into statusArray_, which
    // searchByCodeSuccess() passes on when it picks the picture.
    static const std::vector<std::string> names = {"ford_取消", "ford_异常", "ford_备降", "ford_到达",
                                                   "ford_返航", "ford_计划", "ford_起飞", "ford_延误",
                                                   "ford_预警", "ford_落地", "ford_到港"};
    return names;
}

// ---- connection ----

void HSDLProxyManager::startProxy() {
    log("startProxy");
    // The manager is its own listener, so the proxy's callbacks arrive in the on... methods below.
    // proxy_ is overwritten without disposing an earlier proxy, so a restart has to call
    // disposeProxy() first, as onProxyClosed() does.
    std::shared_ptr<sdl::ProxyListener> listener = self<HSDLProxyManager>();
    proxy_ = sdl::Proxy::buildProxyWithListener(listener);
}

// May be called with no proxy. Resetting the pointer makes send() drop later requests instead of
// passing them to a disposed proxy.
void HSDLProxyManager::disposeProxy() {
    log("disposeProxy");
    if (proxy_) proxy_->dispose();
    proxy_.reset();
}

ns::Value HSDLProxyManager::hsdl_getNextCorrelationId() {
    // Counts up before it returns, so a counter at 7 gives 8. Replies are matched to requests by
    // this number, so it must not be handed out twice while a reply is awaited.
    ++correlationID_;
    return ns::Value(static_cast<long long>(correlationID_));
}

void HSDLProxyManager::send(const sdl::RPCMessage& request) {
    // Callers need not test for a connection: without a proxy the request is logged and dropped,
    // and it is not queued for the next one.
    if (proxy_) proxy_->sendRPC(request);
    else log("no proxy; dropped " + request.name);
}

void HSDLProxyManager::hsdl_postNotification(const std::string& name, const ns::Value& object) {
    ns::Value info;
    // The user info dictionary is made only when there is an object, so observers of a plain event
    // such as the disconnect get an empty value.
    if (object.exists()) info = ns::Value::dictionary({{kNotificationObjectKey, object}});
    ns::NotificationCenter::defaultCenter()->postNotificationName(name, shared_from_this(), info);
}

void HSDLProxyManager::onProxyOpened() {
    log("SDL Connect");
    // SDL wants the registration before other requests, so nothing else is sent here.
    // handleRegistration() carries on with the icon, and the first FULL level brings the trips.
    sdl::Registration r;
    r.appName = "云翼行记";
    r.ttsName = sdl::ttsChunks("云翼行记");
    r.vrSynonyms = ns::Value::array({"Zel Trip"});
    r.ngnMediaScreenAppName = "Zelvane";
    r.isMediaApplication = false;
    r.languageDesired = "EN-US";
    r.hmiDisplayLanguageDesired = "EN-US";
    r.appID = ns::Settings::shared()->string("sdl.appID");
    send(sdl::registerAppInterface(r));
}

void HSDLProxyManager::onProxyClosed() {
    log("SDL Disconnect");
    // What was learnt from the old connection is forgotten: the files, commands and choice sets
    // belonged to that session. With firstHmiFull_ true again, the next connection runs initZel()
    // from the start.
    firstHmiFull_ = true;
    firstHmiNotNone_ = true;
    graphicsSupported_ = false;
    remoteImages_.clear();
    appIconId_.reset();
    addedCommands_.clear();
    createdChoiceSets_.clear();
    hsdl_postNotification(kDisconnectNotification);
    // The phone is unlocked before the restart, since no car screen is left to justify the lock.
    // The old proxy must be gone before startProxy() puts a new one in proxy_.
    unlockUserInterface();
    disposeProxy();
    startProxy();
}

void HSDLProxyManager::onResponse(const sdl::RPCMessage& r) {
    // Replies are told apart by request name. Those to Show, Speak, Alert and the choice set
    // requests match no branch and are ignored.
    if (r.name == "RegisterAppInterface") {
        handleRegistration(r);
    } else if (r.name == "ListFiles") {
        log("ListFiles response from SDL");
        // When the reply has no file list the set stays empty, and the icon is uploaded as if the
        // head unit did not have it.
        if (r["success"].exists() && r["filenames"].isArray())
            for (const auto& n : r["filenames"].asArray()) remoteImages_.insert(str(n));
        if (remoteImages_.count(kIconName)) hsdl_setAppIcon();
        else hsdl_uploadImage();
    } else if (r.name == "PutFile") {
        log("PutFile response from SDL");
        // The icon and the status pictures both travel as PutFile, so the correlation id decides
        // which upload was answered.
        if (r["success"].exists() && appIconId_ && r.correlationID == *appIconId_) hsdl_setAppIcon();
        if (imageID_ && r.correlationID == *imageID_) {
            // The Show goes out after the reply because it refers to the picture by file name. The
            // outcome of the upload is not looked at here, so the text still appears when the
            // picture was refused.
            if (imageShow_) send(*imageShow_);
            std::weak_ptr<HSDLProxyManager> weak = self<HSDLProxyManager>();
            // Speech follows the Show after a delay of 1.0 seconds. speaker_ is read when the
            // delay ends, so a newer sentence replaces this one and a showText() in between leaves
            // nothing to say. The block holds only a weak pointer.
            ns::RunLoop::main().performAfterDelay(shared_from_this(), "speakWithString", 1.0, [weak] {
                if (auto s = weak.lock()) s->speakWithString();
            });
        }
    } else if (r.name == "AddCommand") {
        log("AddCommand response from SDL: " + r.parameters.description());
    } else if (r.name == "PerformInteraction") {
        onPerformInteraction(r);
    }
}

void HSDLProxyManager::handleRegistration(const sdl::RPCMessage& r) {
    log("RegisterAppInterface response from SDL");
    // A refused registration ends here with a log line, and no icon is asked about or sent.
    if (!r.success()) {
        log("Failed to register with SDL: " + r.parameters.description());
        return;
    }
    const ns::Value& graphic = r["displayCapabilities"]["graphicSupported"];
    // A reply without the capability leaves graphicsSupported_ as it was. onProxyClosed() sets it
    // to false, so an answer from an earlier car is not carried over.
    if (graphic.exists()) graphicsSupported_ = graphic.boolValue();
    if (graphicsSupported_) hsdl_uploadImages();
}

void HSDLProxyManager::hsdl_uploadImages() {
    log("hsdl_uploadImages");
    // Cleared because the ListFiles reply only adds names; otherwise a file the head unit has
    // since dropped would still count as present.
    remoteImages_.clear();
    send(sdl::request("ListFiles", ns::Value::emptyDictionary(), hsdl_getNextCorrelationId().longLongValue()));
}

void HSDLProxyManager::hsdl_uploadImage() {
    // The id is kept before the request leaves, so that onResponse() can recognise the reply and
    // go on to hsdl_setAppIcon().
    appIconId_ = hsdl_getNextCorrelationId().longLongValue();
    log(std::string("hsdl_uploadImage: ") + kIconName);
    auto png = hsdl_detail::pngOfBundleImage(kIconName);
    if (!png || png->empty()) return;
    // The icon is sent as a persistent file, which the head unit may keep between connections. The
    // ListFiles check can then find it and skip this upload.
    send(sdl::request("PutFile",
                      ns::Value::dictionary({{"syncFileName", kIconName},
                                             {"fileType", "GRAPHIC_PNG"},
                                             {"persistentFile", true},
                                             {"systemFile", false},
                                             {"offset", 0},
                                             {"length", static_cast<long long>(png->size())}}),
                      *appIconId_, *png));
}

// Must follow the upload or a ListFiles hit, because the request only names a file the head unit
// already holds.
void HSDLProxyManager::hsdl_setAppIcon() {
    log("hsdl_setAppIcon");
    send(sdl::request("SetAppIcon", ns::Value::dictionary({{"syncFileName", kIconName}}),
                      hsdl_getNextCorrelationId().longLongValue()));
}

void HSDLProxyManager::onNotification(const sdl::RPCMessage& n) {
    // Other notification names fall through and are ignored, and a driver distraction change is
    // only logged.
    if (n.name == "OnHMIStatus") {
        onHMIStatus(n);
    } else if (n.name == "OnDriverDistraction") {
        log("OnDriverDistraction notification from SDL");
    } else if (n.name == "OnButtonPress") {
        onButtonPress(n);
    } else if (n.name == "OnCommand") {
        onCommand(n);
    }
}

void HSDLProxyManager::onOnLockScreenNotification(const ns::Value& status) {
    log("OnLockScreen notification from SDL");
    hsdl_postNotification(kLockScreenNotification, status);
}

void HSDLProxyManager::onHMIStatus(const sdl::RPCMessage& n) {
    log("HMIStatus notification from SDL");
    const std::string level = str(n["hmiLevel"]);
    if (level == "FULL") {
        // Only the first FULL of a connection starts the session. Coming back to FULL from another
        // app leaves the screen, the lists and type_ as they were, while onProxyClosed() arms the
        // flag again.
        if (firstHmiFull_) {
            firstHmiFull_ = false;
            initZel();
        }
    } else if (level == "NONE") {
        unlockUserInterface();
    }
    if (level != "NONE") firstHmiNotNone_ = false;
}

void HSDLProxyManager::onCommand(const sdl::RPCMessage& n) {
    log("OnCommand notification from SDL");
    const long long id = n["cmdID"].longLongValue();
    // Only commands this manager added on this connection are acted on.
    if (!addedCommands_.count(id)) return;
    auto alert = ui::AlertView::createWithTitle("onOnCommand", std::to_string(id), {}, std::string("ok"));
    alert->show();
    if (id == 101) {
        showAlertWithString(std::string("CMD_ID_BASIC+1"), std::nullopt, std::nullopt);
    } else if (id == 1) {
        send(sdl::request("Show", ns::Value::dictionary({{"mainField1", "Test Command"}, {"alignment", "CENTERED"}}),
                          autoIncCorrIDNum()));
        send(sdl::request("Speak", ns::Value::dictionary({{"ttsChunks", sdl::ttsChunks("Test Command")}}),
                          autoIncCorrIDNum()));
    }
}

// ---- the phone lock ----

void HSDLProxyManager::lockUserInterface() {
    // The legacy home page stands in no stack unless the paging home was
    // opened, so the lock goes over whatever the phone shows.
    if (!lock_.raise(self<HSDLProxyManager>(), &HSDLProxyManager::unlockClicked)) showLoginWaining();
}

// Runs both at level NONE and at disconnect, so it can be called twice in a row for one session.
void HSDLProxyManager::unlockUserInterface() { lock_.release(); }

void HSDLProxyManager::unlockClicked() {
    log("unlockClicked");
    // Only the phone's screen is affected: the car display and the proxy carry on, and the tap is
    // counted under the lock page's name.
    lock_.lower();
    UsageStatistics::event(LockViewController::kPageName);
}

// ---- car-screen primitives ----

void HSDLProxyManager::showAlertWithString(const std::optional<std::string>& a1, const std::optional<std::string>& a2,
                                           const std::optional<std::string>& a3) {
    // Each text is added only when it is given, so a missing line is left out of the request and
    // not sent as an empty one.
    ns::Value p = ns::Value::dictionary({{"playTone", false}, {"duration", kNetworkFailureAlertDuration}});
    if (a1) p.set("alertText1", *a1);
    if (a2) p.set("alertText2", *a2);
    if (a3) p.set("alertText3", *a3);
    send(sdl::request("Alert", std::move(p), autoIncCorrIDNum()));
}

void HSDLProxyManager::showMessageWithField1(const std::string& f1, const std::string& f2, const ns::Value& mediaTrack,
                                             const ns::Value& graphic, const ns::Value& softButtons) {
    // Passes no third text, unlike the overload with three fields, which passes one even when it
    // is empty. A third line already on the screen is therefore not replaced by this form.
    send(sdl::request("Show", sdl::showParameters(f1, f2, std::nullopt, mediaTrack, graphic, softButtons),
                      autoIncCorrIDNum()));
}

void HSDLProxyManager::setMessageWithField1(const std::string& f1, const std::string& f2, const std::string& f3,
                                            const ns::Value& mediaTrack, const ns::Value& graphic,
                                            const ns::Value& softButtons) {
    // Nothing is sent here. The Show waits in imageShow_ until onResponse() sees the reply to the
    // picture's upload, and a second call before that replaces the waiting one.
    imageShow_ = sdl::request("Show", sdl::showParameters(f1, f2, f3, mediaTrack, graphic, softButtons),
                              autoIncCorrIDNum());
}

void HSDLProxyManager::showMessageWithField1(const std::string& f1, const std::string& f2, const std::string& f3,
                                             const std::string&, const ns::Value& mediaTrack, const ns::Value& graphic,
                                             const ns::Value& softButtons) {
    // Sends at once, without waiting for a picture. The unnamed fourth string takes no part in the
    // request.
    send(sdl::request("Show", sdl::showParameters(f1, f2, f3, mediaTrack, graphic, softButtons),
                      autoIncCorrIDNum()));
}

void HSDLProxyManager::sendImage(const std::string& name) {
    // A missing picture still goes, with empty data.
    const ns::Data png = hsdl_detail::pngOfBundleImage(name).value_or(ns::Data{});
    // Remembering the id ties the waiting Show to this upload. When a second picture is sent
    // before the first is answered, the first reply no longer matches and does not release the
    // newer Show.
    imageID_ = autoIncCorrIDNum();
    send(sdl::request("PutFile",
                      ns::Value::dictionary({{"syncFileName", name},
                                             {"fileType", "GRAPHIC_PNG"},
                                             {"length", static_cast<long long>(png.size())},
                                             {"offset", 0},
                                             {"persistentFile", false}}),
                      *imageID_, png));
}

ns::Value HSDLProxyManager::buildSDLSoftButtonText(const std::string& text, const ns::Value& image,
                                                   long long softButtonID) {
    return sdl::softButton(text, image, softButtonID);
}

ns::Value HSDLProxyManager::choiceWithName(const std::string& text, long long choiceID) {
    return sdl::choice(text, choiceID);
}

void HSDLProxyManager::addChoiceSetsWithID(long setID, const ns::Value& choices, const ns::Value& correlationID) {
    // A value that is not an array becomes an empty choice list, so the request keeps its form.
    send(sdl::request("CreateInteractionChoiceSet",
                      ns::Value::dictionary({{"interactionChoiceSetID", setID},
                                             {"choiceSet", choices.isArray() ? choices : ns::Value::emptyArray()}}),
                      correlationID.longLongValue()));
}

void HSDLProxyManager::deleteChoiceSet(long setID) {
    send(sdl::request("DeleteInteractionChoiceSet", ns::Value::dictionary({{"interactionChoiceSetID", setID}}),
                      autoIncCorrIDNum()));
}

void HSDLProxyManager::deleteAndCreateChoiceSet(long setID, const ns::Value& choices) {
    // A head unit refuses a second set under an id it holds and keeps the
    // old lines, so the old set goes first; it refuses an empty set too.
    if (createdChoiceSets_.erase(setID)) deleteChoiceSet(setID);
    if (choices.count() == 0) return;
    createdChoiceSets_.insert(setID);
    addChoiceSetsWithID(setID, choices, hsdl_getNextCorrelationId());
}

void HSDLProxyManager::showPerformInteractionWithInitialPrompt(const std::string& prompt, const std::string& initialText,
                                                               long choiceSetID) {
    // The set must have been created beforehand, since only its id is sent. The choice, or its
    // absence after the timeout, comes back as a PerformInteraction reply to
    // onPerformInteraction().
    send(sdl::request("PerformInteraction",
                      ns::Value::dictionary({{"initialPrompt", sdl::ttsChunks(prompt)},
                                             {"initialText", initialText},
                                             {"interactionChoiceSetIDList", ns::Value::array({choiceSetID})},
                                             {"interactionMode", "MANUAL_ONLY"},
                                             {"interactionLayout", "LIST_ONLY"},
                                             {"timeout", 10000}}),
                      autoIncCorrIDNum()));
}

void HSDLProxyManager::speakWithString() {
    // speaker_ may be empty, because showText() clears it while a delayed call is still on its
    // way.
    if (speaker_) send(*speaker_);
}

void HSDLProxyManager::hsdl_performWelcomeMessage() {
    send(sdl::request("Show", ns::Value::dictionary({{"mainField1", "Welcome to Zelvane"}, {"alignment", "CENTERED"}}),
                      autoIncCorrIDNum()));
    send(sdl::request("Speak", ns::Value::dictionary({{"ttsChunks", sdl::ttsChunks("Welcome to Zelvane")}}),
                      autoIncCorrIDNum()));
}

void HSDLProxyManager::hsdl_addCommands() {
    log("hsdl_addCommands");
    // onCommand() ignores ids that are not in this set, so the id is recorded along with the
    // request that adds the command.
    addedCommands_.insert(1);
    send(sdl::request("AddCommand",
                      ns::Value::dictionary({{"cmdID", 1},
                                             {"menuParams", ns::Value::dictionary({{"menuName", "Test Command"}})},
                                             {"vrCommands", ns::Value::array({"Test Command"})}}),
                      autoIncCorrIDNum()));
}

// ---- trips, followed flights and notices ----

void HSDLProxyManager::initZel() {
    // The earlier flight's previous leg is dropped before anything is drawn, so that the first
    // screen does not offer its button.
    preShow_ = false;
    isConnect_ = false;
    statusArray_ = statusNames();
    // The trips are asked for below: until then a phone without stored trips
    // says they are being fetched, not that there are none.
    fetchingTrips_ = true;
    showTrip();
    // Loads the followed flights from the user defaults, which must come before the choice set is
    // built from them. getSubscribeData() below fetches newer ones and builds the set again.
    attentionData();
    _addStatusChoiceSet();
    lockUserInterface();
    isConnect_ = true;
    // A new session begins on the trips at position 0, whichever list and row were in use before
    // the reconnect, so the refresh button matches the trip shown above.
    type_ = 0;
    tripIndex_ = 0;
    statusIndex_ = 0;
    refreshData();
    getSubscribeData();
}

std::vector<std::shared_ptr<ActivityInfo>> HSDLProxyManager::readTrips() const {
    std::vector<std::shared_ptr<ActivityInfo>> trips;
    auto rows = MyJourneyDBHelper().queryAll<ActivityInfo>();
    // A failed query gives an empty list, so callers cannot tell it from a phone without trips.
    if (!rows) return trips;
    for (const auto& a : *rows) {
        if (!ticket_status::isStillToFly(str(a->tktStatus()))) continue;
        // An entry with OPEN in its flight number has no flight whose status could be asked;
        // requestFlightDetail() refuses the same text.
        if (ns::containsString(str(a->flightNo()), "OPEN")) continue;
        trips.push_back(a);
    }
    // Date and departure time are joined, so trips on one day are ordered by time. "2024-05-17"
    // with "08:30" gives "2024-05-1708:30", which comes before "2024-05-1709:15" because 1708 is
    // less than 1709.
    const auto key = [](const ActivityInfo& a) { return str(a.deptFlightDate()) + str(a.std()); };
    // The stable sort keeps trips with equal keys in database order, so a row number means the
    // same trip when unchanged data is read again.
    std::stable_sort(trips.begin(), trips.end(), [&](const auto& x, const auto& y) {
        return ns::compare(key(*x), key(*y), ns::CaseInsensitiveSearch | ns::NumericSearch) ==
               ns::ComparisonResult::Ascending;
    });
    return trips;
}

void HSDLProxyManager::showTrip() { showTripWithIndex(0); }

void HSDLProxyManager::showTripWithIndex(long index) {
    // The log-in test comes first, so stored trips are not put on the car screen while nobody is
    // logged in.
    if (!ZelUtil::checkUserLogin()) {
        showLoginWaining();
        return;
    }
    // Read from the database at each call, which is how trips stored by a finished sync reach the
    // screen.
    myTripsDataArray_ = readTrips();
    if (myTripsDataArray_.empty()) {
        fetchingTrips_ ? showFetchingTrips() : showNoTripWaining();
        return;
    }
    chooseTrip(index);
}

void HSDLProxyManager::chooseTrip(long index) {
    // An index outside the list is ignored and the screen stays as it is. This also covers a
    // refresh whose remembered row is gone because the list has become shorter.
    if (index < 0 || index >= static_cast<long>(myTripsDataArray_.size())) return;
    showsNoTrip_ = false;
    currentActivity_ = myTripsDataArray_[static_cast<std::size_t>(index)];
    const ActivityInfo& a = *currentActivity_;
    // A snapshot of the chosen row. requestFlightDetail() takes the flight number, date and two
    // city codes from it and not from the row itself.
    userDic_ = ns::Value::dictionary({{"flightNo", a.flightNo()},
                                      {"deptFlightDate", a.deptFlightDate()},
                                      {"deptCityCode", a.deptCityCode()},
                                      {"destCityCode", a.destCityCode()},
                                      {"std", a.std()},
                                      {"tktStatus", a.tktStatus()}});
    requestFlightDetail();
}

void HSDLProxyManager::requestFlightDetail() {
    if (!userDic_.isDictionary()) return;
    const std::string flightNo = str(userDic_["flightNo"]);
    if (flightNo.empty() || ns::containsString(flightNo, "OPEN")) return;
    // Marks the request as one for a trip. If the status fails or is empty, searchByCodeSuccess()
    // and callFailed() use this trip to draw what the phone knows.
    askedTrip_ = currentActivity_;
    detailInFlight_ = myspincar::askFlightStatus(flightNo, str(userDic_["deptFlightDate"]), str(userDic_["deptCityCode"]),
                                                 str(userDic_["destCityCode"]), self<HSDLProxyManager>());
    // The request could not be started, so no reply will draw the screen; the stored lines are
    // shown at once with an empty third line.
    if (!detailInFlight_ && askedTrip_) showTripLines(*askedTrip_, std::string());
}

void HSDLProxyManager::requestFlightDetailWithStatus(const ns::Value& entry) {
    if (!entry.isDictionary()) return;
    showsNoTrip_ = false;
    // Clearing askedTrip_ marks the request as one for a followed flight, so a later failure does
    // not draw the lines of the trip asked for before. These entries carry airport codes where
    // trips carry city codes.
    askedTrip_.reset();
    detailInFlight_ = myspincar::askFlightStatus(str(entry["flightNo"]), str(entry["deptFlightDate"]),
                                                 str(entry["deptAirportCode"]), str(entry["destAirportCode"]),
                                                 self<HSDLProxyManager>());
}

void HSDLProxyManager::refreshData() { syncFlight(); }

void HSDLProxyManager::syncFlight() {
    // Without a session the server knows no traveller: nothing to store.
    if (!ZelUtil::checkUserLogin()) {
        fetchingTrips_ = false;
        return;
    }
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // The stored time stamps are added only when they exist, so a phone that holds neither sends
    // just the two fixed fields.
    ns::Value params = ns::Value::dictionary({{"isPaging", "1"}, {"direction", "1"}});
    for (const char* key : {MyJourneyDBHelper::kMaxModifyTimeStampKey, MyJourneyDBHelper::kMinFlightTimeStampKey})
        if (auto v = defaults->objectForKey(key); v.exists()) params.set(key, v);
    // Raised before the call, because syncFailed() lowers it again when the call cannot start.
    fetchingTrips_ = true;
    if (!myspincar::invoke(hsdl_detail::api(177, "API_MYJOURNEYNEW_SYNC"), params, self<HSDLProxyManager>(), 0))
        syncFailed(myspincar::kNoNetworkText);
}

void HSDLProxyManager::getSubscribeData() {
    // The result of invoke() is not used: when the call cannot start, the list read by
    // attentionData() simply stays in place.
    myspincar::invoke(hsdl_detail::api(70, "API_FLIGHTSTATUS_SUBSCRIBELIST"), ns::Value::emptyDictionary(),
                      self<HSDLProxyManager>(), 2);
}

void HSDLProxyManager::attentionData() {
    const ns::Value stored = ns::UserDefaults::standardUserDefaults()->objectForKey(kSubscribeDataKey);
    // Anything but an array, such as a missing entry, becomes an empty array, so count() and
    // indexing elsewhere need no type check.
    subscribeDataArray_ = stored.isArray() ? stored : ns::Value::emptyArray();
}

void HSDLProxyManager::_addTripChoiceSet() {
    // The list is read again, so the rows offered and the array that onPerformInteraction()
    // indexes are the same.
    myTripsDataArray_ = readTrips();
    if (myTripsDataArray_.empty()) {
        if (fetchingTrips_)
            showAlertWithString(std::string("温馨提醒"), std::string(kFetchingTripsText), std::nullopt);
        else
            showNoTripAlert();
        return;
    }
    ns::Value choices = ns::Value::emptyArray();
    // The choice id carries the row: the third trip has i = 2 and id 502, and
    // onPerformInteraction() subtracts 500 to get back to row 2.
    for (std::size_t i = 0; i < myTripsDataArray_.size(); ++i) {
        const ActivityInfo& a = *myTripsDataArray_[i];
        choices.append(choiceWithName(hsdl_detail::choiceText(str(a.deptFlightDate()), str(a.flightNo()),
                                                             str(a.deptCityCode()), str(a.destCityCode())),
                                      500 + static_cast<long long>(i)));
    }
    deleteAndCreateChoiceSet(kTripChoiceSetID, choices);
}

void HSDLProxyManager::_addStatusChoiceSet() {
    ns::Value choices = ns::Value::emptyArray();
    // At most ten followed flights are offered, the first ones in stored order: 14 entries give
    // ids 600 to 609, and 3 entries give 600 to 602.
    const std::size_t n = std::min<std::size_t>(subscribeDataArray_.count(), 10);
    for (std::size_t i = 0; i < n; ++i) {
        const ns::Value& e = subscribeDataArray_[i];
        choices.append(choiceWithName(hsdl_detail::choiceText(str(e["deptFlightDate"]), str(e["flightNo"]),
                                                             str(e["deptAirportCode"]), str(e["destAirportCode"])),
                                      600 + static_cast<long long>(i)));
    }
    // Called for an empty list too, which removes the set made from an earlier list and creates
    // none.
    deleteAndCreateChoiceSet(kStatusChoiceSetID, choices);
}

const ns::Value& HSDLProxyManager::playStatusButton() {
    // Built at the first use and kept. The reference returned is to the member, so
    // _defaultSoftButtons() can pass its address. The id 1000 is the one onButtonPress() tests.
    if (!playStatusButton_) playStatusButton_ = buildSDLSoftButtonText("前序航班", ns::Value(), 1000);
    return playStatusButton_;
}
const ns::Value& HSDLProxyManager::collectChannelButton() {
    if (!collectChannelButton_) collectChannelButton_ = buildSDLSoftButtonText("刷新", ns::Value(), 1001);
    return collectChannelButton_;
}
const ns::Value& HSDLProxyManager::tripListButton() {
    if (!tripListButton_) tripListButton_ = buildSDLSoftButtonText("我的行程", ns::Value(), 1002);
    return tripListButton_;
}
const ns::Value& HSDLProxyManager::attentionButton() {
    if (!attentionButton_) attentionButton_ = buildSDLSoftButtonText("我的订阅", ns::Value(), 1003);
    return attentionButton_;
}

ns::Value HSDLProxyManager::_defaultSoftButtons() {
    // The first button is left out unless the last status named a previous leg, so preShow_ must
    // be settled before the buttons are built.
    return car_sdl::softButtons(preShow_ ? &playStatusButton() : nullptr, collectChannelButton(), tripListButton(),
                                attentionButton());
}

ns::Value HSDLProxyManager::statusImage() { return car_sdl::statusImage(statusString_); }

void HSDLProxyManager::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    auto status = car_sdl::flightStatusOf(r, statusArray_);
    if (!status) {
        // A trip's failed or empty status shows the trip as the phone holds
        // it, with the failure; a followed flight's leaves the screen as it is.
        if (askedTrip_)
            showTripLines(*askedTrip_, r.succeeded() ? std::string() : r.message(myspincar::kServerBusyText));
        return;
    }
    // These fields are set before setDepFlightInfo(), which reads them: preShow_ decides the first
    // soft button and statusString_ names the picture to show and upload.
    preflightstatus_ = status->preFlightStatus;
    preShow_ = !preflightstatus_.empty();
    statusString_ = status->picture;
    setDepFlightInfo(status->flight);
}

void HSDLProxyManager::setDepFlightInfo(const ns::Value& f) {
    const std::string d = hsdl_detail::dayOf(str(f["pdate1"]));
    const car_sdl::FlightLines lines = car_sdl::flightLines(f, d);
    const std::string& a = lines.from;
    const std::string& b = lines.to;
    const std::string flightCode = str(f["pflycode"]);
    // The Show and the Speak are prepared first and the picture is sent last, because its reply
    // releases both. With the upload first, the reply could meet the Show of the flight before.
    setMessageWithField1(lines.line1, lines.line2, lines.line3, ns::Value(), statusImage(), _defaultSoftButtons());
    const std::string month = ns::substringToIndex(d, 2);
    // With d as "05-17" the month is "05" and the day is "17". A text of three characters or fewer
    // gives an empty day.
    const std::string day = ns::utf16Length(d) > 3 ? ns::substringFromIndex(d, 3) : std::string();
    const std::string sentence =
        type_ == 1 ? "您订阅的" + month + "月" + day + "日从" + a + "到" + b + "的" + flightCode + "次航班，当前状态是" +
                         str(f["pstatus"])
                   : "您" + month + "月" + day + "日乘坐的从" + a + "到" + b + "的" + flightCode + "次航班，当前状态是" +
                         str(f["pstatus"]);
    speaker_ = sdl::request("Speak", ns::Value::dictionary({{"ttsChunks", sdl::ttsChunks(sentence)}}),
                            autoIncCorrIDNum());
    sendImage(statusString_);
}

void HSDLProxyManager::onButtonPress(const sdl::RPCMessage& n) {
    // The cases are the ids given in the four button getters, and the two places must be changed
    // together. A press without a custom id matches no case.
    switch (n["customButtonID"].longLongValue()) {
        case 1000:
            showAlertWithString(preflightstatus_, std::nullopt, std::nullopt);
            break;
        case 1001:
            // A refresh while the flight is being asked for already adds nothing.
            if (detailInFlight_) break;
            if (type_ == 1) {
                // The list may have become shorter since the choice was made, so the row is
                // checked again and an outdated one is ignored.
                if (statusIndex_ >= 0 && statusIndex_ < static_cast<long>(subscribeDataArray_.count()))
                    requestFlightDetailWithStatus(subscribeDataArray_[statusIndex_]);
            } else {
                showTripWithIndex(tripIndex_);
            }
            break;
        case 1002:
            // Set before the list opens, because the reply to it carries only a choice id and
            // type_ tells onPerformInteraction() which list that id belongs to.
            type_ = 0;
            // Nobody logged in has no trips to pick from.
            if (!ZelUtil::checkUserLogin()) {
                showLoginWaining();
                break;
            }
            _addTripChoiceSet();
            // No list to pick from after 您暂无未来行程.
            if (!myTripsDataArray_.empty()) showPerformInteractionWithInitialPrompt("", "我的行程", kTripChoiceSetID);
            break;
        case 1003:
            type_ = 1;
            // Runs before the empty check on purpose of order: for an empty list it still deletes
            // the old set, so voice or touch cannot reach flights no longer followed.
            _addStatusChoiceSet();
            if (subscribeDataArray_.count() == 0) {
                showNoAttentionAlert();
                break;
            }
            showPerformInteractionWithInitialPrompt("", "我的订阅", kStatusChoiceSetID);
            break;
        default:
            break;
    }
}

void HSDLProxyManager::onPerformInteraction(const sdl::RPCMessage& r) {
    // No choice (cancelled or timed out) keeps the flight on screen and its refresh.
    if (!r["choiceID"].exists()) return;
    const long choice = r["choiceID"].integerValue();
    if (type_ == 1) {
        // The id is checked against the current array before it is used. With 3 followed flights
        // the ids 600 to 602 pass, while 603 and a trip id such as 500 are ignored.
        if (choice - 600 < 0 || choice - 600 >= static_cast<long>(subscribeDataArray_.count())) return;
        statusIndex_ = choice - 600;
        requestFlightDetailWithStatus(subscribeDataArray_[statusIndex_]);
    } else {
        if (choice - 500 < 0 || choice - 500 >= static_cast<long>(myTripsDataArray_.size())) return;
        // Stored so that the refresh button asks for this trip again through showTripWithIndex().
        tripIndex_ = choice - 500;
        chooseTrip(tripIndex_);
    }
}

void HSDLProxyManager::saveFlightSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // Nothing of a reply the car cannot use is stored: the trips stay as they are.
    if (!r.succeeded() || !myspincar::readableTrips(r.success()["activityList"], "flightNo", "activityInfo")) {
        syncFailed(r.message(myspincar::kServerBusyText));
        return;
    }
    // Lowered before showTrip() below. If the sync brought no usable trip, the screen then says
    // there is none and no longer that the trips are being fetched.
    fetchingTrips_ = false;
    auto model = MyJourneyConfigModel::createWithData(r.success());
    // An empty list is not written, so a reply without news leaves the stored trips alone.
    if (!model->activityInfoArray().empty() && MyJourneyDBHelper().insertActivityArray(model->activityInfoArray()))
        log("我的行程数组插入成功");
    // The car still says there is no trip: show the first one now.
    if (showsNoTrip_) showTrip();
}

void HSDLProxyManager::showSyncFailure(const std::string& message) {
    // Where the car said there is no trip it could not know it: it says why
    // instead. A trip on screen stays, under the alert.
    if (showsNoTrip_) showText("获取行程失败", message, "");
    else showAlertWithString(std::string("获取行程失败"), message, std::nullopt);
}

// The common end of a sync that did not start, whose call failed or whose reply was unusable.
// Lowering the flag stops the car from saying that trips are still on their way.
void HSDLProxyManager::syncFailed(const std::string& why) {
    fetchingTrips_ = false;
    showSyncFailure(why);
}

void HSDLProxyManager::getSubscribeDataSuccess(const ns::Value& reply) {
    log("data==" + reply.description());
    const ServerReply r(reply);
    // Both the reply and its own result field must report success; otherwise the stored list and
    // the choice set stay as they were.
    if (!r.succeeded() || r.success()["result"].integerValue() != 1) return;
    const ns::Value& list = r.success()["subForSelfList"];
    if (list.isArray()) {
        auto defaults = ns::UserDefaults::standardUserDefaults();
        // The list is stored first and then read back by attentionData(), so the next connection
        // starts with the same flights as this one. A reply without an array skips the write, and
        // the old list is read again.
        defaults->setObject(list, kSubscribeDataKey);
        defaults->synchronize();
    }
    attentionData();
    _addStatusChoiceSet();
}

void HSDLProxyManager::showText(const std::string& line1, const std::string& line2, const std::string& line3) {
    // The head unit keeps what a Show leaves out: the flight's third line and
    // picture are cleared, its previous leg dropped, and its Show still
    // waiting for the picture's upload is not sent after this one.
    preShow_ = false;
    // Clearing imageID_ along with the Show means that a late upload reply matches nothing, and
    // clearing speaker_ silences a sentence that is already delayed.
    imageShow_.reset();
    speaker_.reset();
    imageID_.reset();
    send(sdl::request("Show",
                      sdl::showParameters(line1, line2, line3, ns::Value(), sdl::image(""), _defaultSoftButtons()),
                      autoIncCorrIDNum()));
}

void HSDLProxyManager::showTripLines(const ActivityInfo& trip, const std::string& failure) {
    // A stored trip on the screen counts as a trip: a finished sync will not replace it, and a
    // failed one only puts an alert over it.
    showsNoTrip_ = false;
    // A trip XY123 on 2024-05-17 reads "XY123 北京T3-上海T2" and "日期：05-17 计划 08:30--10:45". The third
    // line holds the failure, or is empty when there is none to tell.
    showText(str(trip.flightNo()) + " " +
                 hsdl_detail::placeOf(trip.deptCityName(), trip.deptCityCode(), trip.deptTerminal()) + "-" +
                 hsdl_detail::placeOf(trip.destCityName(), trip.destCityCode(), trip.destTerminal()),
             "日期：" + hsdl_detail::dayOf(str(trip.deptFlightDate())) + " 计划 " + str(trip.std()) + "--" +
                 str(trip.sta()),
             failure);
}

void HSDLProxyManager::showLoginWaining() {
    // False here, because the missing trips are explained by the missing log-in; a sync result
    // must not redraw this text as if a trip list were awaited.
    showsNoTrip_ = false;
    showText("未登录，请先在手机端登录云翼行记", "", "");
}

void HSDLProxyManager::showNoTripWaining() {
    // Makes saveFlightSuccess() show the first trip once one is stored, and makes a sync failure
    // take the place of this text.
    showsNoTrip_ = true;
    showText("您暂无未来行程", "", "");
}

void HSDLProxyManager::showFetchingTrips() {
    // The waiting text also counts as showing no trip, so the end of the sync replaces it, be it
    // with a trip, with the no-trip text or with the reason of the failure.
    showsNoTrip_ = true;
    showText(kFetchingTripsText, "", "");
}

void HSDLProxyManager::userLoggedOut(const ns::Notification&) {
    // The account's data goes in every case, also without a car, so that the next traveller to log
    // in does not meet the flights of the one before.
    subscribeDataArray_ = ns::Value::emptyArray();
    myTripsDataArray_.clear();
    currentActivity_.reset();
    askedTrip_.reset();
    // Its flight's reply will not come: a refresh may ask again.
    detailInFlight_ = false;
    fetchingTrips_ = false;
    userDic_ = ns::Value();
    type_ = 0;
    tripIndex_ = 0;
    statusIndex_ = 0;
    // Only a car past its first FULL shows anything to replace.
    if (!proxy_ || firstHmiFull_) return;
    // The pick lists name the account's flights, and answer to their names.
    for (long setID : createdChoiceSets_) deleteChoiceSet(setID);
    // Cleared after the loop, which needs the ids, so that the next list is created without a
    // second delete.
    createdChoiceSets_.clear();
    showLoginWaining();
}

void HSDLProxyManager::showNoTripAlert() { showAlertWithString(std::string("温馨提醒"), std::string("您暂无未来行程"), std::nullopt); }

void HSDLProxyManager::showNoAttentionAlert() {
    showAlertWithString(std::string("温馨提醒"), std::string("您暂无订阅航班"), std::nullopt);
}

// The text asks the traveller to log in, and no state is read or changed.
void HSDLProxyManager::showPreFlight() { showAlertWithString(std::string("温馨提醒"), std::string("还未登录，请登录"), std::nullopt); }

void HSDLProxyManager::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The service type is the API number of the request: 177 is the trip sync and 70 the followed
    // flights from this file, and 58 the flight status asked through askFlightStatus().
    switch (service->serviceType()) {
        case 177:
            saveFlightSuccess(service->data());
            break;
        case 58:
            // Lowered for good and bad replies alike, so the refresh button works again whatever
            // the status turns out to be.
            detailInFlight_ = false;
            searchByCodeSuccess(service->data());
            break;
        case 70:
            getSubscribeDataSuccess(service->data());
            break;
        default:
            break;
    }
}

// A cancel can mean two things: with an error block it is a refusal and goes the way of a failure,
// and without one it only ends the waiting.
void HSDLProxyManager::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (!service) return;
    // The server's error block ended it: the phone shows why, and so does the car.
    if (auto refusal = request_entry::errorBlockMessage(service->data())) return callFailed(*service, *refusal);
    // Cancelled with its session: nothing of it is awaited any more.
    if (service->serviceType() == 58) detailInFlight_ = false;
    if (service->serviceType() == 177 && fetchingTrips_) {
        // Lowered first so that showTrip() settles on what is true now: the log-in text, a stored
        // trip or the no-trip text, but not the text about fetching.
        fetchingTrips_ = false;
        if (showsNoTrip_) showTrip();
    }
}

void HSDLProxyManager::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                   const ns::ErrorPtr& error) {
    // Turns the error into the text for the screen and shares callFailed() with the refused calls,
    // so both kinds of failure look alike in the car.
    if (service) callFailed(*service, myspincar::failureText(*service, error));
}

void HSDLProxyManager::callFailed(const ZelService& service, const std::string& why) {
    switch (service.serviceType()) {
        case 177:
            syncFailed(why);
            break;
        case 58:
            // Has to be lowered on failure as well; while it is set, onButtonPress() skips each
            // refresh.
            detailInFlight_ = false;
            // A trip shows its own lines with the reason, as for a refused status.
            if (askedTrip_)
                showTripLines(*askedTrip_, why);
            else
                showAlertWithString(why, std::nullopt, std::nullopt);
            break;
        case 70:
            // The followed flights stay as stored. The trip sync, asked at the
            // same moment, tells why; a second alert would take its place.
            log("API_FLIGHTSTATUS_SUBSCRIBELIST failure: " + why);
            break;
        default:
            showAlertWithString(why, std::nullopt, std::nullopt);
            break;
    }
}
