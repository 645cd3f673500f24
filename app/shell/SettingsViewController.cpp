/*
 * Shows a list of titles grouped in sections and runs the action that belongs to a tapped title.
 * The login state is read at load and picks one of two fixed row sets, which updateDataArray
 * copies into rows_ before it reloads the table; the table callbacks then read rows_ alone. A
 * login started here can come back in two ways, by a direct call of loginDidSuccess or by the
 * check in viewWillAppear, and loginShown_ keeps the second from repeating the first. Logging out
 * goes through a confirming alert and ends at the home.
 */
#include "app/shell/SettingsViewController.h"

#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/SettingsTableViewCell.h"
#include "app/shell/ViewControllerManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/URLImageCache.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(SettingsViewController)

namespace settings_detail {

constexpr long kRatingCode = 1016;

// The outer vector holds the sections, the inner ones their titles: here 5, 2 and 1 rows.
// selectRowTitled compares the same strings, so a title changed here alone still shows but its row
// does nothing.
const std::vector<std::vector<std::string>>& loggedInRows() {
    static const std::vector<std::vector<std::string>> rows = {
        {"消息设置", "行程自动导入日历", "修改密码", "行程严格保护", "清除缓存"}, {"我要评分", "关于"}, {"退出登录"}};
    return rows;
}

const std::vector<std::vector<std::string>>& guestRows() {
    static const std::vector<std::vector<std::string>> rows = {{"我要评分", "关于"}};
    return rows;
}

}  // namespace settings_detail

void SettingsViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    // Read before updateDataArray and the login button, since both depend on it.
    isLogined_ = ZelUtil::checkUserLogin();
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(self<SettingsViewController>());
    tableView_->setDelegate(self<SettingsViewController>());
    view()->addSubview(tableView_);
    // Runs after the table exists, so that the reload inside it takes effect.
    updateDataArray();
    setTitle("系统设置");
    if (!isLogined_) {
        loginButton_ = RoundRectTitleButton::createWithFrame(RoundRectTitleButton::defaultRectAtTop(223));
        loginButton_->setTitle(std::string("登  录"), ui::ControlStateNormal);
        loginButton_->addTarget(self<SettingsViewController>(), &SettingsViewController::doLogin,
                                ui::ControlEventTouchUpInside);
        // As a subview of the table, the button scrolls with the rows.
        tableView_->addSubview(loginButton_);
    }
}

void SettingsViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Back from the login screen that this screen showed: its answer, when
    // the login screen could not tell this screen itself.
    if (loginShown_) {
        // Cleared first, so a later appearance, such as the return from the about screen, does not
        // take this path again.
        loginShown_ = false;
        if (!isLogined_ && ZelUtil::checkUserLogin())
            loginDidSuccess(0);
        else
            cancelLogin();
    }
}

// Before viewDidLoad there is no table; the rows are then just stored.
void SettingsViewController::updateDataArray() {
    rows_ = isLogined_ ? settings_detail::loggedInRows() : settings_detail::guestRows();
    if (tableView_) tableView_->reloadData();
}

void SettingsViewController::doLogin() {
    // The screen's own manager is preferred, with the shared one as the fallback.
    auto shown = controllerManager() ? controllerManager()->showLoginViewControllerFrom(*this)
                                     : ViewControllerManager::shareManager()->showLoginViewControllerFrom(*this);
    // Stays false when no login screen came up, so the next viewWillAppear has no answer to look
    // for.
    loginShown_ = static_cast<bool>(shown);
}

// May be called by the login screen or by viewWillAppear. A second call sets the same state again
// and reloads, with no further effect.
void SettingsViewController::loginDidSuccess(long) {
    loginShown_ = false;
    isLogined_ = true;
    if (loginButton_) loginButton_->setHidden(true);
    updateDataArray();
}

void SettingsViewController::cancelLogin() { loginShown_ = false; }

