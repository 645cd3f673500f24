/*
 * Drives a head-unit app on top of FordSDLManager and changes only a few of its steps. The
 * inherited code still builds the proxy wrapper, picks the trip and receives the flight status.
 * That status ends up in setDepFlightInfo here, which shows the flight on the head unit, builds a
 * spoken sentence, puts the same sentence in a phone alert and sends the speech at once. Both
 * classes share the inherited proxyManager_, type_ and lock_, and the wrapper can be gone, so
 * methods check it before use.
 */
#include "app/car/DOUSDLManager.h"

#include "ns/RunLoop.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "sdl/Requests.h"
#include "ui/AlertView.h"

ZEL_DEFINE_CLASS(DOUSDLManager)

std::shared_ptr<DOUSDLManager> DOUSDLManager::sharedManager() {
    return ns::sharedInstance<DOUSDLManager>([] { return DOUSDLManager::create(); });
}

// Unlike the base version, this adds no voice commands. attentionData has to come before
// _addStatusChoiceSet, which builds its choices from the list that attentionData loads.
void DOUSDLManager::connectedOnceSteps() {
    showTrip();
    attentionData();
    _addStatusChoiceSet();
}

// type_ decides the verb: 1 means the flight came from the subscription list, and other values
// mean one of the user's own trips.
void DOUSDLManager::setDepFlightInfo(const ns::Value& f) {
    if (!proxyManager_) return;
    std::string a, b, d;
    keepShowAndUpload(f, &a, &b, &d);
    const auto str = [](const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); };
    // The date d comes as month and day, such as "05-17": the first two characters give the month
    // "05", and the text from index 3 gives the day "17". The length check leaves the day empty
    // when there is nothing after the dash.
    const std::string sentence = std::string("您") + (type_ == 1 ? "订阅" : "乘坐") + "的" + ns::substringToIndex(d, 2) +
                                 "月" + (ns::utf16Length(d) > 3 ? ns::substringFromIndex(d, 3) : std::string()) + "日从" +
                                 a + "到" + b + "的" + str(f["pflycode"]) + "次航班，当前状态是" + str(f["pstatus"]);
    speaker_ = sdl::request("Speak", ns::Value::dictionary({{"ttsChunks", sdl::ttsChunks(sentence)}}),
                            proxyManager_->nextId());
    ui::AlertView::createWithTitle("", sentence, {}, std::string("确定"))->show();
    proxyManager_->sendRequest(*speaker_);
}

// The base version starts the wrapper again straight after the teardown, while this one leaves it
// stopped until startProxy is called.
void DOUSDLManager::unlockClicked() {
    lock_.lower();
    teardownProxy();
    // Without a proxy the wrapper is stopped, so startProxy brings the head unit back.
    if (proxyManager_) proxyManager_->setState(0);
}

void DOUSDLManager::_addCommand() {
    if (!proxyManager_) return;
    proxyManager_->addCommandWithMenuName("Skip", ns::Value::array({"Skip"}), proxyManager_->autoIncCorrIDNum(), [] {});
    proxyManager_->addCommandWithMenuName("Ban", ns::Value::array({"Ban"}), proxyManager_->autoIncCorrIDNum(), [] {});
    std::weak_ptr<DOUSDLManager> weak = self<DOUSDLManager>();
    proxyManager_->addCommandWithMenuName("HotChoice", ns::Value::array({"Hotchoice"}), proxyManager_->autoIncCorrIDNum(),
                                          [weak] {
                                              auto s = weak.lock();
                                              if (s && s->proxyManager_)
                                                  s->proxyManager_->showPerformInteractionWithInitialPrompt(
                                                      "prompt", "initialText", s->kHotChannelChoiceInteractionSetID_);
                                          });
}

void DOUSDLManager::_addSubscribeButton() {
    if (!proxyManager_) return;
    for (const char* b : {"OK", "SEEKRIGHT", "SEEKLEFT"})
        proxyManager_->addSubscribeButtonWithName(b, proxyManager_->autoIncCorrIDNum(), [] {});
}

void DOUSDLManager::_addHotChoiceSet() {
    if (!proxyManager_) return;
    ns::Value choices = ns::Value::array({proxyManager_->choiceWithName("Chinese", proxyManager_->autoIncCorrIDNum()),
                                          proxyManager_->choiceWithName("Europe & US", proxyManager_->autoIncCorrIDNum())});
    proxyManager_->addChoiceSetsWithID(kHotChannelChoiceInteractionSetID_, choices, proxyManager_->autoIncCorrIDNum(),
                                       [](const ns::Value&) {});
}

void DOUSDLManager::_songChanged() {
    if (proxyManager_ && proxyManager_->state() == 2) _sendMediaClockTimerWithUpdateMode("CLEAR");
}

void DOUSDLManager::_playerStatusChanged() {
    if (!proxyManager_ || proxyManager_->state() != 2) return;
    // Cancelling the waiting call first makes a burst of changes end in one update: changes at
    // 0.0, 0.2 and 0.4 seconds give a single call at 0.9.
    ns::RunLoop::main().cancelPreviousPerformRequests(this);
    std::weak_ptr<DOUSDLManager> weak = self<DOUSDLManager>();
    ns::RunLoop::main().performAfterDelay(shared_from_this(), "_updateStatusPlayingInfo", 0.5, [weak] {
        if (auto s = weak.lock()) s->_updateStatusPlayingInfo();
    });
}

void DOUSDLManager::_updateStatusPlayingInfo() { _updatePlayingInfo(); }
