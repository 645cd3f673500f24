/*
 * Lays out three account forms, checks what was typed, sends it and acts on the answer. Each
 * button handler validates first and then calls send with a service number, and replyArrived uses
 * that number to tell which request came back. The mobile form works in two steps, first asking
 * for a code and then submitting number and code together. Whether it changes a number or gives a
 * first one is decided by isRegister_, which must be set before the form is built. After a success
 * the stored user is updated where needed and the form closes; the password form first waits until
 * its alert is dismissed.
 */
#include "app/login/AccountForms.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/profile/UserInfo.h"
#include "app/services/ProductHosts.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(ChangePasswordController)
ZEL_DEFINE_CLASS(UserNameInputController)
ZEL_DEFINE_CLASS(MobileInputController, [](auto& c) {
    using S = MobileInputController;
    // These three can be set by key from outside. initUI reads isRegister and mobileStr while
    // laying out the form, so they have to be in place before that.
    c.property("isRegister", &S::isRegister, &S::setIsRegister).input();
    c.property("strrcerttype", &S::strrcerttype, &S::setStrrcerttype).input();
    c.property("mobileStr", &S::mobileStr, &S::setMobileStr).input();
})

namespace account_forms_detail {
// Both outcomes of the password change use the same alert delegate method; the tag is what tells
// them apart there.
constexpr long kChangedAlertTag = 101;
constexpr long kRefusedAlertTag = 102;
constexpr const char* kPasswordRule = "密码为6-20个字符（英文字母、数字）组合";
}  // namespace account_forms_detail

// ---- password change ----

void ChangePasswordController::initUI() {
    LoginFormScreen::initUI();
    setTitle("修改密码");
    oldField_ = row(20, "原密码", "请输入原密码");
    oldField_->setSecureTextEntry(true);
    newField_ = row(64, "新密码", "6-20位英文字母或数字");
    newField_->setSecureTextEntry(true);
    addButtonAtTop(120, zelAction(self<ChangePasswordController>(), &ChangePasswordController::chagePwd), "更改密码");
}

// The checks run in order and the first that fails ends the method, so one press shows one alert
// at most. The old password has to meet the format rule too, before anything is sent.
void ChangePasswordController::chagePwd() {
    namespace d = account_forms_detail;
    view()->endEditing(true);
    const std::string oldPassword = loginSupport::trimField(oldField_);
    const std::string newPassword = loginSupport::trimField(newField_);
    const std::string title = "修改密码";
    if (oldPassword.empty()) return loginSupport::alert("请输入原密码", title);
    if (newPassword.empty()) return loginSupport::alert("请输入新密码", title);
    if (!qorinUIViewController::pwdJudgeWithString(oldPassword)) {
        // Only the field at fault is emptied; the other keeps its text and need not be typed
        // again.
        oldField_->setText("");
        return loginSupport::alert(d::kPasswordRule, title);
    }
    if (!qorinUIViewController::pwdJudgeWithString(newPassword)) {
        newField_->setText("");
        return loginSupport::alert(d::kPasswordRule, title);
    }
    // The trimmed texts are sent, the same ones that passed the checks above.
    send(18, ns::Value::dictionary({{"rorgpwd", oldPassword}, {"rnewpwd", newPassword}}));
}

void ChangePasswordController::replyArrived(long serviceNumber, const ns::Value& reply) {
    namespace d = account_forms_detail;
    if (serviceNumber != 18) return;
    // Its success carries nothing to read; the server's words are not shown.
    const bool changed = ServerReply(reply, ServerReply::Needs::CodeOnly).succeeded();
    // The form is the alert's delegate for success and refusal alike, held weakly so that an open
    // alert does not keep the form alive.
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(
        std::string("修改密码"), std::string(changed ? "修改成功" : "修改失败"),
        std::weak_ptr<ui::AlertViewDelegate>(self<ChangePasswordController>()), std::string("确定"));
    // The tag is read once the alert has been dismissed, so setting it after the alert is shown is
    // early enough.
    alert->setTag(changed ? d::kChangedAlertTag : d::kRefusedAlertTag);
}

// The form is left only when the success alert has gone. After a refusal it stays open for another
// try.
void ChangePasswordController::alertViewDidDismissWithButtonIndex(ui::AlertView& alertView, long) {
    if (alertView.tag() != account_forms_detail::kChangedAlertTag) return;
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- login name ----

void UserNameInputController::initUI() {
    LoginFormScreen::initUI();
    setTitle("登录名");
    username_ = addTextFieldTop(static_cast<float>(ZelScreenMetrics::length320(40)), "登录名",
                                "请输入数字、字母或下划线", "登陆名用于登录云翼行记，设置后不可修改");
    password_ = addTextFieldTop(static_cast<float>(ZelScreenMetrics::length320(90)), "设置密码",
                                "请输入6-20位英文字母或数字", "密码用于使用登陆名和手机号登录云翼行记");
    password_->setSecureTextEntry(true);
    for (const auto& f : {username_, password_}) {
        f->setReturnKeyType(ui::ReturnKeyType::Done);
        f->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<UserNameInputController>()));
    }
    addButtonAtTop(ZelScreenMetrics::length320(220),
                   zelAction(self<UserNameInputController>(), &UserNameInputController::save), "保存");
}

