/*
 * Runs the login screen: the login with an own account, the binding of an outside account to it,
 * and the quick logins through Weibo, QQ, WeChat and Alipay. loginType_ has to be set before the
 * view loads, since it decides which button and which quick logins are built. Requests sent from
 * here come back to serviceDidFinishLoad, which hands them on by service number. Weibo and QQ
 * first fetch an app key and Alipay an authorisation code, before the shared login helper takes
 * over. Its callbacks hold the screen weakly and end in weiboLoginSuccess or weiboLoginFailed.
 */
#include "app/login/JourneyLoginInViewController.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/login/JourneyReGetPwdViewController.h"
#include "app/login/LoginSupport.h"
#include "app/login/NearbyDeviceSession.h"
#include "app/login/VerifyPhoneForLoginViewController.h"
#include "app/login/VerifyPhoneForRegisterViewController.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/services/ZelRequestHandler.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SingleInputView.h"
#include "ns/Base64.h"
#include "ns/Crypto.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "services/AlipaySDK.h"
#include "services/TencentOAuth.h"
#include "services/WXApi.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(JourneyLoginInViewController, [](auto& c) {
    using S = JourneyLoginInViewController;
    c.property("fullScreen", &S::fullScreen, &S::setFullScreen);
    // Two keys for one value: setting either changes the function tag that is later given back to
    // the delegate.
    c.property("tag", &S::functionTag, &S::setFunctionTag);
    c.property("functionTag", &S::functionTag, &S::setFunctionTag);
    c.property("type", &S::type, &S::setType);
    // The routers hand the application delegate over by key.
    c.property(
        "authDelegate",
        [](const S& s) { return ns::Value(std::dynamic_pointer_cast<ns::Object>(s.authDelegate())); },
        [](S& s, const ns::Value& v) {
            // An object of another kind casts to null, which clears the delegate; the WeChat
            // button then does nothing.
            s.setAuthDelegate(std::dynamic_pointer_cast<WXAuthLoginDelegate>(v.objectAs<ns::Object>()));
        });
})

namespace journey_login_detail {

inline double S(double v) { return ZelScreenMetrics::length375(v); }

// Used both for sending and in serviceDidFinishLoad for recognising the answer, so the two cannot
// drift apart.
constexpr int kLoginApi = 16;
constexpr int kBindApi = 155;

// The delegates are set before the screen is presented, so they are in place when its view loads.
// The login is wrapped in a navigation controller because registration, password recovery and the
// phone check are pushed on top of it.
std::shared_ptr<JourneyLoginInViewController> presentLogin(ui::ViewController& over,
                                                           std::weak_ptr<LoginDelegate> delegate) {
    auto login = JourneyLoginInViewController::createWithFullScreen(true, 0);
    login->setDelegate(std::move(delegate));
    login->setAuthDelegate(WXAuthLoginDelegate::ofApplication());
    auto nav = UIUtils::createNavigationControllerWithViewController(login, std::string(), nullptr,
                                                                     JourneyLoginInViewController::kLoginBarTag);
    over.presentViewController(nav, true);
    return login;
}

ui::ViewController* topPresenter(ui::ViewController* vc) {
    while (vc && vc->presentedViewController()) vc = vc->presentedViewController().get();
    return vc;
}

}  // namespace journey_login_detail

// True means the login is being shown and the outcome will come through the delegate, so the
// caller should stop what it was doing. False means a user is already logged in; nothing is shown
// and the delegate is not used.
bool JourneyLoginInViewController::needLoginWithController(ui::ViewController& controller,
                                                           std::weak_ptr<LoginDelegate> delegate) {
    if (ZelUtil::checkUserLogin()) return false;
    journey_login_detail::presentLogin(controller, std::move(delegate));
    return true;
}

// Returns null, and shows nothing, when there is no key window or the window has no root
// controller to present from.
std::shared_ptr<JourneyLoginInViewController> JourneyLoginInViewController::showLoginWithDelegate(
    std::weak_ptr<LoginDelegate> delegate) {
    auto window = ui::Application::sharedApplication()->keyWindow();
    auto root = window ? ui::rootViewController(*window) : nullptr;
    if (!root) return nullptr;
    return journey_login_detail::presentLogin(*root, std::move(delegate));
}

