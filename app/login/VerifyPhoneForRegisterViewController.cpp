/*
 * Gathers a mobile number and its SMS code and carries them to the screen that registers. The only
 * request made here is the one for the code; buttonClick tests the form of both fields without
 * asking the server, so a well-formed but wrong code still moves on. The function tag and login
 * delegate travel along for the later step.
 */
#include "app/login/VerifyPhoneForRegisterViewController.h"

#include "app/login/RegisterSecondStepViewController.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/widgets/RoundRectTitleButton.h"

ZEL_DEFINE_CLASS(VerifyPhoneForRegisterViewController, [](auto& c) {
    using S = VerifyPhoneForRegisterViewController;
    c.property("functionTag", &S::functionTag, &S::setFunctionTag).input();
})
ZEL_DEFINE_CLASS(RegisterFirstStepViewController)

void VerifyPhoneForRegisterViewController::initUI() {
    LoginFormScreen::initUI();
    setTitle("注册");
    auto me = self<VerifyPhoneForRegisterViewController>();
    phoneField_ = row(20, "手机号", "11位数字", ui::KeyboardType::PhonePad);
    codeField_ =
        codeRow(64, "验证码", "6位数字", zelAction(me, &VerifyPhoneForRegisterViewController::getValidateCode));
    codeField_->setKeyboardType(ui::KeyboardType::PhonePad);
    countdown_ = std::make_unique<loginSupport::SmsCountdown>(codeButton_, loginSupport::secondsThenRetry);
    addButtonAtTop(130, zelAction(me, &VerifyPhoneForRegisterViewController::buttonClick), "下一步");
}

void VerifyPhoneForRegisterViewController::getValidateCode() { askForRegistrationCode(phoneField_); }

void VerifyPhoneForRegisterViewController::buttonClick() {
    namespace q = qorinUIViewController;
    const std::string phone = loginSupport::trimmed(phoneField_);
    // The number is tested before the code, so with both fields wrong only the number's alert
    // appears.
    if (phone.empty() || !q::mobileJudgeWithString(phone)) {
        loginSupport::alert(loginSupport::kMobileFormatMessage);
        return;
    }
    const std::string code = loginSupport::trimmed(codeField_);
    if (!q::validateCodeJudgeWithString(code)) {
        loginSupport::alert("验证码格式不正确");
        return;
    }
    // Everything is set on the next screen before it is pushed. The delegate is handed over as the
    // weak pointer itself, without being locked here.
    auto next = RegisterSecondStepViewController::create();
    next->setPhoneNumber(phone);
    next->setValidateCode(code);
    next->setFunctionTag(functionTag_);
    next->setLoginDelegate(loginDelegate_);
    pushScreen(next);
}

void VerifyPhoneForRegisterViewController::replyArrived(long serviceNumber, const ns::Value& reply) {
    // Going to the next step does not wait for this reply; buttonClick looks at the fields alone.
    if (serviceNumber == 43) registrationCodeSent(reply);
}
