#pragma once
// "为他人订阅" for one entry of the subscription list: the persons the flight
// is subscribed for. A swipe cancels one person's subscription (and drops
// the device's row of it); "继续添加" subscribes the flight for one more.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class SubFlightStatus;

// One subscribed person.
class SubscribeItem : public ns::Object {
    ZEL_OBJECT(SubscribeItem, ns::Object)
public:
    long long subId = 0;
    std::optional<std::string> entrance, subType, mobile, name, recvrole;
};

class SubItemCell : public ui::TableViewCell {
    ZEL_VIEW(SubItemCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void initUI(const SubscribeItem& item);

    ui::ImageViewPtr iconView;
    ui::LabelPtr nameLabel, mobileLabel;
};

class SubscribeViewController : public ZelUIViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    ZEL_OBJECT(SubscribeViewController, ZelUIViewController)
public:
    void setSubDic(ns::Value entry) { subDic = std::move(entry); }
    const ns::Value& subDicValue() const { return subDic; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The persons the flight of subFlightStatus is subscribed for on this
    // device (subscription type "0"); none without a flight.
    void refreshList();
    void setSubFlightStatus(std::shared_ptr<SubFlightStatus> f) { subFlightStatus = std::move(f); }
    void updateTableviewAndNextButtonFrame();
    void addClick();
    void cancelAttention();
    void cancelSubscibeSuccess(const ns::Value& reply);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override {
        return static_cast<long>(contactInfoList.size());
    }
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

    ns::Value subDic;
    ns::Array contactInfoList;
    std::shared_ptr<SubFlightStatus> subFlightStatus;
    std::vector<std::shared_ptr<SubscribeItem>> subItems;
    std::optional<ui::IndexPath> curIndexPath;
    ui::TableViewPtr tableView;
    ui::ButtonPtr nextButton;
};
