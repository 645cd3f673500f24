#pragma once
// "办理乘机手续" without a known trip: the document kind, its number and a
// mobile number, checked, then handed to the journey list; the numbers can
// come from a frequent check-in passenger (API 207) or from a check-in link.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/checkin/IDTypeSelectViewController.h"
#include "app/checkin/TravellerListViewController.h"
#include "app/checkin/WindowIntroductionView.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Value.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class CheckInUserInfoInputController : public ZelFormViewController,
                                       public ui::AlertViewDelegate,
                                       public IDTypeSelectViewControllerDelegate,
                                       public TravellerListViewDelegate {
    ZEL_OBJECT(CheckInUserInfoInputController, ZelFormViewController)
public:
    // The document kinds by code.
    static const std::vector<std::string>& idTypes();
    // The number's check for the code, with the message when it fails
    // (nullopt: it passes). Codes 2 and 3 are not checked.
    static std::optional<std::string> numberProblem(long code, const std::string& number);

    void initUI() override;
    void viewWillAppear(bool animated) override;

    // The checks, in order; an alert "提醒" for the first that fails.
    bool isValid();
    virtual void buttonAction();
    void getCheckJourney();
    void getFrequentCustomer();
    void openHistory();
    void chooseIdType();

    void IDTypeSelect(long code) override;
    void selectedTraveller(const TravellerInfoPtr& traveller) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void keyboardWillShow(const ns::Notification& notification) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    const ns::Value& checkinData() const { return checkinData_; }
    void setCheckinData(ns::Value d) { checkinData_ = std::move(d); }
    const std::string& showOverLay() const { return showOverLay_; }
    void setShowOverLay(std::string s) { showOverLay_ = std::move(s); }
    long certTypeNumber() const { return certTypeNumber_; }
    const ui::LabelPtr& idType() const { return idType_; }
    const ui::TextFieldPtr& textIdNumber() const { return textIdNumber_; }
    const ui::TextFieldPtr& textPhoneNumber() const { return textPhoneNumber_; }
    const RoundRectTitleButtonPtr& button() const { return button_; }
    void setButton(RoundRectTitleButtonPtr b) { button_ = std::move(b); }
    const std::shared_ptr<WindowIntroductionView>& windowView() const { return windowView_; }

protected:
    void fillFromCheckinData();
    void setKind(long code);
    // The guide over the key window, once.
    void showIntroductionView();

private:
    void getFrequentCustomerSuccess(const ns::Value& reply);

    ui::LabelPtr idType_;
    ui::TextFieldPtr textIdNumber_, textPhoneNumber_;
    RoundRectTitleButtonPtr button_;
    long certTypeNumber_ = 0;
    ns::Value checkinData_;
    std::string showOverLay_;
    std::shared_ptr<WindowIntroductionView> windowView_;
    cg::Point iconPoint_{};
    bool filled_ = false;
};
