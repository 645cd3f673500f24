/*
 * Fetches the banks and shows them as a table from which one is picked. viewDidLoad() builds the
 * table before sending the request, since bankListSuccess() reloads it when the reply arrives. The
 * reply is a dictionary from bank name to bank code: aryBanks_ holds its names and fixes the row
 * order, dictBank_ keeps the codes. A touched row leads from its index to the name, from the name
 * to the code, and with both to the delegate.
 */
#include "app/tools/TaxRebateBankListController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/services/ZelRequestHandler.h"
#include "app/tools/TaxRebateViews.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Log.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(TaxRebateBankListController)

void TaxRebateBankListController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    auto me = self<TaxRebateBankListController>();
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    ZelRequestHandler::invoke(tax_rebate::descriptor(tax_rebate::kBankListApi, "API_TAX_GETTAXREFUNDBANKLISTRULER"),
                              ns::Value(), me, 2);
}

void TaxRebateBankListController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == tax_rebate::kBankListApi) bankListSuccess(service->data());
}

void TaxRebateBankListController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service->serviceType() == tax_rebate::kBankListApi)
        ns::logDebug("API_TAX_GETTAXREFUNDBANKLISTRULER failture\n");
}

// Takes the reply over in full or not at all: a failed reply, or one whose "bankList" is no
// dictionary, raises an alert and leaves the present rows alone. An empty dictionary passes and
// gives an empty table.
void TaxRebateBankListController::bankListSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& banks = r.success()["bankList"];
    if (!r.succeeded() || !banks.isDictionary()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("银行列表获取失败，请稍后再试"), {},
                                                std::string("确定"));
        return;
    }
    dictBank_ = banks;
    // The names are collected afresh, so a second reply replaces the rows and does not add to
    // them.
    aryBanks_.clear();
    for (const auto& name : banks.asDictionary().keys()) aryBanks_.push_back(name);
    tableView_->reloadData();
}

long TaxRebateBankListController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(aryBanks_.size());
}

std::optional<double> TaxRebateBankListController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    // Must agree with rowHeight in tableViewCellForRowAtIndexPath(), which places the dividing
    // line by it.
    return 46 * ZelScreenMetrics::scaleY();
}

ui::TableViewCellPtr TaxRebateBankListController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    // A cell is furnished once, when it is created. A reused one already has its label and line
    // and still shows its former bank, which is why the text is set below for both kinds.
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(ui::Color::clearColor());
        auto name = tax_rebate::label(AdaptiveRectMake(17.5, 0, 300, 46), "", ZelScreenMetrics::fontSize320(14.2),
                                      "#454545");
        // The tag is how the label is found again in a reused cell.
        name->setTag(kNameTag);
        cell->contentView()->addSubview(name);
        const double rowHeight = 46 * ZelScreenMetrics::scaleY();
        // The line takes the last half point of the row: at scale 1 it starts at 46 - 0.5 = 45.5.
        auto line = ui::View::createWithFrame({0, rowHeight - 0.5, 320 * ZelScreenMetrics::scaleX(), 0.5});
        line->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.5));
        cell->contentView()->addSubview(line);
    }
    if (auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kNameTag)))
        name->setText(aryBanks_.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void TaxRebateBankListController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The check comes before the cast to an unsigned index, and a row outside the list is ignored.
    if (path.row < 0 || path.row >= static_cast<long>(aryBanks_.size())) return;
    const std::string& name = aryBanks_[static_cast<std::size_t>(path.row)];
    // The form receives its bank before the list is popped, so it is up to date when it reappears.
    // If the form is gone the choice is dropped, and the list still closes.
    if (auto d = delegate()) d->bankSelected(name, dictBank_[name].stringValue());
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
