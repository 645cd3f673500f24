#pragma once
// The watch app's first screen: compares the phone's session with the one it
// saw last, asks the phone program for fresh home data (a parent request; the
// data comes back through the app group and "HomeInfoNotification"), and
// then shows the login prompt or presents its page set: the trips page, the
// flight page when there is a next flight, the boarding pass when the next
// trip is checked in.
//
// A parent request that fails (no phone program running) ends the loading at
// once and says so under the button; so does a home-data call of the phone's
// that the server refused or that got no reply (the phone leaves its message
// in the app group). The button then opens the pages the app group holds.

#include <memory>

#include "extensions/watch/Controllers/ZelBaseInterfaceController.h"

class MainInterfaceController : public ZelBaseInterfaceController {
    ZEL_OBJECT(MainInterfaceController, ZelBaseInterfaceController)
public:
    static constexpr const char* kHomeInfoNotification = "HomeInfoNotification";
    static constexpr const char* kLoginNotification = "LoginWatchNotification";
    static constexpr const char* kNoPhoneText = "未能连接手机，请在手机上打开云翼行记";
    // The phone's call failed without a message of its own.
    static constexpr const char* kRefreshFailedText = "刷新失败";

    void init() override;
    void willActivate() override;
    void didDeactivate() override;

    void setWarinViewHiden(bool hidden);
    void sender();
    void getHomePageInfo();
    void setInterfaceController();
    void notifyParentApp() override {}
    void callback(const std::string& name);

    void handleActionWithIdentifierForLocalNotification(const std::string& identifier,
                                                       const ui::LocalNotification& notification) override;
    void handleActionWithIdentifierForRemoteNotification(const std::string& identifier,
                                                        const ns::Value& payload) override;
    std::string actionForUserActivity(const ns::Value& userInfo, ns::Value& context) override;
    void handleUserActivity(const ns::Value& userInfo) override { (void)userInfo; }

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;
    void getHomeInfoSuccess(const ns::Value& reply);

    ns::Value homePageInfoDic;
    bool isLoading = false;
    bool needUpdate() const { return needUpdate_; }
    bool needSetControllers() const { return needSetControllers_; }

    // Outlets.
    std::shared_ptr<watchkit::InterfaceButton> button;
    std::shared_ptr<watchkit::InterfaceLabel> warningLabel;
    std::shared_ptr<watchkit::InterfaceGroup> loginGroup;
    std::shared_ptr<watchkit::InterfaceLabel> errorLabel;

private:
    void observeHomeInfo();
    void parentRequestFailed();
    void refreshFailed(const std::string& message);
    void showError(const std::string& text);
    bool needUpdate_ = true;
    bool needSetControllers_ = true;
};
