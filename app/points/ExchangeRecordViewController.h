/*
 * Pairs a cell that merely wraps one BetExchangeInfoView with a controller that is data source,
 * delegate and service receiver in one. What the table shows derives from dataArray_, so a change
 * to that list has to be followed by a reload. The two fetch methods share the private send and
 * end in the same reply handler.
 */
#pragma once
// "我的兑换券": the traveller's exchange orders (API 315), one card a row.
// An order that waits for delivery details opens the exchange form, a
// finished one the exchange result. The list is fetched again when a form
// reports "exchangeformfinished".

#include <memory>

#include "app/points/BetExchangeInfoView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class ExchangeRecordCell : public ui::TableViewCell {
    ZEL_VIEW(ExchangeRecordCell, ui::TableViewCell)
public:
    static constexpr const char* kIdentifier = "ExchangeTableCellPlain";
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // Null until initWithStyle has run; the controller fills the row through this view.
    const BetExchangeInfoViewPtr& infoView() const { return infoView_; }

private:
    BetExchangeInfoViewPtr infoView_;
};

class ExchangeRecordViewController : public ZelUIViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    ZEL_OBJECT(ExchangeRecordViewController, ZelUIViewController)
public:
    static constexpr int kApi = 315;
    // The text has to equal the name the form posts, or the list is not fetched again.
    static constexpr const char* kFormFinishedNotification = "exchangeformfinished";

    ~ExchangeRecordViewController() override;
    void viewDidLoad() override;
    // Ignores the data; the screen always loads its list itself.
    void setNotificationData(const ns::Value&) {}

    void getExchangeRecord();
    void refresh();
    // Takes the whole reply, not just the list, because it judges success itself. Call it only
    // after viewDidLoad, which creates the views it changes.
    void getRecordSuccess(const ns::Value& reply);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    const ns::Value& dataArray() const { return dataArray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ViewPtr& contentView() const { return contentView_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }

private:
    void send(long loadingType);

    // Starts as an empty array, so the table counts 0 rows until the first records arrive.
    ns::Value dataArray_ = ns::Value::emptyArray();
    ui::TableViewPtr tableView_;
    ui::ViewPtr contentView_;
    ui::LabelPtr contentLabel_;
};
