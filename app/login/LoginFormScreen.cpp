#include "app/login/LoginFormScreen.h"

#include <algorithm>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(LoginFormScreen)

ui::TextFieldPtr LoginFormScreen::row(double top, const std::string& title, const std::string& placeholder,
                                      ui::KeyboardType keyboard, bool wideTitle) {
    const auto t = static_cast<float>(ZelScreenMetrics::length320(top));
    auto field = wideTitle
                     ? addTextFieldTop(t, static_cast<float>(ZelScreenMetrics::screenWidth()), title, placeholder, "")
                     : addTextFieldTop(t, title, placeholder, "");
    field->setKeyboardType(keyboard);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<LoginFormScreen>()));
    return field;
}

ui::TextFieldPtr LoginFormScreen::codeRow(double top, const std::string& title, const std::string& placeholder,
                                          ZelAction action) {
    const double W = ZelScreenMetrics::screenWidth();
    const double t = ZelScreenMetrics::length320(top);
    const double buttonWidth = ZelScreenMetrics::length320(kCodeButtonWidth);
    auto field = addTextFieldTop(static_cast<float>(t), title, placeholder, "");
    // The field ends where the button begins.
    const double buttonX = W - buttonWidth - ZelScreenMetrics::length320(kCodeButtonGap);
    cg::Rect frame = field->frame();
    frame.size.width = std::max(0.0, buttonX - frame.origin.x - 5);
    field->setFrame(frame);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<LoginFormScreen>()));
    makeCodeButton({buttonX, t + ZelScreenMetrics::length320(6), buttonWidth, ZelScreenMetrics::length320(32)},
                   std::move(action));
    addSubView(codeButton_);
    return field;
}

void LoginFormScreen::makeCodeButton(const cg::Rect& frame, ZelAction action) {
    codeButton_ = RoundRectTitleButton::createPlainWithFrame(frame);
    codeButton_->setTitle(std::string("获取验证码"), ui::ControlStateNormal);
    codeButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    // "54秒后重新获取验证码" is wider than the button: it shrinks rather than lose its middle.
    codeButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    codeButton_->titleLabel()->setMinimumScaleFactor(0.6);
    zelAddAction(*codeButton_, std::move(action));
}

ui::TextFieldPtr LoginFormScreen::cellField(const std::string& placeholder, ui::KeyboardType keyboard) {
    auto field = textfieldWithPlacehoder(placeholder);
    field->setKeyboardType(keyboard);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self<LoginFormScreen>()));
    return field;
}

ui::TableViewCellPtr LoginFormScreen::fieldCell(const std::string& title, const ui::TextFieldPtr& field,
                                                double fieldRight) {
    const double W = ZelScreenMetrics::screenWidth();
    const double h = ZelScreenMetrics::length320(kCellHeight);
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setFrame({0, 0, W, h});
    auto label = ui::Label::createWithFrame({ZelScreenMetrics::length320(15), 0, ZelScreenMetrics::length320(75), h});
    label->setText(title);
    label->setTextColor(qorinColor::hexColor("#585e63"));
    label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    label->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->addSubview(label);
    const double x = ZelScreenMetrics::length320(95);
    field->setFrame({x, 0, std::max(0.0, W - x - fieldRight - ZelScreenMetrics::length320(10)), h});
    cell->contentView()->addSubview(field);
    return cell;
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
    if (auto* nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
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
    const ServerReply r(reply);
    if (!r.succeeded()) {
        loginSupport::alert(r.message(loginSupport::kCodeFailedText));
        return false;
    }
    if (reply_values::code(r.success()["result"]) != 0) return false;
    loginSupport::alert(loginSupport::kCodeSentNotice);
    return true;
}

void LoginFormScreen::enableWhenBothFilled(RoundRectTitleButton& button, const ui::TextFieldPtr& a,
                                           const ui::TextFieldPtr& b) {
    const bool both = !loginSupport::trimmed(a).empty() && !loginSupport::trimmed(b).empty();
    button.setEnabled(both);
    button.setBgColor(qorinColor::hexColor(both ? "#53ab3a" : "#cdcdce"));
}
