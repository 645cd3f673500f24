/*
 * Runs the travel app's side of a car head-unit link: it keeps the proxy wrapper, shows a flight
 * with its soft buttons, offers trips and subscriptions as pick lists and locks the phone while
 * connected. Control starts in the wrapper's handlers, button presses and picks, which choose a
 * flight and ask for its status. The reply enters through serviceDidFinishLoad, is unpacked by
 * searchByCodeSuccess and reaches the screen through setDepFlightInfo. type_, tripIndex_ and
 * statusIndex_ remember what the refresh button should ask for again. stopProxy drops the wrapper,
 * so code that uses it must first check that it exists.
 */
#include "app/car/FordSDLManager.h"

#include <algorithm>
#include <cstdio>

#include "app/car/HSDLProxyManager.h"
#include "app/car/MySpinCalls.h"
#include "app/car/SdlText.h"
#include "app/journey/TravelDataManager.h"
#include "app/services/ZelUtil.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/CityHelper.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TicketStatus.h"
#include "ns/Clock.h"
#include "ns/KeyedArchiver.h"
#include "ns/RunLoop.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "sdl/Proxy.h"
#include "sdl/Requests.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(FordSDLManager)

using car_sdl::log;
using car_sdl::str;

namespace ford_sdl_detail {

// A code without a known city name is shown as it is, so a label does not lose one of its ends.
std::string city(const std::string& code) { return CityHelper::getCityNameByCode(code).value_or(code); }
// Unpacks the trip's archived dictionary. Data that can't be unarchived, or that holds something
// other than a dictionary, gives an empty dictionary, so callers can look up keys without a check.
ns::Value userDicOf(const Activity& a) {
    auto v = ns::KeyedUnarchiver::unarchiveObjectWithData(a.contData);
    return v && v->isDictionary() ? *v : ns::Value::emptyDictionary();
}

}  // namespace ford_sdl_detail

std::shared_ptr<FordSDLManager> FordSDLManager::sharedManager() {
    return ns::sharedInstance<FordSDLManager>([] { return FordSDLManager::create(); });
}

// The order matters: _setupProxy hands app_ to the wrapper, so _setupAPP must run first. It also
// starts the first sync, whose reply handling relies on the fields set above it.
void FordSDLManager::init() {
    ns::Object::init();
    preShow_ = false;
    index_ = 0;
    isConnect_ = false;
    kHotChannelChoiceInteractionSetID_ = 100;
    statusArray_ = HSDLProxyManager::statusNames();
    _setupAPP();
    _setupProxy();
}

void FordSDLManager::_setupAPP() {
    app_ = ZFAppearance::create();
    app_->setLang(std::string("ZH-CN"));
    app_->setIsMediaApplication(true);
    app_->setIcon(ui::Image::imageNamed("zel_ford"));
    app_->setRestartIfProxyClosed(false);
}

// Runs at init and again from startProxy once stopProxy has dropped the wrapper. Each run puts the
// refresh target back to the first trip and syncs the trips again. The handlers hold this object
// weakly, because it owns the wrapper and a strong capture would make a cycle.
void FordSDLManager::_setupProxy() {
    proxyManager_ = ZFProxyManager::createWithAPP(app_);
    std::weak_ptr<FordSDLManager> weak = self<FordSDLManager>();
    proxyManager_->setSDLConnectedSuccessHandler([weak] {
        auto s = weak.lock();
        if (!s) return;
        // The flag limits the setup steps to once per connection, while the lock screen is raised
        // every time the handler fires. The disconnect handler clears the flag, so the next
        // connection sets everything up again.
        if (!s->isConnect_) {
            s->connectedOnceSteps();
            s->isConnect_ = true;
        }
        s->lockUserInterface();
    });
    proxyManager_->setSDLDisconnectedHandler([weak] {
        auto s = weak.lock();
        if (!s) return;
        // Only manufacturer 3 gets a heartbeat: it starts when the app interface is registered and
        // must stop here, or the timer would go on sending alerts after the disconnect.
        if (s->proxyManager_ && s->proxyManager_->manufacturer() == 3) s->stopHeartBeat();
        s->unlockUserInterface();
        s->isConnect_ = false;
    });
    proxyManager_->setSDLRegisterAppInterfaceHandler([weak] {
        auto s = weak.lock();
        if (s && s->proxyManager_ && s->proxyManager_->manufacturer() == 3) s->startHeartBeat();
    });
    // The buttons outlive a wrapper: a new one learns their handlers again.
    registerButtonHandlers();
    type_ = 0;
    tripIndex_ = 0;
    statusIndex_ = 0;
    refreshData();
    attentionData();
}

