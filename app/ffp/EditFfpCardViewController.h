#pragma once
// "编辑常客卡": a card's number and airline changed (API 265) or the card
// deleted after a question (API 268). Offered by the card settings; also
// reached by page id, where it has no card and sends nothing.

#include <memory>
#include <optional>
#include <string>

#include "app/ffp/FfpScreen.h"
#include "app/ffp/UserFfp.h"
#include "app/widgets/ChooseAirLineViewController.h"
#include "app/widgets/SingleInputView.h"
#include "app/widgets/SingleSelectBarPlain.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/TextField.h"

class EditFfpCardViewController : public FfpScreen, public ChooseAirLineDelegate, public ui::AlertViewDelegate {
    ZEL_OBJECT(EditFfpCardViewController, FfpScreen)
public:
    void viewDidLoad() override;

    void chooseAirline();
    void airlineRowTapped(SingleSelectBarPlain& row);
    void save();
    void deleteCard();

    const UserFfpPtr& userFfp() const { return userFfp_; }
    void setUserFfp(UserFfpPtr card) { userFfp_ = std::move(card); }
    const std::optional<std::string>& airCode() const { return airCode_; }
    const ui::TextFieldPtr& numberField() const { return numberField_; }
    const std::shared_ptr<SingleSelectBarPlain>& airlinesSelectBar() const { return airlinesSelectBar_; }

    void getAirLine(const std::shared_ptr<AirLine>& airline) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    ui::ButtonPtr button(double y, const char* title, void (EditFfpCardViewController::*action)());

    UserFfpPtr userFfp_;
    std::optional<std::string> airCode_;
    ui::TextFieldPtr numberField_;
    std::shared_ptr<SingleSelectBarPlain> airlinesSelectBar_;
};
