#pragma once
// The new password of the forgotten-password flow (API 45), sent with the
// mobile number and the code that was verified for it.

#include "app/login/LoginFormScreen.h"

class JourneyResetPwdViewController : public LoginFormScreen {
    ZEL_OBJECT(JourneyResetPwdViewController, LoginFormScreen)
public:
    void initUI() override;
    void resetPassword();

    const std::string& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(std::string v) { phoneNumber_ = std::move(v); }
    const std::string& validateCode() const { return validateCode_; }
    void setValidateCode(std::string v) { validateCode_ = std::move(v); }
    const ui::TextFieldPtr& passwordField() const { return passwordField_; }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    std::string phoneNumber_;
    std::string validateCode_;
    ui::TextFieldPtr passwordField_;
};