// The helper is a shared object that outlives the screen, so a login still under way in it is
// called off here.
JourneyLoginInViewController::~JourneyLoginInViewController() { WeiboLoginHelper::sharedInstance()->cancelLogin(); }

void JourneyLoginInViewController::init() {
    ZelUIViewController::init();
    // A default for screens that are given no delegate of their own; setAuthDelegate or the key
    // can replace it later.
    authDelegate_ = WXAuthLoginDelegate::ofApplication();
}

void JourneyLoginInViewController::initWithFullScreen(bool fullScreen, std::int32_t tag) {
    bFullScreen_ = fullScreen ? 1 : 0;
    functionTag_ = tag;
}

// Type 0 is the normal login with the quick logins below it, 1 binds an outside account, and 2
// opens the homepage after the login. viewDidLoad reads the type once, so a later change would
// leave the wrong buttons in place.
void JourneyLoginInViewController::initWithType(std::int32_t type) { loginType_ = type; }

// The rows are made in viewDidLoad. Before that the result is null, and callers have to reckon
// with it.
ui::TextFieldPtr JourneyLoginInViewController::accountField() const {
    return accountRow_ ? accountRow_->textField() : nullptr;
}
ui::TextFieldPtr JourneyLoginInViewController::passwordField() const {
    return passwordRow_ ? passwordRow_->textField() : nullptr;
}

void JourneyLoginInViewController::viewDidLoad() {
    using journey_login_detail::S;
    ZelUIViewController::viewDidLoad();
    auto me = self<JourneyLoginInViewController>();
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double W = ZelScreenMetrics::screenWidth();

    auto logo = ui::ImageView::createWithFrame({(W - S(80)) / 2, S(30), S(80), S(80)});
    logo->setImage(ui::Image::imageNamed("ZelvaneIcon"));
    view()->addSubview(logo);

    // Both rows get a Done key and this screen as delegate, which is how textFieldShouldReturn
    // comes to close the keyboard.
    auto row = [&](double top, const char* title, const char* placeholder) {
        auto r = SingleInputView::createWithFrame({S(20), top, W - S(40), S(50)});
        r->titleField()->setText(title);
        r->textField()->setPlaceholder(placeholder);
        r->textField()->setReturnKeyType(ui::ReturnKeyType::Done);
        r->textField()->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(me));
        view()->addSubview(r);
        return r;
    };
    // The row must be stored before accountField() is used on the next lines, as that getter reads
    // accountRow_.
    accountRow_ = row(S(140), "账   户", "请输入用户名或手机号");
    accountField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    accountField()->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    // The name of the last login is filled in, so often only the password has to be typed; an
    // empty stored name is passed over.
    if (auto last = ns::UserDefaults::standardUserDefaults()->stringForKey("lastUsername"); last && !last->empty())
        accountField()->setText(*last);
    passwordRow_ = row(S(190), "密   码", "请输入密码");
    passwordField()->setSecureTextEntry(true);

    mainButton_ = RoundRectTitleButton::createWithFrame(RoundRectTitleButton::defaultRectAtTop(S(265)));
    // The same button serves two purposes. Registration is offered beside the login but not beside
    // the binding.
    if (loginType_ == 1) {
        setTitle("绑定");
        mainButton_->setTitle(std::string("绑 定"), ui::ControlStateNormal);
        zelAddAction(*mainButton_, zelAction(me, &JourneyLoginInViewController::bindZelvane));
    } else {
        setTitle("登录");
        mainButton_->setTitle(std::string("登  录"), ui::ControlStateNormal);
        zelAddAction(*mainButton_, zelAction(me, &JourneyLoginInViewController::loginZelvane));
        navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
            "注册", zelAction(me, &JourneyLoginInViewController::registerAccount)));
    }
    view()->addSubview(mainButton_);

    auto forget = ui::Button::buttonWithType(ui::ButtonType::Custom);
    forget->setFrame({(W - S(100)) / 2, S(315), S(100), S(30)});
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(14));
    attributes.foregroundColor = qorinColor::hexColor("#53ab3a");
    attributes.underlineStyle = ui::UnderlineStyleSingle;
    forget->setAttributedTitle(ui::AttributedString("忘记密码", attributes), ui::ControlStateNormal);
    zelAddAction(*forget, zelAction(me, &JourneyLoginInViewController::forgetPassword));
    view()->addSubview(forget);
    // Types 1 and 2 get no quick logins, and as the Alipay request is sent from that method, they
    // do not send it either.
    if (loginType_ == 0) buildThirdPartArea(S(350));

    // A swipe down puts the view back and closes the keyboard.
    std::weak_ptr<JourneyLoginInViewController> weak = me;
    // The view holds the recognizer and the screen holds the view, so a strong pointer in this
    // closure would keep the screen alive for good. The animation below may hold it strongly, as
    // it soon ends.
    auto swipe = HideKeyboardGestureRecognizer::createWithTarget([weak](ui::GestureRecognizer&) {
        auto s = weak.lock();
        if (!s) return;
        ui::View::animateWithDuration(0.2, [s] { s->view()->setFrame(s->viewInitFrame_); });
        s->view()->endEditing(true);
    });
    view()->addGestureRecognizer(swipe);
}

