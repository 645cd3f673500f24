/*
 * Runs an app's connection to the car's head unit over an sdl::Proxy and brings the answers back
 * to handlers. startProxy builds the proxy with this object as listener, onProxyOpened registers
 * the app, and the response to that sets the layout, icon, maker and screen size. Requests leave
 * through sendRequest, which drops them while there is no proxy. Handlers wait in tables under a
 * correlation, command or button ID, or a button name, until a message with the same key arrives.
 * Uploads are remembered until stopProxy, so a file is not sent twice on one connection.
 */
#include "app/car/ZFProxyManager.h"

#include <cmath>
#include <cstdio>

#include "app/car/SdlText.h"
#include "ea/AccessoryManager.h"
#include "ns/Log.h"
#include "ns/NotificationCenter.h"
#include "ns/RunLoop.h"
#include "ns/Singleton.h"
#include "sdl/Requests.h"
#include "ui/Application.h"

ZEL_DEFINE_CLASS(ZFProxyManager)

using car_sdl::str;

namespace zf_proxy_detail {

// One counter for the process, shared by every wrapper; tests start it afresh.
std::int64_t& counter() {
    // The first ID drawn is 1000 and the next 1001. As the count is shared, IDs drawn from it by
    // two managers do not collide.
    static std::int64_t c = 1000;
    static const bool registered = [] {
        ns::registerSingletonReset([] { counter() = 1000; });
        return true;
    }();
    (void)registered;
    return c;
}

}  // namespace zf_proxy_detail

ZFProxyManager::ZFProxyManager() = default;

std::shared_ptr<ZFProxyManager> ZFProxyManager::createWithAPP(std::shared_ptr<ZFAppearance> app) {
    auto m = std::make_shared<ZFProxyManager>();
    m->initWithAPP(std::move(app));
    return m;
}

// Leaves the manager stopped, in state 0 and without a proxy; nothing is sent before startProxy.
void ZFProxyManager::initWithAPP(std::shared_ptr<ZFAppearance> app) {
    // The filter goes in front of the library's handling once per process.
    if (!sdl::Proxy::hasProtocolMessageFilter()) sdl::Proxy::setProtocolMessageFilter(&zf_onProtocolMessageReceived);
    isGraphicsSupported_ = false;
    resolutionSize_ = {};
    proxy_.reset();
    app_ = std::move(app);
    state_ = 0;
    isFirstHMIFull_ = false;
}

// The handler and file tables are keyed by the ID's decimal text, so 1000 becomes "1000".
// onPutFileResponse builds the same form from the response's number, and the two must stay alike
// for an upload to be found again.
std::string ZFProxyManager::key(const ns::Value& id) { return std::to_string(id.longLongValue()); }

ns::Value ZFProxyManager::autoIncCorrIDNum() { return ns::Value(static_cast<long long>(zf_proxy_detail::counter()++)); }

// The states set here are 0 for stopped, 1 for started and 2 for opened. The value is stored
// before the notification is posted, so an observer that reads it gets the new one. Setting the
// same state again still posts.
void ZFProxyManager::setState(unsigned long state) {
    state_ = state;
    ns::NotificationCenter::defaultCenter()->postNotificationName(kStateChangedNotification);
}

// Without a proxy the request is logged and lost: it is not queued for the next connection.
void ZFProxyManager::sendRequest(const sdl::RPCMessage& request) {
    if (proxy_) proxy_->sendRPC(request);
    else ns::logDebug("ZFProxyManager: no proxy; dropped %s\n", request.name.c_str());
}

// ---- start and stop ----

void ZFProxyManager::startProxy() {
    // With a Haval accessory connected, the proxy starts only while the application is active;
    // otherwise the call returns with state and proxy untouched, and somebody has to call again
    // later.
    if (isHavalValidAccessoryConnected() &&
        ui::Application::sharedApplication()->applicationState() != ui::ApplicationState::Active)
        return;
    // A proxy that already exists is kept, but the state still goes back to 1 and is announced.
    if (!proxy_) {
        std::shared_ptr<sdl::ProxyListener> listener = self<ZFProxyManager>();
        proxy_ = sdl::Proxy::buildProxyWithListener(listener);
    }
    setState(1);
}

