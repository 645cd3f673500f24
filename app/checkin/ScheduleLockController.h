#pragma once
// "行程严格保护": the server-kept switch that stops anyone holding the
// traveller's identity document from fetching their trips or checking in for
// them (read with API 254, written with API 255 at each change). Only users
// who passed identity authentication may turn it on. The switch shows what
// the server last confirmed: a refused or failed change puts it back.

#include <memory>
#include <string>
#include <vector>

#include "app/checkin/CheckinScreen.h"
#include "ui/TableView.h"

class ScheduleLockController : public CheckinScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(ScheduleLockController, CheckinScreen)
public:
    static constexpr const char* kCellIdentifier = "NotificationCellPlain";

    void viewDidLoad() override;

    void initCkiProtectSwitch();
    void initCkiProtectSwitchSuccess(const ns::Value& reply);
    // The switch changed to on or off.
    void iSwitch(bool on);
    void updateCkiProtectSwitch(const ns::Value& reply);
    void back();

    long isAuthen() const { return isAuthen_; }
    long isProtected() const { return isProtected_; }
    const ui::TableViewPtr& innerTableView() const { return innerTableView_; }
    // The footer's status line and its two paragraphs as shown now.
    std::vector<std::string> footerTexts() const;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    long isAuthen_ = 0;
    long isProtected_ = 0;
    // What the server last confirmed.
    long confirmed_ = 0;
    std::vector<std::vector<std::string>> dataArray_{{"行程严格保护"}};
    ui::TableViewPtr innerTableView_;
};

using ScheduleLockControllerPtr = std::shared_ptr<ScheduleLockController>;