// The frame at this moment counts as the resting position, to which the swipe and loginZelvane
// return the view. It is taken again at each appearance.
void JourneyLoginInViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    viewInitFrame_ = view()->frame();
}

std::optional<bool> JourneyLoginInViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// Finds the first fault in a fixed order, name before password and missing before malformed, and
// shows just that one. The name may be either a login name or a mobile number, so it is refused
// only if it fits neither pattern. True means there was no fault and the caller may send.
bool JourneyLoginInViewController::checkUserInfo() {
    namespace q = qorinUIViewController;
    const std::string name = loginSupport::trimField(accountField());
    const std::string password = loginSupport::trimField(passwordField());
    // The keyboard goes away whether or not a fault is found.
    view()->endEditing(true);
    const char* fault = nullptr;
    if (name.empty())
        fault = "对不起，请您输入登录名";
    else if (!q::usernameJudgeWithString(name) && !q::mobileJudgeWithString(name))
        fault = "对不起，您输入登录名不合规范，请重新输入";
    else if (password.empty())
        fault = "对不起，请您输入密码";
    else if (!q::pwdJudgeWithString(password))
        fault = "对不起，您输入密码有误，请重新输入";
    if (fault) loginSupport::alert(fault);
    return !fault;
}

void JourneyLoginInViewController::loginZelvane() {
    // Puts the view back before anything else, so that it is also in place when a fault is
    // reported.
    view()->setFrame(viewInitFrame_);
    if (!checkUserInfo()) return;
    // One of the two ids is enough to go on; with neither, no request is sent.
    if (!LocalDataManager::getClientID() && !LocalDataManager::getSID()) return;
    ZelRequestHandler::invoke(loginSupport::api(journey_login_detail::kLoginApi),
                              ns::Value::dictionary({{"userName", loginSupport::trimField(accountField())},
                                                     {"passWord", loginSupport::trimField(passwordField())}}),
                              self<JourneyLoginInViewController>(), 2);
}

void JourneyLoginInViewController::bindZelvane() {
    if (!checkUserInfo()) return;
    auto user = LocalDataManager::getActiveUser();
    // The account to bind is the first outside account of the active user. Without a user, an
    // account or a usable first entry there is nothing to bind, and the method ends before
    // sending.
    if (!user || user->userTwitters.empty() || !user->userTwitters.front()) return;
    const auto& account = *user->userTwitters.front();
    // The outside account's keys and the typed name and password go out in one request, so the
    // server can join the two accounts.
    ZelRequestHandler::invoke(loginSupport::api(journey_login_detail::kBindApi),
                              ns::Value::dictionary({{"rcerttype", account.twitterType},
                                                     {"rtwitterkey", account.twitterKey},
                                                     {"rtwitterpwd", account.twitterPwd},
                                                     {"period", account.twitterPeriod},
                                                     {"rtwitterId", account.twitterID},
                                                     {"rusername", accountField()->text()},
                                                     {"ruserpwd", passwordField()->text()}}),
                              self<JourneyLoginInViewController>(), 2);
}

void JourneyLoginInViewController::registerAccount() {
    loginSupport::trimField(accountField());
    loginSupport::trimField(passwordField());
    view()->endEditing(true);
    auto next = VerifyPhoneForRegisterViewController::create();
    // Delegate and tag are handed on, so that a registration finished there can be reported to the
    // same opener as a login here.
    next->setLoginDelegate(delegate_);
    next->setFunctionTag(functionTag_);
    if (auto* nav = navigationController()) nav->pushViewController(next, true);
}