void UserNameInputController::save() {
    const std::string name = loginSupport::trimmed(username_);
    const std::string password = loginSupport::trimmed(password_);
    if (name.empty() || !qorinUIViewController::usernameJudgeWithString(name))
        return loginSupport::alert("登录名格式不正确，请输入4-16位以字母开头,允许数字和下滑线组成的登录名");
    if (password.empty() || !qorinUIViewController::pwdJudgeWithString(password))
        return loginSupport::alert("密码格式不正确，请输入6-20位字符(英文字母、数字)");
    // The name is remembered as it was sent, because the field may be edited again before the
    // reply comes; replyArrived stores this copy.
    sentName_ = name;
    send(238, ns::Value::dictionary({{"userName", name}, {"passWord", password}}));
}

void UserNameInputController::replyArrived(long serviceNumber, const ns::Value& reply) {
    if (serviceNumber != 238) return;
    const ServerReply r(reply);
    // Two answers must agree: the reply as a whole has to succeed and its status has to be 1. A
    // successful reply with another status is shown as a failure, with the fixed text as the
    // fallback message.
    if (!r.succeeded() || reply_values::code(r.success()["status"]) != 1)
        return loginSupport::alert(r.message("未能设置用户名和密码"));
    // The record keeps the name; the password is not kept on the device.
    if (auto user = LocalDataManager::getActiveUser()) {
        user->userName = sentName_;
        user->regType = -1;
        user->saveToFile();
    }
    // Reached also when no active user is stored, since the server has accepted the name by then.
    completedWithCode(0);
}

// ---- mobile number ----

void MobileInputController::initUI() {
    LoginFormScreen::initUI();
    setTitle(isRegister_ ? "验证手机号" : "修改手机号");
    auto me = self<MobileInputController>();
    // The rows hang from this running offset. When registering, the number is at 20, the code at
    // 64 and the button at 130. When changing, the current number takes 20 and moves the others
    // down by 44, to 64, 108 and 174.
    double top = 20;
    if (!isRegister_) {
        auto current = row(top, "当前手机号", "", ui::KeyboardType::NumberPad, true);
        current->setText(mobileStr_);
        // The current number is shown for reference only and cannot be edited.
        current->setEnabled(false);
        top += 44;
    }
    mobile_ = row(top, "新 手 机 号", "请输入新手机号", ui::KeyboardType::NumberPad, true);
    validateCode_ =
        codeRow(top + 44, "验   证   码", "请输入验证码", zelAction(me, &MobileInputController::getValidateCode));
    // Only prepared here. It starts when the reply to the code request reports success, not when
    // the button is pressed.
    countdown_ = std::make_unique<loginSupport::SmsCountdown>(codeButton_, loginSupport::secondsThenRetry);
    // The submit button is judged again while typing and also when a field is left.
    for (const auto& f : {mobile_, validateCode_})
        zelAddAction(*f, zelAction(me, &MobileInputController::fieldsChanged),
                     ui::ControlEventEditingChanged | ui::ControlEventEditingDidEnd);
    submit_ = addButtonAtTop(top + 110, zelAction(me, &MobileInputController::updateUserMobile), "完成");
    // The events above fire only on edits, so the first state of the button is set by hand. The
    // call must follow the creation of submit_, which fieldsChanged dereferences.
    fieldsChanged();
    if (!isRegister_) addGuideLink();
}

void MobileInputController::addGuideLink() {
    const double W = ZelScreenMetrics::screenWidth();
    auto link = ui::Button::buttonWithType(ui::ButtonType::Custom);
    link->setFrame({0, ZelExtend::clientRect(*this).size.height - 60, W, 30});
    link->setTitle("常见问题", ui::ControlStateNormal);
    link->setTitleColor(qorinColor::hexColor("53ab3a"), ui::ControlStateNormal);
    link->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // The underline: a rule under the title's width.
    const double textWidth = link->titleLabel()->sizeThatFits({W, 30}).width;
    // The rule is centred like the title: with a width of 320 and a title 56 wide it starts at
    // 132.
    auto rule = ui::View::createWithFrame({(W - textWidth) / 2, 23, textWidth, 1});
    rule->setBackgroundColor(qorinColor::hexColor("53ab3a"));
    // Otherwise the rule would take touches meant for the link below it.
    rule->setUserInteractionEnabled(false);
    link->addSubview(rule);
    zelAddAction(*link, zelAction(self<MobileInputController>(), &MobileInputController::showGuide));
    addSubView(link);
    guideLink_ = link;
}