// The order matters: the unregister request needs the proxy, so it goes out before dispose and
// reset. The file tables are emptied because a remembered upload would make putFile report success
// on the next connection without sending anything. Handlers of commands, buttons and choice sets
// stay.
void ZFProxyManager::stopProxy() {
    sendRequest(sdl::request("UnregisterAppInterface", ns::Value::emptyDictionary(), nextId()));
    setState(0);
    if (proxy_) proxy_->dispose();
    proxy_.reset();
    isFirstHMIFull_ = false;
    resetPutFilesData();
    isGraphicsSupported_ = false;
    resolutionSize_ = {};
}

void ZFProxyManager::resetProxy() {
    stopProxy();
    startProxy();
}

// Describes the app to the head unit, with the app's language also used for its display. Without
// an app the fields stay absent, and the registration is still sent.
void ZFProxyManager::onProxyOpened() {
    setState(2);
    sdl::Registration r;
    r.appName = app_ ? app_->name() : std::nullopt;
    r.languageDesired = app_ ? app_->lang() : std::nullopt;
    r.hmiDisplayLanguageDesired = r.languageDesired;
    r.appID = app_ ? app_->appID() : std::nullopt;
    r.isMediaApplication = false;
    sendRequest(sdl::registerAppInterface(r));
}

void ZFProxyManager::onProxyClosed() {
    // The handler may drop the last outside reference to this manager, so it is held until the
    // stop or restart below is done.
    auto keep = shared_from_this();
    // Called before the stop, so the handler still finds the state and the uploaded files of the
    // connection that closed.
    if (disconnectedHandler_) disconnectedHandler_();
    // The restart goes through startProxy and its conditions, so it can end with the manager
    // stopped.
    if (app_ && app_->restartIfProxyClosed()) resetProxy();
    else stopProxy();
}

void ZFProxyManager::onResponse(const sdl::RPCMessage& r) {
    if (r.name == "RegisterAppInterface") onRegisterResponse(r);
    else if (r.name == "PutFile") onPutFileResponse(r);
    else if (r.name == "PerformInteraction") onPerformInteractionResponse(r);
}

void ZFProxyManager::onRegisterResponse(const sdl::RPCMessage& r) {
    // Cleared first, so a response that says nothing about graphics counts as no graphics and
    // _showIcon sends no icon.
    isGraphicsSupported_ = false;
    const ns::Value& display = r["displayCapabilities"];
    if (display.isDictionary()) {
        displayType_ = display["displayType"];
        textFields_ = display["textFields"];
        tempplatesAvailable_ = display["templatesAvailable"];
        if (display["graphicSupported"].exists()) isGraphicsSupported_ = display["graphicSupported"].boolValue();
    }
    // Only an explicit false ends the setup; a response without the field goes on. The display
    // capabilities above are kept either way.
    if (r["success"].exists() && !r["success"].boolValue()) return;
    sendRequest(sdl::request("SetDisplayLayout", ns::Value::dictionary({{"displayLayout", "NON-MEDIA"}}), nextId()));
    // Has to come after isGraphicsSupported_ was read from the response, as the icon depends on
    // it.
    _showIcon();
    resetSDLManufacturer(r);
    const ns::Value& res = display["screenParams"]["resolution"];
    resolutionSize_ = {res["resolutionWidth"].doubleValue(), res["resolutionHeight"].doubleValue()};
}

void ZFProxyManager::onNotification(const sdl::RPCMessage& n) {
    if (n.name == "OnHMIStatus") {
        onHMIStatus(n);
    } else if (n.name == "OnCommand") {
        if (auto it = commands_.find(key(n["cmdID"])); it != commands_.end() && it->second) it->second();
    } else if (n.name == "OnButtonPress") {
        if (auto it = softButtons_.find(key(n["customButtonID"])); it != softButtons_.end() && it->second) {
            // A copy is called, because the handler may build its soft buttons again, and
            // zf_buildSDLSoftButtonText would then replace the stored function while it runs.
            auto h = it->second;
            h();
        }
    } else if (n.name == "OnButtonEvent") {
        // A press also reports the button's release; acting on the down event alone runs the
        // handler once for it.
        if (str(n["buttonEventMode"]) != "BUTTONDOWN") return;
        if (auto it = subscribeButtons_.find(str(n["buttonName"])); it != subscribeButtons_.end() && it->second)
            it->second();
    }
    // OnDriverDistraction is ignored.
}