void JourneyLoginInViewController::forgetPassword() {
    loginSupport::trimField(accountField());
    loginSupport::trimField(passwordField());
    view()->endEditing(true);
    // Unlike the registration, the recovery screen is given neither the delegate nor the tag.
    if (auto* nav = navigationController()) nav->pushViewController(JourneyReGetPwdViewController::create(), true);
}

// The opener hears of the cancelled login before the screen is dismissed.
void JourneyLoginInViewController::navDismissClicked() {
    if (auto d = delegate()) d->cancelLogin();
    ZelUIViewController::navDismissClicked();
}

void JourneyLoginInViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == journey_login_detail::kLoginApi) {
        // The nearby login uses the same service number as the ordinary one, so the number alone
        // does not tell them apart; loginTypeText_ does.
        if (loginTypeText_ == kNearbyLoginType)
            handleNearbyLoginReply(service->data());
        else
            handleLoginReply(service->data());
    } else if (service->serviceType() == journey_login_detail::kBindApi) {
        handleBindReply(service->data());
    } else if (service->serviceType() == kAliTipApi) {
        handleAliTip(service->data());
    } else if (service->serviceType() == kAppKeyApi) {
        handleAppKey(service->data());
    }
}

void JourneyLoginInViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                               const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    // The service is tested for null before its type is read; the failure is only logged here,
    // after the base class has dealt with it.
    if (service && service->serviceType() == journey_login_detail::kLoginApi) ns::logDebug("login failture\n");
}

// A refused login shows the server's message or a fixed one. A non-zero loginStatus goes on to the
// phone check, and only a complete record that could be saved leads to finishLogin.
void JourneyLoginInViewController::handleLoginReply(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        loginSupport::alert(r.message(WeiboLoginHelper::kLoginFailedText));
        return;
    }
    const ns::Value& pdata = r.success();
    // Marked before loginStatus is examined, so the homepage is also brought up to date when the
    // login is completed on the phone-check screen.
    UserOperationRecorder::sharedInstance()->updateHomepageShouldUpdateStatus(true);
    if (reply_values::code(pdata["loginStatus"]) != 0) {
        // Nothing is saved and the opener is not told at this point. The next screen gets the
        // typed account and password, the number from the reply, and the delegate and tag it needs
        // to finish the login itself.
        auto step = VerifyPhoneForLoginViewController::create();
        step->setLoginStatus(pdata["loginStatus"].integerValue());
        step->setAccount(loginSupport::trimField(accountField()));
        step->setPassword(loginSupport::trimField(passwordField()));
        step->setPhone(pdata["puserinfo"]["pmob"].stringValue());
        step->setLoginDelegate(delegate_);
        step->setFunctionTag(functionTag_);
        if (auto* nav = navigationController()) nav->pushViewController(step, true);
        return;
    }
    // Without a user record there is nobody logged in: not a login.
    if (!pdata["puserinfo"].isDictionary()) {
        loginSupport::alert("返回数据异常");
        return;
    }
    // Saving can fail. Stopping here keeps the opener from being told of a login that was not
    // stored.
    if (!loginSupport::saveCompletedLogin(pdata, accountField()->text())) {
        loginSupport::alert("返回数据异常");
        return;
    }
    finishLogin();
}

// Type 2 goes straight to the homepage, and the delegate is not called. Otherwise the delegate is
// told first, with the tag it was opened with, and the screen is closed after that.
void JourneyLoginInViewController::finishLogin() {
    if (loginType_ == 2) {
        FunctionProxy::openHomepage();
        return;
    }
    if (auto d = delegate()) d->loginDidSuccess(functionTag_);
    closeLogin();
}

void JourneyLoginInViewController::closeLogin() {
    // Asked of whatever presented the login, so that a screen the login
    // presented itself (an authorisation page still on its way out) goes
    // along, and the login is not left standing.
    if (auto* host = presentingViewController()) host->dismissViewControllerAnimated(true);
}

