#pragma once
// The phone step of a login the server asks to confirm: a code is sent to the
// account's mobile number (API 43) and the login (API 16) goes again with it.
// A completed login is saved as the login screen saves it; the presented
// login closes and its opener hears loginDidSuccess.

#include <cstdint>

#include "app/login/LoginFormScreen.h"

class VerifyPhoneForLoginViewController : public LoginFormScreen {
    ZEL_OBJECT(VerifyPhoneForLoginViewController, LoginFormScreen)
public:
    void initUI() override;
    void getValidateCode();
    void login();

    long loginStatus() const { return loginStatus_; }
    void setLoginStatus(long v) { loginStatus_ = v; }
    const std::string& account() const { return account_; }
    void setAccount(std::string v) { account_ = std::move(v); }
    // In memory only, for the second login request.
    void setPassword(std::string v) { password_ = std::move(v); }
    const std::string& phone() const { return phone_; }
    void setPhone(std::string v) { phone_ = std::move(v); }
    std::shared_ptr<LoginDelegate> loginDelegate() const { return loginDelegate_.lock(); }
    void setLoginDelegate(std::weak_ptr<LoginDelegate> d) { loginDelegate_ = std::move(d); }
    std::int32_t functionTag() const { return functionTag_; }
    void setFunctionTag(std::int32_t v) { functionTag_ = v; }

    const ui::TextFieldPtr& codeField() const { return codeField_; }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    long loginStatus_ = 0;
    std::string account_;
    std::string password_;
    std::string phone_;
    std::weak_ptr<LoginDelegate> loginDelegate_;
    std::int32_t functionTag_ = 0;
    ui::TextFieldPtr codeField_;
};
