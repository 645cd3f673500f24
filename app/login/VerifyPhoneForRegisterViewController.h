#pragma once
// Registration by mobile number, first step: the number and the code sent to
// it (API 43) are checked for their form and handed to the second step,
// which asks for the password and registers. RegisterFirstStepViewController
// is the same screen under the name the page table may give.

#include <cstdint>

#include "app/login/LoginFormScreen.h"

class VerifyPhoneForRegisterViewController : public LoginFormScreen {
    ZEL_OBJECT(VerifyPhoneForRegisterViewController, LoginFormScreen)
public:
    template <class Self_ = VerifyPhoneForRegisterViewController>
    static std::shared_ptr<Self_> createWithFullScreen(bool fullScreen, std::int32_t tag) {
        (void)fullScreen;
        auto s = create<Self_>();
        s->setFunctionTag(tag);
        return s;
    }
    void initUI() override;
    void getValidateCode();
    void buttonClick();

    std::shared_ptr<LoginDelegate> loginDelegate() const { return loginDelegate_.lock(); }
    void setLoginDelegate(std::weak_ptr<LoginDelegate> d) { loginDelegate_ = std::move(d); }
    std::int32_t functionTag() const { return functionTag_; }
    void setFunctionTag(std::int32_t v) { functionTag_ = v; }

    const ui::TextFieldPtr& phoneField() const { return phoneField_; }
    const ui::TextFieldPtr& codeField() const { return codeField_; }
    const std::shared_ptr<RoundRectTitleButton>& codeButton() const { return codeButton_; }
    const loginSupport::SmsCountdown* countdown() const { return countdown_.get(); }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    std::weak_ptr<LoginDelegate> loginDelegate_;
    std::int32_t functionTag_ = 0;
    ui::TextFieldPtr phoneField_;
    ui::TextFieldPtr codeField_;
};

class RegisterFirstStepViewController : public VerifyPhoneForRegisterViewController {
    ZEL_OBJECT(RegisterFirstStepViewController, VerifyPhoneForRegisterViewController)
};