void ZFProxyManager::onHMIStatus(const sdl::RPCMessage& n) {
    // Keeps the manager alive over the handlers, since members are still read after they return.
    auto keep = shared_from_this();
    const std::string level = str(n["hmiLevel"]);
    if (level == "NONE") {
        ns::logDebug("HMILevel == NONE\n");
        if (disconnectedHandler_) disconnectedHandler_();
    } else if (level == "FULL" && !isFirstHMIFull_) {
        // The flag is up only while the handler runs, so a FULL status that comes in from within
        // it does not start the handler a second time.
        isFirstHMIFull_ = true;
        if (connectedHandler_) connectedHandler_();
        isFirstHMIFull_ = false;
    }
    // Only a media app with an audio handler goes on from here. The handler gets true for
    // NOT_AUDIBLE and false for AUDIBLE or ATTENUATED, the latter held back while pausedByUser_ is
    // set.
    if (!app_ || !app_->isMediaApplication() || !audioHandler_) return;
    const std::string audio = str(n["audioStreamingState"]);
    if (audio == "NOT_AUDIBLE") audioHandler_(true);
    else if ((audio == "AUDIBLE" || audio == "ATTENUATED") && !pausedByUser_) audioHandler_(false);
}

// ---- screen ----

void ZFProxyManager::showMessageWithField1(const std::string& f1, const std::string& f2, const ns::Value& mediaTrack,
                                           const ns::Value& graphic, const ns::Value& softButtons) {
    sendRequest(sdl::request(
        "Show", sdl::showParameters(f1, f2, std::nullopt, mediaTrack, graphic, softButtons), nextId()));
}

void ZFProxyManager::showMessageWithField1(const std::string& f1, const std::string& f2, const std::string& f3,
                                           const std::string&, const ns::Value&, const ns::Value& graphic,
                                           const ns::Value& softButtons) {
    sendRequest(
        sdl::request("Show", sdl::showParameters(f1, f2, f3, ns::Value(), graphic, softButtons), nextId()));
}

// Sends nothing: the Show is kept, with its ID already drawn, until the response to sendImage's
// upload arrives and onPutFileResponse sends it. A second call before that replaces the first.
void ZFProxyManager::setMessageWithField1(const std::string& f1, const std::string& f2, const std::string& f3,
                                          const ns::Value&, const ns::Value& graphic, const ns::Value& softButtons) {
    imageShow_ =
        sdl::request("Show", sdl::showParameters(f1, f2, f3, ns::Value(), graphic, softButtons), nextId());
}

// A missing title or message leaves its field out of the request, while an empty one is sent as
// empty text.
void ZFProxyManager::showAlertWithTitle(const std::optional<std::string>& title,
                                        const std::optional<std::string>& message, long duration) {
    ns::Value p = ns::Value::dictionary({{"duration", duration}});
    if (title) p.set("alertText1", *title);
    if (message) p.set("alertText2", *message);
    sendRequest(sdl::request("Alert", std::move(p), nextId()));
}

void ZFProxyManager::speakWithTTS(const std::string& text) {
    sendRequest(sdl::request("Speak", ns::Value::dictionary({{"ttsChunks", sdl::ttsChunks(text)}}), nextId()));
}

// Does nothing while no Speak is kept; onPutFileResponse calls it after its delay.
void ZFProxyManager::speakWithString() {
    if (speaker_) sendRequest(*speaker_);
}

// Asks the user to pick from one choice set, by list and not by voice. The set has to be on the
// head unit already, through addChoiceSetsWithID; the pick comes back to
// onPerformInteractionResponse.
void ZFProxyManager::showPerformInteractionWithInitialPrompt(const std::string& prompt, const std::string& initialText,
                                                             const ns::Value& setID) {
    sendRequest(sdl::request("PerformInteraction",
                             ns::Value::dictionary({{"initialPrompt", sdl::ttsChunks(prompt)},
                                                    {"initialText", initialText},
                                                    {"interactionChoiceSetIDList", ns::Value::array({setID})},
                                                    {"interactionMode", "MANUAL_ONLY"},
                                                    {"interactionLayout", "LIST_ONLY"},
                                                    {"timeout", 10000}}),
                             nextId()));
}

