#pragma once
// The phone program's application delegate: the launch in its fixed order,
// the life-cycle callbacks and the replies of the calls it sends itself.
// Every way into the program passes through it; the URL, push, quick-action
// and watch entries add their operations to this class.
//
// The platform makes the one instance (ui::ApplicationMain);
// sharedAppDelegate finds it again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "ns/Value.h"
#include "services/MySpinServerSDK.h"
#include "ui/Application.h"
#include "ui/Responder.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "wc/Session.h"

class CustomStatusBar;

class ZelvaneAppDelegate : public ui::Responder,
                           public ui::ApplicationDelegate,
                           public ZelServiceDelegate,
                           public wc::SessionDelegate,
                           public myspin::ServerSDKDelegate {
    ZEL_OBJECT(ZelvaneAppDelegate, ui::Responder)
public:
    // Values the core library puts into every request header.
    static constexpr const char* kProtocolVersion = "1.0";
    static constexpr const char* kClientVersion = "IOS_i03_04.04.108";
    static constexpr const char* kChannel = "00000000";
    static constexpr const char* kAppGroup = "group.ZelvanePro";
    // User defaults.
    static constexpr const char* kBrightnessKey = "UserDeviceBrightNessSetting";
    static constexpr const char* kFirstRunMarker = "2.0.4";
    static constexpr const char* kCarSwitchKey = "proFordSwitch";
    static constexpr const char* kResumeAnimations = "resume_animatons";
    // The unpacked indoor-map data, dropped on a first run.
    static constexpr const char* kMapDataFolder = "mapdatalomar";

    // The shared application's delegate, when it is one of these.
    static std::shared_ptr<ZelvaneAppDelegate> sharedAppDelegate();

    // ui::ApplicationDelegate
    bool applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                  const ns::Value& launchOptions) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillResignActive(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;

    // ZelServiceDelegate: the calls the delegate sends itself (device token,
    // crash log; the extensions' data come with their entries).
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // The readiness signal of the home page: once per process it replays the
    // URL kept before it, or else the push message that launched the program.
    void homePageIsValid();
    bool isHomePageValid() const { return homePageIsValid_; }
    // The own-scheme URL router and the opened-push handler (their entries
    // fill them in); replayed by homePageIsValid.
    virtual void handleUrl(const std::string& url);
    virtual void processMessage(const ns::Value& userInfo);

    // Does nothing, as the status-bar window does.
    void showStatusMessage(const std::string& message);

    const ui::WindowPtr& window() const { return window_; }
    const std::shared_ptr<CustomStatusBar>& customStatusBar() const { return customStatusBar_; }
    std::shared_ptr<ui::ViewController> authViewController() const { return authViewController_; }
    void setAuthViewController(std::shared_ptr<ui::ViewController> vc) { authViewController_ = std::move(vc); }
    const std::function<void()>& shareCallbackBlock() const { return shareCallbackBlock_; }
    void setShareCallbackBlock(std::function<void()> block) { shareCallbackBlock_ = std::move(block); }
    const ns::Value& userInfoDic() const { return userInfoDic_; }
    void setUserInfoDic(ns::Value v) { userInfoDic_ = std::move(v); }
    const ns::Value& notificationUserInfo() const { return notificationUserInfo_; }
    void setNotificationUserInfo(ns::Value v) { notificationUserInfo_ = std::move(v); }
    const std::optional<std::string>& openUrl() const { return openUrl_; }
    void setOpenUrl(std::optional<std::string> url) { openUrl_ = std::move(url); }

    // The launch steps in the order they ran, by name (for the launch's own
    // tests and the --headless log).
    const std::vector<std::string>& launchSteps() const { return launchSteps_; }

private:
    void step(const char* name) { launchSteps_.emplace_back(name); }
    void storeBrightness();
    void restoreBrightness();
    void installQuickActions(ui::Application& application);
    void refreshDatabases();
    void chooseFirstScreen();
    void registerForPush(ui::Application& application);
    void styleBars(ui::Application& application);

    ui::WindowPtr window_;
    std::shared_ptr<CustomStatusBar> customStatusBar_;
    std::shared_ptr<ui::ViewController> authViewController_;
    bool homePageIsValid_ = false;
    std::function<void()> shareCallbackBlock_;
    ns::Value userInfoDic_;
    ns::Value notificationUserInfo_;
    std::optional<std::string> openUrl_;
    std::vector<std::string> launchSteps_;
};

using ZelvaneAppDelegatePtr = std::shared_ptr<ZelvaneAppDelegate>;
