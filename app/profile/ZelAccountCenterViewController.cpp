#include "app/profile/ZelAccountCenterViewController.h"

#include "app/profile/UserInfo.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomepageTabController.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarItem.h"

ZEL_DEFINE_CLASS(ZelAccountCenterViewController)

namespace account_centre_detail {
constexpr int kSettingsCode = 1003;
constexpr double kRowTop = 130, kRowStep = 55;
}

void ZelAccountCenterViewController::init() {
    ZelUIViewController::init();
    setTitle(kTitle);
    tabBarItem()->setTitle(kTitle);
    tabBarItem()->setImage(ui::Image::imageNamed("tab_account_unselected"));
    tabBarItem()->setSelectedImage(ui::Image::imageNamed("tab_account_selected"));
}

void ZelAccountCenterViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    const double width = view()->bounds().size.width;
    stateLabel_ = ui::Label::createWithFrame({20, 84, width - 40, 30});
    stateLabel_->setFont(ui::Font::systemFontOfSize(17));
    stateLabel_->setTextAlignment(ui::TextAlignment::Center);
    stateLabel_->setTextColor(qorinColor::hexColor("#454545"));
    stateLabel_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(stateLabel_);

    std::weak_ptr<ZelAccountCenterViewController> weak = self<ZelAccountCenterViewController>();
    loginButton_ = qorinButton::buttonWithTitle(
        "登录", qorinColor::hexColor("#53ab3a"),
        [weak](ui::Control&) {
            if (weak.lock()) HomepageTabController::sharedHomepage()->doLogin();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(loginButton_);
    auto row = [&](const char* title, void (ZelAccountCenterViewController::*action)()) {
        auto b = qorinButton::buttonWithTitle(
            title, qorinColor::hexColor("#53ab3a"),
            [weak, action](ui::Control&) {
                if (auto me = weak.lock()) ((*me).*action)();
            },
            ui::ControlEventTouchUpInside);
        view()->addSubview(b);
        return b;
    };
    accountInfoButton_ = row("账户信息", &ZelAccountCenterViewController::showAccountInfo);
    ffpButton_ = row("我的常客卡", &ZelAccountCenterViewController::showFfpCards);
    settingsButton_ = qorinButton::buttonWithTitle(
        "设置", qorinColor::hexColor("#7a7f83"),
        [](ui::Control&) { FunctionProxy::show(account_centre_detail::kSettingsCode); }, ui::ControlEventTouchUpInside);
    view()->addSubview(settingsButton_);
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("扫一扫", zelAction(self<ZelAccountCenterViewController>(),
                                                                &ZelAccountCenterViewController::showScanner)));
}

void ZelAccountCenterViewController::showScanner() {
    // The scanner's own frame style is the one this tab gives it.
    if (auto scanner = FunctionProxy::makeScreen("ScanQRViewController"))
        if (auto* nav = navigationController()) nav->pushViewController(scanner, true);
}

void ZelAccountCenterViewController::showAccountInfo() {
    if (!ZelUtil::checkUserLogin()) return;
    if (auto list = FunctionProxy::makeScreen("ZelAccountInfoListViewController"))
        if (auto* nav = navigationController()) nav->pushViewController(list, true);
}

void ZelAccountCenterViewController::showFfpCards() {
    auto user = ZelUtil::checkUserLogin() ? LocalDataManager::getActiveUser() : nullptr;
    if (!user) return;
    if (user->authenStatus != 1) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("请先进行用户认证"), {}, std::string("确定"));
        return;
    }
    if (auto cards = FunctionProxy::makeScreen("MyFfpListViewController"))
        if (auto* nav = navigationController()) nav->pushViewController(cards, true);
}

void ZelAccountCenterViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    refresh();
}

void ZelAccountCenterViewController::refresh() {
    if (!stateLabel_) return;
    const bool loggedIn = ZelUtil::checkUserLogin();
    auto user = loggedIn ? LocalDataManager::getActiveUser() : nullptr;
    if (loggedIn) {
        const std::string name = user && user->userName ? *user->userName : std::string();
        stateLabel_->setText(name.empty() ? "已登录" : name + "，已登录");
    } else {
        stateLabel_->setText("未登录");
    }
    // Logged out: 登录 and 设置; logged in: 账户信息, 我的常客卡 and 设置.
    const double width = view()->bounds().size.width;
    double top = account_centre_detail::kRowTop;
    for (const auto& b : {loginButton_, accountInfoButton_, ffpButton_, settingsButton_}) {
        const bool shown = b == settingsButton_ || (b == loginButton_) != loggedIn;
        b->setHidden(!shown);
        if (!shown) continue;
        b->setFrame({20, top, width - 40, 40});
        top += account_centre_detail::kRowStep;
    }
}