// ---- Image and PutFile ----

void ZFProxyManager::sendImage(const std::string& name) {
    auto image = ui::Image::imageNamed(name);
    const ns::Data png = ui::ImagePNGRepresentation(image).value_or(ns::Data{});
    const ns::Value id = autoIncCorrIDNum();
    // Noted before the request goes out, so the response is recognised. Only the latest ID is
    // kept: after a second sendImage, the response to the first no longer triggers the kept Show.
    imageID_ = id;
    sendRequest(sdl::request("PutFile",
                             ns::Value::dictionary({{"syncFileName", name},
                                                    {"fileType", "GRAPHIC_PNG"},
                                                    {"length", static_cast<long long>(png.size())},
                                                    {"offset", 0},
                                                    {"persistentFile", false}}),
                             id.longLongValue(), png));
}

void ZFProxyManager::sendPutFile() { sendImage("delay.png"); }

// Encodes the image and uploads it under the name, which SDLImageNamed can look up once the upload
// has succeeded. PNG is tried when JPEG yields no data.
void ZFProxyManager::putImage(const ui::ImagePtr& image, const std::string& name, const ns::Value& correlationID,
                              PutFileHandler finished) {
    std::optional<ns::Data> data = ui::ImageJPEGRepresentation(image, 1.0);
    if (!data || data->empty()) data = ui::ImagePNGRepresentation(image);
    // An image that cannot be encoded ends here without a call to finished, so a caller must not
    // wait for one.
    if (!data || data->empty()) return;
    // Recorded before the upload is done; until putFiles_ holds the ID, SDLImageNamed still
    // answers with nothing.
    putImages_[name] = correlationID;
    putFile(ZFPutFile::fileWithFileName(name, *data, _typeForImageData(*data), ns::Value(false), correlationID),
            std::move(finished));
}

void ZFProxyManager::putFileWithFileName(const std::string& name, const ns::Data& bulkData, const ns::Value& fileType,
                                         const ns::Value& persistentFile, const ns::Value& correlationID,
                                         PutFileHandler finished) {
    putFile(ZFPutFile::fileWithFileName(name, bulkData, fileType, persistentFile, correlationID), std::move(finished));
}

// Uploads a file at most once per correlation ID and connection. An ID already uploaded is
// answered at once, one under way gets its handler replaced, and a new one is sent. A file without
// an ID skips this bookkeeping, so its handler is not kept.
void ZFProxyManager::putFile(const std::shared_ptr<ZFPutFile>& file, PutFileHandler finished) {
    if (!file) return;
    if (file->correlationID().exists()) {
        const std::string k = key(file->correlationID());
        if (putFiles_.count(k)) {
            // Already on the head unit: answered on the spot.
            sdl::RPCMessage made;
            made.type = sdl::RPCType::Response;
            made.name = "PutFile";
            made.correlationID = file->correlationID().longLongValue();
            made.set("success", true);
            made.set("resultCode", "SUCCESS");
            if (finished) finished(true, made);
            return;
        }
        // Stored before the check below, so a second call during an upload takes over the answer:
        // the earlier handler is dropped without being called.
        putHandlers_[k] = std::move(finished);
        if (puttingFiles_.count(k)) return;
        puttingFiles_[k] = file;
    }
    ns::Value p = ns::Value::dictionary({{"syncFileName", file->syncFileName()},
                                         {"persistentFile", file->persistentFile().boolValue()},
                                         {"length", static_cast<long long>(file->bulkData().size())},
                                         {"offset", 0}});
    // An unknown type, as _typeForImageData returns for other data, leaves the field out.
    if (file->fileType().isString()) p.set("fileType", file->fileType());
    // The request carries the file's own ID, which is how the response leads back to puttingFiles_
    // and putHandlers_.
    sendRequest(sdl::request("PutFile", std::move(p), file->correlationID().longLongValue(), file->bulkData()));
}

