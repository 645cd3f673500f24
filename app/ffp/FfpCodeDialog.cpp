#include "app/ffp/FfpCodeDialog.h"

#include <cmath>

#include "app/ffp/FfpCalls.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Label.h"

ui::ViewPtr FfpCodeDialog::build(const UserFfp& card, std::weak_ptr<ui::TextFieldDelegate> fieldDelegate) {
    const double font = ZelScreenMetrics::fontSize320(1);
    auto panel = ui::View::createWithFrame({15, 100, 290, 200});
    panel->setBackgroundColor(ui::Color::groupTableViewBackgroundColor());
    // Placed on the panel as the pop-up scales it.
    auto heading = ui::Label::createWithFrame(AdaptiveRectMake(0, 15, 295, 20));
    heading->setText("请输入验证码");
    heading->setFont(ui::Font::boldSystemFontOfSize(std::floor(17 * font)));
    heading->setTextColor(qorinColor::hexColor("#454545"));
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setBackgroundColor(ui::Color::clearColor());
    panel->addSubview(heading);

    codeTextField_ = ui::TextField::createWithFrame(AdaptiveRectMake(28, 43, 240, 40));
    codeTextField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    codeTextField_->setBackgroundColor(ui::Color::whiteColor());
    codeTextField_->setTextColor(qorinColor::hexColor("#454545"));
    codeTextField_->setFont(ui::Font::systemFontOfSize(std::floor(15 * font)));
    codeTextField_->setPlaceholder("请输入验证码");
    codeTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    codeTextField_->setDelegate(std::move(fieldDelegate));
    panel->addSubview(codeTextField_);

    codeView_ = VeryFyCodeView::createWithFrame(AdaptiveRectMake(10, 95, 280, 40), card.ffpAirline);
    panel->addSubview(codeView_);
    return panel;
}

std::optional<std::string> FfpCodeDialog::typedCode() const {
    const std::string code = codeTextField_ ? codeTextField_->text() : std::string();
    if (CommonUtil::isNullOrEmptyString(code)) {
        ffpCalls::alert("请输入验证码");
        return std::nullopt;
    }
    return code;
}

ns::Value FfpCodeDialog::refreshParams(const UserFfp& card, const std::string& code) const {
    ns::Value params = ns::Value::dictionary({{"ffpId", card.fidText()}, {"veriCode", code}});
    if (codeView_)
        if (auto uuid = codeView_->uuid()) params.set("uuid", *uuid);
    return params;
}

void FfpCodeDialog::close() {
    if (codeTextField_) codeTextField_->resignFirstResponder();
    ZelModalPopup::sharedInstance()->closeAction();
}
