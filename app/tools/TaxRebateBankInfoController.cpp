/*
 * Builds the form for the account a refund is paid into, checks it and submits it. initUI() lays
 * out the rows; later the bank list answers through bankSelected() and the picker through
 * pickerViewDidSelectRow(), while typed text stays in its fields until submission() reads it.
 * provIndex_ and cityIndex_ are positions in aryProv_ and aryCity_, and aryCity_ holds the cities
 * of the province at provIndex_, so a new province has to change all three. next() sends the form
 * once isParamValid() agrees, and serviceDidFinishLoad() receives the reply.
 */
#include "app/tools/TaxRebateBankInfoController.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/BankCityHelper.h"
#include "app/tools/TaxRebateFinishController.h"
#include "app/tools/TaxRebateViews.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Log.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(TaxRebateBankInfoController)

namespace {

using tax_rebate::sx;
using tax_rebate::sy;

// Cuts blanks from both ends and keeps those inside: for " 62 21 " first is 1 and the last
// non-blank is 5, so 5 characters remain, "62 21". A text of blanks alone gives "". The list is
// ASCII, so a full-width space counts as content.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A field that has not been created yet reads as empty text, so firstProblem() and submission()
// can run before initUI() has built the form.
std::string fieldText(const ui::TextFieldPtr& field) { return field ? field->text() : std::string(); }

}  // namespace

void TaxRebateBankInfoController::initUI() {
    ZelFormViewController::initUI();
    setTitle(kTitle);
    auto me = self<TaxRebateBankInfoController>();
    auto note = tax_rebate::label(AdaptiveRectMake(0, 9.5, 320, 30), "退税款项将汇入以下所填银行账号,请认真填写", 11.9,
                                  "#7a7f83");
    note->setTextAlignment(ui::TextAlignment::Center);
    addSubView(note);
    // The tables have to be loaded before showProvCity() below, which would otherwise find them
    // empty and leave the place row blank.
    initProvCity();
    // Row n starts at T + n * step. The step equals the 48 units addRow() gives a row, so the rows
    // join without a gap; change both together.
    const double T = sy(50), step = sy(48);
    bankLabel_ = addTitle("开户银行", "", zelAction(me, &TaxRebateBankInfoController::bankClicked), T);
    bankCltyLabel_ = addTitle("开户省市", "", zelAction(me, &TaxRebateBankInfoController::bankCityClicked), T + step);
    showProvCity();
    cardNumTextField_ = addTaxTextFieldTop(float(T + 2 * step), "银行卡号", "输入银行卡号");
    cardNumTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
    nameTextField_ = addTaxTextFieldTop(float(T + 3 * step), "账户名", "输入银行用户名或公司名");
    phoneTextField_ = addTaxTextFieldTop(float(T + 4 * step), "联系电话", "输入联系电话");
    phoneTextField_->setKeyboardType(ui::KeyboardType::PhonePad);
    auto nextButton = addButtonAtTop(T + 5 * step, zelAction(me, &TaxRebateBankInfoController::next), "下一步");
    // Replaces the position given by addButtonAtTop(). The five rows end at 50 + 5 * 48 = 290
    // units, so 300 leaves 10 units above the button.
    nextButton->setFrame(AdaptiveRectMake(32, 300, 256, 36));
    // The value passed is a size, not an offset: the height grows to the button's lower edge plus
    // 20 when the content is shorter than that, and never shrinks.
    setConentOffset({scrollView()->frame().size.width,
                     std::max(scrollView()->contentSize().height,
                              nextButton->frame().origin.y + nextButton->frame().size.height + 20)});
}

// The title is added beside the row view, not inside it, so its position includes top. An inset of
// 12 centres 24 units of text in 48.
ui::ViewPtr TaxRebateBankInfoController::addRow(double top, const std::string& title) {
    const double width = ui::Screen::mainScreen()->bounds().size.width;
    auto row = ui::View::createWithFrame({0, top, width, sy(48)});
    row->setBackgroundColor(ui::Color::whiteColor());
    addSubView(row);
    addSubView(tax_rebate::label({sx(23), top + sy(12), sx(72), sy(24)}, title, ZelScreenMetrics::fontSize320(15.1),
                                 "#606060"));
    addLineWithFrame({0, top, width, 0});
    return row;
}

ui::LabelPtr TaxRebateBankInfoController::addTitle(const std::string& title, const std::string& content,
                                                   ZelAction action, double top) {
    auto row = addRow(top, title);
    auto value = tax_rebate::label({sx(107), top + sy(12), sx(207), sy(24)}, content,
                                   ZelScreenMetrics::fontSize320(15.1), "#606060");
    addSubView(value);
    // Unlike the labels, the arrow is a child of the row, so its y counts from the row's own upper
    // edge and leaves out top.
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow_gray"));
    arrow->setFrame({sx(287), sy(15), sx(7), sy(14)});
    row->addSubview(arrow);
    // Added after the row and its value so that it lies above them and takes the touch over the
    // full width of the row.
    auto over = tax_rebate::overlayButton({0, top, row->frame().size.width, sy(48)});
    zelAddAction(*over, std::move(action));
    addSubView(over);
    // The caller keeps this label, because a later choice changes the row by setting its text.
    return value;
}