// showTrip does nothing unless the wrapper's state is 2. The subscriptions are loaded before
// _addStatusChoiceSet because the choices are built from them. DOUSDLManager overrides this to
// leave out the commands.
void FordSDLManager::connectedOnceSteps() {
    showTrip();
    _addCommand();
    attentionData();
    _addStatusChoiceSet();
}

// Builds a new wrapper if stopProxy dropped the old one. A wrapper whose state is not 0 is left
// alone, so calling this twice does not start it twice.
void FordSDLManager::startProxy() {
    if (!proxyManager_) _setupProxy();
    if (proxyManager_->state() == 0) proxyManager_->startProxy();
}

// Drops the wrapper as well as stopping it, so resetProxy gets a new one with its handlers and
// indexes set up afresh.
void FordSDLManager::stopProxy() {
    if (proxyManager_) proxyManager_->stopProxy();
    proxyManager_.reset();
}

void FordSDLManager::resetProxy() {
    stopProxy();
    startProxy();
}

void FordSDLManager::toggleProxy() {
    if (state() != 0) stopProxy();
    else startProxy();
}

// Having no wrapper counts as state 0, which is why toggleProxy starts the link after a stopProxy.
unsigned long FordSDLManager::state() const { return proxyManager_ ? proxyManager_->state() : 0; }

void FordSDLManager::sendNotification(const ns::Value& payload) {
    if (!payload.isDictionary()) return;
    showAlertWithString(str(payload["aps"]["alert"]), std::nullopt, std::nullopt);
}

void FordSDLManager::refreshData() { syncFlight(); }

void FordSDLManager::showPreFlight() {
    showAlertWithString(std::string("温馨提醒"), std::string("还未登录，请登录"), std::nullopt);
}

// Cuts the year off a date: "2024-05-17" becomes "05-17". Text shorter than ten characters gives
// an empty string, so short or absent dates never reach the substring call.
std::string FordSDLManager::getDateStringWith(const std::string& date) {
    return ns::utf16Length(date) >= 10 ? ns::substringFromIndex(date, 5) : std::string();
}

// Lines that are not set are left out of the request instead of being sent empty. The duration is
// in milliseconds and comes from a virtual method, so a subclass can change it for these alerts.
void FordSDLManager::showAlertWithString(const std::optional<std::string>& a1, const std::optional<std::string>& a2,
                                         const std::optional<std::string>& a3) {
    if (!proxyManager_) return;
    ns::Value p = ns::Value::dictionary({{"playTone", false}, {"duration", alertDuration()}});
    if (a1) p.set("alertText1", *a1);
    if (a2) p.set("alertText2", *a2);
    if (a3) p.set("alertText3", *a3);
    proxyManager_->sendRequest(sdl::request("Alert", std::move(p), proxyManager_->nextId()));
}

// ---- trips ----

void FordSDLManager::readTrips() {
    // Rebuilds the list from the table on each call and keeps the table's order. A failed query
    // leaves it empty. An index into this list is therefore only as good as the latest read, and
    // chooseTrip checks it again.
    myTripsDataArray_.clear();
    if (auto all = ActivityHelper().queryAll())
        for (const auto& a : *all)
            if (a && ticket_status::isStillToFly(a->status)) myTripsDataArray_.push_back(a);
}