void ZFProxyManager::onPutFileResponse(const sdl::RPCMessage& r) {
    // The upload from sendImage is kept apart from the tables: it has no handler, and its response
    // sets off the Show kept by setMessageWithField1.
    if (imageID_.exists() && r.correlationID == imageID_.longLongValue()) {
        // The kept Show goes whatever the upload's result; the Speak follows.
        if (imageShow_) sendRequest(*imageShow_);
        std::weak_ptr<ZFProxyManager> weak = self<ZFProxyManager>();
        ns::RunLoop::main().performAfterDelay(shared_from_this(), "speakWithString", 3.0, [weak] {
            if (auto s = weak.lock()) s->speakWithString();
        });
        return;
    }
    const std::string k = std::to_string(r.correlationID);
    std::shared_ptr<ZFPutFile> file;
    if (auto it = puttingFiles_.find(k); it != puttingFiles_.end()) {
        // Taken off the list whatever the result, so a failed file can be sent again under the
        // same ID.
        file = it->second;
        puttingFiles_.erase(it);
    }
    PutFileHandler handler;
    if (auto it = putHandlers_.find(k); it != putHandlers_.end()) {
        // Moved out before it is called, so the handler may itself start an upload under the same
        // ID without its new entry being lost.
        handler = std::move(it->second);
        putHandlers_.erase(it);
    }
    // Only a file still listed as under way counts as uploaded; a late response after
    // resetPutFilesData finds neither file nor handler and changes nothing.
    if (file && r.resultCode() == "SUCCESS") {
        putFiles_[k] = file;
        if (handler) handler(true, r);
    } else if (handler) {
        // A failure passes no response on, so a handler must look at the flag first.
        handler(false, std::nullopt);
    }
}

bool ZFProxyManager::hasCachedForCorrelationID(const ns::Value& id) { return putFileForCorrelationID(id) != nullptr; }

std::shared_ptr<ZFPutFile> ZFProxyManager::putFileForCorrelationID(const ns::Value& id) {
    auto it = putFiles_.find(key(id));
    return it == putFiles_.end() ? nullptr : it->second;
}

bool ZFProxyManager::inPuttingForFile(const std::shared_ptr<ZFPutFile>& file) {
    return file && puttingFiles_.count(key(file->correlationID())) > 0;
}

// Waiting handlers are dropped without being called. putImages_ keeps its names, but they resolve
// to nothing until the files are uploaded again.
void ZFProxyManager::resetPutFilesData() {
    puttingFiles_.clear();
    putFiles_.clear();
    putHandlers_.clear();
}

// Two steps: the name gives a correlation ID, and that ID gives the file, but only when its upload
// has succeeded. Until then the result is nil, so callers can show the text without a picture.
ns::Value ZFProxyManager::SDLImageNamed(const std::string& name) {
    auto it = putImages_.find(name);
    if (it == putImages_.end()) return ns::Value();
    auto file = putFileForCorrelationID(it->second);
    if (!file) return ns::Value();
    return sdl::image(file->syncFileName(), "DYNAMIC");
}

// Judges by the first byte alone, which is 0x89 in a PNG and 0xFF in a JPEG. Empty or other data
// has no type.
ns::Value ZFProxyManager::_typeForImageData(const ns::Data& data) {
    if (data.empty()) return ns::Value();
    if (data[0] == 0x89) return ns::Value("GRAPHIC_PNG");
    if (data[0] == 0xFF) return ns::Value("GRAPHIC_JPEG");
    return ns::Value();
}

void ZFProxyManager::_showIcon() {
    if (!app_ || !app_->icon() || !isGraphicsSupported_) return;
    // Both IDs are drawn up front, so the request sent second has the lower one: with the counter
    // at 1010, SetAppIcon gets 1010 and the upload 1011.
    const ns::Value iconID = autoIncCorrIDNum();
    const ns::Value uploadID = autoIncCorrIDNum();
    // The handler is stored in this manager's own table; holding the manager strongly there would
    // keep both alive in a circle.
    std::weak_ptr<ZFProxyManager> weak = self<ZFProxyManager>();
    putImage(app_->icon(), "icon", uploadID, [weak, iconID](bool success, const std::optional<sdl::RPCMessage>&) {
        auto self = weak.lock();
        if (!self || !success) return;
        self->sendRequest(sdl::request("SetAppIcon", ns::Value::dictionary({{"syncFileName", "icon"}}),
                                       iconID.longLongValue()));
    });
}

