#include "app/login/JourneyLoginInViewController.h"

#include "app/login/JourneyReGetPwdViewController.h"
#include "app/login/LoginSupport.h"
#include "app/login/NearbyDeviceSession.h"
#include "app/login/VerifyPhoneForLoginViewController.h"
#include "app/login/VerifyPhoneForRegisterViewController.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/services/ZelRequestHandler.h"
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
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(JourneyLoginInViewController, [](auto& c) {
    using S = JourneyLoginInViewController;
    c.property("fullScreen", &S::fullScreen, &S::setFullScreen);
    c.property("tag", &S::functionTag, &S::setFunctionTag);
    c.property("functionTag", &S::functionTag, &S::setFunctionTag);
    c.property("type", &S::type, &S::setType);
})

namespace journey_login_detail {

inline double S(double v) { return ZelScreenMetrics::length375(v); }

constexpr int kLoginApi = 16;
constexpr int kBindApi = 155;

std::shared_ptr<JourneyLoginInViewController> presentLogin(ui::ViewController& over,
                                                           std::weak_ptr<LoginDelegate> delegate) {
    auto login = JourneyLoginInViewController::createWithFullScreen(true, 0);
    login->setDelegate(std::move(delegate));
    login->setAuthDelegate(ui::Application::sharedApplication()->delegate());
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

bool JourneyLoginInViewController::needLoginWithController(ui::ViewController& controller,
                                                           std::weak_ptr<LoginDelegate> delegate) {
    if (ZelUtil::checkUserLogin()) return false;
    journey_login_detail::presentLogin(controller, std::move(delegate));
    return true;
}

std::shared_ptr<JourneyLoginInViewController> JourneyLoginInViewController::showLoginWithDelegate(
    std::weak_ptr<LoginDelegate> delegate) {
    auto window = ui::Application::sharedApplication()->keyWindow();
    auto root = window ? ui::rootViewController(*window) : nullptr;
    if (!root) return nullptr;
    return journey_login_detail::presentLogin(*root, std::move(delegate));
}

JourneyLoginInViewController::~JourneyLoginInViewController() { WeiboLoginHelper::sharedInstance()->cancelLogin(); }

void JourneyLoginInViewController::initWithFullScreen(bool fullScreen, std::int32_t tag) {
    bFullScreen_ = fullScreen ? 1 : 0;
    functionTag_ = tag;
}

void JourneyLoginInViewController::initWithType(std::int32_t type) { loginType_ = type; }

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

    auto row = [&](double top, const char* title, const char* placeholder) {
        auto r = SingleInputView::createWithFrame({S(20), top, W - S(40), S(50)});
        r->titleField()->setText(title);
        r->textField()->setPlaceholder(placeholder);
        r->textField()->setReturnKeyType(ui::ReturnKeyType::Done);
        r->textField()->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(me));
        view()->addSubview(r);
        return r;
    };
    accountRow_ = row(S(140), "账   户", "请输入用户名或手机号");
    accountField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    accountField()->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    if (auto last = ns::UserDefaults::standardUserDefaults()->stringForKey("lastUsername"); last && !last->empty())
        accountField()->setText(*last);
    passwordRow_ = row(S(190), "密   码", "请输入密码");
    passwordField()->setSecureTextEntry(true);

    mainButton_ = RoundRectTitleButton::createWithFrame(RoundRectTitleButton::defaultRectAtTop(S(265)));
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

    // A swipe down puts the view back and closes the keyboard.
    std::weak_ptr<JourneyLoginInViewController> weak = me;
    auto swipe = HideKeyboardGestureRecognizer::createWithTarget([weak](ui::GestureRecognizer&) {
        auto s = weak.lock();
        if (!s) return;
        ui::View::animateWithDuration(0.2, [s] { s->view()->setFrame(s->viewInitFrame_); });
        s->view()->endEditing(true);
    });
    view()->addGestureRecognizer(swipe);
}

void JourneyLoginInViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    viewInitFrame_ = view()->frame();
}

std::optional<bool> JourneyLoginInViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

bool JourneyLoginInViewController::checkUserInfo() {
    namespace q = qorinUIViewController;
    const std::string name = loginSupport::trimField(accountField());
    const std::string password = loginSupport::trimField(passwordField());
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
    view()->setFrame(viewInitFrame_);
    if (!checkUserInfo()) return;
    if (!LocalDataManager::getClientID() && !LocalDataManager::getSID()) return;
    ZelRequestHandler::invoke(loginSupport::api(journey_login_detail::kLoginApi),
                              ns::Value::dictionary({{"userName", loginSupport::trimField(accountField())},
                                                     {"passWord", loginSupport::trimField(passwordField())}}),
                              self<JourneyLoginInViewController>(), 2);
}