void FordSDLManager::chooseTrip(long index) {
    // The index can come from a pick on the head unit or from an earlier tripIndex_, and the list
    // may have become shorter since. An index out of range changes nothing, so the current trip
    // stays.
    if (index < 0 || index >= static_cast<long>(myTripsDataArray_.size())) return;
    currentActivity_ = myTripsDataArray_[static_cast<std::size_t>(index)];
    userDic_ = ford_sdl_detail::userDicOf(*currentActivity_);
    requestFlightDetail();
}

void FordSDLManager::showTrip() {
    if (!proxyManager_ || proxyManager_->state() != 2) return;
    // The table's order is the latest start first: the last is the earliest.
    showTripWithIndex(-1);
}

// index -1: the last trip.
void FordSDLManager::showTripWithIndex(long index) {
    // Login is checked before the trips are read, so a user who is not logged in is told to log in
    // and not that there are no trips.
    if (!ZelUtil::checkUserLogin()) {
        showLoginWaining();
        return;
    }
    readTrips();
    if (myTripsDataArray_.empty()) {
        showNoTripWaining();
        return;
    }
    // With three trips, -1 becomes index 2. Other values pass through unchanged, and chooseTrip
    // ignores those outside the list.
    chooseTrip(index == -1 ? static_cast<long>(myTripsDataArray_.size()) - 1 : index);
}

void FordSDLManager::showLoginWaining() {
    if (proxyManager_)
        proxyManager_->showMessageWithField1("未登录，请先在手机端登录云翼行记", "", ns::Value(), ns::Value(),
                                             _defaultSoftButtons());
}

void FordSDLManager::showNoTripWaining() {
    if (proxyManager_)
        proxyManager_->showMessageWithField1("您暂无未来行程", "", ns::Value(), ns::Value(), _defaultSoftButtons());
}

void FordSDLManager::attentionData() {
    // A query without a result becomes an empty list. statusIndex_ and the subscription picks are
    // positions in this list, so reloading it can change what they point at.
    subscribeDataArray_ = SubFlightStatusHelper().queryBySubType("1").value_or(SubFlightStatusHelper::FlightList{});
}

void FordSDLManager::requestFlightDetail() {
    // The flight is identified by the number, date and two places in the trip's archived
    // dictionary, which chooseTrip must have filled first.
    if (!userDic_.isDictionary()) return;
    myspincar::askFlightStatus(str(userDic_["pflynum"]), str(userDic_["pflydate"]), str(userDic_["pbegaddress"]),
                               str(userDic_["pendaddress"]), self<FordSDLManager>());
}

void FordSDLManager::requestFlightDetailWithStatus(const std::shared_ptr<SubFlightStatus>& flight) {
    if (!flight) return;
    myspincar::askFlightStatus(flight->flightNo.value_or(""), flight->flightDate.value_or(""),
                               flight->depCity.value_or(""), flight->arrCity.value_or(""), self<FordSDLManager>());
}

// Sends the newest modify time in the local table along with the request. The history flag falls
// back to "0" when the user defaults hold none. A successful load comes back as service type 176
// and goes to saveFlightSuccess.
void FordSDLManager::syncFlight() {
    const ns::Value history = ns::UserDefaults::standardUserDefaults()->objectForKey("historyflag");
    myspincar::invoke(ns::Value::dictionary({{"API", 176}, {"APIKey", "API_MYJOURNEY_SYNC"}}),
                      ns::Value::dictionary({{"rtimestamp", static_cast<long long>(ActivityHelper().getMaxModifyTime())},
                                             {"hisTravelNeedFlag", history.exists() ? history : ns::Value("0")},
                                             {"userAuthenFlag", 1}}),
                      self<FordSDLManager>(), 0);
}

void FordSDLManager::saveFlightSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A failed reply, or one whose trip data is not readable, is dropped before it can touch the
    // stored trips or the screen.
    if (!r.succeeded() || !myspincar::readableTrips(r.success()["ptraveldata"], "pflynum")) return;
    // This has to come first, because showTripWithIndex and _addTripChoiceSet both read the trip
    // table again.
    TravelDataManager::sharedInstance()->handleTravelData(reply);
    showTripWithIndex(index_);
    _addTripChoiceSet();
}

