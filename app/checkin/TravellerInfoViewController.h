#pragma once
// "添加同行旅客" / "编辑同行旅客": name, document type (identity card or
// passport), document number and mobile of one frequent check-in passenger,
// checked and sent to the server (API 207, add "0" or edit "2"). The values
// go into the record handed over before the request is sent.

#include <memory>
#include <string>

#include "app/checkin/TravellerInfo.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class TravellerInfoViewController : public ZelFormViewController,
                                    public ui::ActionSheetDelegate,
                                    public ui::TextFieldDelegate {
    ZEL_OBJECT(TravellerInfoViewController, ZelFormViewController)
public:
    void initUI() override;

    void idTypeClicked();
    void selectIdType();
    void buttonAction();
    void updateTravellerRequest();

    const TravellerInfoPtr& travellerInfo() const { return travellerInfo_; }
    void setTravellerInfo(TravellerInfoPtr t) { travellerInfo_ = std::move(t); }
    const std::string& operatorType() const { return operatorType_; }
    void setOperatorType(std::string t) { operatorType_ = std::move(t); }
    const ui::TextFieldPtr& nameField() const { return nameField_; }
    const ui::TextFieldPtr& numberField() const { return numberField_; }
    const ui::TextFieldPtr& mobileField() const { return mobileField_; }
    const ui::LabelPtr& typeLabel() const { return typeLabel_; }

    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

private:
    void getUpdateTravellerSuccess(const ns::Value& reply);
    void endEditing();

    TravellerInfoPtr travellerInfo_;
    std::string operatorType_ = "0";
    ui::TextFieldPtr nameField_, numberField_, mobileField_;
    ui::LabelPtr typeLabel_;
};
