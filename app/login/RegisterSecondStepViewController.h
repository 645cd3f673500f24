#pragma once
// Registration by mobile number, second and last step: the password twice,
// then the registration (API 39) with the verified number as login name and
// mobile, and its code. The registered user is logged in; the opener of the
// login screen hears loginDidSuccess.

#include <cstdint>

#include "app/login/LoginFormScreen.h"

class RegisterSecondStepViewController : public LoginFormScreen {
    ZEL_OBJECT(RegisterSecondStepViewController, LoginFormScreen)
public:
    void initUI() override;
    void registerAccount();

    const std::string& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(std::string v) { phoneNumber_ = std::move(v); }
    const std::string& validateCode() const { return validateCode_; }
    void setValidateCode(std::string v) { validateCode_ = std::move(v); }
    std::int32_t functionTag() const { return functionTag_; }
    void setFunctionTag(std::int32_t v) { functionTag_ = v; }
    std::shared_ptr<LoginDelegate> loginDelegate() const { return loginDelegate_.lock(); }
    void setLoginDelegate(std::weak_ptr<LoginDelegate> d) { loginDelegate_ = std::move(d); }

    const ui::TextFieldPtr& passwordField() const { return passwordField_; }
    const ui::TextFieldPtr& repeatField() const { return repeatField_; }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    std::string phoneNumber_;
    std::string validateCode_;
    std::int32_t functionTag_ = 0;
    std::weak_ptr<LoginDelegate> loginDelegate_;
    ui::TextFieldPtr passwordField_;
    ui::TextFieldPtr repeatField_;
};