// Stores the user and starts the session with nearby devices. A refused or incomplete reply ends
// it without a message, and unlike the ordinary login it neither calls the delegate nor closes the
// screen.
void JourneyLoginInViewController::handleNearbyLoginReply(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& pdata = r.success();
    if (!r.succeeded() || !pdata["puserinfo"].isDictionary()) return;
    // The password is taken out of the record before it is stored, and the steps after this one
    // depend on the record having been saved.
    if (!LocalDataManager::saveAllInfo(loginSupport::withoutPassword(pdata, "puserinfo"))) return;
    loginSupport::saveCompanyAndChatFlag(pdata, pdata["puserinfo"]);
    LocalDataManager::saveLoginName(accountField()->text());
    auto user = LocalDataManager::getActiveUser();
    if (!user) return;
    // The nickname is preferred, then the user name; with neither, no session is started, as it
    // would have no name to show.
    const std::string name = !user->nickName.empty() ? user->nickName : user->userName.value_or("");
    if (!name.empty()) NearbyDeviceSession::shared()->startWithDisplayName(name);
}

void JourneyLoginInViewController::handleBindReply(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        loginSupport::alert(r.message("绑定失败，请稍后再试"));
        return;
    }
    const ns::Value& pdata = r.success();
    // This reply keeps the user under s2cUserinfo, not under puserinfo as the login does, and so
    // has its own way of saving.
    if (!LocalDataManager::saveAllInfoNew(loginSupport::withoutPassword(pdata, "s2cUserinfo"))) return;
    // The nickname from the reply is kept as the login name if there is one, otherwise the account
    // as it was typed.
    const std::string name = pdata["s2cUserinfo"]["pnickname"].exists()
                                 ? pdata["s2cUserinfo"]["pnickname"].stringValue()
                                 : accountField()->text();
    LocalDataManager::saveLoginName(name);
    // Binding returns to the start of its own navigation stack and does not dismiss it.
    if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

// ---- The quick logins ----

namespace journey_login_detail {

// A missing setting, or one that is not text, comes back as an empty string, which auth_V2 takes
// as not configured.
std::string setting(const char* key) {
    const ns::Value v = ns::Settings::shared()->value(key);
    return v.isString() ? v.stringValue() : std::string();
}

// The tag is more than a label: the quick-login buttons share one handler, and
// loginThirdpartAccount picks the service by it.
ui::ButtonPtr serviceButton(const char* image, long tag, const cg::Rect& frame) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setImage(ui::Image::imageNamed(image), ui::ControlStateNormal);
    b->setTag(tag);
    return b;
}

}  // namespace journey_login_detail

void JourneyLoginInViewController::buildThirdPartArea(double top) {
    using journey_login_detail::S;
    auto me = self<JourneyLoginInViewController>();
    const double W = ZelScreenMetrics::screenWidth();
    // The handler is stored in the buttons, which the screen owns, so it holds the screen weakly
    // to avoid a cycle. It is given a plain control, hence the cast back to a button.
    auto press = [weak = std::weak_ptr<JourneyLoginInViewController>(me)](ui::Control& c) {
        auto s = weak.lock();
        if (auto* b = dynamic_cast<ui::Button*>(&c); s && b) s->loginThirdpartAccount(*b);
    };
    const double icon = S(44);
    aliButton_ = journey_login_detail::serviceButton("zhifubaoIcon", kAliTag, {(W - icon) / 2, top, icon, icon});
    aliButton_->addTarget(press, ui::ControlEventTouchUpInside);
    // Button and label start hidden. They appear only if the server's answer, handled in
    // handleAliTip, allows it and the Alipay app is there.
    aliButton_->setHidden(true);
    view()->addSubview(aliButton_);
    aliLabel_ = ui::Label::createWithFrame({0, top + icon + S(4), W, S(18)});
    aliLabel_->setText("支付宝快捷登录");
    aliLabel_->setTextAlignment(ui::TextAlignment::Center);
    aliLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(12)));
    aliLabel_->setTextColor(qorinColor::hexColor("#666666"));
    aliLabel_->setHidden(true);
    view()->addSubview(aliLabel_);

    const double otherTop = top + icon + S(36);
    otherLabel_ = ui::Label::createWithFrame({(W - S(80)) / 2, otherTop, S(80), S(18)});
    otherLabel_->setText("其他方式");
    otherLabel_->setTextAlignment(ui::TextAlignment::Center);
    otherLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(12)));
    otherLabel_->setTextColor(qorinColor::hexColor("#999999"));
    view()->addSubview(otherLabel_);
    for (double x : {S(20), (W + S(80)) / 2 + S(8)}) {
        auto line = ui::View::createWithFrame({x, otherTop + S(9), (W - S(80)) / 2 - S(28), 0.5});
        line->setBackgroundColor(qorinColor::hexColor("#dddddd"));
        view()->addSubview(line);
    }
    const double rowTop = otherTop + S(30);
    // The icons are centred on the quarters of the width, at 93.75, 187.5 and 281.25 for a width
    // of 375. The places are fixed, so a hidden icon leaves its gap.
    const double step = W / 4;
    weixinButton_ = journey_login_detail::serviceButton("weixinIcon@2x", kWeixinTag, {step - icon / 2, rowTop, icon, icon});
    weiboButton_ = journey_login_detail::serviceButton("weiboIcon@2x", kSinaTag, {2 * step - icon / 2, rowTop, icon, icon});
    qqButton_ = journey_login_detail::serviceButton("QQIcon@2x", kQQTag, {3 * step - icon / 2, rowTop, icon, icon});
    // WeChat and QQ are offered only if their apps are installed; the Weibo button is shown in
    // either case.
    weixinButton_->setHidden(!isWeixinInstalled());
    qqButton_->setHidden(!isQQInstalled());
    for (const auto& b : {weixinButton_, weiboButton_, qqButton_}) {
        b->addTarget(press, ui::ControlEventTouchUpInside);
        view()->addSubview(b);
    }
    // Sent last, when the button and the label that its answer changes already exist.
    ZelRequestHandler::invoke(loginSupport::api(kAliTipApi), ns::Value::dictionary({{"index", 1}}), me, 0);
}