// The Show names the uploaded file, so it waits for the upload to succeed; after a failure nothing
// is shown. As in _showIcon, the handler holds the manager weakly.
void ZFProxyManager::_showImage(const std::string& name) {
    const ns::Value showID = autoIncCorrIDNum();
    const ns::Value uploadID = autoIncCorrIDNum();
    std::weak_ptr<ZFProxyManager> weak = self<ZFProxyManager>();
    putImage(ui::Image::imageNamed(name), name, uploadID,
             [weak, showID, name](bool success, const std::optional<sdl::RPCMessage>&) {
                 auto self = weak.lock();
                 if (!self || !success) return;
                 self->sendRequest(sdl::request("Show",
                                                ns::Value::dictionary({{"mainField1", "text1"},
                                                                       {"mainField2", "text2"},
                                                                       {"mainField3", "text3"},
                                                                       {"graphic", sdl::image(name, "DYNAMIC")}}),
                                                showID.longLongValue()));
             });
}

// ---- choice sets, commands, buttons, media clock ----

ns::Value ZFProxyManager::choiceWithName(const std::string& name, const ns::Value& choiceID) {
    return sdl::choice(name, choiceID.longLongValue());
}

void ZFProxyManager::addChoiceSetsWithID(const ns::Value& setID, const ns::Value& choices,
                                         const ns::Value& correlationID, ChoiceHandler handler) {
    // The choice IDs are kept in the order given, because the handler is later told a position and
    // not an ID. Without a handler nothing is recorded, and a pick from that set goes unanswered.
    if (handler) {
        std::vector<long long> ids;
        if (choices.isArray())
            for (const auto& c : choices.asArray()) ids.push_back(c["choiceID"].longLongValue());
        choiceSets_[key(correlationID)] = {std::move(ids), std::move(handler)};
    }
    // Choices that are not an array are sent as an empty set.
    sendRequest(sdl::request("CreateInteractionChoiceSet",
                             ns::Value::dictionary({{"interactionChoiceSetID", setID},
                                                    {"choiceSet", choices.isArray() ? choices : ns::Value::emptyArray()}}),
                             correlationID.longLongValue()));
}

void ZFProxyManager::deleteChoiceSetsWithID(const ns::Value& setID) {
    sendRequest(sdl::request("DeleteInteractionChoiceSet", ns::Value::dictionary({{"interactionChoiceSetID", setID}}),
                             nextId()));
}

// Turns the picked choice ID into its position in the set. With IDs 101, 102 and 103, a pick of
// 102 calls the handler with 1. A cancelled or timed-out interaction is not a SUCCESS and calls
// nobody.
void ZFProxyManager::onPerformInteractionResponse(const sdl::RPCMessage& r) {
    if (r.resultCode() != "SUCCESS") return;
    const long long choice = r["choiceID"].longLongValue();
    // The response does not say which set it belongs to, so the recorded sets are searched and the
    // first match wins. Choice IDs should therefore be unique across sets.
    for (const auto& [k, entry] : choiceSets_) {
        const auto& ids = entry.first;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == choice) {
                // Called as a copy, followed by a return, because the handler may add choice sets
                // and so change the map being walked.
                auto h = entry.second;
                if (h) h(ns::Value(static_cast<long long>(i)));
                return;
            }
    }
}

// The correlation ID doubles as the command's ID, which OnCommand reports back. The handler is
// stored before the request leaves, and adding the same ID again replaces it.
void ZFProxyManager::addCommandWithMenuName(const std::string& menuName, const ns::Value& commands,
                                            const ns::Value& correlationID, Handler handler) {
    commands_[key(correlationID)] = std::move(handler);
    sendRequest(sdl::request("AddCommand",
                             ns::Value::dictionary({{"cmdID", correlationID},
                                                    {"menuParams", ns::Value::dictionary({{"menuName", menuName}})},
                                                    {"vrCommands", commands.isArray() ? commands : ns::Value::emptyArray()}}),
                             correlationID.longLongValue()));
}

