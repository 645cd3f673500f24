#pragma once
// "消息设置": whether the phone lets push messages through, the night
// do-not-disturb switch and the text-message switch. Every change is saved
// on the server at once; a switch whose save fails (refused or not sent)
// goes back to its saved state.
//
// Also here: the reminder-level screen "消息提醒" and the small switch row
// the calendar screens use.

#include <memory>
#include <optional>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class NotificationController : public ZelUIViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    ZEL_OBJECT(NotificationController, ZelUIViewController)
public:
    static constexpr long kModifyApi = 251;
    static constexpr long kInfoApi = 252;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void getSetInfo();
    void switchAction();
    void updateSet();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    long long notificationType() const { return notificationType_; }
    long long ifSendAtNight() const { return ifSendAtNight_; }
    long long isReceiveMessage() const { return isReceiveMessage_; }
    const ui::SwitchPtr& sendAtNightSwitch() const { return sendAtNightSwitch_; }
    const ui::SwitchPtr& messageSwitch() const { return messageSwitch_; }
    const ui::TableViewPtr& innerTableView() const { return innerTableView_; }

private:
    void loadFromUser();
    void saveSuccessCallback(const ns::Value& reply);
    void getSetInfoSuccess(const ns::Value& reply);
    // Both switches back to the kept values.
    void revertSwitches();

    long long notificationType_ = 3;
    long long ifSendAtNight_ = 0;
    long long isReceiveMessage_ = 0;
    ui::TableViewPtr innerTableView_;
    ui::SwitchPtr sendAtNightSwitch_;
    ui::SwitchPtr messageSwitch_;
};

// "消息提醒": the three reminder levels; a tap on another level saves it.
class ZelNotificationTypeViewController : public ZelUIViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public ui::AlertViewDelegate {
    ZEL_OBJECT(ZelNotificationTypeViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void saveData();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // What the opener set, else the active user's own choice: the screen
    // changes the level only, never the night setting.
    long long isSendAtNight() const;
    void setIsSendAtNight(long long v) { isSendAtNight_ = v; }
    long selectRow() const { return selectRow_; }
    // The row the mark shows on (the saved level): 0 to 2, or 3 for none.
    long markedRow() const { return markedRow_; }
    const ui::TableViewPtr& contentTableView() const { return contentTableView_; }

private:
    std::optional<long long> isSendAtNight_;
    long selectRow_ = 3;
    long markedRow_ = 3;
    ui::TableViewPtr contentTableView_;
    std::weak_ptr<ui::AlertView> successAlert_;
};

// A title and a switch, on clear backgrounds.
class NotificationPlainTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(NotificationPlainTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    bool segmentStatus() const;
    void setSegmentStatus(bool on);
    // The switch's value-changed event (the events argument is not used).
    void addTarget(std::function<void()> action, ui::ControlEvents events);
    const ui::SwitchPtr& switchView() const { return switch_; }

private:
    ui::SwitchPtr switch_;
};