void FordSDLManager::searchByCodeSuccess(const ns::Value& reply) {
    auto status = car_sdl::flightStatusOf(ServerReply(reply), statusArray_);
    if (!status) return;
    // These fields must be set before setDepFlightInfo, which reads them while it builds the
    // message: preShow_ decides whether the previous-flight button appears, and statusString_
    // selects the picture.
    preflightstatus_ = status->preFlightStatus;
    preShow_ = !preflightstatus_.empty();
    statusString_ = status->picture;
    setDepFlightInfo(status->flight);
}

ns::Value FordSDLManager::statusImage() { return car_sdl::statusImage(statusString_); }

// Fills the three output strings for the caller's spoken sentence, then shows the flight's lines
// and sends the status picture. It uses proxyManager_ without a check, so the caller must make
// sure that it exists.
void FordSDLManager::keepShowAndUpload(const ns::Value& f, std::string* a, std::string* b, std::string* d) {
    *d = getDateStringWith(str(f["pdate1"]));
    const car_sdl::FlightLines lines = car_sdl::flightLines(f, *d);
    *a = lines.from;
    *b = lines.to;
    proxyManager_->setMessageWithField1(lines.line1, lines.line2, lines.line3, ns::Value(), statusImage(),
                                        _defaultSoftButtons());
    proxyManager_->sendImage(statusString_);
}

// For a flight on "2024-05-17", d is "05-17" and the sentence says "05月17日". The Speak request is
// handed to the wrapper with setSpeaker and not sent here, whereas DOUSDLManager sends its own
// directly.
void FordSDLManager::setDepFlightInfo(const ns::Value& f) {
    if (!proxyManager_) return;
    std::string a, b, d;
    keepShowAndUpload(f, &a, &b, &d);
    const std::string sentence = "您" + ns::substringToIndex(d, 2) + "月" +
                                 (ns::utf16Length(d) > 3 ? ns::substringFromIndex(d, 3) : std::string()) + "日乘坐的从" +
                                 a + "到" + b + "的" + str(f["pflycode"]) + "次航班，当前状态是" + str(f["pstatus"]);
    proxyManager_->setSpeaker(sdl::request("Speak", ns::Value::dictionary({{"ttsChunks", sdl::ttsChunks(sentence)}}),
                                           proxyManager_->nextId()));
}

// ---- soft buttons and pick lists ----

void FordSDLManager::registerButtonHandlers() {
    if (!proxyManager_) return;
    std::weak_ptr<FordSDLManager> weak = self<FordSDLManager>();
    const auto reg = [&](ns::Value& button, const char* text, std::function<void(FordSDLManager&)> action) {
        // A button that already exists keeps its ID and only gets a new handler, while a first
        // build takes the next free number. Buttons built again for a new wrapper thus keep the
        // IDs they had.
        const ns::Value id = button ? button["softButtonID"] : proxyManager_->autoIncCorrIDNum();
        button = proxyManager_->zf_buildSDLSoftButtonText(std::string(text), ns::Value(), id, [weak, action] {
            if (auto s = weak.lock()) action(*s);
        });
    };
    // The text is read when the button is pressed, so it belongs to the latest status reply and
    // not to the moment of registration.
    reg(playStatusButton_, "前序航班",
        [](FordSDLManager& s) { s.showAlertWithString(s.preflightstatus_, std::nullopt, std::nullopt); });
    reg(collectChannelButton_, "刷新", [](FordSDLManager& s) {
        // Refresh repeats the request for whichever list was opened last. The subscription index
        // is checked here because the list can be reloaded; the trip index is checked inside
        // chooseTrip.
        if (s.type_ == 1) {
            if (s.statusIndex_ >= 0 && s.statusIndex_ < static_cast<long>(s.subscribeDataArray_.size()))
                s.requestFlightDetailWithStatus(s.subscribeDataArray_[static_cast<std::size_t>(s.statusIndex_)]);
        } else {
            s.showTripWithIndex(s.tripIndex_);
        }
    });
    reg(tripListButton_, "我的行程", [](FordSDLManager& s) {
        s.type_ = 0;
        // The choice set is built again on each press, so the list that opens shows the trips now
        // in the table.
        s._addTripChoiceSet();
        if (s.proxyManager_) s.proxyManager_->showPerformInteractionWithInitialPrompt("", "我的行程", kTripChoiceSetID);
    });
    reg(attentionButton_, "我的订阅", [](FordSDLManager& s) {
        s.type_ = 1;
        s._addStatusChoiceSet();
        if (s.proxyManager_)
            s.proxyManager_->showPerformInteractionWithInitialPrompt("", "我的订阅", s.kHotChannelChoiceInteractionSetID_);
        // The next press adds its choice set under a new ID: the first press uses 100, the second
        // 101. The trip list keeps one fixed ID instead.
        ++s.kHotChannelChoiceInteractionSetID_;
    });
}

