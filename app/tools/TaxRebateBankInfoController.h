#pragma once
// 银行卡信息: the account the refund is paid into. The bank comes from the
// bank list, province and city from the local bank-city table (a picker in a
// bottom sheet), card number, account name and telephone are typed. 下一步
// checks the form in a fixed order and submits it with the photos' file keys;
// an accepted application opens the submitted page.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/storage/BankCity.h"
#include "app/storage/BankProv.h"
#include "app/tools/TaxRebateBankListController.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/widgets/TevraActionSheet.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/TextField.h"

class TaxRebateBankInfoController : public ZelFormViewController,
                                    public TaxRebateBankList,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate,
                                    public ITevraActionDelegate {
    ZEL_OBJECT(TaxRebateBankInfoController, ZelFormViewController)
public:
    static constexpr const char* kTitle = "银行卡信息";

    void initUI() override;

    void bankClicked();
    void bankCityClicked();
    void next();
    // The first failing check's message, or nullopt when the form may be
    // sent; "" when it may not and nothing is said (no file keys).
    std::optional<std::string> firstProblem() const;
    bool isParamValid();
    // The parameters of the submission as the form stands.
    ns::Value submission() const;

    void bankSelected(const std::string& name, const std::string& code) override;
    void buttonDidSelected() override;

    long numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    long pickerViewNumberOfRowsInComponent(ui::PickerView& pickerView, long component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView& pickerView, long row, long component) override;
    void pickerViewDidSelectRow(ui::PickerView& pickerView, long row, long component) override;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    const std::vector<std::string>& aryFileKey() const { return aryFileKey_; }
    void setAryFileKey(std::vector<std::string> keys) { aryFileKey_ = std::move(keys); }
    const std::string& bankCode() const { return bankCode_; }
    const std::vector<std::shared_ptr<BankProv>>& aryProv() const { return aryProv_; }
    const std::vector<std::shared_ptr<BankCity>>& aryCity() const { return aryCity_; }
    long provIndex() const { return provIndex_; }
    long cityIndex() const { return cityIndex_; }
    const ui::LabelPtr& bankLabel() const { return bankLabel_; }
    const ui::LabelPtr& bankCltyLabel() const { return bankCltyLabel_; }
    const ui::TextFieldPtr& cardNumTextField() const { return cardNumTextField_; }
    const ui::TextFieldPtr& nameTextField() const { return nameTextField_; }
    const ui::TextFieldPtr& phoneTextField() const { return phoneTextField_; }
    const ui::PickerViewPtr& picker() const { return picker_; }
    const TevraActionSheetPtr& sheet() const { return sheet_; }

private:
    void initProvCity();
    void showProvCity();
    ui::LabelPtr addTitle(const std::string& title, const std::string& content, ZelAction action, double top);
    ui::TextFieldPtr addTaxTextFieldTop(float top, const std::string& title, const std::string& placeholder);
    ui::ViewPtr addRow(double top, const std::string& title);

    std::vector<std::string> aryFileKey_;
    std::string bankCode_;
    std::vector<std::shared_ptr<BankProv>> aryProv_;
    std::vector<std::shared_ptr<BankCity>> aryCity_;
    long provIndex_ = 0, cityIndex_ = 0;
    ui::LabelPtr bankLabel_, bankCltyLabel_;
    ui::TextFieldPtr cardNumTextField_, nameTextField_, phoneTextField_;
    ui::PickerViewPtr picker_;
    TevraActionSheetPtr sheet_;
};
