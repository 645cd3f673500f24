#pragma once
// A simulated head unit: the other end of the head-unit link, for tests, the
// phone program's drive steps and the zelvane-headunit tool.
//
// It plugs into the phone of this home over the accessory transport, answers
// the session start, and then answers every request as a head unit does and
// records it: registration, layouts, files (persistent ones outlive a
// reconnect and are listed by ListFiles), the app icon, shows, alerts (on
// screen for their duration on the program's clock), speech (kept as a
// caption), commands, choice sets (a duplicate id is refused with INVALID_ID,
// an empty set with INVALID_DATA) and interactions, which stay open until the
// driver chooses a line or cancels. It sends what a car sends: HMI levels,
// driver distraction, button presses, commands, and the disconnect. Its
// screen, a NON-MEDIA template with three lines, the graphic from the
// uploaded file, the soft buttons, the alert, the pick list and the speech
// caption, is drawn with the UI layer to a PNG.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ns/Date.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "sdl/Protocol.h"

namespace sdl {
class AccessoryLink;
class Proxy;
}

namespace sdl::testing {

struct HeadUnitOptions {
    double width = 800;
    double height = 480;
    bool graphicSupported = true;
    // vehicleType.make of the registration reply; absent when empty.
    std::string make = "Ford";
    // The accessory's manufacturer as the phone's accessory list shows it.
    std::string manufacturer = "Zelvane Car Kit";
    std::string accessoryName = "Zelvane Head Unit";
    std::uint8_t sessionID = 1;
    // The registration's resultCode (anything but SUCCESS fails it).
    std::string registrationResult = "SUCCESS";
    // PutFile's resultCode.
    std::string putFileResult = "SUCCESS";
};

// One line of the head unit's record of a session.
struct RecordEntry {
    // "connect", "request", "response" (what the head unit answered),
    // "notification" (what it sent), "disconnect", "closed" (the phone went).
    std::string kind;
    std::string name;
    long long correlationID = 0;
    ns::Value parameters;
    std::size_t bulkSize = 0;
};

class HeadUnit;

// Runs the program until the phone's proxy and the head unit have each
// handled all the other sent: a marker request (SetGlobalProperties with a
// correlation id from 900000) goes round until a round brings nothing new
// from the phone. False when the link is down or a round takes longer than
// realSeconds.
bool settleLink(sdl::Proxy& proxy, HeadUnit& unit, double realSeconds = 5);
// The correlation ids of the markers, so records can leave them out.
inline constexpr long long kSettleMarkerBase = 900000;

class HeadUnit : public ns::Object {
    ZEL_OBJECT(HeadUnit, ns::Object)
public:
    static std::shared_ptr<HeadUnit> createWithOptions(HeadUnitOptions options);

    const HeadUnitOptions& options() const { return options_; }
    HeadUnitOptions& mutableOptions() { return options_; }

    // Plugs in and waits (real time, at most realSeconds) for the session to
    // start; false with *error when no phone listens or none answers.
    bool connect(std::string* error, double realSeconds = 5);
    // Unplugs: the phone sees the transport close.
    void disconnect();
    bool isConnected() const;
    bool isRegistered() const { return registered_; }

    // Car events.
    void sendHMIStatus(const std::string& hmiLevel, const std::string& audioStreamingState = "NOT_AUDIBLE",
                       const std::string& systemContext = "MAIN");
    void sendDriverDistraction(bool on);
    // OnButtonEvent DOWN and UP, then OnButtonPress SHORT, for a soft button
    // on screen with that text; false when none shows it.
    bool pressSoftButton(const std::string& text);
    void pressSoftButtonID(long long id);
    // A hardware button ("OK", "SEEKLEFT", ...).
    void pressButton(const std::string& name);
    void sendCommand(long long cmdID);
    // Any notification (tests), optionally under another session id.
    void sendNotification(const std::string& name, ns::Value parameters,
                          std::optional<std::uint8_t> sessionID = std::nullopt);
    // Answers the open interaction with the line holding text (a choice's
    // menu name containing it); false when none is open or no line matches.
    bool choose(const std::string& text);
    bool chooseID(long long choiceID);
    // The driver leaves the list: the interaction ends ABORTED.
    bool cancelInteraction();

    // What shows.
    struct Screen {
        std::string mainField1, mainField2, mainField3, mainField4;
        std::string alignment;
        std::string graphic;  // file name of the graphic, "" for none
        ns::Value softButtons = ns::Value::emptyArray();
        std::string layout;
    };
    const Screen& screen() const { return screen_; }
    // The alert on screen now (its texts), or nullopt.
    std::optional<std::vector<std::string>> currentAlert() const;
    const ns::Value& lastAlert() const { return lastAlert_; }
    const std::string& speech() const { return speech_; }
    const std::vector<std::string>& spoken() const { return spoken_; }
    // The open pick list: initial text and lines, or nullopt.
    struct Interaction {
        long long correlationID = 0;
        std::string initialText;
        std::vector<ns::Value> choices;
    };
    const std::optional<Interaction>& interaction() const { return interaction_; }
    // Whether a person at the unit sees or hears the text: in a main field,
    // as a soft button, in the alert, among the pick list's lines (and its
    // initial text, where asked), or in what was spoken last.
    bool shows(const std::string& text, bool initialTextToo = true) const;
    const std::map<long long, ns::Value>& choiceSets() const { return choiceSets_; }
    std::set<std::string> files() const;
    const ns::Data* file(const std::string& name) const;
    const std::string& appIcon() const { return appIcon_; }
    const ns::Value& registration() const { return registration_; }

    const std::vector<RecordEntry>& record() const { return record_; }
    // The requests of that name in order.
    std::vector<RecordEntry> requests(const std::string& name) const;
    // The names of the requests received, in order.
    std::vector<std::string> requestNames() const;
    // One line per entry: "> Show #12 {...}" for a request, "< Show #12
    // SUCCESS" for an answer, "! OnHMIStatus {...}" for a notification.
    std::string recordText() const;
    void clearRecord() { record_.clear(); }

    bool renderToPNG(const std::string& path) const;
    // The RPC messages sent to the phone (answers and notifications).
    std::size_t sentCount() const { return sent_; }

    HeadUnit();
    ~HeadUnit() override;

private:
    void onFrame(const Frame& frame);
    void handleRequest(const RPCMessage& m);
    void respond(const RPCMessage& request, const std::string& resultCode, ns::Value extra = ns::Value());
    void sendMessage(const RPCMessage& m, std::uint8_t sessionID);
    void linkClosed();

    HeadUnitOptions options_;
    std::shared_ptr<AccessoryLink> link_;
    bool sessionStarted_ = false;
    bool registered_ = false;
    Screen screen_;
    ns::Value lastAlert_;
    ns::Date alertUntil_;
    std::string speech_;
    std::vector<std::string> spoken_;
    std::optional<Interaction> interaction_;
    std::map<long long, ns::Value> choiceSets_;
    struct StoredFile {
        ns::Data data;
        bool persistent = false;
    };
    std::map<std::string, StoredFile> files_;
    std::string appIcon_;
    ns::Value registration_;
    std::set<long long> commands_;
    std::vector<RecordEntry> record_;
    std::size_t sent_ = 0;
};

}  // namespace sdl::testing
