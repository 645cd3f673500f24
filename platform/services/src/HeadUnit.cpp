/*
 * Simulates a car's head unit on the far end of an accessory link, so that the phone side can be
 * driven and observed. After connect has opened the link and seen a session start, incoming frames
 * reach onFrame, which decodes and records requests and passes them to handleRequest. That updates
 * the simulated screen, files and choice sets and answers through respond, except that a valid
 * PerformInteraction is held until a choice, a cancel or a newer one answers it. The send and
 * press methods push notifications the other way, while shows, recordText and renderToPNG read the
 * collected state. settleLink runs the clock until neither side has more to say, which gives a
 * stable moment to inspect that state.
 */
#include "sdl/testing/HeadUnit.h"

#include <algorithm>
#include <sstream>

#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "sdl/AccessoryLink.h"
#include "sdl/Proxy.h"
#include "sdl/Requests.h"
#include "cg/Context.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

ZEL_DEFINE_CLASS_NAMED(sdl::testing::HeadUnit, "SDLHeadUnitSimulator")

namespace sdl::testing {
namespace {

// Turns nil into an empty string, so callers can store, compare or draw an optional parameter
// without a check of their own.
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

}  // namespace

// Waits until the link is quiet by sending a marker request through it and checking that the proxy
// sent nothing else in the meantime. If handling the unit's messages made the proxy send more,
// another round starts, up to 50. Each wait gets the full realSeconds, so the whole call can last
// several times longer. The result is false on a timeout, a lost link or traffic that doesn't
// stop.
bool settleLink(sdl::Proxy& proxy, HeadUnit& unit, double realSeconds) {
    // Static, so successive calls use different correlation IDs and a marker left in the record by
    // an earlier call isn't mistaken for the current one.
    static long long marker = kSettleMarkerBase;
    for (int round = 0; round < 50; ++round) {
        // The second half of the condition ends the wait at once when the unit is down, instead of
        // using up the timeout. The checks after it then turn that case into a failure.
        if (!ns::Clock::runUntil([&] { return (proxy.isConnected() && unit.isConnected()) || !unit.isConnected(); },
                                 realSeconds) ||
            !proxy.isConnected() || !unit.isConnected())
            return false;
        // Lets the proxy take in what the unit has already sent before its send count is read,
        // because those messages may cause new requests.
        if (!ns::Clock::runUntil([&] { return proxy.receivedCount() >= unit.sentCount(); }, realSeconds)) return false;
        const auto before = proxy.sentCount();
        const long long mark = marker++;
        // Keeps markers within the base and 90000 above it. requestNames and recordText recognise
        // them by that lower bound, so ordinary SetGlobalProperties requests must use smaller
        // correlation IDs.
        if (marker > kSettleMarkerBase + 90000) marker = kSettleMarkerBase;
        proxy.sendRPC(sdl::request("SetGlobalProperties", ns::Value::emptyDictionary(), mark));
        const std::size_t seen = unit.record().size();
        // Searches just the entries added since the marker was sent. A closed link also ends the
        // wait, as the marker can no longer arrive.
        if (!ns::Clock::runUntil(
                [&] {
                    const auto& r = unit.record();
                    for (std::size_t i = seen; i < r.size(); ++i)
                        if (r[i].kind == "request" && r[i].correlationID == mark) return true;
                    return !unit.isConnected();
                },
                realSeconds))
            return false;
        // The unit answers the marker too, even before registration, when the answer is a refusal.
        // This wait makes sure the proxy has received that answer before the counts are compared.
        if (!ns::Clock::runUntil([&] { return proxy.receivedCount() >= unit.sentCount(); }, realSeconds)) return false;
        // If the count was 12 before the marker and is 13 now, only the marker went out and the
        // link is quiet. At 14 the proxy sent something else as well, so the loop goes round
        // again.
        if (proxy.sentCount() == before + 1) return true;
    }
    return false;
}

HeadUnit::HeadUnit() = default;

// By now the weak pointers held by the link's handlers can't be locked, so closing here doesn't
// call back into an object that is being destroyed.
HeadUnit::~HeadUnit() {
    if (link_) link_->close();
}

// The options are set before the caller gets the unit, since connect, respond and handleRequest
// all read them.
std::shared_ptr<HeadUnit> HeadUnit::createWithOptions(HeadUnitOptions options) {
    auto unit = HeadUnit::create();
    unit->options_ = std::move(options);
    return unit;
}

// An open link isn't enough: the phone must also have sent its start-session frame, which onFrame
// notes in sessionStarted_.
bool HeadUnit::isConnected() const { return link_ && link_->isOpen() && sessionStarted_; }

// Opens the link and runs the clock until the phone starts a session. Returns true straight away
// if a session is already up. On failure it returns false and, for a timeout or an early close,
// writes the reason to error when that isn't null.
bool HeadUnit::connect(std::string* error, double realSeconds) {
    if (isConnected()) return true;
    auto link = AccessoryLink::connect(ns::Value::dictionary({{"manufacturer", options_.manufacturer},
                                                               {"name", options_.accessoryName},
                                                               {"model", options_.make}}),
                                       error);
    if (!link) return false;
    link_ = std::move(link);
    // sentCount starts again with each link, because settleLink compares it with what the proxy
    // has received. The session and registration flags are cleared as well, so nothing carries
    // over from an earlier link.
    sent_ = 0;
    sessionStarted_ = false;
    registered_ = false;
    // The unit owns the link and the link keeps the handlers, so capturing a shared pointer in
    // them would form a cycle and neither would be freed. shared_from_this also means that the
    // unit must be owned by a shared_ptr, as it is when made by create.
    std::weak_ptr<HeadUnit> weak = std::static_pointer_cast<HeadUnit>(shared_from_this());
    link_->setFrameHandler([weak](const Frame& f) {
        if (auto self = weak.lock()) self->onFrame(f);
    });
    link_->setClosedHandler([weak] {
        if (auto self = weak.lock()) self->linkClosed();
    });
    record_.push_back({"connect", options_.manufacturer, 0, ns::Value(), 0});
    // linkClosed and an EndSession frame both reset link_, so testing it ends the wait early when
    // the phone hangs up. A true result can therefore mean either outcome, which is why link_ is
    // tested again below.
    if (!ns::Clock::runUntil([this] { return sessionStarted_ || !link_; }, realSeconds)) {
        if (error) *error = "the phone did not start a session";
        disconnect();
        return false;
    }
    if (!link_) {
        if (error) *error = "the phone closed the accessory";
        return false;
    }
    return true;
}

// Ends the connection from the car's side. What belongs to the session goes, including a pending
// interaction, which is dropped without an answer. Persistent files stay, as do the screen, the
// last registration and the record, so they can still be examined afterwards. A second call does
// nothing and adds no record entry.
void HeadUnit::disconnect() {
    if (!link_) return;
    link_->close();
    link_.reset();
    sessionStarted_ = false;
    registered_ = false;
    interaction_.reset();
    choiceSets_.clear();
    commands_.clear();
    // Files uploaded without persistentFile last only as long as the connection, so the app has to
    // send them again after reconnecting.
    std::erase_if(files_, [](const auto& f) { return !f.second.persistent; });
    record_.push_back({"disconnect", "", 0, ns::Value(), 0});
}

// Runs when the link reports that it has closed. It records "closed" rather than "disconnect", so
// the record shows which path ended the connection.
void HeadUnit::linkClosed() {
    link_.reset();
    sessionStarted_ = false;
    registered_ = false;
    interaction_.reset();
    choiceSets_.clear();
    std::erase_if(files_, [](const auto& f) { return !f.second.persistent; });
    record_.push_back({"closed", "", 0, ns::Value(), 0});
}

// Handles control frames here and treats the payload of other frames as one complete RPC message.
// Payloads that don't decode, and messages that aren't requests, are dropped without a record
// entry.
void HeadUnit::onFrame(const Frame& frame) {
    if (frame.header.frameType == FrameType::Control) {
        if (frame.header.frameInfo == kStartSession) {
            sessionStarted_ = true;
            // Goes straight to the link instead of through sendMessage, so the acknowledgement
            // isn't counted in sent_. That count covers RPC messages only.
            link_->send(controlFrame(kStartSessionACK, options_.sessionID));
        } else if (frame.header.frameInfo == kEndSession) {
            record_.push_back({"closed", "EndSession", 0, ns::Value(), 0});
            link_->close();
            link_.reset();
            sessionStarted_ = false;
            registered_ = false;
        }
        return;
    }
    auto m = decodeRPC(frame.payload);
    if (!m || m->type != RPCType::Request) return;
    // Recorded before it is handled, so a request stands ahead of its own response in the record.
    // Only the size of the bulk data is kept, not its bytes.
    record_.push_back({"request", m->name, m->correlationID, m->parameters, m->bulkData.size()});
    handleRequest(*m);
}

// Common exit for responses and notifications. Without an open link, or with a name that encodeRPC
// doesn't know, the message is dropped and sent_ stays unchanged, so settleLink doesn't wait for
// something that never left. Callers have already made their record entry by then, so an entry
// there doesn't prove delivery.
void HeadUnit::sendMessage(const RPCMessage& m, std::uint8_t sessionID) {
    if (!link_ || !link_->isOpen()) return;
    auto payload = encodeRPC(m);
    if (!payload) return;
    ++sent_;
    link_->sendMessage(ServiceType::RPC, sessionID, *payload);
}

// Builds the answer from the request's name and correlation ID alone, which is why callers can
// pass a message with just those two filled in. The correlation ID is what ties the answer to its
// request.
void HeadUnit::respond(const RPCMessage& request, const std::string& resultCode, ns::Value extra) {
    RPCMessage r;
    r.type = RPCType::Response;
    r.name = request.name;
    r.correlationID = request.correlationID;
    r.parameters = extra.isDictionary() ? std::move(extra) : ns::Value::emptyDictionary();
    // Set after extra has been taken over, so these two keys win over entries of the same name in
    // it. Success is true for the exact code "SUCCESS" and false for other codes.
    r.set("success", resultCode == "SUCCESS");
    r.set("resultCode", resultCode);
    record_.push_back({"response", r.name, r.correlationID, r.parameters, 0});
    sendMessage(r, options_.sessionID);
}

// Picks the simulated behaviour by request name. Registration comes first because it is the one
// request accepted from an unregistered app. Later branches either change state and answer, or
// answer with an error code and leave the state as it was.
void HeadUnit::handleRequest(const RPCMessage& m) {
    const std::string& n = m.name;
    if (n == "RegisterAppInterface") {
        // Kept even when the configured result refuses the registration, so the app's parameters
        // can be looked at either way. renderToPNG takes the app name from here.
        registration_ = m.parameters;
        const bool ok = options_.registrationResult == "SUCCESS";
        // The result comes from the options, so a refusal can be simulated. registered_ then stays
        // false and later requests get APPLICATION_NOT_REGISTERED.
        registered_ = ok;
        ns::Value display = ns::Value::dictionary(
            {{"displayType", "GEN2_8_DMA"},
             {"textFields", ns::Value::array({ns::Value::dictionary({{"name", "mainField1"}}),
                                              ns::Value::dictionary({{"name", "mainField2"}}),
                                              ns::Value::dictionary({{"name", "mainField3"}})})},
             {"templatesAvailable", ns::Value::array({"NON-MEDIA", "MEDIA"})},
             {"graphicSupported", options_.graphicSupported},
             {"screenParams",
              ns::Value::dictionary({{"resolution", ns::Value::dictionary({{"resolutionWidth", options_.width},
                                                                            {"resolutionHeight", options_.height}})}})}});
        ns::Value extra = ns::Value::dictionary({{"syncMsgVersion", ns::Value::dictionary({{"majorVersion", 2},
                                                                                         {"minorVersion", 0}})},
                                                 {"language", "EN-US"},
                                                 {"hmiDisplayLanguage", "EN-US"},
                                                 {"displayCapabilities", display}});
        ns::Value vehicle = ns::Value::dictionary({{"model", "Simulator"}});
        // Without a configured make the key is left out altogether, rather than sent as an empty
        // string.
        if (!options_.make.empty()) vehicle.set("make", options_.make);
        extra.set("vehicleType", vehicle);
        respond(m, options_.registrationResult, extra);
        return;
    }
    if (!registered_) {
        respond(m, "APPLICATION_NOT_REGISTERED");
        return;
    }
    if (n == "UnregisterAppInterface") {
        registered_ = false;
        respond(m, "SUCCESS");
    } else if (n == "SetDisplayLayout") {
        screen_.layout = text(m["displayLayout"]);
        respond(m, "SUCCESS");
    } else if (n == "ListFiles") {
        ns::Value names = ns::Value::emptyArray();
        for (const auto& [name, f] : files_) names.append(name);
        respond(m, "SUCCESS", ns::Value::dictionary({{"filenames", names}, {"spaceAvailable", 100000000}}));
    } else if (n == "PutFile") {
        const std::string name = text(m["syncFileName"]);
        if (name.empty()) return respond(m, "INVALID_DATA");
        // A configured failure is reported without storing anything, so a later SetAppIcon for
        // that name is refused unless an earlier upload left a file there. On success, a file of
        // the same name is replaced.
        if (options_.putFileResult == "SUCCESS")
            files_[name] = StoredFile{m.bulkData, m["persistentFile"].boolValue()};
        respond(m, options_.putFileResult, ns::Value::dictionary({{"spaceAvailable", 100000000}}));
    } else if (n == "DeleteFile") {
        // erase returns the number of entries removed, so deleting an unknown name gives 0 and the
        // answer REJECTED.
        respond(m, files_.erase(text(m["syncFileName"])) ? "SUCCESS" : "REJECTED");
    } else if (n == "SetAppIcon") {
        const std::string name = text(m["syncFileName"]);
        // The icon must already have been uploaded with PutFile, since the request carries a name
        // and not the image.
        if (!files_.count(name)) return respond(m, "INVALID_DATA");
        appIcon_ = name;
        respond(m, "SUCCESS");
    } else if (n == "Show") {
        const auto& p = m.parameters;
        // Fields missing from the request keep their former text. After a Show with mainField1 "A"
        // and mainField2 "B", one with only mainField2 "C" leaves "A" and "C". To blank a line,
        // the app must send an empty string.
        for (auto [key, field] : {std::pair{"mainField1", &screen_.mainField1}, std::pair{"mainField2", &screen_.mainField2},
                                  std::pair{"mainField3", &screen_.mainField3}, std::pair{"mainField4", &screen_.mainField4}})
            if (p[key].exists()) *field = text(p[key]);
        if (p["alignment"].exists()) screen_.alignment = text(p["alignment"]);
        // Stores the file name only. The image is looked up when the screen is rendered, so it may
        // be uploaded after the Show.
        if (p["graphic"].isDictionary()) screen_.graphic = text(p["graphic"]["value"]);
        // The list is replaced as a whole, and an empty array removes the buttons.
        if (p["softButtons"].isArray()) screen_.softButtons = p["softButtons"];
        respond(m, "SUCCESS");
    } else if (n == "Alert") {
        lastAlert_ = m.parameters;
        const long ms = m["duration"].exists() ? m["duration"].integerValue() : 5000;
        // The duration is in milliseconds, 5000 if absent, and held between 3000 and 10000. A
        // request for 1000 shows for 3 seconds and one for 20000 for 10 seconds. The end is a
        // point on ns::Clock, so no timer has to fire.
        alertUntil_ = ns::Clock::now().dateByAddingTimeInterval(std::clamp(ms, 3000L, 10000L) / 1000.0);
        if (m["ttsChunks"].isArray())
            for (const auto& c : m["ttsChunks"].asArray()) spoken_.push_back(text(c["text"]));
        // The answer goes out at once, not when the alert's time is over.
        respond(m, "SUCCESS");
    } else if (n == "Speak") {
        std::string said;
        if (m["ttsChunks"].isArray())
            for (const auto& c : m["ttsChunks"].asArray()) said += text(c["text"]);
        // speech_ holds the latest utterance, which shows and renderToPNG use, while spoken_
        // gathers a history. Speak joins its chunks into one history entry. Alert adds one entry
        // per chunk and leaves speech_ alone.
        speech_ = said;
        spoken_.push_back(said);
        respond(m, "SUCCESS");
    } else if (n == "AddCommand") {
        const long long id = m["cmdID"].longLongValue();
        // An ID already in use is refused and the existing command stays.
        if (commands_.count(id)) return respond(m, "INVALID_ID");
        commands_.insert(id);
        respond(m, "SUCCESS");
    } else if (n == "CreateInteractionChoiceSet") {
        const long long id = m["interactionChoiceSetID"].longLongValue();
        if (choiceSets_.count(id)) return respond(m, "INVALID_ID");
        if (!m["choiceSet"].isArray() || m["choiceSet"].count() == 0) return respond(m, "INVALID_DATA");
        choiceSets_[id] = m["choiceSet"];
        respond(m, "SUCCESS");
    } else if (n == "DeleteInteractionChoiceSet") {
        respond(m, choiceSets_.erase(m["interactionChoiceSetID"].longLongValue()) ? "SUCCESS" : "INVALID_ID");
    } else if (n == "PerformInteraction") {
        // Built in a local first, so a request that names an unknown choice set fails without
        // disturbing an interaction already on screen. Choices from several sets are joined in the
        // order the IDs are listed.
        Interaction in;
        in.correlationID = m.correlationID;
        in.initialText = text(m["initialText"]);
        if (m["interactionChoiceSetIDList"].isArray())
            for (const auto& id : m["interactionChoiceSetIDList"].asArray()) {
                auto it = choiceSets_.find(id.longLongValue());
                if (it == choiceSets_.end()) return respond(m, "INVALID_ID");
                for (const auto& c : it->second.asArray()) in.choices.push_back(c);
            }
        if (in.choices.empty()) return respond(m, "INVALID_ID");
        // Just one interaction can be open. The older request is answered with ABORTED before it
        // is replaced, so the app isn't left waiting for it.
        if (interaction_) {
            RPCMessage old;
            old.name = "PerformInteraction";
            old.correlationID = interaction_->correlationID;
            respond(old, "ABORTED");
        }
        // No response is sent here. The request stays open until chooseID or cancelInteraction
        // answers it with the stored correlation ID, or a newer one aborts it.
        interaction_ = std::move(in);
    } else if (n == "SubscribeButton" || n == "UnsubscribeButton" || n == "SetMediaClockTimer" ||
               n == "SetGlobalProperties" || n == "DeleteCommand") {
        // These are acknowledged without changing any state. SetGlobalProperties is also what
        // settleLink sends as its marker, so it must go on getting an answer.
        respond(m, "SUCCESS");
    } else {
        respond(m, "UNSUPPORTED_REQUEST");
    }
}

// Records the notification and sends it on the configured session unless sessionID names another
// one. Registration isn't checked, so a notification can also be sent to an app that hasn't
// registered.
void HeadUnit::sendNotification(const std::string& name, ns::Value parameters, std::optional<std::uint8_t> sessionID) {
    RPCMessage m;
    m.type = RPCType::Notification;
    m.name = name;
    m.parameters = parameters.isDictionary() ? std::move(parameters) : ns::Value::emptyDictionary();
    record_.push_back({"notification", name, 0, m.parameters, 0});
    sendMessage(m, sessionID.value_or(options_.sessionID));
}

void HeadUnit::sendHMIStatus(const std::string& hmiLevel, const std::string& audio, const std::string& context) {
    sendNotification("OnHMIStatus", ns::Value::dictionary({{"hmiLevel", hmiLevel},
                                                           {"audioStreamingState", audio},
                                                           {"systemContext", context}}));
}

void HeadUnit::sendDriverDistraction(bool on) {
    sendNotification("OnDriverDistraction", ns::Value::dictionary({{"state", on ? "DD_ON" : "DD_OFF"}}));
}

// Looks for a button of the last Show whose text equals the label exactly and presses the first
// match. Returns false, with nothing sent, if there is none.
bool HeadUnit::pressSoftButton(const std::string& label) {
    if (!screen_.softButtons.isArray()) return false;
    for (const auto& b : screen_.softButtons.asArray())
        if (text(b["text"]) == label) {
            pressSoftButtonID(b["softButtonID"].longLongValue());
            return true;
        }
    return false;
}

// One tap is reported as three notifications in a fixed order: down, up, then a short press. The
// ID isn't compared with the buttons on screen, so a press of an unknown button can be simulated
// as well.
void HeadUnit::pressSoftButtonID(long long id) {
    for (const char* mode : {"BUTTONDOWN", "BUTTONUP"})
        sendNotification("OnButtonEvent", ns::Value::dictionary({{"buttonName", "CUSTOM_BUTTON"},
                                                                 {"buttonEventMode", mode},
                                                                 {"customButtonID", id}}));
    sendNotification("OnButtonPress", ns::Value::dictionary(
                                          {{"buttonName", "CUSTOM_BUTTON"}, {"buttonPressMode", "SHORT"}, {"customButtonID", id}}));
}

void HeadUnit::pressButton(const std::string& name) {
    for (const char* mode : {"BUTTONDOWN", "BUTTONUP"})
        sendNotification("OnButtonEvent", ns::Value::dictionary({{"buttonName", name}, {"buttonEventMode", mode}}));
    sendNotification("OnButtonPress", ns::Value::dictionary({{"buttonName", name}, {"buttonPressMode", "SHORT"}}));
}

void HeadUnit::sendCommand(long long cmdID) {
    sendNotification("OnCommand", ns::Value::dictionary({{"cmdID", cmdID}, {"triggerSource", "MENU"}}));
}

// Answers the held PerformInteraction. The ID isn't compared with the offered choices, so the
// caller decides what is reported. Returns false if no interaction is open.
bool HeadUnit::chooseID(long long choiceID) {
    if (!interaction_) return false;
    RPCMessage req;
    req.name = "PerformInteraction";
    // The correlation ID has to be copied out before the reset, which destroys the interaction
    // that holds it.
    req.correlationID = interaction_->correlationID;
    interaction_.reset();
    respond(req, "SUCCESS", ns::Value::dictionary({{"choiceID", choiceID}, {"triggerSource", "MENU"}}));
    return true;
}

// Picks the first choice whose menu name contains the given text, so an empty string picks the
// first one.
bool HeadUnit::choose(const std::string& line) {
    if (!interaction_) return false;
    for (const auto& c : interaction_->choices)
        if (text(c["menuName"]).find(line) != std::string::npos) return chooseID(c["choiceID"].longLongValue());
    return false;
}

// Answers the held request with ABORTED, as if the user had backed out of the list. Returns false
// if nothing is open.
bool HeadUnit::cancelInteraction() {
    if (!interaction_) return false;
    RPCMessage req;
    req.name = "PerformInteraction";
    req.correlationID = interaction_->correlationID;
    interaction_.reset();
    respond(req, "ABORTED");
    return true;
}

// Gives the three alert lines, with empty strings for missing ones, or nothing once the clock has
// reached alertUntil_. lastAlert_ isn't cleared when the time is up, so the time comparison alone
// decides whether an alert is showing.
std::optional<std::vector<std::string>> HeadUnit::currentAlert() const {
    if (!lastAlert_.isDictionary() || ns::Clock::now().timeIntervalSinceDate(alertUntil_) >= 0) return std::nullopt;
    return std::vector<std::string>{text(lastAlert_["alertText1"]), text(lastAlert_["alertText2"]),
                                    text(lastAlert_["alertText3"])};
}

std::set<std::string> HeadUnit::files() const {
    std::set<std::string> out;
    for (const auto& [name, f] : files_) out.insert(name);
    return out;
}

// Returns a pointer into files_, or null for an unknown name. It is valid only while the entry
// exists, so don't keep it across a DeleteFile or a disconnect.
const ns::Data* HeadUnit::file(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? nullptr : &it->second.data;
}

std::vector<RecordEntry> HeadUnit::requests(const std::string& name) const {
    std::vector<RecordEntry> out;
    for (const auto& e : record_)
        if (e.kind == "request" && e.name == name) out.push_back(e);
    return out;
}

// Tells whether the text can be found on the simulated display or in the last speech. Soft buttons
// must match in full, while the other places accept a part of the line. An empty text matches at
// once, because it is found in any string. The prompt of an open interaction counts only when
// initialTextToo is set.
bool HeadUnit::shows(const std::string& text, bool initialTextToo) const {
    const auto& s = screen_;
    for (const std::string* f : {&s.mainField1, &s.mainField2, &s.mainField3})
        if (f->find(text) != std::string::npos) return true;
    if (s.softButtons.isArray())
        for (const auto& b : s.softButtons.asArray())
            if (b["text"].stringValue() == text) return true;
    if (auto alert = currentAlert())
        for (const auto& line : *alert)
            if (line.find(text) != std::string::npos) return true;
    if (interaction_) {
        if (initialTextToo && interaction_->initialText.find(text) != std::string::npos) return true;
        for (const auto& c : interaction_->choices)
            if (c["menuName"].stringValue().find(text) != std::string::npos) return true;
    }
    return speech_.find(text) != std::string::npos;
}

// Lists requests in order of arrival without settleLink's markers, so the result doesn't depend on
// how often a caller settled the link. SetGlobalProperties requests with lower correlation IDs
// stay in.
std::vector<std::string> HeadUnit::requestNames() const {
    std::vector<std::string> out;
    for (const auto& e : record_)
        if (e.kind == "request" && !(e.name == "SetGlobalProperties" && e.correlationID >= kSettleMarkerBase))
            out.push_back(e.name);
    return out;
}

// Writes one line per entry, starting with ">" for a request, "<" for a response, "!" for a
// notification and "-" for connection events. An upload of 512 bytes with correlation ID 7 begins
// "> PutFile #7" and ends "+512 bytes".
std::string HeadUnit::recordText() const {
    std::ostringstream out;
    for (const auto& e : record_) {
        const bool marker = e.name == "SetGlobalProperties" && e.correlationID >= kSettleMarkerBase;
        // Drops both halves of a marker exchange, as the response carries the same name and
        // correlation ID as the request.
        if (marker && (e.kind == "request" || e.kind == "response")) continue;
        if (e.kind == "request") {
            ns::Value p = e.parameters;
            out << "> " << e.name << " #" << e.correlationID << " " << ns::json::write(p);
            if (e.bulkSize) out << " +" << e.bulkSize << " bytes";
        } else if (e.kind == "response") {
            out << "< " << e.name << " #" << e.correlationID << " " << e.parameters["resultCode"].stringValue();
            if (e.parameters["choiceID"].exists()) out << " choiceID " << e.parameters["choiceID"].longLongValue();
        } else if (e.kind == "notification") {
            out << "! " << e.name << " " << ns::json::write(e.parameters);
        } else {
            out << "- " << e.kind << (e.name.empty() ? "" : " " + e.name);
        }
        out << "\n";
    }
    return out.str();
}

// Draws the current state with the ui classes and writes it as a PNG. Views are added from back to
// front: text and buttons, then an open interaction, then an active alert, so later blocks cover
// earlier ones. Returns false if encoding or writing fails.
bool HeadUnit::renderToPNG(const std::string& path) const {
    const double w = options_.width, h = options_.height;
    auto root = ui::View::createWithFrame({{0, 0}, {w, h}});
    root->setBackgroundColor(ui::Color::fromRGB(0x101820));
    // Adds each label to the root view, so its frame is in screen coordinates even when it appears
    // inside the interaction panel or the alert box.
    const auto label = [&](cg::Rect frame, const std::string& s, double size, ui::Color color) {
        auto l = ui::Label::createWithFrame(frame);
        l->setFont(ui::Font::systemFontOfSize(size));
        l->setTextColor(color);
        l->setBackgroundColor(ui::Color::clearColor());
        l->setNumberOfLines(2);
        l->setText(s);
        root->addSubview(l);
        return l;
    };
    // Status bar: the app's name as registered.
    label({{16, 8}, {w - 32, 24}}, text(registration_["appName"]).empty() ? "SDL" : text(registration_["appName"]), 15,
          ui::Color::fromRGB(0x8fa3b8));
    // On an 800 by 480 screen this is min(201.6, 240) = 201.6, so text beside a graphic starts at
    // 24 + 201.6 + 24 = 249.6. If no file has that name or the image doesn't decode, text keeps
    // the left margin of 24.
    const double graphicSide = std::min(h * 0.42, w * 0.3);
    double textX = 24;
    if (!screen_.graphic.empty())
        if (const ns::Data* data = file(screen_.graphic))
            if (auto img = ui::Image::imageWithData(*data, 2)) {
                auto iv = ui::ImageView::createWithImage(img);
                iv->setFrame({{24, 48}, {graphicSide, graphicSide}});
                iv->setContentMode(ui::ViewContentMode::ScaleAspectFit);
                root->addSubview(iv);
                textX = 24 + graphicSide + 24;
            }
    const double lineH = h * 0.12;
    const double size = std::max(14.0, h * 0.05);
    label({{textX, 48}, {w - textX - 16, lineH}}, screen_.mainField1, size * 1.2, ui::Color::whiteColor());
    label({{textX, 48 + lineH}, {w - textX - 16, lineH}}, screen_.mainField2, size, ui::Color::fromRGB(0xd8e2ec));
    label({{textX, 48 + 2 * lineH}, {w - textX - 16, lineH}}, screen_.mainField3, size, ui::Color::fromRGB(0xd8e2ec));
    // Soft buttons along the bottom.
    if (screen_.softButtons.isArray() && screen_.softButtons.count() > 0) {
        const double n = static_cast<double>(screen_.softButtons.count());
        const double gap = 8, bh = h * 0.16;
        // n buttons have n + 1 gaps, counting both edges. With 4 buttons on a width of 800 each is
        // (800 - 40) / 4 = 190 wide, and the last ends at 792, one gap from the edge.
        const double bw = (w - gap * (n + 1)) / n;
        double x = gap;
        for (const auto& b : screen_.softButtons.asArray()) {
            auto v = ui::View::createWithFrame({{x, h - bh - gap}, {bw, bh}});
            v->setBackgroundColor(ui::Color::fromRGB(0x2a4a6b));
            v->layer()->setCornerRadius(6);
            root->addSubview(v);
            auto l = label({{x, h - bh - gap}, {bw, bh}}, text(b["text"]), size, ui::Color::whiteColor());
            l->setTextAlignment(ui::TextAlignment::Center);
            x += bw + gap;
        }
    }
    // Speech as a caption above the buttons.
    if (!speech_.empty()) {
        auto cap = label({{24, h * 0.6}, {w - 48, h * 0.14}}, "语音：" + speech_, size * 0.8, ui::Color::fromRGB(0xf0c674));
        cap->setNumberOfLines(2);
    }
    if (interaction_) {
        auto panel = ui::View::createWithFrame({{w * 0.1, h * 0.06}, {w * 0.8, h * 0.88}});
        panel->setBackgroundColor(ui::Color::fromRGB(0x1d2d3e));
        panel->layer()->setBorderColor(ui::Color::fromRGB(0x8fa3b8));
        panel->layer()->setBorderWidth(2);
        root->addSubview(panel);
        label({{w * 0.12, h * 0.08}, {w * 0.76, h * 0.09}}, interaction_->initialText, size * 1.1,
              ui::Color::fromRGB(0xf0c674));
        double y = h * 0.18;
        // Rows shrink so that a long list still fits the panel. At height 480, 5 choices get the
        // full 36 each, while 20 choices get 355.2 / 20 = 17.76, and the font shrinks with them.
        // The max keeps the divisor from being zero.
        const double rowH = std::min(h * 0.075, (h * 0.74) / std::max<std::size_t>(1, interaction_->choices.size()));
        for (const auto& c : interaction_->choices) {
            label({{w * 0.12, y}, {w * 0.76, rowH}}, text(c["menuName"]), std::min(size, rowH * 0.7),
                  ui::Color::whiteColor())
                ->setNumberOfLines(1);
            y += rowH;
        }
    }
    if (auto alert = currentAlert()) {
        auto shade = ui::View::createWithFrame({{0, 0}, {w, h}});
        shade->setBackgroundColor(ui::Color::colorWithWhite(0, 0.55));
        root->addSubview(shade);
        auto box = ui::View::createWithFrame({{w * 0.15, h * 0.25}, {w * 0.7, h * 0.5}});
        box->setBackgroundColor(ui::Color::fromRGB(0xf4f6f8));
        box->layer()->setCornerRadius(10);
        root->addSubview(box);
        double y = h * 0.28;
        for (const auto& line : *alert) {
            // Empty lines take up no space, so the second line moves up when the first is missing.
            if (line.empty()) continue;
            auto l = label({{w * 0.18, y}, {w * 0.64, h * 0.14}}, line, size, ui::Color::fromRGB(0x102030));
            l->setTextAlignment(ui::TextAlignment::Center);
            y += h * 0.14;
        }
    }
    // Layout has to be finished before the layer is drawn, because nothing else here triggers it.
    root->layoutIfNeeded();
    // An opaque context at scale 1 gives an image of exactly the configured width and height in
    // pixels.
    ui::GraphicsBeginImageContextWithOptions({w, h}, true, 1);
    if (cg::Context* ctx = ui::GraphicsGetCurrentContext()) root->layer()->renderInContext(*ctx);
    // The image must be fetched while the context is still current, so this comes before the
    // context is ended.
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    auto data = ui::ImagePNGRepresentation(img);
    return data && ns::FileManager::defaultManager()->writeData(*data, path, true, nullptr);
}

}  // namespace sdl::testing