const ns::Value& FordSDLManager::playStatusButton() {
    // One call builds all four buttons, so the other getters then find theirs ready. Without a
    // wrapper nothing is built, and the returned value stays empty.
    if (!playStatusButton_) registerButtonHandlers();
    return playStatusButton_;
}
const ns::Value& FordSDLManager::collectChannelButton() {
    if (!collectChannelButton_) registerButtonHandlers();
    return collectChannelButton_;
}
const ns::Value& FordSDLManager::tripListButton() {
    if (!tripListButton_) registerButtonHandlers();
    return tripListButton_;
}
const ns::Value& FordSDLManager::attentionButton() {
    if (!attentionButton_) registerButtonHandlers();
    return attentionButton_;
}

ns::Value FordSDLManager::_defaultSoftButtons() {
    // The previous-flight button is passed as null unless the last status reply had a text for it,
    // so it is not offered with nothing to show.
    return car_sdl::softButtons(preShow_ ? &playStatusButton() : nullptr, collectChannelButton(), tripListButton(),
                                attentionButton());
}

void FordSDLManager::_addTripChoiceSet() {
    if (!proxyManager_) return;
    // The labels are made from the same list that chooseTrip indexes, in the same order. A pick of
    // index 2 therefore selects the third label's trip.
    readTrips();
    ns::Value choices = ns::Value::emptyArray();
    for (const auto& a : myTripsDataArray_)
        choices.append(proxyManager_->choiceWithName(a->flightDate + " " + a->flightNo + " " +
                                                         ford_sdl_detail::city(a->startPlace) + "-" +
                                                         ford_sdl_detail::city(a->endPlace),
                                                     proxyManager_->autoIncCorrIDNum()));
    std::weak_ptr<FordSDLManager> weak = self<FordSDLManager>();
    proxyManager_->addChoiceSetsWithID(kTripChoiceSetID, choices, proxyManager_->autoIncCorrIDNum(),
                                       [weak](const ns::Value& index) {
                                           auto s = weak.lock();
                                           if (!s) return;
                                           s->tripIndex_ = index.integerValue();
                                           s->chooseTrip(s->tripIndex_);
                                       });
}

void FordSDLManager::_addStatusChoiceSet() {
    if (!proxyManager_) return;
    ns::Value choices = ns::Value::emptyArray();
    // Offers at most ten subscriptions: with 14 stored, the first ten become choices and the other
    // four are left out.
    const std::size_t n = std::min<std::size_t>(subscribeDataArray_.size(), 10);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& f = *subscribeDataArray_[i];
        choices.append(proxyManager_->choiceWithName(f.flightDate.value_or("") + " " + f.flightNo.value_or("") + " " +
                                                         ford_sdl_detail::city(f.depCity.value_or("")) + "-" +
                                                         ford_sdl_detail::city(f.arrCity.value_or("")),
                                                     proxyManager_->autoIncCorrIDNum()));
    }
    std::weak_ptr<FordSDLManager> weak = self<FordSDLManager>();
    proxyManager_->addChoiceSetsWithID(kHotChannelChoiceInteractionSetID_, choices, proxyManager_->autoIncCorrIDNum(),
                                       [weak](const ns::Value& index) {
                                           auto s = weak.lock();
                                           if (!s) return;
                                           const long p = index.integerValue();
                                           // The list may have been reloaded between building the
                                           // choices and the pick, so the index is tested against
                                           // its present size. A bad pick leaves statusIndex_ as
                                           // it was.
                                           if (p < 0 || p >= static_cast<long>(s->subscribeDataArray_.size())) return;
                                           s->statusIndex_ = p;
                                           s->requestFlightDetailWithStatus(s->subscribeDataArray_[static_cast<std::size_t>(p)]);
                                       });
}