void JourneyLoginInViewController::handleAliTip(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    if (pdata["remindtxt"].isString()) {
        const std::string text = pdata["remindtxt"].stringValue();
        if (aliLabel_) aliLabel_->setText(text);
        // The text is stored as well as shown, under the same key the reply uses.
        ns::UserDefaults::standardUserDefaults()->setObject(ns::Value(text), "remindtxt");
    }
    // A 1 hides the Alipay login, a 0 leaves it to whether the app is installed. With another
    // value nothing changes, so the button stays as it was, hidden at first.
    const long closed = pdata["isCloseThirdPartyLogin"].integerValue();
    bool hide;
    if (closed == 1)
        hide = true;
    else if (closed == 0)
        hide = !isAliInstalled();
    else
        return;
    if (aliButton_) aliButton_->setHidden(hide);
    if (aliLabel_) aliLabel_->setHidden(hide);
}

void JourneyLoginInViewController::loginThirdpartAccount(ui::Button& sender) {
    switch (sender.tag()) {
        case kSinaTag: loginSinaWeibo(); break;
        case kQQTag: loginQQ(); break;
        case kWeixinTag: loginWeichat(); break;
        case kAliTag: aliTrustLoad(); break;
        default: break;
    }
}

// Weibo and QQ share the path through getAppKeyAndSecret and differ only in the service type, 0
// here and 2 for QQ.
void JourneyLoginInViewController::loginSinaWeibo() { getAppKeyAndSecret(0); }

void JourneyLoginInViewController::loginQQ() {
    // Asked again at the press, because the button's visibility was settled when the view was
    // built.
    if (!isQQInstalled()) return;
    getAppKeyAndSecret(2);
}

void JourneyLoginInViewController::getAppKeyAndSecret(int serviceType) {
    // The chosen service is remembered here because handleAppKey takes it from this field and not
    // from the reply. A second choice before the answer replaces the first.
    currentService_ = WeiboServiceManager::weiboServiceByType(serviceType);
    ZelRequestHandler::invoke(loginSupport::api(kAppKeyApi),
                              ns::Value::dictionary({{"rtype", std::to_string(serviceType)}}),
                              self<JourneyLoginInViewController>(), 2);
}

void JourneyLoginInViewController::handleAppKey(const ns::Value& reply) {
    const ServerReply r(reply);
    // A key that arrives with no service chosen has nowhere to go and is dropped.
    if (!currentService_) return;
    if (!r.succeeded()) {
        loginSupport::alert(r.message(WeiboLoginHelper::kLoginFailedText));
        return;
    }
    const ns::Value& pdata = r.success();
    // The key has to be in the service before the login starts on the next line.
    currentService_->updateAppKey(pdata["pappkey"].stringValue(), pdata["papppwd"].stringValue());
    loginCurrentWeiboService();
}