void JourneyLoginInViewController::bindZelvane() {
    if (!checkUserInfo()) return;
    auto user = LocalDataManager::getActiveUser();
    if (!user || user->userTwitters.empty() || !user->userTwitters.front()) return;
    const auto& account = *user->userTwitters.front();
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
    next->setLoginDelegate(delegate_);
    next->setFunctionTag(functionTag_);
    if (auto* nav = navigationController()) nav->pushViewController(next, true);
}

void JourneyLoginInViewController::forgetPassword() {
    loginSupport::trimField(accountField());
    loginSupport::trimField(passwordField());
    view()->endEditing(true);
    if (auto* nav = navigationController()) nav->pushViewController(JourneyReGetPwdViewController::create(), true);
}

void JourneyLoginInViewController::navDismissClicked() {
    if (auto d = delegate()) d->cancelLogin();
    ZelUIViewController::navDismissClicked();
}

void JourneyLoginInViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == journey_login_detail::kLoginApi) {
        if (loginTypeText_ == kNearbyLoginType)
            handleNearbyLoginReply(service->data());
        else
            handleLoginReply(service->data());
    } else if (service->serviceType() == journey_login_detail::kBindApi) {
        handleBindReply(service->data());
    }
}

void JourneyLoginInViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                               const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service && service->serviceType() == journey_login_detail::kLoginApi) std::fprintf(stderr, "login failture\n");
}

void JourneyLoginInViewController::handleLoginReply(const ns::Value& reply) {
    const ns::Value& presp = loginSupport::presp(reply);
    if (!loginSupport::hasPdata(reply)) {
        loginSupport::alert(presp["perrmsg"].stringValue());
        return;
    }
    const ns::Value& pdata = presp["pdata"];
    UserOperationRecorder::sharedInstance()->updateHomepageShouldUpdateStatus(true);
    if (pdata["loginStatus"].intValue() != 0) {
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
        loginSupport::alert(presp["perrmsg"].stringValue().empty() ? "返回数据异常" : presp["perrmsg"].stringValue());
        return;
    }
    if (!loginSupport::saveCompletedLogin(pdata, accountField()->text())) {
        loginSupport::alert("返回数据异常");
        return;
    }
    finishLogin();
}

bool JourneyLoginInViewController::isPresented() const {
    auto* nav = navigationController();
    return (nav && nav->presentingViewController()) || presentingViewController();
}

void JourneyLoginInViewController::finishLogin() {
    if (loginType_ == 2) {
        FunctionProxy::openHomepage();
        return;
    }
    if (auto d = delegate()) d->loginDidSuccess(functionTag_);
    if (!isPresented()) return;
    if (auto* nav = navigationController())
        nav->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void JourneyLoginInViewController::handleNearbyLoginReply(const ns::Value& reply) {
    if (!loginSupport::hasPdata(reply)) return;
    const ns::Value& pdata = loginSupport::presp(reply)["pdata"];
    if (!pdata["puserinfo"].isDictionary()) return;
    if (!LocalDataManager::saveAllInfo(loginSupport::withoutPassword(pdata, "puserinfo"))) return;
    loginSupport::saveCompanyAndChatFlag(pdata, pdata["puserinfo"]);
    LocalDataManager::saveLoginName(accountField()->text());
    auto user = LocalDataManager::getActiveUser();
    if (!user) return;
    const std::string name = !user->nickName.empty() ? user->nickName : user->userName.value_or("");
    if (!name.empty()) NearbyDeviceSession::shared()->startWithDisplayName(name);
}

void JourneyLoginInViewController::handleBindReply(const ns::Value& reply) {
    const ns::Value& presp = loginSupport::presp(reply);
    if (!loginSupport::hasPdata(reply)) {
        loginSupport::alert(presp["perrmsg"].stringValue());
        return;
    }
    const ns::Value& pdata = presp["pdata"];
    if (!LocalDataManager::saveAllInfoNew(loginSupport::withoutPassword(pdata, "s2cUserinfo"))) return;
    const std::string name = pdata["s2cUserinfo"]["pnickname"].exists()
                                 ? pdata["s2cUserinfo"]["pnickname"].stringValue()
                                 : accountField()->text();
    LocalDataManager::saveLoginName(name);
    if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}
