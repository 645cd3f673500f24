#pragma once
// "添加常客卡", the add form for one programme: card number, password and,
// where the programme asks, the picture code shown on the form; sent with
// API 263 (264 with the code). On success the programme list and the form
// leave the stack, back to the list that opened them, which asks for its
// cards again as it appears.

#include <memory>
#include <string>

#include "app/ffp/VeryFyCodeView.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/ZelInputView.h"
#include "ui/ImageView.h"
#include "ui/TextField.h"

class AddFfpCardViewController : public ZelFormViewController, public ui::TextFieldDelegate {
    ZEL_OBJECT(AddFfpCardViewController, ZelFormViewController)
public:
    void initUI() override;
    void viewWillAppear(bool animated) override;

    void addCard();

    const std::string& airCode() const { return airCode_; }
    void setAirCode(std::string code) { airCode_ = std::move(code); }
    bool ifNeedVeriCode() const { return ifNeedVeriCode_; }
    void setIfNeedVeriCode(bool on) { ifNeedVeriCode_ = on; }
    const std::string& uuid() const { return uuid_; }

    const ZelInputViewPtr& numberRow() const { return numberRow_; }
    const ZelInputViewPtr& passwordRow() const { return passwordRow_; }
    const ZelInputViewPtr& codeRow() const { return codeRow_; }
    const VeryFyCodeViewPtr& codeView() const { return codeView_; }
    const RoundRectTitleButtonPtr& addButton() const { return addButton_; }

    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

private:
    void layout();

    std::string airCode_;
    bool ifNeedVeriCode_ = false;
    std::string uuid_;
    ui::ViewPtr panel_;
    ZelInputViewPtr numberRow_, passwordRow_, codeRow_;
    VeryFyCodeViewPtr codeView_;
    RoundRectTitleButtonPtr addButton_;
    ui::ImageViewPtr protect_;
};
