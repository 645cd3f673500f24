#include "app/login/JourneyReGetPwdViewController.h"

#include "ZelCore/Models/BaseResponse.h"
#include "app/login/JourneyResetPwdViewController.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(JourneyReGetPwdViewController)

void JourneyReGetPwdViewController::initUI() {
    LoginFormScreen::initUI();
    setTitle("重置密码");
    auto me = self<JourneyReGetPwdViewController>();
    mobileTextField_ = row(20, "手机号", "请输入手机号", ui::KeyboardType::NumberPad);
    codeTextField_ =
        codeRow(64, "验证码", "请输入验证码", zelAction(me, &JourneyReGetPwdViewController::getAvailableCode));
    countdown_ = std::make_unique<loginSupport::SmsCountdown>(codeButton_, loginSupport::secondsThenRetryCode);
    for (const auto& f : {mobileTextField_, codeTextField_})
        zelAddAction(*f, zelAction(me, &JourneyReGetPwdViewController::fieldsChanged), ui::ControlEventEditingChanged);
    getPwdButton_ = addButtonAtTop(130, zelAction(me, &JourneyReGetPwdViewController::varMobValidCode), "下一步");
    fieldsChanged();
}

void JourneyReGetPwdViewController::fieldsChanged() {
    loginSupport::trimField(mobileTextField_);
    loginSupport::trimField(codeTextField_);
    enableWhenBothFilled(*getPwdButton_, mobileTextField_, codeTextField_);
}

void JourneyReGetPwdViewController::getAvailableCode() {
    mobileTextField_->resignFirstResponder();
    codeTextField_->resignFirstResponder();
    const std::string typed = mobileTextField_->text();
    if (ns::trimWhitespace(typed).empty()) {
        loginSupport::alert("请输入手机号");
        return;
    }
    if (!qorinUIViewController::mobileJudgeWithString(typed)) {
        loginSupport::alert("您输入的电话格式不正确");
        return;
    }
    loginSupport::trimField(mobileTextField_);
    loginSupport::trimField(codeTextField_);
    send(46, ns::Value::dictionary({{"mobile", mobileTextField_->text()}}));
}

void JourneyReGetPwdViewController::varMobValidCode() {
    loginSupport::trimField(mobileTextField_);
    loginSupport::trimField(codeTextField_);
    send(47,
         ns::Value::dictionary({{"mobile", mobileTextField_->text()}, {"mobileValidateCode", codeTextField_->text()}}));
}

void JourneyReGetPwdViewController::replyArrived(long serviceNumber, const ns::Value& reply) {
    if (serviceNumber != 46 && serviceNumber != 47) return;
    const ns::Value& presp = loginSupport::presp(reply);
    if (BaseResponse::perrcodeOf(presp["perrcode"]) != 0) {
        loginSupport::alert(presp["perrmsg"].stringValue());
        return;
    }
    if (!loginSupport::hasPdata(reply)) {
        loginSupport::alert("返回数据异常");
        return;
    }
    const ns::Value& pdata = presp["pdata"];
    const int status = pdata["status"].intValue();
    if (status == 0) {
        loginSupport::alert(pdata["description"].stringValue());
        return;
    }
    if (status != 1) return;
    if (serviceNumber == 46) {
        loginSupport::alert(loginSupport::kCodeSentNotice, std::string("重置密码"));
        countdown_->start(std::string("60秒后重新获取验证码"));
        return;
    }
    auto next = JourneyResetPwdViewController::create();
    next->setPhoneNumber(mobileTextField_->text());
    next->setValidateCode(codeTextField_->text());
    pushScreen(next);
}