ui::TextFieldPtr TaxRebateBankInfoController::addTaxTextFieldTop(float top, const std::string& title,
                                                                 const std::string& placeholder) {
    addRow(top, title);
    auto field = textfieldWithPlacehoder(placeholder);
    field->setKeyboardType(ui::KeyboardType::Default);
    // (48 - 24) / 2 = 12 units, the same inset as the title's, which keeps the two on one line.
    field->setFrame({sx(107), top + (sy(48) - sy(24)) / 2, sx(207), sy(24)});
    addSubView(field);
    return field;
}

// Loads the provinces and the cities of the first one, matching the initial 0 of both indexes.
// Without provinces both lists stay empty, and a province without cities gives an empty city list.
void TaxRebateBankInfoController::initProvCity() {
    auto provs = BankCityHelper::getProvs();
    if (!provs || provs->empty()) return;
    aryProv_ = *provs;
    aryCity_ = BankCityHelper::getCitysByProvCode(aryProv_.front()->provCode).value_or(BankCityHelper::CityList{});
}

void TaxRebateBankInfoController::showProvCity() {
    // An empty table shows nothing; the check stops at 请选择开户省市.
    if (provIndex_ >= static_cast<long>(aryProv_.size()) || cityIndex_ >= static_cast<long>(aryCity_.size())) {
        bankCltyLabel_->setText("");
        return;
    }
    bankCltyLabel_->setText(aryProv_[static_cast<std::size_t>(provIndex_)]->provName + " " +
                            aryCity_[static_cast<std::size_t>(cityIndex_)]->cityName);
}

void TaxRebateBankInfoController::bankClicked() {
    auto list = TaxRebateBankListController::create();
    // The list gets a weak reference to this form and reports the touched row through
    // bankSelected().
    list->setDelegate(std::weak_ptr<TaxRebateBankList>(self<TaxRebateBankInfoController>()));
    if (auto* nav = navigationController()) nav->pushViewController(list, true);
}

// The label is for the eye; firstProblem() and submission() look at bankCode_, so both have to be
// set together.
void TaxRebateBankInfoController::bankSelected(const std::string& name, const std::string& code) {
    bankLabel_->setText(name);
    bankCode_ = code;
}

void TaxRebateBankInfoController::bankCityClicked() {
    hideKeyboard();
    if (aryCity_.empty()) return;
    auto me = self<TaxRebateBankInfoController>();
    sheet_ = TevraActionSheet::createWithHeight(284, "", nullptr);
    sheet_->setDelegate(std::weak_ptr<ITevraActionDelegate>(me));
    picker_ = ui::PickerView::createWithFrame(AdaptiveRectMake(0, 0, 320, 80));
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(me));
    picker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(me));
    picker_->selectRow(0, 0, true);
    sheet_->view()->addSubview(picker_);
    if (auto parent = view()->superview()) sheet_->showInView(*parent);
    else sheet_->showInView(*view());
    // Turns the wheels to the current choice once the sheet is up, so that reopening it starts
    // from what the row shows. Row comes first, component second: 0 is the province, 1 the city.
    picker_->selectRow(provIndex_, 0, false);
    picker_->selectRow(cityIndex_, 1, false);
}

// Nothing is left to take over here, since pickerViewDidSelectRow() stores each choice as the
// wheel stops. The picker is let go; sheet_ keeps its value until the next opening replaces it.
void TaxRebateBankInfoController::buttonDidSelected() { picker_ = nullptr; }

long TaxRebateBankInfoController::numberOfComponentsInPickerView(ui::PickerView&) { return 2; }

long TaxRebateBankInfoController::pickerViewNumberOfRowsInComponent(ui::PickerView&, long component) {
    return static_cast<long>(component == 0 ? aryProv_.size() : aryCity_.size());
}

// A row outside the current list has no title. The city list changes length with the province, so
// the row is checked against the list as it is now.
std::optional<std::string> TaxRebateBankInfoController::pickerViewTitleForRow(ui::PickerView&, long row,
                                                                              long component) {
    if (row < 0) return std::nullopt;
    const auto r = static_cast<std::size_t>(row);
    if (component == 0) return r < aryProv_.size() ? std::optional(aryProv_[r]->provName) : std::nullopt;
    return r < aryCity_.size() ? std::optional(aryCity_[r]->cityName) : std::nullopt;
}

