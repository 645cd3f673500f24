/*
 * Shows the balance in a table header and the deals as rows beneath it. viewDidLoad builds the
 * table and header, and each appearance sends a request whose outcome arrives in the serviceDid...
 * callbacks. An accepted reply is stored in zelBeanDetailData_, from which the balance text and
 * aryBiding_ are taken before the table reloads. The row methods read only aryBiding_, so it has
 * to be replaced before reloadData is called.
 */
#include "app/points/ZelBeanDetailController.h"

#include "app/points/BeansViews.h"
#include "app/points/ZelBeanDetailCell.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(ZelBeanDetailController)

void ZelBeanDetailController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    using beansViews::label;
    auto me = self<ZelBeanDetailController>();
    const double sy = ZelScreenMetrics::scaleY();
    setTitle("旅豆明细");
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "历史明细", zelAction(me, &ZelBeanDetailController::gotoBeanHistoryDetail)));

    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The table gets weak references to the controller. As the controller owns the table, strong
    // ones would form a cycle and neither would be freed.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);

    const double W = view()->bounds().size.width;
    header_ = ui::View::createWithFrame({0, 0, W, 146 * sy});
    header_->setBackgroundColor(ui::Color::whiteColor());
    auto caption = label(15, "#454545", "您的旅豆数");
    caption->setFrame({36, 13, beansViews::fit(*caption, {W, 15}).width, 15});
    header_->addSubview(caption);
    back_ = ui::View::create();
    iv_ = ui::ImageView::createWithImage(ui::Image::imageNamed("bet_beanicon"));
    iv_->setFrame({0, 0, 47, 44});
    back_->addSubview(iv_);
    beanNumber_ = ui::Label::create();
    beanNumber_->setBackgroundColor(ui::Color::clearColor());
    auto courier = ui::Font::fontWithName("Courier-Bold", 60);
    // Falls back to the bold system font at the same size when the named font can't be had.
    beanNumber_->setFont(courier ? courier : ui::Font::boldSystemFontOfSize(60));
    beanNumber_->setTextColor(qorinColor::hexColor("#f65e0c"));
    back_->addSubview(beanNumber_);
    header_->addSubview(back_);
    auto note = label(12, "#454545", "以上旅豆数已扣除正在竞猜的投注消耗");
    note->setTextAlignment(ui::TextAlignment::Center);
    note->setFrame({0, 116 * sy, W, 15});
    header_->addSubview(note);
    tableView_->setTableHeaderView(header_);
    // Places the icon and the still empty number once, so the header has a valid layout before a
    // reply comes. It needs beanNumber_, iv_ and back_, and so comes after they are created.
    updateView();
}

void ZelBeanDetailController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    getZelBeanDetailData();
}

void ZelBeanDetailController::getZelBeanDetailData() {
    ZelRequestHandler::invoke(beansViews::api(kApi), ns::Value(), self<ZelBeanDetailController>(), 2);
}

void ZelBeanDetailController::getZelBeanDetailDataSucceed() {
    const ns::Value& list = zelBeanDetailData_["pointslist"];
    // Anything but an array becomes an empty list, so a reply without deals clears the old rows
    // and the row count is 0.
    aryBiding_ = list.isArray() ? list : ns::Value::emptyArray();
    beanNumber_->setText(ns::stringWithFormat("%d", zelBeanDetailData_["bean_num"].intValue()));
    // The number's width changes with its digits, so the icon and number are centred again once
    // the text is set.
    updateView();
    tableView_->reloadData();
}

void ZelBeanDetailController::updateView() {
    const double sy = ZelScreenMetrics::scaleY();
    const cg::Size fits = beansViews::fit(*beanNumber_, {view()->bounds().size.width, 80});
    beanNumber_->setFrame({47.5, (45 - fits.height) / 2, fits.width, fits.height});
    const double w = fits.width + iv_->frame().size.width;
    // The two cases meet at scale 1, where 50 + 45 / 2 is 72.5. At 1.2 the centre moves down to
    // 77, while smaller scales stay at 72.5.
    const double centreY = sy > 1 ? 50 + 45 * sy / 2 : 72.5;
    // Centres icon and number as one group: with a number 100 wide beside the 47 wide icon, w is
    // 147, and in a view 320 wide the group starts at 86.5.
    back_->setFrame({(view()->bounds().size.width - w) / 2, centreY - 45.0 / 2, w, 45});
}

void ZelBeanDetailController::gotoBeanHistoryDetail() {
    auto history = FunctionProxy::makeScreen("ZELBeanDetailHistoryViewController");
    // Does nothing when the screen can't be made or this controller isn't in a navigation stack.
    if (history && navigationController()) navigationController()->pushViewController(history, true);
}

void ZelBeanDetailController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void ZelBeanDetailController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The loading display started in serviceDidStartLoad is ended before the reply is judged, so a
    // refused reply ends it too. The failure and cancel callbacks do the same.
    beansViews::endLoading(service);
    if (beansViews::acceptedReply(service, kApi, zelBeanDetailData_)) getZelBeanDetailDataSucceed();
}

void ZelBeanDetailController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                          const ns::ErrorPtr&) {
    beansViews::endLoading(service);
    // Neither the stored reply nor aryBiding_ is touched, so a failed refresh leaves the earlier
    // balance and deals on screen.
    beansViews::logFailure(service, kApi);
}

void ZelBeanDetailController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    beansViews::endLoading(service);
}

long ZelBeanDetailController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(aryBiding_.count());
}

std::optional<double> ZelBeanDetailController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& path) {
    // Builds the deal from the same entry as the cell does, so both agree on whether it is an
    // activity and the height fits the layout.
    return ZelBeanDetailCell::heightFor(*ZelBeanDetail::createWithDict(aryBiding_[std::size_t(path.row)]));
}

ui::TableViewCellPtr ZelBeanDetailController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ZelBeanDetailCell>(
        table.dequeueReusableCellWithIdentifier(ZelBeanDetailCell::kIdentifier));
    if (!cell)
        cell = ZelBeanDetailCell::createWithStyle<ZelBeanDetailCell>(ui::TableViewCellStyle::Default,
                                                                     ZelBeanDetailCell::kIdentifier);
    // Runs for new and reused cells alike, since a dequeued cell still holds another deal's texts.
    // The deal is a temporary: the cell copies what it needs into its labels and flag.
    cell->loadData(*ZelBeanDetail::createWithDict(aryBiding_[std::size_t(path.row)]));
    return cell;
}

void ZelBeanDetailController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Selecting a row opens nothing, so only the highlight is taken off again.
    table.deselectRowAtIndexPath(path, true);
}
