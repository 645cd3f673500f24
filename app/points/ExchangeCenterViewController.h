/*
 * Declares a table screen with two kinds of row, each with its own cell class, and the controller
 * that feeds them. The controller is data source and delegate of its table, delegate of its alerts
 * and receiver of its requests' replies. It keeps the lists as raw reply values, and a cell's fill
 * takes one entry of such a list. The selected index is stored apart from the segmented control,
 * so it can be set before any view exists.
 */
#pragma once
// "兑换中心": the banner of the exchange centre's advertisements (API 223,
// position "1501") over two tabs, the gift catalogue ("换礼品") and the
// ways to earn beans ("赚旅豆") (API 312). Gifts open their detail or
// auction, tasks a web page, the invitations or the share-to-earn page.

#include <memory>

#include "app/widgets/ASScroll.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class ExchangeGiftCell : public ui::TableViewCell {
    ZEL_VIEW(ExchangeGiftCell, ui::TableViewCell)
public:
    // Reuse key of this cell. It has to differ from the other identifiers used with the same
    // table, or dequeuing could hand back a cell of another class.
    static constexpr const char* kIdentifier = "ExchangeGiftTableCellPlain";
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // Cells are reused, so a fill has to set or clear whatever can differ between rows; a part it
    // leaves alone still shows the previous gift.
    void fill(const ns::Value& gift);

    const TTTableImageItemPtr& picture() const { return picture_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& worthLabel() const { return worthLabel_; }
    const ui::LabelPtr& priceLabel() const { return priceLabel_; }
    const ui::LabelPtr& unitLabel() const { return unitLabel_; }
    const ui::LabelPtr& countLabel() const { return countLabel_; }
    const ui::ButtonPtr& auctionBadge() const { return auctionBadge_; }

private:
    TTTableImageItemPtr picture_;
    ui::LabelPtr nameLabel_, worthLabel_, priceLabel_, unitLabel_, countLabel_;
    ui::ButtonPtr auctionBadge_;
};

class ExchangeEarnCell : public ui::TableViewCell {
    ZEL_VIEW(ExchangeEarnCell, ui::TableViewCell)
public:
    static constexpr const char* kIdentifier = "ExchangeEarnTableCellPlain";
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void fill(const ns::Value& task);
    // The gain line of a task entry.
    static std::string gainText(const ns::Value& gainPeas);

    const ui::LabelPtr& titleText() const { return titleLabel_; }
    const ui::LabelPtr& introLabel() const { return introLabel_; }
    const ui::LabelPtr& gainLabel() const { return gainLabel_; }
    const std::shared_ptr<RoundRectTitleButton>& actionButton() const { return actionButton_; }
    // Empty at first, and calling an empty std::function throws. A reused cell keeps the closure
    // of its former row until a new one is assigned; a closure that holds the cell strongly would
    // keep it alive in a circle.
    std::function<void()> onAction;

private:
    ui::LabelPtr titleLabel_, introLabel_, gainLabel_;
    std::shared_ptr<RoundRectTitleButton> actionButton_;
};

class ExchangeCenterViewController : public ZelUIViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::AlertViewDelegate {
    ZEL_OBJECT(ExchangeCenterViewController, ZelUIViewController)
public:
    // The replies to both API numbers arrive in the one serviceDidFinishLoad below, so the number
    // is what tells them apart.
    static constexpr int kAdvertApi = 223;
    static constexpr int kListApi = 312;
    static constexpr const char* kAdDataKey = "exchangeCenter_ADData";
    static constexpr const char* kHintShownKey = "HaveShownPresentHintFlag";
    static constexpr const char* kPositionId = "1501";
    static constexpr const char* kHeaderIdentifier = "ExchangeTableHeaderCellPlain";

    void init() override;
    void viewDidLoad() override;
    // Drops its argument, so a notification's data leaves the screen's state as it was.
    void setNotificationData(const ns::Value&) {}

    long selectIndex() const { return selectIndex_; }
    // Stores the number only; neither the segmented control nor the table is touched by this call.
    void setSelectIndex(long index) { selectIndex_ = index; }

    void initView();
    void getGiftList();
    void requestAdvertData();
    void getADDataSucceed(const ns::Value& reply);
    void getGiftListSuccess(const ns::Value& reply);
    void setAds(const ns::Value& list);
    void segmentAction(long index);
    void selectIndexSecondClickOperation(const ns::Value& task);
    void bannerTapped(const ns::Value& item);
    void pushToFunctionView();
    void pushToActivityView(const ns::Value& item);
    void doLogin();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) override;

    // These getters return references to the controller's own values, so what a caller sees
    // through them changes with the next assignment.
    const ns::Value& giftsArray() const { return giftsArray_; }
    const ns::Value& earnsArray() const { return earnsArray_; }
    const ns::Value& dataArray() const { return dataArray_; }
    long presentFlag() const { return presentFlag_; }
    long funcTag() const { return funcTag_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ASScrollPtr& banner() const { return banner_; }
    const std::shared_ptr<ui::SegmentedControl>& segment() const { return segment_; }
    const ui::AlertViewPtr& presentAlertView() const { return presentAlertView_; }

private:
    void openGiftDetail(const ns::Value& gift);
    void presentWeb(const std::string& url, const std::string& title);
    void push(const ui::ViewControllerPtr& screen);

    long selectIndex_ = 0;
    // Start as empty arrays rather than nil, so there is a list to count before the first reply.
    ns::Value giftsArray_ = ns::Value::emptyArray(), earnsArray_ = ns::Value::emptyArray(),
              dataArray_ = ns::Value::emptyArray(), obtainPeasConfigs_ = ns::Value::emptyArray();
    long presentFlag_ = 0;
    long funcTag_ = 0;
    ui::AlertViewPtr presentAlertView_;
    // Null until assigned, and so are the accessors' results before the views are built.
    ui::TableViewPtr tableView_;
    ASScrollPtr banner_;
    std::shared_ptr<ui::SegmentedControl> segment_;
    ui::TableViewCellPtr headerCell_;
};
