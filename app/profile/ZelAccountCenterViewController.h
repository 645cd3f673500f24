#pragma once
// The account centre, the last tab: who is logged in, the way to log in, and
// the settings; with a user logged in also the account information (login
// name and mobile number) and the frequent-flyer cards, which open only once
// the identity is verified; 扫一扫 on the right of the bar. It refreshes on
// every appearance.

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Button.h"
#include "ui/Label.h"

class ZelAccountCenterViewController : public ZelUIViewController {
    ZEL_OBJECT(ZelAccountCenterViewController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "我的";

    // Sets the tab item.
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const ui::LabelPtr& stateLabel() const { return stateLabel_; }
    const ui::ButtonPtr& loginButton() const { return loginButton_; }
    const ui::ButtonPtr& settingsButton() const { return settingsButton_; }
    const ui::ButtonPtr& accountInfoButton() const { return accountInfoButton_; }
    const ui::ButtonPtr& ffpButton() const { return ffpButton_; }

    void showAccountInfo();
    // The frequent-flyer cards: their list once the identity is verified,
    // else the alert "请先进行用户认证".
    void showFfpCards();
    // 扫一扫, the bar button on the right.
    void showScanner();

private:
    void refresh();

    ui::LabelPtr stateLabel_;
    ui::ButtonPtr loginButton_;
    ui::ButtonPtr settingsButton_;
    ui::ButtonPtr accountInfoButton_;
    ui::ButtonPtr ffpButton_;
};