void ZFProxyManager::addHelpCommands(const ns::Value&, const std::string&, const ns::Value& correlationID,
                                     const ns::Value&, Handler handler) {
    commands_[key(correlationID)] = std::move(handler);
}

// Besides building the button it registers the handler, so a button made here answers presses once
// a Show carries it. Building another one with the same ID takes the handler over.
ns::Value ZFProxyManager::zf_buildSDLSoftButtonText(const std::optional<std::string>& text, const ns::Value& image,
                                                    const ns::Value& softButtonID, Handler handler) {
    softButtons_[key(softButtonID)] = std::move(handler);
    return sdl::softButton(text, image, softButtonID.longLongValue());
}

// Keyed by the button's name and not by the ID, since OnButtonEvent is looked up by name; each
// name has one handler, the latest.
void ZFProxyManager::addSubscribeButtonWithName(const std::string& buttonName, const ns::Value& correlationID,
                                                Handler handler) {
    subscribeButtons_[buttonName] = std::move(handler);
    sendRequest(sdl::request("SubscribeButton", ns::Value::dictionary({{"buttonName", buttonName}}),
                             correlationID.longLongValue()));
}

// Splits seconds into whole hours, minutes and seconds, dropping the fraction. 3725.9 gives 1
// hour, leaving 125.9, then 2 minutes, leaving 5.9, which becomes 5 seconds.
ns::Value ZFProxyManager::_timeIntervalToStartTime(double t) {
    const long hours = static_cast<long>(std::trunc(t / 3600));
    t -= static_cast<double>(hours) * 3600;
    const long minutes = static_cast<long>(std::trunc(t / 60));
    const long seconds = static_cast<long>(std::trunc(t - static_cast<double>(minutes) * 60));
    return ns::Value::dictionary({{"hours", hours}, {"minutes", minutes}, {"seconds", seconds}});
}

void ZFProxyManager::sendMediaClockTimerWithUpdateMode(const std::string& updateMode, double startTime, double endTime,
                                                       const ns::Value& correlationID) {
    sendRequest(sdl::request("SetMediaClockTimer",
                             ns::Value::dictionary({{"updateMode", updateMode},
                                                    {"startTime", _timeIntervalToStartTime(startTime)},
                                                    {"endTime", _timeIntervalToStartTime(endTime)}}),
                             correlationID.longLongValue()));
}

// ---- Manufacturer ----

void ZFProxyManager::resetSDLManufacturer(const sdl::RPCMessage& r) {
    const ns::Value& make = r["vehicleType"]["make"];
    // A response without a make gives 0, and a make not listed gives 4. The names are compared
    // exactly, so "FORD" also ends as 4.
    if (!make.exists()) manufacturer_ = 0;
    else if (str(make) == "Ford") manufacturer_ = 1;
    else if (str(make) == "HAVAL") manufacturer_ = 3;
    else if (str(make) == "Pateo") manufacturer_ = 2;
    else manufacturer_ = 4;
}

// Looks at the accessories connected at the moment of the call, so the answer can change between
// startProxy and a later protocol message.
bool ZFProxyManager::isHavalValidAccessoryConnected() {
    for (const auto& a : ea::AccessoryManager::sharedAccessoryManager()->connectedAccessories())
        if (a.manufacturer == kHavalAccessoryManufacturer) return true;
    return false;
}

// Without a Haval accessory each message passes. With one, only messages of the proxy's own
// session do.
bool ZFProxyManager::zf_onProtocolMessageReceived(sdl::Proxy& proxy, const sdl::FrameHeader& header) {
    if (!isHavalValidAccessoryConnected()) return true;
    // A proxy without a session yet takes that of the first message: session 3 is adopted and
    // passes, and a later message of session 4 gives false.
    if (proxy.sessionID() == 0) proxy.setSessionID(header.sessionID);
    return header.sessionID == proxy.sessionID();
}
