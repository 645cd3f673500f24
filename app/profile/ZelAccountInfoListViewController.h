#pragma once
// "账户信息" (page 110000): the logged-in user's login name and mobile
// number. The login-name row opens the login-name form while the account
// has no own login name yet (its register type is not -1); the mobile row
// opens the mobile form with the stored number. A form that completes
// brings the list back, shown anew.

#include <memory>

#include "app/uifoundation/ZelFormDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class ZelAccountInfoListViewController : public ZelUIViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public ZelFormDelegate {
    ZEL_OBJECT(ZelAccountInfoListViewController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "账户信息";
    enum Row : long { LoginNameRow = 0, MobileRow = 1 };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void zelFormCompletedWithCode(std::int64_t code) override;

    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    ui::TableViewPtr tableView_;
};
