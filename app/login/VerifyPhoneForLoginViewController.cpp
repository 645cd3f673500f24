/*
 * Repeats a login with an SMS code added, for a number the user can see but not edit. The account,
 * password and phone have to be set before the screen is used, because initUI reads the number
 * once and the requests send the stored values. Replies to both requests come through
 * replyArrived, which tells them apart by service number.
 */
#include "app/login/VerifyPhoneForLoginViewController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/widgets/RoundRectTitleButton.h"

ZEL_DEFINE_CLASS(VerifyPhoneForLoginViewController, [](auto& c) {
    using S = VerifyPhoneForLoginViewController;
    c.property("loginStatus", &S::loginStatus, &S::setLoginStatus);
    c.property("account", &S::account, &S::setAccount);
    c.property("phone", &S::phone, &S::setPhone);
})

void VerifyPhoneForLoginViewController::initUI() {
    LoginFormScreen::initUI();
    setTitle("验证手机号");
    auto me = self<VerifyPhoneForLoginViewController>();
    auto phoneField = row(20, "手机号", "");
    // Shown with its middle masked, as the account centre shows it.
    std::string shown = phone_;
    // Masks four characters from index 3 of the copy only: 12345678901 shows as 123****8901, while
    // phone_ stays whole for the requests. A value under 11 characters is shown unmasked.
    if (shown.size() >= 11) shown.replace(3, 4, "****");
    phoneField->setText(shown);
    phoneField->setEnabled(false);
    codeField_ = codeRow(64, "验证码", "6位数字", zelAction(me, &VerifyPhoneForLoginViewController::getValidateCode));
    countdown_ = std::make_unique<loginSupport::SmsCountdown>(codeButton_, loginSupport::secondsThenRetry);
    addButtonAtTop(130, zelAction(me, &VerifyPhoneForLoginViewController::login), "登  录");
}

void VerifyPhoneForLoginViewController::getValidateCode() {
    view()->endEditing(true);
    countdown_->start();
    send(43, ns::Value::dictionary({{"rmob", phone_}}));
}

void VerifyPhoneForLoginViewController::login() {
    view()->endEditing(true);
    const std::string code = loginSupport::trimField(codeField_);
    if (!qorinUIViewController::validateCodeJudgeWithString(code)) {
        loginSupport::alert("验证码格式不正确，请输入六位数字验证码");
        return;
    }
    send(16, ns::Value::dictionary(
                 {{"userName", account_}, {"passWord", password_}, {"rmob", phone_}, {"rvalidateCode", code}}));
}

void VerifyPhoneForLoginViewController::replyArrived(long serviceNumber, const ns::Value& reply) {
    if (serviceNumber == 43) {
        registrationCodeSent(reply);
        return;
    }
    if (serviceNumber != 16) return;
    const ServerReply r(reply);
    const ns::Value& pdata = r.success();
    // All three conditions have to hold. Otherwise the screen stays open with password_ still set,
    // so login can be tried again with another code.
    if (!r.succeeded() || !pdata["puserinfo"].isDictionary() || reply_values::code(pdata["loginStatus"]) != 0) {
        loginSupport::alert(r.message("返回数据异常"));
        return;
    }
    UserOperationRecorder::sharedInstance()->updateHomepageShouldUpdateStatus(true);
    if (!loginSupport::saveCompletedLogin(pdata, phone_)) return;
    // Cleared only after the login is saved, since every attempt before that sends it again.
    password_.clear();
    if (auto d = loginDelegate()) d->loginDidSuccess(functionTag_);
    closeLoginFlow();
}
