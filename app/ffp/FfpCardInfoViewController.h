#pragma once
// "常客卡详情" of a card of the older layout: a status strip that refreshes
// the card, asks for a picture code or the card password, or offers to
// delete the card by its status; the holder, tier, number and miles; and
// the programme's privileges by tier. A refresh answered "under update" is
// asked again every 10 seconds, without the overlay, until the answer
// changes or the page goes.

#include <memory>

#include "app/ffp/FfpCodeDialog.h"
#include "app/ffp/FfpPrivilegesView.h"
#include "app/ffp/FfpScreen.h"
#include "app/ffp/UserFfp.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class FfpCardInfoViewController : public FfpScreen,
                                  public ui::AlertViewDelegate,
                                  public ui::TextFieldDelegate,
                                  public ZelPopupSubmitting {
    ZEL_OBJECT(FfpCardInfoViewController, FfpScreen)
public:
    static constexpr double kRepollSeconds = 10;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void updateUI();
    std::string levelString() const;
    void buttonClick();
    void updateFfpInfo();
    void showAction();
    void subumitPopView() override;
    void showSelectFfpMile();
    void deleteFfpByID();
    void goToFfpSet();
    void onBackButtonClicked();
    void getFfpPrivilege();

    const UserFfpPtr& userFfp() const { return userFfp_; }
    void setUserFfp(UserFfpPtr card) { userFfp_ = std::move(card); }
    bool needLoadingView() const { return needLoadingView_; }
    const ui::ButtonPtr& statusButton() const { return statusButton_; }
    const ui::LabelPtr& numLabel() const { return numLabel_; }
    const ui::LabelPtr& mileLabel() const { return mileLabel_; }
    const ui::LabelPtr& mileValueLabel() const { return mileValueLabel_; }
    const ui::LabelPtr& typeLabel() const { return typeLabel_; }
    const FfpPrivilegesViewPtr& privilegesView() const { return privileges_; }
    const FfpCodeDialog& codeDialog() const { return codeDialog_; }

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    void updateFfpMileSynSuccess(const ns::Value& reply);
    void setStrip(const std::string& text, const char* colour, const char* icon);

    UserFfpPtr userFfp_;
    bool needLoadingView_ = true;
    ui::ButtonPtr statusButton_;
    ui::LabelPtr nameLabel_, typeLabel_, numLabel_, mileLabel_, mileValueLabel_;
    FfpPrivilegesViewPtr privileges_;
    FfpCodeDialog codeDialog_;
};
