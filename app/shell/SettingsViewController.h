#pragma once
// "系统设置": the rows for a logged-in user (message settings, calendar
// import, password, trip protection, cache, rating, about, logout), or for
// everybody else rating and about with a login button. A row is known by its
// title. The row set is decided at load and changes only through a login
// made from here.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/TableView.h"

class SettingsViewController : public ZelUIViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::AlertViewDelegate {
    ZEL_OBJECT(SettingsViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateDataArray();
    void doLogin();
    // The login screen's answers (its LoginDelegate calls).
    void loginDidSuccess(long tag);
    void cancelLogin();
    void showSettingReminder();
    void showChangePassword();
    void showAbout();
    void clearCache();
    void score();
    void logout();
    // The row's action, by its title.
    void selectRowTitled(const std::string& title);

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    bool isLogined() const { return isLogined_; }
    void setIsLogined(bool v) { isLogined_ = v; }
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ButtonPtr& loginButton() const { return loginButton_; }

private:
    void pushScreen(const std::string& className);

    bool isLogined_ = false;
    bool loginShown_ = false;
    std::vector<std::vector<std::string>> rows_;
    ui::TableViewPtr tableView_;
    ui::ButtonPtr loginButton_;
    std::weak_ptr<ui::AlertView> logoutAlert_;
};
