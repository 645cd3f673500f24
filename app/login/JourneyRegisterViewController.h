#pragma once
// Registration on one form (API 39): login name (checked with API 259 when
// its field is left), password, mobile number with its SMS code (API 43),
// invitation code, and optionally the Chinese name and identity number, with
// the terms check box. The registered user is logged in at once.

#include <cstdint>

#include <vector>

#include "app/login/LoginFormScreen.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class JourneyRegisterViewController : public LoginFormScreen,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    ZEL_OBJECT(JourneyRegisterViewController, LoginFormScreen)
public:
    template <class Self_ = JourneyRegisterViewController>
    static std::shared_ptr<Self_> createWithFullScreen(bool fullScreen, std::int32_t tag) {
        auto s = create<Self_>();
        s->bFullScreen_ = fullScreen ? 1 : 0;
        s->functionTag_ = tag;
        return s;
    }
    void initUI() override;

    void registerNext();
    void getValidateCode();
    void checkBoxSel();
    // The terms of service on the API server's base address.
    void loginTips();
    void checkUserNameRequest();
    void checkPassword();
    void dismissModal();
    void back();
    static constexpr double kTermsHeaderHeight = 150;
    std::optional<bool> textFieldShouldBeginEditing(ui::TextField& textField) override;
    void textFieldDidBeginEditing(ui::TextField& textField) override;
    void textFieldDidEndEditing(ui::TextField& textField) override;
    // Done moves on: login name, password, mobile, code, name, identity
    // number; the invitation code and the identity number close the keyboard.
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;

    // The table shrinks by the keyboard while it shows and scrolls the edited
    // row to the top; a swipe down then ends editing.
    void keyboardWillShow(const ns::Notification& notification) override;
    void keyboardWillHidden(const ns::Notification& notification) override;
    void hideKeyboardSwiped(ui::GestureRecognizer& recognizer);

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;

    const ui::TableViewPtr& tableView() const { return tableView_; }
    const std::shared_ptr<HideKeyboardGestureRecognizer>& hideKeyboardRecognizer() const { return hideKeyboard_; }
    double ptMoved() const { return ptMoved_; }

    std::shared_ptr<LoginDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LoginDelegate> d) { delegate_ = std::move(d); }
    std::int32_t functionTag() const { return functionTag_; }
    bool checkStatus() const { return checkStatus_; }

    const ui::TextFieldPtr& accountText() const { return accountText_; }
    const ui::TextFieldPtr& passwordText() const { return passwordText_; }
    const ui::TextFieldPtr& telText() const { return telText_; }
    const ui::TextFieldPtr& validateText() const { return validateText_; }
    const ui::TextFieldPtr& inviteText() const { return inviteText_; }
    const ui::TextFieldPtr& nameText() const { return nameText_; }
    const ui::TextFieldPtr& certNumberText() const { return certNumberText_; }
    const ui::LabelPtr& userNameStatusLabel() const { return userNameStatusLabel_; }
    const ui::LabelPtr& pwdStatusLabel() const { return pwdStatusLabel_; }
    const ui::ButtonPtr& checkBox() const { return checkBox_; }
    const std::shared_ptr<RoundRectTitleButton>& codeButton() const { return codeButton_; }
    const loginSupport::SmsCountdown* countdown() const { return countdown_.get(); }

protected:
    void replyArrived(long serviceNumber, const ns::Value& reply) override;

private:
    void navBackButtonClicked() override { back(); }
    void registSuccess(const ns::Value& reply);
    void showStatus(const ui::LabelPtr& label, const ui::ImageViewPtr& mark, const std::string& text, bool ok);

    std::weak_ptr<LoginDelegate> delegate_;
    std::uint8_t bFullScreen_ = 0;
    std::int32_t functionTag_ = 0;
    bool checkStatus_ = true;
    std::int32_t registerRegflag_ = 0;
    ui::TextFieldPtr accountText_, passwordText_, telText_, validateText_, inviteText_, nameText_, certNumberText_;
    ui::LabelPtr userNameStatusLabel_, pwdStatusLabel_;
    ui::ImageViewPtr userNameStatusImageView_, pwdStatusImageView_;
    ui::ButtonPtr checkBox_;
    std::string sentLoginName_;
    ui::TableViewPtr tableView_;
    std::vector<std::vector<ui::TableViewCellPtr>> cells_;
    ui::ViewPtr termsHeader_;
    std::shared_ptr<HideKeyboardGestureRecognizer> hideKeyboard_;
    bool keyboardShown_ = false;
    double ptMoved_ = 0;
    void buildTermsHeader();
};
