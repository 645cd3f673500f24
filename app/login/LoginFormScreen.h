#pragma once
// The base of the account forms of the login subsystem: rows of the form
// base whose fields close the keyboard on Done, the SMS code button beside a
// shorter row, and replies handed on by service number.

#include <memory>
#include <string>

#include "app/login/LoginDelegate.h"
#include "app/login/LoginSupport.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

class RoundRectTitleButton;

class LoginFormScreen : public ZelFormViewController, public ui::TextFieldDelegate {
    ZEL_OBJECT(LoginFormScreen, ZelFormViewController)
public:
    static constexpr double kRowStep = 50;
    static constexpr double kCellHeight = 44;  // a table row, 320-point design
    // The code button: its width and its gap to the screen's right edge (320-point design).
    static constexpr double kCodeButtonWidth = 105, kCodeButtonGap = 12;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;

protected:
    // A full-width row at top (320-point design), its field the screen's;
    // wideTitle: the form's row with the smaller fonts, for longer titles.
    ui::TextFieldPtr row(double top, const std::string& title, const std::string& placeholder,
                         ui::KeyboardType keyboard = ui::KeyboardType::ASCIICapable, bool wideTitle = false);
    // A shorter row with the code button "获取验证码" at its right end.
    ui::TextFieldPtr codeRow(double top, const std::string& title, const std::string& placeholder, ZelAction action);
    // A table row of a form: the title at the left in "#585e63", then a
    // borderless field, its text in "#adafb2", Done and clear while editing,
    // ending fieldRight points from the cell's right edge.
    ui::TableViewCellPtr fieldCell(const std::string& title, const ui::TextFieldPtr& field, double fieldRight = 0);
    // A listed field for such a row, the screen its delegate.
    ui::TextFieldPtr cellField(const std::string& placeholder, ui::KeyboardType keyboard);
    // The code button "获取验证码" (borderless), not yet in any view.
    void makeCodeButton(const cg::Rect& frame, ZelAction action);
    // The reply of a finished call, by service number.
    virtual void replyArrived(long serviceNumber, const ns::Value& reply) = 0;
    void send(int apiNumber, const ns::Value& params);
    void pushScreen(const ui::ViewControllerPtr& screen);
    // The end of a login flow begun on a presented login screen: its
    // navigation controller is dismissed; on a stack of the program's own,
    // back to its root.
    void closeLoginFlow();
    // The button enabled, green, exactly when both fields hold text (trimmed),
    // else disabled and grey.
    static void enableWhenBothFilled(RoundRectTitleButton& button, const ui::TextFieldPtr& a,
                                     const ui::TextFieldPtr& b);
    // The code request of the registration screens (API 43, "rmob"): the
    // number field is checked, the countdown starts and the code is asked for.
    void askForRegistrationCode(const ui::TextFieldPtr& mobileField);
    // Its reply: true when the code was sent (the notice has shown).
    static bool registrationCodeSent(const ns::Value& reply);

    std::shared_ptr<RoundRectTitleButton> codeButton_;
    std::unique_ptr<loginSupport::SmsCountdown> countdown_;
};