// Builds the help page's address with both id parameters present in either case; on a page that is
// not secure they are left without values. The separators passed to the encoder keep an id
// containing "&" or "=" a single value.
std::string MobileInputController::guideUrl(const std::string& uid, const std::string& cuuid) {
    const std::string page =
        ns::Settings::shared()->string("api.webHost") + "/weixin/suggest/questionDetail.html?commonProblemId=173";
    // The user and the device are named only to a secure product page.
    const bool secure = productHosts::isSecureProductURL(page);
    return page + "&userId=" + (secure ? ns::percentEncode(uid, {}, "&=+?#") : std::string()) +
           "&clientId=" + (secure ? ns::percentEncode(cuuid, {}, "&=+?#") : std::string());
}

void MobileInputController::showGuide() {
    auto user = LocalDataManager::getActiveUser();
    // Without an active user the page is still opened, with an empty user id.
    const std::string uid = user ? user->uid : std::string();
    pushScreen(FunctionProxy::makeWebPage(guideUrl(uid, LocalDataManager::getCUUID().value_or("")), "常见问题"));
}

void MobileInputController::fieldsChanged() { enableWhenBothFilled(*submit_, mobile_, validateCode_); }

// A press only sends the request. The confirmation and the countdown follow in replyArrived, once
// the server has agreed to send the code.
void MobileInputController::getValidateCode() {
    const std::string mobile = loginSupport::trimmed(mobile_);
    if (mobile.empty() || !qorinUIViewController::mobileJudgeWithString(mobile))
        return loginSupport::alert(loginSupport::kMobileFormatMessage);
    send(43, ns::Value::dictionary({{"rmob", mobile}}));
}

void MobileInputController::updateUserMobile() {
    const std::string code = loginSupport::trimmed(validateCode_);
    if (!qorinUIViewController::validateCodeJudgeWithString(code))
        return loginSupport::alert("请输入正确的验证码", std::string("帐户设置提醒"));
    ns::Value params = ns::Value::dictionary({{"mobile", mobile_->text()}, {"validateCode", code}});
    // The certificate type belongs to the first registration of a number only; a plain change goes
    // out without it.
    if (isRegister_) params.set("rcerttype", strrcerttype_);
    // The service number chosen here decides which branch of replyArrived handles the answer: 262
    // for a first number, 240 for a change.
    send(isRegister_ ? 262 : 240, params);
}

void MobileInputController::replyArrived(long serviceNumber, const ns::Value& reply) {
    const ServerReply r(reply);
    if (serviceNumber == 43) {
        if (!r.succeeded()) return loginSupport::alert(r.message(loginSupport::kCodeFailedText));
        // The request can succeed and still carry another result than 0; the confirmation and the
        // countdown are only for 0.
        if (reply_values::code(r.success()["result"]) != 0) return;
        loginSupport::alert("验证码已成功发送到你手机,请准确输入!");
        countdown_->start(std::string("60秒后重新获取"));
    } else if (serviceNumber == 240) {
        if (!r.succeeded() || reply_values::code(r.success()["status"]) != 1)
            return loginSupport::alert(r.message("未能设置手机号"));
        std::string masked = mobile_->text();
        // Hides four digits from the fourth on: 12345678901 is kept as 123****8901. With fewer
        // than 7 characters there are not four digits to hide after the first three, and the text
        // stays as it is.
        if (masked.size() >= 7) masked.replace(3, 4, "****");
        if (auto user = LocalDataManager::getActiveUser()) {
            user->mobile = masked;
            user->saveToFile();
        }
        CustomAlertView::getInstance()->show("您的手机号已修改成功");
        completedWithCode(0);
    } else if (serviceNumber == 262) {
        if (!r.succeeded()) return loginSupport::alert(r.message("未能设置手机号"));
        UserOperationRecorder::sharedInstance()->updateHomepageShouldUpdateStatus(true);
        // A first number brings a whole user record in the reply, which is stored as such; the
        // change above touches only the number of the stored user.
        LocalDataManager::saveUserInfo(r.success());
        // The qualified name runs the base class's version directly, whatever this class or
        // LoginFormScreen may override.
        ZelUIViewController::navDismissClicked();
    }
}

// Leaving the registration without a number logs the user out. If a number is already stored, or
// the form is only changing one, the usual way back is taken.
void MobileInputController::navBackButtonClicked() {
    auto user = LocalDataManager::getActiveUser();
    if (isRegister_ && (!user || user->mobile.empty())) {
        // The account must end with a number or not at all.
        LocalDataManager::logout();
        ZelUIViewController::navDismissClicked();
        return;
    }
    LoginFormScreen::navBackButtonClicked();
}
