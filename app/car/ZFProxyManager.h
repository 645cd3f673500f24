#pragma once
// A wrapper around one proxy of the head-unit client library for one app:
// builds, starts and stops the proxy, registers the app when the transport
// opens, follows the HMI level through four handler blocks its owner sets,
// and keeps tables from ids to handlers for commands, soft buttons, buttons
// and choice sets, and of files in flight and on the head unit. Every
// request takes its correlation id from one counter for the process, which
// starts at 1000. Its users are the two spare managers; nothing else makes one.
//
// The groups of the class (Image, PutFile, ChoiceSet, SubscribeButton,
// MediaClockTimer, Manufacturer, Command, SoftButton) each keep their own
// table, made on first use.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/car/ZFAppearance.h"
#include "app/car/ZFPutFile.h"
#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "sdl/Protocol.h"
#include "sdl/Proxy.h"

class ZFProxyManager : public ns::Object, public sdl::ProxyListener {
    ZEL_OBJECT(ZFProxyManager, ns::Object)
public:
    static constexpr const char* kStateChangedNotification = "kZFProxyStateChangedNotification";
    static constexpr const char* kHavalAccessoryManufacturer = "Delphi E&S";

    using Handler = std::function<void()>;
    using PutFileHandler = std::function<void(bool success, const std::optional<sdl::RPCMessage>& response)>;
    using ChoiceHandler = std::function<void(const ns::Value& index)>;

    // A wrapper needs its app: make it with createWithAPP.
    static std::shared_ptr<ZFProxyManager> createWithAPP(std::shared_ptr<ZFAppearance> app);
    virtual void initWithAPP(std::shared_ptr<ZFAppearance> app);

    void startProxy();
    void stopProxy();
    void resetProxy();

