/*
 * Fetches the exchange orders, shows one row for each and opens the screen that suits a tapped
 * order's state. viewDidLoad builds the views and sends the request; the answer comes back through
 * the service callbacks, and getRecordSuccess stores the list and reloads the table, whose data
 * source methods read dataArray_. A notification from the exchange form starts the same round
 * again through refresh. contentView_ is the notice for an empty list and is switched by the
 * reply, failure and cancel handlers.
 */
#include "app/points/ExchangeRecordViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/points/BetExchangeFormController.h"
#include "app/points/BetExchangeResultController.h"
#include "app/points/PointsViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(ExchangeRecordCell)
ZEL_DEFINE_CLASS(ExchangeRecordViewController)

void ExchangeRecordCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Built once per cell and refilled for every row the cell is reused for.
    infoView_ = BetExchangeInfoView::createWithFrame<BetExchangeInfoView>(pointsViews::R(0, 9, 320, 131.5));
    contentView()->addSubview(infoView_);
}

ExchangeRecordViewController::~ExchangeRecordViewController() {
    // Matches the registration in viewDidLoad, so the centre keeps no entry for a screen that is
    // gone.
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ExchangeRecordViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<ExchangeRecordViewController>();
    // The closures below hold the screen weakly. The back button belongs to the screen's own
    // navigation item, so a strong capture there would form a cycle and the screen would never be
    // freed.
    std::weak_ptr<ExchangeRecordViewController> weak = me;
    ns::NotificationCenter::defaultCenter()->addObserver(
        std::weak_ptr<ns::Object>(me), kFormFinishedNotification, [weak](const ns::Notification&) {
            if (auto s = weak.lock()) s->refresh();
        });
    setTitle("我的兑换券");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton([weak](ui::Control&) {
        if (auto s = weak.lock(); s && s->navigationController()) s->navigationController()->popViewControllerAnimated(true);
    }));

    // Added before the table, so it lies beneath it and shows through the table's clear background
    // while there are no rows. It starts visible and is hidden once a reply brings records.
    contentView_ = ui::View::createWithFrame(pointsViews::R(0, 167, 320, 130));
    contentView_->setBackgroundColor(ui::Color::clearColor());
    auto picture = ui::ImageView::createWithFrame(pointsViews::R(120, 0, 80, 70));
    picture->setImage(ui::Image::imageNamed("peas_no_exchange.png"));
    contentView_->addSubview(picture);
    contentLabel_ = pointsViews::label(pointsViews::R(0, 80, 320, 30), 16, "#454545", "您还没有任何兑换券!",
                                       ui::TextAlignment::Center);
    contentView_->addSubview(contentLabel_);
    view()->addSubview(contentView_);

    dataArray_ = ns::Value::emptyArray();
    tableView_ = ui::TableView::createWithFrame(
        {0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight() - 64}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    // Comes last because the reply handlers use contentView_ and tableView_ without a null check;
    // both must exist before an answer can arrive.
    getExchangeRecord();
}

// Passes the controller itself as receiver, which is how the answer reaches the serviceDid...
// methods. The API goes out both as number and as name, and there are no parameters.
void ExchangeRecordViewController::send(long loadingType) {
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", kApi}, {"APIKey", std::string(ZelApi::nameForNumber(kApi))}}),
                              ns::Value::emptyDictionary(), self<ExchangeRecordViewController>(), loadingType);
}

// The first fetch and a refresh differ only in the loading type, 2 against 0; their replies are
// handled alike.
void ExchangeRecordViewController::getExchangeRecord() { send(2); }
void ExchangeRecordViewController::refresh() { send(0); }

void ExchangeRecordViewController::getRecordSuccess(const ns::Value& reply) {
    // Records that did not come are not "no records": the list stays, and says so.
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("兑换记录获取失败"), {}, "确定");
        return;
    }
    const ns::Value& record = r.success()["record"];
    // A missing record member, or one that is no array, is treated like an empty list and brings
    // up the notice.
    if (record.isArray() && record.count() > 0) {
        contentView_->setHidden(true);
        // Must precede reloadData, which makes the table ask for its rows again from dataArray_.
        dataArray_ = record;
        tableView_->reloadData();
    } else {
        contentView_->setHidden(false);
    }
}

void ExchangeRecordViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    // Only replies of this screen's own API are read; a null service or another number is left to
    // the base class.
    if (service && service->serviceType() == kApi) getRecordSuccess(service->data());
}

void ExchangeRecordViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                               const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    // A failed load changes the notice but not dataArray_, and a cancelled one is treated the same
    // way below.
    if (service && service->serviceType() == kApi) contentView_->setHidden(false);
}

void ExchangeRecordViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    if (service && service->serviceType() == kApi) contentView_->setHidden(false);
}

long ExchangeRecordViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // The section is ignored: the whole list forms a single section.
    return static_cast<long>(dataArray_.count());
}

std::optional<double> ExchangeRecordViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath&) {
    // Every row has the same height, scaled to the screen: with a vertical scale of 1.2 it is 125
    // * 1.2 = 150.
    return pointsViews::Y(125);
}

ui::TableViewCellPtr ExchangeRecordViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& path) {
    // The cast gives null both when no cell is waiting for reuse and when the waiting one has
    // another class; a new cell covers both cases.
    auto cell = std::dynamic_pointer_cast<ExchangeRecordCell>(
        table.dequeueReusableCellWithIdentifier(ExchangeRecordCell::kIdentifier));
    if (!cell)
        cell = ExchangeRecordCell::createWithStyle<ExchangeRecordCell>(ui::TableViewCellStyle::Default,
                                                                       ExchangeRecordCell::kIdentifier);
    // The table needs a cell in any case, so a row outside the list still gets one, merely without
    // being filled.
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < dataArray_.count())
        cell->infoView()->fillFromRecord(dataArray_[static_cast<std::size_t>(path.row)]);
    return cell;
}

void ExchangeRecordViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < dataArray_.count()) {
        const ns::Value& entry = dataArray_[static_cast<std::size_t>(path.row)];
        const std::int64_t orderId = pointsViews::integer(entry["orderId"]);
        ui::ViewControllerPtr next;
        // The flag picks the screen: an entry with orderId 42 and recordFlag 1 opens the result of
        // order 42, while recordFlag 0 opens the form for it. With any other value next stays null
        // and the tap opens nothing.
        switch (pointsViews::integer(entry["recordFlag"])) {
            case 0: {
                auto form = BetExchangeFormController::createWithOrderId(
                    orderId, static_cast<std::int32_t>(pointsViews::integer(entry["type"])));
                // The form gets title and date from the row's record before the push, so they are
                // in place when it appears.
                form->setPresentTitle(pointsViews::text(entry["presentTitle"]));
                form->setOrderDate(pointsViews::text(entry["time"]));
                next = form;
                break;
            }
            case 1:
                next = BetExchangeResultController::createWithOrderId(orderId);
                break;
            default:
                break;
        }
        if (next && navigationController()) navigationController()->pushViewController(next, true);
    }
    // Reached on every path, so no row stays selected.
    table.deselectRowAtIndexPath(path, true);
}
