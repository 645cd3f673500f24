#pragma once
// The login screen: login name (or mobile number) and password of the own
// account (API 16), or, in the bind type, an own account bound to the
// social-service account the user is logged in with (API 155). Openers learn
// the outcome through LoginDelegate.
//
// Types: 0 modal (every initialiser but initWithType), 1 bind (pushed from
// the settings), 2 the window's root (opens the home after its login). A
// login that needs the phone step pushes VerifyPhoneForLoginViewController,
// which completes it. Only after a completed login does the credential go to
// the keychain store; the screen stores no password anywhere else.

#include <cstdint>
#include <memory>
#include <string>

#include "app/login/LoginDelegate.h"
#include "app/login/WXAuthLoginDelegate.h"
#include "app/sharing/WeiboService.h"
#include "app/shell/AuthResultReceiver.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "cg/Geometry.h"
#include "ns/Value.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class SingleInputView;
class RoundRectTitleButton;

class JourneyLoginInViewController : public ZelUIViewController,
                                     public ui::TextFieldDelegate,
                                     public AuthResultReceiver {
    ZEL_OBJECT(JourneyLoginInViewController, ZelUIViewController)
public:
    static constexpr const char* kNearbyLoginType = "请先登录";
    static constexpr std::int32_t kLoginBarTag = 1001;

    // With a user logged in: NO, nothing shown. Otherwise the full-screen
    // login (tag 0) is presented over the controller in its own navigation
    // controller and YES comes back.
    static bool needLoginWithController(ui::ViewController& controller, std::weak_ptr<LoginDelegate> delegate);
    // The same over the key window's root controller, whatever the login
    // state; the login screen, or null without a key window.
    static std::shared_ptr<JourneyLoginInViewController> showLoginWithDelegate(std::weak_ptr<LoginDelegate> delegate);

    template <class Self_ = JourneyLoginInViewController>
    static std::shared_ptr<Self_> createWithFullScreen(bool fullScreen, std::int32_t tag) {
        auto s = create<Self_>();
        s->initWithFullScreen(fullScreen, tag);
        return s;
    }
    template <class Self_ = JourneyLoginInViewController>
    static std::shared_ptr<Self_> createWithType(std::int32_t type) {
        auto s = create<Self_>();
        s->initWithType(type);
        return s;
    }
    // Cancels a social-service authorisation still running.
    ~JourneyLoginInViewController() override;
    // Every login screen starts with the application delegate for the chat
    // sign-in; an opener may hand another.
    void init() override;
    void initWithFullScreen(bool fullScreen, std::int32_t tag);
    void initWithType(std::int32_t type);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions.
    void loginZelvane();
    void bindZelvane();
    void registerAccount();
    void forgetPassword();
    // Trims both fields and checks them; an alert for the first fault.
    bool checkUserInfo();
    // Close: cancelLogin to the delegate, then dismissed.
    void navDismissClicked() override;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;

    // The quick logins of the modal type: the payment service, then WeChat,
    // Sina Weibo and QQ, each through the social-login helper.
    static constexpr int kAliTipApi = 159;
    static constexpr int kAppKeyApi = 153;
    static constexpr long kSinaTag = 100, kQQTag = 102, kWeixinTag = 103, kAliTag = 104;
    void loginThirdpartAccount(ui::Button& sender);
    void loginSinaWeibo();
    void loginQQ();
    void loginWeichat();
    void aliTrustLoad();
    void auth_V2();
    void getAppKeyAndSecret(int serviceType);
    void loginCurrentWeiboService();
    void httpRequestByUrl(const std::string& url) override;
    void aliLoginSuccess(const ns::Value& record) override;
    void weiboLoginSuccess(const WeiboServicePtr& service);
    void weiboLoginFailed(const WeiboServicePtr& service);
    static bool isAliInstalled();
    static bool isQQInstalled();
    static bool isWeixinInstalled();
    // The payment service's authorisation text; "" unless both ids have 16 characters.
    static std::string aliAuthInfo(const std::string& partnerId, const std::string& appId);
    // The text's signature, Base64 and escaped for a URL; "" when signing fails.
    static std::string aliSign(const std::string& text, const std::string& privateKey);
    // The login record of a payment result (its "result" items), or nothing.
    static std::optional<ns::Value> aliLoginRecord(const ns::Value& result);
    const WeiboServicePtr& currentService() const { return currentService_; }
    const ui::ButtonPtr& aliButton() const { return aliButton_; }
    const ui::LabelPtr& aliLabel() const { return aliLabel_; }
    const ui::ButtonPtr& weixinButton() const { return weixinButton_; }
    const ui::ButtonPtr& weiboButton() const { return weiboButton_; }
    const ui::ButtonPtr& qqButton() const { return qqButton_; }

    // Properties.
    std::shared_ptr<LoginDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LoginDelegate> d) { delegate_ = std::move(d); }
    // The application delegate, for the chat service's sign-in; without one
    // the chat button does nothing.
    std::shared_ptr<WXAuthLoginDelegate> authDelegate() const { return authDelegate_.lock(); }
    void setAuthDelegate(std::weak_ptr<WXAuthLoginDelegate> d) { authDelegate_ = std::move(d); }
    bool fullScreen() const { return bFullScreen_ != 0; }
    void setFullScreen(bool v) { bFullScreen_ = v ? 1 : 0; }
    std::int32_t functionTag() const { return functionTag_; }
    void setFunctionTag(std::int32_t v) { functionTag_ = v; }
    std::int32_t type() const { return loginType_; }
    void setType(std::int32_t v) { loginType_ = v; }
    // "请先登录" handles a login in the nearby-session mode. Set in code only:
    // it is not among the screen's input keys.
    const std::string& loginType() const { return loginTypeText_; }
    void setLoginType(std::string v) { loginTypeText_ = std::move(v); }
    const cg::Rect& viewInitFrame() const { return viewInitFrame_; }

    const std::shared_ptr<SingleInputView>& accountRow() const { return accountRow_; }
    const std::shared_ptr<SingleInputView>& passwordRow() const { return passwordRow_; }
    const std::shared_ptr<RoundRectTitleButton>& mainButton() const { return mainButton_; }

private:
    ui::TextFieldPtr accountField() const;
    ui::TextFieldPtr passwordField() const;
    void handleLoginReply(const ns::Value& reply);
    void handleNearbyLoginReply(const ns::Value& reply);
    void handleBindReply(const ns::Value& reply);
    void buildThirdPartArea(double top);
    void handleAliTip(const ns::Value& reply);
    void handleAppKey(const ns::Value& reply);
    // The delegate hears of the login, then the screen goes.
    void finishLogin();
    // Dismissed with whatever it presented.
    void closeLogin();

    std::weak_ptr<LoginDelegate> delegate_;
    std::weak_ptr<WXAuthLoginDelegate> authDelegate_;
    std::uint8_t bFullScreen_ = 0;
    std::int32_t functionTag_ = 0;
    std::int32_t loginType_ = 0;
    std::string loginTypeText_;
    cg::Rect viewInitFrame_{};
    std::shared_ptr<SingleInputView> accountRow_;
    std::shared_ptr<SingleInputView> passwordRow_;
    std::shared_ptr<RoundRectTitleButton> mainButton_;
    WeiboServicePtr currentService_;
    ui::ButtonPtr aliButton_, weixinButton_, weiboButton_, qqButton_;
    ui::LabelPtr aliLabel_, otherLabel_;
};

using JourneyLoginInViewControllerPtr = std::shared_ptr<JourneyLoginInViewController>;