// ---- lock screen ----

void FordSDLManager::lockUserInterface() {
    // When the lock screen can't be raised, the head unit shows the login message instead.
    // unlockClicked is passed along as the action for its button.
    if (!lock_.raise(self<FordSDLManager>(), &FordSDLManager::unlockClicked)) showLoginWaining();
}

void FordSDLManager::unlockUserInterface() { lock_.release(); }

// Restarts the same wrapper with a new connection. Unlike resetProxy, it does not go through
// _setupProxy, so the handlers, type_ and the chosen indexes survive.
void FordSDLManager::unlockClicked() {
    log("unlockClicked");
    lock_.lower();
    teardownProxy();
    if (proxyManager_) proxyManager_->startProxy();
}

void FordSDLManager::teardownProxy() {
    if (!proxyManager_) return;
    // The proxy is disposed of before the wrapper lets go of it, as it can't be reached through
    // the wrapper afterwards. The wrapper itself stays and can be started again.
    if (auto p = proxyManager_->proxy()) p->dispose();
    proxyManager_->setProxy(nullptr);
}

// ---- heartbeat ----

void FordSDLManager::startHeartBeat() {
    // Stopping first means that a repeated registration replaces the timer and does not leave two
    // running.
    stopHeartBeat();
    std::weak_ptr<FordSDLManager> weak = self<FordSDLManager>();
    poHeartBeatTimer_ = ns::Timer::timerWithTimeInterval(kHeartBeatInterval, true, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->onHeartBeatTimeOut();
    });
    // Setting the fire date to now sends the first beat as soon as the run loop gets to it,
    // instead of after a full interval.
    poHeartBeatTimer_->setFireDate(ns::Clock::now());
    ns::RunLoop::currentRunLoop().addTimer(poHeartBeatTimer_, ns::RunLoop::kCommonModes);
}

// Does nothing when there is no timer, so it can be called on a disconnect and before each start
// alike.
void FordSDLManager::stopHeartBeat() {
    if (poHeartBeatTimer_ && poHeartBeatTimer_->isValid()) poHeartBeatTimer_->invalidate();
    poHeartBeatTimer_.reset();
}

void FordSDLManager::onHeartBeatTimeOut() {
    // The timer can outlast the wrapper, since stopProxy does not stop it itself, so a beat
    // without a wrapper is skipped.
    if (!proxyManager_) return;
    proxyManager_->sendRequest(sdl::request("Alert",
                                            ns::Value::dictionary({{"alertText1", "HEARTBEAT"},
                                                                   {"alertText2", "IAMALIVE"},
                                                                   {"playTone", false},
                                                                   {"duration", 3000}}),
                                            proxyManager_->nextId()));
}

// ---- replies ----

void FordSDLManager::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // 176 is the number that syncFlight sends as its API, and 58 carries a flight status. Other
    // types are ignored.
    if (service->serviceType() == 176) saveFlightSuccess(service->data());
    else if (service->serviceType() == 58) searchByCodeSuccess(service->data());
}

void FordSDLManager::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                 const ns::ErrorPtr& error) {
    // Failures of any service type are shown as a one-line alert on the head unit, and a failed
    // trip sync is logged as well. The stored trips and the flight on screen are left as they
    // were.
    if (!service) return;
    if (service->serviceType() == 176) log("API_MYJOURNEY_SYNC failure");
    showAlertWithString(myspincar::failureText(*service, error), std::nullopt, std::nullopt);
}
