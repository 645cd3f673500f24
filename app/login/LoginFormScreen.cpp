#include "app/login/LoginFormScreen.h"

#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(LoginFormScreen)

ui::TextFieldPtr LoginFormScreen::row(double top, const std::string& title, const std::string& placeholder,
                                      ui::KeyboardType keyboard) {
    auto field = addTextFieldTop(static_cast<float>(ZelScreenMetrics::length320(top)), title, placeholder, "");
    field->setKeyboardType(keyboard);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<LoginFormScreen>()));
    return field;
}

ui::TextFieldPtr LoginFormScreen::codeRow(double top, const std::string& title, const std::string& placeholder,
                                          ZelAction action) {
    const double W = ZelScreenMetrics::screenWidth();
    const double t = ZelScreenMetrics::length320(top);
    const double buttonWidth = ZelScreenMetrics::length320(105);
    auto field = addTextFieldTop(static_cast<float>(t), static_cast<float>(W - buttonWidth - 10), title, placeholder, "");
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<LoginFormScreen>()));
    codeButton_ = RoundRectTitleButton::createPlainWithFrame(
        {W - buttonWidth - 5, t + ZelScreenMetrics::length320(6), buttonWidth, ZelScreenMetrics::length320(32)});
    codeButton_->setTitle(std::string("获取验证码"), ui::ControlStateNormal);
    zelAddAction(*codeButton_, std::move(action));
    addSubView(codeButton_);
    return field;
}

std::optional<bool> LoginFormScreen::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void LoginFormScreen::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    replyArrived(service->serviceType(), service->data());
}

void LoginFormScreen::send(int apiNumber, const ns::Value& params) {
    ZelRequestHandler::invoke(loginSupport::api(apiNumber), params, self<LoginFormScreen>(), 2);
}

void LoginFormScreen::pushScreen(const ui::ViewControllerPtr& screen) {
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

void LoginFormScreen::closeLoginFlow() {
    auto* nav = navigationController();
    if (!nav) {
        if (presentingViewController()) dismissViewControllerAnimated(true);
        return;
    }
    if (nav->presentingViewController())
        nav->dismissViewControllerAnimated(true);
    else
        nav->popToRootViewControllerAnimated(true);
}

void LoginFormScreen::askForRegistrationCode(const ui::TextFieldPtr& mobileField) {
    view()->endEditing(true);
    const std::string mobile = loginSupport::trimmed(mobileField);
    if (mobile.empty() || !qorinUIViewController::mobileJudgeWithString(mobile)) {
        loginSupport::alert(loginSupport::kMobileFormatMessage);
        return;
    }
    if (countdown_) countdown_->start();
    send(43, ns::Value::dictionary({{"rmob", mobile}}));
}

bool LoginFormScreen::registrationCodeSent(const ns::Value& reply) {
    const ns::Value& presp = loginSupport::presp(reply);
    if (presp["perrcode"].intValue() != 0) {
        loginSupport::alert(presp["perrmsg"].stringValue());
        return false;
    }
    if (!presp["pdata"]["result"].exists() || presp["pdata"]["result"].intValue() != 0) return false;
    loginSupport::alert(loginSupport::kCodeSentNotice);
    return true;
}
