/*
 * Declares three forms on a common base: each overrides initUI to build its fields and
 * replyArrived to take the answers to what it sent. The public handlers are the targets of the
 * buttons and can also be called directly. Field pointers are empty until initUI has run, so the
 * getters are of use only after that.
 */
#pragma once
// The account forms of a logged-in user: the password change (API 18), the
// login name of an account begun through a social service (API 238), and the
// mobile number, changed (API 240) or first given (API 262) after a code sent
// to it (API 43).

#include "app/login/LoginFormScreen.h"
#include "ui/AlertView.h"

// Acts as its own alert delegate, because the way back waits for the user to dismiss the success
// message.
class ChangePasswordController : public LoginFormScreen, public ui::AlertViewDelegate {
    ZEL_OBJECT(ChangePasswordController, LoginFormScreen)
public:
    void initUI() override;
    void chagePwd();
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alertView, long buttonIndex) override;
    const ui::TextFieldPtr& theOldPasswordTextField() const { return oldField_; }
    const ui::TextFieldPtr& theNewPasswordTextField() const { return newField_; }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    ui::TextFieldPtr oldField_, newField_;
};

class UserNameInputController : public LoginFormScreen {
    ZEL_OBJECT(UserNameInputController, LoginFormScreen)
public:
    void initUI() override;
    void save();
    const ui::TextFieldPtr& usernameField() const { return username_; }
    const ui::TextFieldPtr& passwordField() const { return password_; }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    ui::TextFieldPtr username_, password_;
    // The name as last sent; it goes into the stored user once the server has confirmed it.
    std::string sentName_;
};

// One form with two modes. isRegister_ selects the rows, the title, the request and what the back
// button does.
class MobileInputController : public LoginFormScreen {
    ZEL_OBJECT(MobileInputController, LoginFormScreen)
public:
    void initUI() override;
    void getValidateCode();
    void updateUserMobile();
    void navBackButtonClicked() override;
    void fieldsChanged();
    // The help page "常见问题" on the product's web site.
    void showGuide();
    // Static and fed by arguments, so the address can be built without a form or a logged-in user.
    static std::string guideUrl(const std::string& uid, const std::string& cuuid);

    bool isRegister() const { return isRegister_; }
    void setIsRegister(bool v) { isRegister_ = v; }
    const std::string& strrcerttype() const { return strrcerttype_; }
    void setStrrcerttype(std::string v) { strrcerttype_ = std::move(v); }
    const std::string& mobileStr() const { return mobileStr_; }
    void setMobileStr(std::string v) { mobileStr_ = std::move(v); }
    const ui::TextFieldPtr& mobileField() const { return mobile_; }
    // Stays null when registering, as the link is added only to the form that changes a number.
    const ui::ButtonPtr& guideLink() const { return guideLink_; }
    const ui::TextFieldPtr& validateCodeField() const { return validateCode_; }
    const std::shared_ptr<RoundRectTitleButton>& submitButton() const { return submit_; }
    const std::shared_ptr<RoundRectTitleButton>& codeButton() const { return codeButton_; }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    // Read when the form is built, on submitting and on going back. Switching it after initUI
    // would pair the layout of one mode with the request of the other.
    bool isRegister_ = false;
    // Sent along with a first number only.
    std::string strrcerttype_;
    // The number shown in the locked row when changing; not used when registering.
    std::string mobileStr_;
    ui::TextFieldPtr mobile_, validateCode_;
    std::shared_ptr<RoundRectTitleButton> submit_;
    ui::ButtonPtr guideLink_;
    void addGuideLink();
};
