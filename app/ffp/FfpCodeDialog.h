#pragma once
// The picture-code dialog of the card lists and the older card page: the
// heading "请输入验证码", a field for the code and the airline's picture, in
// the program's confirm pop-up, whose "确定" calls the screen's
// subumitPopView. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/ffp/UserFfp.h"
#include "app/ffp/VeryFyCodeView.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "ns/Value.h"
#include "ui/TextField.h"

class FfpCodeDialog {
public:
    // Shows the dialog over the screen for the card's airline; the screen is
    // the field's delegate.
    template <class Screen>
    void show(const std::shared_ptr<Screen>& screen, const UserFfp& card) {
        auto panel = build(card, std::weak_ptr<ui::TextFieldDelegate>(screen));
        ZelModalPopup::sharedInstance()->showWithContentView(panel, screen);
    }

    // The typed code; nullopt, after the alert "请输入验证码", when it is empty
    // (the dialog then stays).
    std::optional<std::string> typedCode() const;
    // {"ffpId", "veriCode", "uuid"} for API 271; no "uuid" when the picture had none.
    ns::Value refreshParams(const UserFfp& card, const std::string& code) const;
    // Closes the dialog.
    void close();

    const ui::TextFieldPtr& codeTextField() const { return codeTextField_; }
    const VeryFyCodeViewPtr& codeView() const { return codeView_; }

private:
    ui::ViewPtr build(const UserFfp& card, std::weak_ptr<ui::TextFieldDelegate> fieldDelegate);

    ui::TextFieldPtr codeTextField_;
    VeryFyCodeViewPtr codeView_;
};
