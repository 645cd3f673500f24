#include "app/login/JourneyResetPwdViewController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(JourneyResetPwdViewController, [](auto& c) {
    using S = JourneyResetPwdViewController;
    c.property("phoneNumber", &S::phoneNumber, &S::setPhoneNumber);
})

void JourneyResetPwdViewController::initUI() {
    LoginFormScreen::initUI();
    setTitle("重置密码");
    passwordField_ = row(20, "新密码", "6-20位英文字母或数字");
    passwordField_->setSecureTextEntry(true);
    addButtonAtTop(90, zelAction(self<JourneyResetPwdViewController>(), &JourneyResetPwdViewController::resetPassword),
                   "确定");
}

void JourneyResetPwdViewController::resetPassword() {
    const std::string password = loginSupport::trimField(passwordField_);
    view()->endEditing(true);
    if (!qorinUIViewController::pwdJudgeWithString(password)) {
        loginSupport::alert("密码格式不正确，请输入6-20位字符(英文字母、数字)");
        return;
    }
    // The verified code goes along: the server links the reset to it.
    send(45, ns::Value::dictionary(
                 {{"mobile", phoneNumber_}, {"newPassWord", password}, {"mobileValidateCode", validateCode_}}));
}

void JourneyResetPwdViewController::replyArrived(long serviceNumber, const ns::Value& reply) {
    if (serviceNumber != 45) return;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        loginSupport::alert(r.message("返回数据异常"));
        return;
    }
    const ns::Value& pdata = r.success();
    if (reply_values::code(pdata["status"]) != 1) {
        const std::string why = pdata["description"].stringValue();
        loginSupport::alert(why.empty() ? "返回数据异常" : why);
        return;
    }
    loginSupport::alert("密码重置成功，请用新密码登录");
    // Back to the login screen, which lies under the reset screens.
    auto* nav = navigationController();
    if (!nav) return;
    const auto stack = nav->viewControllers();
    nav->popToViewController(stack.size() >= 3 ? stack[stack.size() - 3] : stack.front(), true);
}
