/*
 * Runs the bean centre, a table of four fixed rows: the balance, and three that open another
 * screen or a web page. The data is requested each time the screen appears. An accepted reply
 * reloads the table, and both the balance cell and openPage read from zelBeanData_. The finish,
 * failure and cancel callbacks each end the loading display before anything else.
 */
#include "app/points/ZelBeanController.h"

#include "app/points/BeansViews.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(ZelBeanController)

namespace zel_bean_controller_detail {
// These values also index the titles array in tableViewCellForRowAtIndexPath, so the two must
// change together.
enum Row { kBalance = 0, kDeals = 1, kIntroduction = 2, kRules = 3 };
}

void ZelBeanController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<ZelBeanController>();
    setTitle("旅豆中心");
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Maps a table position to its kind of row. The row count, heights, cells and taps all go
    // through this list, so reordering it moves a row with its behaviour.
    aryBiding_ = {0, 1, 2, 3};
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
}

void ZelBeanController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Requested here and not in viewDidLoad, so that coming back from a pushed screen also
    // refreshes the balance.
    getZelBeanData();
}

void ZelBeanController::getZelBeanData() {
    ZelRequestHandler::invoke(beansViews::api(kApi), ns::Value(), self<ZelBeanController>(), 2);
}

void ZelBeanController::getZelBeanDataSucceed() { tableView_->reloadData(); }

void ZelBeanController::zelBeanDetail() {
    auto bet = FunctionProxy::makeScreen("BetDetailViewController");
    // Nothing happens when the screen cannot be made or this controller is not inside a navigation
    // controller.
    if (bet && navigationController()) navigationController()->pushViewController(bet, true);
}

void ZelBeanController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void ZelBeanController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    beansViews::endLoading(service);
    // Only an accepted reply reloads the table; after another one the rows stay as they are.
    if (beansViews::acceptedReply(service, kApi, zelBeanData_)) getZelBeanDataSucceed();
}

void ZelBeanController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    beansViews::endLoading(service);
    // A failure is logged and the table is not touched, so data from an earlier reply stays on
    // show.
    beansViews::logFailure(service, kApi);
}

void ZelBeanController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    beansViews::endLoading(service);
}

long ZelBeanController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return long(aryBiding_.size()); }

std::optional<double> ZelBeanController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const int kind = aryBiding_.at(std::size_t(path.row));
    // With 270 for the balance and 48 for each of the other three, the table is 270 + 3 * 48 = 414
    // design points high before scaling. The at() above throws on a row outside the list.
    return (kind == zel_bean_controller_detail::kBalance ? 270 : 48) * ZelScreenMetrics::scaleY();
}

std::optional<double> ZelBeanController::tableViewHeightForHeaderInSection(ui::TableView&, long) { return 0.0; }

ui::TableViewCellPtr ZelBeanController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
    using namespace zel_bean_controller_detail;
    const int kind = aryBiding_.at(std::size_t(path.row));
    // The balance row has a cell class and a reuse identifier of its own, so the two kinds of cell
    // are not mixed in the reuse queue.
    if (kind == kBalance) {
        auto cell = std::dynamic_pointer_cast<BeansNumberCell>(
            table.dequeueReusableCellWithIdentifier(BeansNumberCell::kIdentifier));
        if (!cell)
            cell = BeansNumberCell::createWithStyle<BeansNumberCell>(ui::TableViewCellStyle::Default,
                                                                     BeansNumberCell::kIdentifier);
        // Set on every pass, for reused cells as well as new ones.
        cell->setDelegate(std::weak_ptr<BeansNumberCellDelegate>(self<ZelBeanController>()));
        // Before the first reply there is no number to give, so the cell is returned without one;
        // the reload after the reply fills it.
        if (!zelBeanData_.isNil()) {
            cell->setBeanNumber(zelBeanData_["skypeas"]);
            cell->loadData();
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZelTitleContentCell>(table.dequeueReusableCellWithIdentifier(kRowIdentifier));
    if (!cell)
        cell =
            ZelTitleContentCell::createWithStyle<ZelTitleContentCell>(ui::TableViewCellStyle::Default, kRowIdentifier);
    // The empty first entry stands for the balance row, which has already returned above, and
    // keeps the other titles at their kind's index.
    const char* titles[] = {"", "旅豆明细", "旅豆介绍", "规则说明"};
    cell->titleLabel()->setText(titles[kind]);
    return cell;
}

void ZelBeanController::openPage(const char* key, const std::string& title) {
    // A tap before the first reply, or on a page whose key the reply lacks, does nothing.
    if (zelBeanData_.isNil() || !zelBeanData_.contains(key)) return;
    const ns::Value& address = zelBeanData_[key];
    // Only the product's own pages open in the bridged web page.
    if (!address.isString() || !productHosts::isAllowedWebURL(address.stringValue())) return;
    auto page = FunctionProxy::makeWebPage(address.stringValue(), title);
    if (!page) return;
    // The page is presented in a navigation controller of its own, not pushed on this screen's
    // stack.
    presentViewController(UIUtils::createNavigationControllerWithViewController(page, std::string(), nullptr, 1011),
                          true);
}

void ZelBeanController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    using namespace zel_bean_controller_detail;
    // Switches on the kind of row and not on its position; the balance row falls to the default
    // and opens nothing.
    switch (aryBiding_.at(std::size_t(path.row))) {
        case kDeals:
            if (auto deals = FunctionProxy::makeScreen("ZelBeanDetailController"); deals && navigationController())
                navigationController()->pushViewController(deals, true);
            break;
        case kIntroduction:
            openPage("peasintroduction", "旅豆介绍");
            break;
        case kRules:
            openPage("peasrules", "猜一猜规则");
            break;
        default:
            break;
    }
    // Runs for every row, so the highlight goes away even when no page could be opened.
    table.deselectRowAtIndexPath(path, true);
}
