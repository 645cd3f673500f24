#pragma once
// "查看里程": the card's login data confirmed with the airline again (card
// number, the programme's password and, where the airline asks, a picture
// code), sent with API 273; accepted, the form closes. The password is sent
// and nowhere kept or logged.

#include <memory>
#include <string>

#include "app/ffp/UserFfp.h"
#include "app/ffp/VeryFyCodeView.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/widgets/ZelInputView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class FfpMileViewController : public ZelFormViewController, public ui::TextFieldDelegate {
    ZEL_OBJECT(FfpMileViewController, ZelFormViewController)
public:
    static constexpr const char* kDisclaimerPath = "/app/protocol/ffp.html";

    void initUI() override;

    void checkBoxSel();
    void goStatement();
    void setMilePass();
    // The disclaimer page's address on the product's web site.
    static std::string disclaimerURL();

    const UserFfpPtr& userFfp() const { return userFfp_; }
    void setUserFfp(UserFfpPtr card) { userFfp_ = std::move(card); }
    bool checkStatus() const { return checkStatus_; }
    const ZelInputViewPtr& idInputView() const { return idInputView_; }
    const ZelInputViewPtr& passInputView() const { return passInputView_; }
    const ZelInputViewPtr& codeInputView() const { return codeInputView_; }
    const VeryFyCodeViewPtr& codeView() const { return codeView_; }
    const ui::LabelPtr& warningLabel() const { return warningLabel_; }
    const ui::ButtonPtr& checkBox() const { return checkBox_; }

    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

private:
    ZelInputViewPtr row(double top, const std::string& title, const std::string& placeholder);

    UserFfpPtr userFfp_;
    bool checkStatus_ = true;
    std::string uuid_;
    ui::LabelPtr warningLabel_;
    ZelInputViewPtr idInputView_, passInputView_, codeInputView_;
    VeryFyCodeViewPtr codeView_;
    ui::ButtonPtr checkBox_;
};