// Does nothing when no screen can be made for the name or when this screen is not inside a
// navigation controller.
void SettingsViewController::pushScreen(const std::string& className) {
    auto screen = FunctionProxy::makeScreen(className);
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void SettingsViewController::showSettingReminder() { pushScreen("NotificationController"); }
void SettingsViewController::showChangePassword() { pushScreen("ChangePasswordController"); }
void SettingsViewController::showAbout() { pushScreen("AboutViewController"); }

void SettingsViewController::clearCache() {
    URLImageCache::sharedImageCache()->clearAll();
    // The alert gets no delegate, so its button does not reach alertViewClickedButtonAtIndex.
    UIAlertViewUtil::showAlertViewWithTitle(std::string("提示"), std::string("成功清除缓存"), {}, std::string("确定"));
}

void SettingsViewController::score() { FunctionProxy::show(settings_detail::kRatingCode); }

void SettingsViewController::logout() {
    // Kept as a weak pointer, just to recognise this alert when its button is pressed; the member
    // does not keep it alive.
    logoutAlert_ =
        UIAlertViewUtil::showAlertViewWithTitle(std::string("退出登录"), std::string("亲，您确定要退出么？"),
                                                self<SettingsViewController>(), std::string("取消"), {"确定"});
}

void SettingsViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Index 1 is "确定", the first button after "取消". Another alert's button, or one whose alert is
    // already gone, fails the pointer comparison.
    if (index != 1 || logoutAlert_.lock().get() != &alert) return;
    // The logout comes before the jump, so the home is reached with it already done.
    LocalDataManager::logout();
    FunctionProxy::backToHome(false);
}

// A title that matches no branch is ignored.
void SettingsViewController::selectRowTitled(const std::string& title) {
    if (title == "消息设置")
        showSettingReminder();
    else if (title == "行程自动导入日历")
        pushScreen("ScheduleToCalendarController");
    else if (title == "修改密码")
        showChangePassword();
    else if (title == "行程严格保护")
        pushScreen("ScheduleLockController");
    else if (title == "清除缓存")
        clearCache();
    else if (title == "我要评分")
        score();
    else if (title == "关于")
        showAbout();
    else if (title == "退出登录")
        logout();
}

std::optional<long> SettingsViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(rows_.size());
}

// A section outside rows_ counts as empty instead of being used as an index.
long SettingsViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return section >= 0 && section < static_cast<long>(rows_.size())
               ? static_cast<long>(rows_[static_cast<std::size_t>(section)].size())
               : 0;
}

ui::TableViewCellPtr SettingsViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
    // The cast gives null both for an empty reuse queue and for a cell of another type; either way
    // a new cell is made.
    auto cell = std::dynamic_pointer_cast<SettingsTableViewCellPlain>(
        tableView.dequeueReusableCellWithIdentifier(SettingsTableViewCellPlain::kReuseIdentifier));
    if (!cell)
        cell = SettingsTableViewCellPlain::createWithStyle<SettingsTableViewCellPlain>(
            ui::TableViewCellStyle::Default, SettingsTableViewCellPlain::kReuseIdentifier);
    // The indices are not checked here: they rely on the counts given by the two methods above, so
    // a change of rows_ must be followed by reloadData, as in updateDataArray.
    const auto& section = rows_[static_cast<std::size_t>(indexPath.section)];
    cell->updateCellInfo(section[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<double> SettingsViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return SettingsTableViewCellPlain::rowHeight();
}

std::optional<double> SettingsViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) { return 8.0; }

ui::ViewPtr SettingsViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    // The height of 8 matches tableViewHeightForHeaderInSection; the clear view lets the
    // background show as a gap between sections.
    auto header = ui::View::createWithFrame({0, 0, view()->bounds().size.width, 8});
    header->setBackgroundColor(ui::Color::clearColor());
    return header;
}

void SettingsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) {
    if (indexPath.section >= 0 && indexPath.section < static_cast<long>(rows_.size())) {
        const auto& section = rows_[static_cast<std::size_t>(indexPath.section)];
        if (indexPath.row >= 0 && indexPath.row < static_cast<long>(section.size()))
            selectRowTitled(section[static_cast<std::size_t>(indexPath.row)]);
    }
    // Runs for an unmatched title or an index out of range too, so the row does not stay
    // highlighted.
    tableView.deselectRowAtIndexPath(indexPath, true);
}
