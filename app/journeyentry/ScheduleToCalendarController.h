#pragma once
// "行程自动导入日历": one switch, "日历开关", that has future trips put into
// the device calendar; the footer says what the calendar permission allows.
// Turning it on asks for the permission when it was never asked and at once
// adds events for the stored trips that have none. Without the permission
// the setting stays off. Main thread (the permission's answer comes back to it).

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

class ScheduleToCalendarController : public ZelUIViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    ZEL_OBJECT(ScheduleToCalendarController, ZelUIViewController)
public:
    void viewDidLoad() override;

    static bool autoAddToCalendar();
    static void saveAutoAddToCalendar(bool on);
    void calenderSwitch(ui::Switch& sender);
    // The footer's text for a permission status (0-3) and the setting.
    static std::string footerText(long status, bool on);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 5; }
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView&, long) override;

    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    void showAlert(const std::string& message);

    ui::TableViewPtr tableView_;
};
