#pragma once
// "为好友订阅": one followed flight, the persons it is subscribed for on this
// device, and a pull-down drawer to subscribe it for one more (the older
// subscribe call). A swipe cancels one person. The pairs typed here are kept
// in a short history that a logout removes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/subscription/SubscibeDrawerView.h"
#include "app/subscription/SubscribeViewController.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class SubFlightStatus;

namespace friend_subscription {
inline constexpr const char* kHistoryFile = "searchSubscribe.txt";
// The typed pairs {"txtName", "txtMobile"}, oldest first.
ns::Array history();
// Moves an equal pair to the end (or appends it) and writes the file; the
// oldest go beyond the bound.
ns::Array rememberPair(const std::string& name, const std::string& mobile);
}  // namespace friend_subscription

class SubscribeUserViewController : public ZelUIViewController,
                                    public ISubscibeDrawerDelegate,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    ZEL_OBJECT(SubscribeUserViewController, ZelUIViewController)
public:
    void setSubFlightStatus(std::shared_ptr<SubFlightStatus> f) { subFlightStatus = std::move(f); }
    ns::Value subFlightStatusValue() const;
    void setSubFlightStatusValue(ns::Value v);

    void viewDidLoad() override;
    void back();
    // "添加" / "收起".
    void addClick();
    void hideKeyboardGestureRecognized();
    // The persons of the flight (subscription type "0") from the device's rows.
    void loadSubItems();

    void subscibe(const std::string& name, const std::string& mobile) override;
    void textFieldDidBeginEdit() override;
    void pushABPeoplePickerController(const std::shared_ptr<ab::PeoplePickerNavigationController>& picker) override;
    void subscribeSuccess(const ns::Value& reply);
    void cancelSubscribe();
    void cancelSubscribeSuccess(const ns::Value& reply);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(subItems.size()); }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView&, const ui::IndexPath&) override {
        return std::string("删除");
    }
    void tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath&) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override;

    std::shared_ptr<SubFlightStatus> subFlightStatus;
    std::vector<std::shared_ptr<SubscribeItem>> subItems;
    ns::Array historyArray;
    std::optional<ui::IndexPath> curIndexPath;
    long long subId = 0;  // the subscription being cancelled
    std::shared_ptr<SubscibeDrawerView> drawer;
    ui::BarButtonItemPtr rightItem;
    ui::ViewPtr coverGrayView;
    std::shared_ptr<HideKeyboardGestureRecognizer> hideKeyboard;
    ui::TableViewPtr tableView;
    ui::LabelPtr flightNoLabel, airlineLabel, dateLabel, depLabel, arrLabel;
};
