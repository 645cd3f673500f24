#include "app/profile/ZelAccountInfoListViewController.h"

#include "app/profile/UserInfo.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(ZelAccountInfoListViewController)

namespace account_info_detail {
// An account begun through a social service has no own login name until
// it sets one; -1 is the register type once it has.
constexpr long long kOwnLoginName = -1;
}  // namespace account_info_detail

void ZelAccountInfoListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(kTitle);
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Grouped);
    tableView_->setDataSource(self<ZelAccountInfoListViewController>());
    tableView_->setDelegate(self<ZelAccountInfoListViewController>());
    view()->addSubview(tableView_);
}

void ZelAccountInfoListViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    if (tableView_) tableView_->reloadData();
}

long ZelAccountInfoListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 2; }

ui::TableViewCellPtr ZelAccountInfoListViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("AccountInfoCell");
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Value1, "AccountInfoCell");
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(16));
        cell->textLabel()->setTextColor(qorinColor::hexColor("#484848"));
        cell->detailTextLabel()->setFont(ui::Font::systemFontOfSize(15));
        cell->detailTextLabel()->setTextColor(qorinColor::hexColor("#898e93"));
    }
    auto user = LocalDataManager::getActiveUser();
    const bool loginNameRow = indexPath.row == LoginNameRow;
    cell->textLabel()->setText(loginNameRow ? "登录名" : "手机号");
    std::string detail;
    bool opens = true;
    if (loginNameRow) {
        opens = user && user->regType != account_info_detail::kOwnLoginName;
        detail = user && user->userName && !user->userName->empty() && !opens ? *user->userName : "设置登录名";
    } else {
        detail = user && !user->mobile.empty() ? user->mobile : "绑定手机号";
    }
    cell->detailTextLabel()->setText(detail);
    cell->setAccessoryType(opens ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                 : ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(opens ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::optional<double> ZelAccountInfoListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                        const ui::IndexPath&) {
    return 48.0;
}

void ZelAccountInfoListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto user = LocalDataManager::getActiveUser();
    if (!user) return;
    ui::ViewControllerPtr form;
    if (indexPath.row == LoginNameRow) {
        if (user->regType == account_info_detail::kOwnLoginName) return;
        form = FunctionProxy::makeScreen("UserNameInputController");
    } else if (indexPath.row == MobileRow) {
        form = FunctionProxy::makeScreen("MobileInputController");
        if (form) form->setValueForKey("mobileStr", ns::Value(user->mobile));
    }
    auto* zelForm = dynamic_cast<ZelFormViewController*>(form.get());
    if (!zelForm) return;
    zelForm->setDelegate(std::weak_ptr<ZelFormDelegate>(self<ZelAccountInfoListViewController>()));
    if (auto* nav = navigationController()) nav->pushViewController(form, true);
}

void ZelAccountInfoListViewController::zelFormCompletedWithCode(std::int64_t) {
    if (auto* nav = navigationController()) nav->popToViewController(self<ZelAccountInfoListViewController>(), true);
    if (tableView_) tableView_->reloadData();
}