    const std::shared_ptr<ZFAppearance>& app() const { return app_; }
    const std::shared_ptr<sdl::Proxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<sdl::Proxy> p) { proxy_ = std::move(p); }
    unsigned long state() const { return state_; }
    void setState(unsigned long state);
    // The counter's value, then one more (1000, 1001, ...).
    ns::Value autoIncCorrIDNum();
    long long nextId() { return autoIncCorrIDNum().longLongValue(); }
    bool isGraphicsSupported() const { return isGraphicsSupported_; }
    const cg::Size& resolutionSize() const { return resolutionSize_; }
    const ns::Value& displayType() const { return displayType_; }
    const ns::Value& textFields() const { return textFields_; }
    const ns::Value& tempplatesAvailable() const { return tempplatesAvailable_; }
    const ns::Value& imageID() const { return imageID_; }
    const std::optional<sdl::RPCMessage>& imageShow() const { return imageShow_; }
    const std::optional<sdl::RPCMessage>& speaker() const { return speaker_; }
    void setSpeaker(std::optional<sdl::RPCMessage> s) { speaker_ = std::move(s); }
    bool isFirstHMIFull() const { return isFirstHMIFull_; }
    bool pausedByUser() const { return pausedByUser_; }
    void setPausedByUser(bool v) { pausedByUser_ = v; }
    void setSDLConnectedSuccessHandler(Handler h) { connectedHandler_ = std::move(h); }
    void setSDLDisconnectedHandler(Handler h) { disconnectedHandler_ = std::move(h); }
    // Kept and never run: the heartbeat it would start puts an Alert on the
    // screen every 6 seconds while the car drives.
    void setSDLRegisterAppInterfaceHandler(Handler h) { registerHandler_ = std::move(h); }
    const Handler& SDLRegisterAppInterfaceHandler() const { return registerHandler_; }
    void setSDLAudioStreamingStateChanged(std::function<void(bool)> h) { audioHandler_ = std::move(h); }
    unsigned long manufacturer() const { return manufacturer_; }

    // Sends through the proxy (dropped without one).
    void sendRequest(const sdl::RPCMessage& request);

    // ---- the head unit's screen ----
    void showMessageWithField1(const std::string& f1, const std::string& f2, const ns::Value& mediaTrack,
                               const ns::Value& graphic, const ns::Value& softButtons);
    void showMessageWithField1(const std::string& f1, const std::string& f2, const std::string& f3,
                               const std::string& f4, const ns::Value& mediaTrack, const ns::Value& graphic,
                               const ns::Value& softButtons);
    void setMessageWithField1(const std::string& f1, const std::string& f2, const std::string& f3,
                              const ns::Value& mediaTrack, const ns::Value& graphic, const ns::Value& softButtons);
    void showAlertWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& message,
                            long duration);
    void speakWithTTS(const std::string& text);
    void speakWithString();
    void showPerformInteractionWithInitialPrompt(const std::string& prompt, const std::string& initialText,
                                                 const ns::Value& interactionChoiceSetID);

    // ---- Image and PutFile ----
    void sendImage(const std::string& name);
    void sendPutFile();
    void putImage(const ui::ImagePtr& image, const std::string& name, const ns::Value& correlationID,
                  PutFileHandler finished);
    void putFileWithFileName(const std::string& name, const ns::Data& bulkData, const ns::Value& fileType,
                             const ns::Value& persistentFile, const ns::Value& correlationID, PutFileHandler finished);
    void putFile(const std::shared_ptr<ZFPutFile>& file, PutFileHandler finished);
    bool hasCachedForCorrelationID(const ns::Value& correlationID);
    std::shared_ptr<ZFPutFile> putFileForCorrelationID(const ns::Value& correlationID);
    bool inPuttingForFile(const std::shared_ptr<ZFPutFile>& file);
    void resetPutFilesData();
    ns::Value SDLImageNamed(const std::string& name);
    static ns::Value _typeForImageData(const ns::Data& data);
    void _showIcon();
    void _showImage(const std::string& name);

    // ---- ChoiceSet, Command, SoftButton, SubscribeButton, MediaClockTimer ----
    ns::Value choiceWithName(const std::string& name, const ns::Value& choiceID);
    void addChoiceSetsWithID(const ns::Value& setID, const ns::Value& choices, const ns::Value& correlationID,
                             ChoiceHandler handler);
    void deleteChoiceSetsWithID(const ns::Value& setID);
    void addCommandWithMenuName(const std::string& menuName, const ns::Value& commands, const ns::Value& correlationID,
                                Handler handler);
    void addHelpCommands(const ns::Value& helpCommands, const std::string& timeoutText, const ns::Value& correlationID,
                         const ns::Value& startCommandCorrelationID, Handler handler);
    ns::Value zf_buildSDLSoftButtonText(const std::optional<std::string>& text, const ns::Value& image,
                                        const ns::Value& softButtonID, Handler handler);
    void addSubscribeButtonWithName(const std::string& buttonName, const ns::Value& correlationID, Handler handler);
    void sendMediaClockTimerWithUpdateMode(const std::string& updateMode, double startTime, double endTime,
                                           const ns::Value& correlationID);
    // {"hours", "minutes", "seconds"}
    static ns::Value _timeIntervalToStartTime(double seconds);

    // ---- Manufacturer ----
    void resetSDLManufacturer(const sdl::RPCMessage& registerResponse);
    static bool isHavalValidAccessoryConnected();
    // The filter in front of the library's handling of each incoming message.
    static bool zf_onProtocolMessageReceived(sdl::Proxy& proxy, const sdl::FrameHeader& header);

    // Tables, for tests.
    const std::map<std::string, ns::Value>& zf_putImages() { return putImages_; }
    const std::map<std::string, std::shared_ptr<ZFPutFile>>& zf_puttingFiles() { return puttingFiles_; }
    const std::map<std::string, std::shared_ptr<ZFPutFile>>& zf_putFiles() { return putFiles_; }
    std::size_t zf_putHandlerCount() const { return putHandlers_.size(); }
    std::size_t zf_choiceSetCount() const { return choiceSets_.size(); }
    std::size_t zf_softButtonCount() const { return softButtons_.size(); }

    // sdl::ProxyListener
    void onProxyOpened() override;
    void onProxyClosed() override;
    void onResponse(const sdl::RPCMessage& response) override;
    void onNotification(const sdl::RPCMessage& notification) override;

    ZFProxyManager();

private:
    void onRegisterResponse(const sdl::RPCMessage& r);
    void onPutFileResponse(const sdl::RPCMessage& r);
    void onPerformInteractionResponse(const sdl::RPCMessage& r);
    void onHMIStatus(const sdl::RPCMessage& n);
    static std::string key(const ns::Value& id);

    std::shared_ptr<ZFAppearance> app_;
    std::shared_ptr<sdl::Proxy> proxy_;
    unsigned long state_ = 0;
    bool isGraphicsSupported_ = false;
    cg::Size resolutionSize_{};
    ns::Value displayType_, textFields_, tempplatesAvailable_;
    ns::Value imageID_;
    std::optional<sdl::RPCMessage> imageShow_;
    std::optional<sdl::RPCMessage> speaker_;
    bool isFirstHMIFull_ = false;
    bool pausedByUser_ = false;
    Handler connectedHandler_, disconnectedHandler_, registerHandler_;
    std::function<void(bool)> audioHandler_;
    unsigned long manufacturer_ = 0;

    std::map<std::string, ns::Value> putImages_;
    std::map<std::string, std::shared_ptr<ZFPutFile>> puttingFiles_;
    std::map<std::string, std::shared_ptr<ZFPutFile>> putFiles_;
    std::map<std::string, PutFileHandler> putHandlers_;
    std::map<std::string, std::pair<std::vector<long long>, ChoiceHandler>> choiceSets_;
    std::map<std::string, Handler> commands_;
    std::map<std::string, Handler> softButtons_;
    std::map<std::string, Handler> subscribeButtons_;
};