// The helper reports through two callbacks, each of which looks up the screen again, so an answer
// that comes after the screen has gone is ignored.
void JourneyLoginInViewController::loginCurrentWeiboService() {
    std::weak_ptr<JourneyLoginInViewController> weak = self<JourneyLoginInViewController>();
    WeiboLoginHelper::sharedInstance()->loginWithService(
        currentService_, self<JourneyLoginInViewController>(),
        [weak](const WeiboServicePtr& s) {
            if (auto me = weak.lock()) me->weiboLoginSuccess(s);
        },
        [weak](const WeiboServicePtr& s) {
            if (auto me = weak.lock()) me->weiboLoginFailed(s);
        },
        // A token held from earlier still goes through the server login.
        WeiboLoginHelper::kHeldTokenThenServer);
}

void JourneyLoginInViewController::loginWeichat() {
    // Without an authorisation delegate the press has no effect.
    if (auto auth = authDelegate()) auth->loginAuthWithController(self<JourneyLoginInViewController>());
}

// Fetches the token as JSON and gives it to the login helper. The screen may be gone when the
// answer comes, in which case nothing more happens.
void JourneyLoginInViewController::httpRequestByUrl(const std::string& url) {
    std::weak_ptr<JourneyLoginInViewController> weak = self<JourneyLoginInViewController>();
    WeiboLoginHelper::fetchJSON(ns::percentEncode(url), [weak](const ns::Value& token) {
        auto me = weak.lock();
        if (!me) return;
        // A missing token is passed on as an empty dictionary, so the helper is called in that
        // case too and the attempt still has an outcome.
        const ns::Value handed = token.isNil() ? ns::Value::dictionary({}) : ns::Value::dictionary({{"token", token}});
        WeiboLoginHelper::sharedInstance()->loginMaroveskAccount(
            handed, me,
            [weak](const WeiboServicePtr& s) {
                if (auto m = weak.lock()) m->weiboLoginSuccess(s);
            },
            [weak](const WeiboServicePtr& s) {
                if (auto m = weak.lock()) m->weiboLoginFailed(s);
            });
    });
}

void JourneyLoginInViewController::aliTrustLoad() { auth_V2(); }

// Builds the text that is to be signed. Both ids must be 16 UTF-16 units long; otherwise the
// result is empty, and auth_V2 stops there.
std::string JourneyLoginInViewController::aliAuthInfo(const std::string& partnerId, const std::string& appId) {
    if (ns::utf16Length(partnerId) != 16 || ns::utf16Length(appId) != 16) return {};
    std::string authType = "AUTHACCOUNT";
    // A non-empty value in the user defaults takes the place of the built-in type.
    if (auto v = ns::UserDefaults::standardUserDefaults()->stringForKey("authType"); v && !v->empty()) authType = *v;
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"apiname", "com.alipay.account.auth"}, {"app_id", appId},       {"app_name", "mc"},
        {"auth_type", authType},                {"biz_type", "openservice"}, {"method", "alipay.open.auth.sdk.code.get"},
        {"pid", partnerId},                     {"product_id", "APP_FAST_LOGIN"}, {"scope", "kuaijie"},
        {"target_id", "11267633ryjp"}};
    std::vector<std::string> items;
    // Only the values are encoded, so that the "=" and "&" added here remain the only separators.
    for (const auto& [k, v] : fields) items.push_back(k + "=" + ns::percentEncode(v));
    // Signer and verifier must see the same order. No key is the beginning of another, so sorting
    // the whole items sorts them by key: apiname, app_id, app_name and so on.
    std::sort(items.begin(), items.end());
    std::string out;
    // The separator is left out while the result is still empty, so the text does not begin with
    // "&".
    for (const auto& item : items) out += (out.empty() ? "" : "&") + item;
    return out;
}

// Signs with RSA and SHA-1 and makes the bytes fit for a query: Base64 can contain "+", "/" and
// "=", so it is percent-encoded, "+" becoming "%2B". An empty result means that no signature could
// be made.
std::string JourneyLoginInViewController::aliSign(const std::string& text, const std::string& privateKey) {
    auto signature = ns::crypto::rsaSha1Sign(privateKey, ns::crypto::bytesOf(text));
    if (!signature || signature->empty()) return {};
    return ns::percentEncode(ns::base64Encode(std::span<const std::uint8_t>(signature->data(), signature->size())), {},
                             ns::kURLReservedCharacters);
}

