#include "app/login/RegisterSecondStepViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"

ZEL_DEFINE_CLASS(RegisterSecondStepViewController)

void RegisterSecondStepViewController::initUI() {
    LoginFormScreen::initUI();
    setTitle("注册");
    passwordField_ = row(20, "设置密码", "6-20位英文字母或数字");
    passwordField_->setSecureTextEntry(true);
    repeatField_ = row(64, "重复密码", "再次输入密码");
    repeatField_->setSecureTextEntry(true);
    addButtonAtTop(
        130, zelAction(self<RegisterSecondStepViewController>(), &RegisterSecondStepViewController::registerAccount),
        "注 册");
}

void RegisterSecondStepViewController::registerAccount() {
    view()->endEditing(true);
    const std::string password = loginSupport::trimmed(passwordField_);
    if (!qorinUIViewController::pwdJudgeWithString(password)) {
        loginSupport::alert("密码格式不正确，请输入6-20位字符(英文字母、数字)");
        return;
    }
    if (password != loginSupport::trimmed(repeatField_)) {
        loginSupport::alert("两次密码输入不一致");
        return;
    }
    send(39, ns::Value::dictionary({{"ruserName", phoneNumber_},
                                    {"rpwd", password},
                                    {"rchnName", ""},
                                    {"rcertNo", ""},
                                    {"rmob", phoneNumber_},
                                    {"rvalidateCode", validateCode_}}));
}

void RegisterSecondStepViewController::replyArrived(long serviceNumber, const ns::Value& reply) {
    if (serviceNumber != 39) return;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        loginSupport::alert(r.message(loginSupport::kRegistrationFailedText));
        return;
    }
    if (!loginSupport::saveRegistration(r.success(), phoneNumber_)) return;
    if (auto d = loginDelegate()) d->loginDidSuccess(functionTag_);
    closeLoginFlow();
}