void TaxRebateBankInfoController::pickerViewDidSelectRow(ui::PickerView& pickerView, long row, long component) {
    if (aryProv_.empty() || row < 0) return;
    // A new city changes its index alone; the province and the city list stay as they are.
    if (component == 1) {
        if (row < static_cast<long>(aryCity_.size())) cityIndex_ = row;
    } else if (row < static_cast<long>(aryProv_.size())) {
        // The city list is replaced before the second wheel reloads, because the reload asks this
        // class for the new row count and titles.
        aryCity_ = BankCityHelper::getCitysByProvCode(aryProv_[static_cast<std::size_t>(row)]->provCode)
                       .value_or(BankCityHelper::CityList{});
        if (!aryCity_.empty()) {
            pickerView.reloadComponent(1);
            pickerView.selectRow(0, 1, true);
        }
        // An old city index would point at an unrelated city of the new province. With province 0
        // and city 4 chosen, turning to province 2 gives indexes 2 and 0, and the label names that
        // province's first city.
        cityIndex_ = 0;
        provIndex_ = row;
    }
    showProvCity();
}

// Checks run from the top of the form down and stop at the first failure, so one message appears
// at a time. Trimming serves just to find blank fields; submission() sends the text as typed.
std::optional<std::string> TaxRebateBankInfoController::firstProblem() const {
    if (bankCode_.empty()) return std::string("请选择开户银行");
    if (provIndex_ >= static_cast<long>(aryProv_.size()) || cityIndex_ >= static_cast<long>(aryCity_.size()))
        return std::string("请选择开户省市");
    if (trimmed(fieldText(cardNumTextField_)).empty()) return std::string("请输入银行卡号");
    if (trimmed(fieldText(nameTextField_)).empty()) return std::string("请输入银行用户名或公司名");
    if (trimmed(fieldText(phoneTextField_)).empty()) return std::string("请输入联系电话");
    // The empty string is not the same as nullopt: it still blocks the submission, but
    // isParamValid() shows no alert for it.
    if (aryFileKey_.empty()) return std::string();
    return std::nullopt;
}

bool TaxRebateBankInfoController::isParamValid() {
    const auto problem = firstProblem();
    if (!problem) return true;
    if (!problem->empty())
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, *problem, {}, std::string("确定"));
    return false;
}

// Can be called in any state of the form: indexes outside the tables give empty province and city
// codes in place of a read past the end. The file keys keep the order in which they were set.
ns::Value TaxRebateBankInfoController::submission() const {
    ns::Array keys;
    for (const auto& k : aryFileKey_) keys.push_back(ns::Value(k));
    const bool placed =
        provIndex_ < static_cast<long>(aryProv_.size()) && cityIndex_ < static_cast<long>(aryCity_.size());
    return ns::Value::dictionary(
        {{"transAcctBankCode", bankCode_},
         {"transAcctNo", fieldText(cardNumTextField_)},
         {"transAcctOwner", fieldText(nameTextField_)},
         {"customTel", fieldText(phoneTextField_)},
         {"transAcctProv", placed ? aryProv_[static_cast<std::size_t>(provIndex_)]->provCode : std::string()},
         {"transAcctCity", placed ? aryCity_[static_cast<std::size_t>(cityIndex_)]->cityCode : std::string()},
         {"fileKeyList", ns::Value(keys)}});
}

void TaxRebateBankInfoController::next() {
    if (!isParamValid()) return;
    ZelRequestHandler::invoke(tax_rebate::descriptor(tax_rebate::kSubmitApi, "API_TAX_SUBMITTAXREFUNDRULER"),
                              submission(), self<TaxRebateBankInfoController>(), 2);
}

// An application counts as accepted when two tests pass: the reply as a whole succeeded, and the
// "result" inside it is "0000". Either failure keeps the user on the form with the entries intact.
void TaxRebateBankInfoController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    // Replies are told apart by service type, so one that belongs to another request ends here.
    if (service->serviceType() != tax_rebate::kSubmitApi) return;
    const ns::Value& reply = service->data();
    // A refusal without words of its own still says that nothing was submitted.
    const auto refuse = [](const std::string& message) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string("提示"),
                                                message.empty() ? std::string("提交失败，请稍后再试") : message, {},
                                                std::string("确定"));
    };
    const ServerReply r(reply);
    if (!r.succeeded()) {
        refuse(r.message());
        return;
    }
    const ns::Value& pdata = r.success();
    if (pdata["result"].stringValue() == "0000") {
        if (auto* nav = navigationController()) nav->pushViewController(TaxRebateFinishController::create(), true);
        return;
    }
    refuse(pdata["msg"].stringValue());
}

void TaxRebateBankInfoController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr& error) {
    // The base class handles the failure first; this class adds no more than a log line for the
    // submission.
    ZelFormViewController::serviceDidFailLoadWithError(service, error);
    if (service->serviceType() == tax_rebate::kSubmitApi)
        ns::logDebug("API_TAX_SUBMITTAXREFUNDRULER failture\n");
}