// Reads the login record out of a text such as "auth_code=ab12&result_code=200", which gives ab12
// as ruserkey. The first filled-in value of each name counts, and the order of the items does not
// matter.
std::optional<ns::Value> JourneyLoginInViewController::aliLoginRecord(const ns::Value& result) {
    std::optional<std::string> code;
    std::optional<long> resultCode;
    for (const auto& item : ns::componentsSeparatedByString(result["result"].stringValue(), "&")) {
        // The name with its "=" is 10 characters long, so a longer item is one that really has a
        // value; result_code works the same way with 12.
        if (!code && item.size() > 10 && item.rfind("auth_code=", 0) == 0) code = item.substr(10);
        if (!resultCode && item.size() > 12 && item.rfind("result_code=", 0) == 0)
            resultCode = std::strtol(item.c_str() + 12, nullptr, 10);
    }
    // Both parts are required. A result code that is missing, or is not a number and so reads as
    // 0, is refused like any code other than 200.
    if (!code || resultCode.value_or(0) != 200) return std::nullopt;
    return ns::Value::dictionary({{"rcerttype", 4}, {"ruserkey", *code}, {"period", "7200"}});
}

// Collects the settings, builds and signs the request text, and passes it to the Alipay service.
// Each step needs the result of the one before and ends the method if that is empty; only missing
// settings are reported to the user.
void JourneyLoginInViewController::auth_V2() {
    using journey_login_detail::setting;
    const std::string pid = setting("alipay.partnerId");
    const std::string appId = setting("alipay.appId");
    const std::string key = setting("alipay.privateKey");
    if (pid.empty() || appId.empty() || key.empty()) {
        loginSupport::alert("缺少pid或者appID或者私钥。", std::string("提示"));
        return;
    }
    const std::string info = aliAuthInfo(pid, appId);
    if (info.empty()) return;
    const std::string signature = aliSign(info, key);
    if (signature.empty()) return;
    // The signature covers info alone, so sign and sign_type are added only after signing.
    const std::string request = info + "&sign=" + signature + "&sign_type=RSA";
    std::weak_ptr<JourneyLoginInViewController> weak = self<JourneyLoginInViewController>();
    alipay::Service::defaultService()->auth_V2WithInfo(request, setting("alipay.scheme"), [weak](const ns::Value& result) {
        auto me = weak.lock();
        if (!me) return;
        // A result without a usable code, as when the authorisation did not go through, ends here
        // and leaves the login open.
        if (auto record = aliLoginRecord(result)) me->aliLoginSuccess(*record);
    });
}

// From here on Alipay takes the same way as the other services: the helper performs the server
// login, and the outcome comes back through the same two methods.
void JourneyLoginInViewController::aliLoginSuccess(const ns::Value& record) {
    std::weak_ptr<JourneyLoginInViewController> weak = self<JourneyLoginInViewController>();
    WeiboLoginHelper::sharedInstance()->aliloginTravelAccount(
        record, self<JourneyLoginInViewController>(),
        [weak](const WeiboServicePtr& s) {
            if (auto me = weak.lock()) me->weiboLoginSuccess(s);
        },
        [weak](const WeiboServicePtr& s) {
            if (auto me = weak.lock()) me->weiboLoginFailed(s);
        });
}

// The type is not looked at, unlike in finishLogin: the quick-login buttons are built for type 0
// only, where telling the delegate and closing is the right end.
void JourneyLoginInViewController::weiboLoginSuccess(const WeiboServicePtr&) {
    // The opener waits for the outcome, as after the own-account login.
    if (auto d = delegate()) d->loginDidSuccess(functionTag_);
    closeLogin();
}

// A failed attempt leaves the screen open and the delegate uninformed, so another way in can still
// be tried.
void JourneyLoginInViewController::weiboLoginFailed(const WeiboServicePtr&) {}

// Either address scheme is enough to count as installed; without an application object the answer
// is no.
bool JourneyLoginInViewController::isAliInstalled() {
    auto app = ui::Application::sharedApplication();
    return app && (app->canOpenURL("safepay://alipayclient") || app->canOpenURL("alipay://alipayclient"));
}

bool JourneyLoginInViewController::isQQInstalled() { return tencent::TencentOAuth::iphoneQQInstalled(); }

bool JourneyLoginInViewController::isWeixinInstalled() { return wx::Api::isWXAppInstalled(); }
