#pragma once
// The first screen of the forgotten-password flow: the mobile number gets a
// code by text message (API 46), the code is verified (API 47), and the
// new-password screen follows with the number and the verified code.

#include "app/login/LoginFormScreen.h"

class JourneyReGetPwdViewController : public LoginFormScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(JourneyReGetPwdViewController, LoginFormScreen)
public:
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    void initUI() override;
    void getAvailableCode();
    void varMobValidCode();
    // Enables the next button exactly when both fields hold text.
    void fieldsChanged();

    const ui::TextFieldPtr& mobileTextField() const { return mobileTextField_; }
    const ui::TextFieldPtr& codeTextField() const { return codeTextField_; }
    const std::shared_ptr<RoundRectTitleButton>& getPwdButton() const { return getPwdButton_; }
    const std::shared_ptr<RoundRectTitleButton>& codeButton() const { return codeButton_; }
    const loginSupport::SmsCountdown* countdown() const { return countdown_.get(); }
    const ui::TableViewPtr& getPWDTableView() const { return getPWDTableView_; }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    ui::TextFieldPtr mobileTextField_;
    ui::TextFieldPtr codeTextField_;
    std::shared_ptr<RoundRectTitleButton> getPwdButton_;
    ui::TableViewPtr getPWDTableView_;
    ui::TableViewCellPtr cells_[2];
};
