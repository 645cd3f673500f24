#include "app/profile/ZelAccountCenterViewController.h"

#include "app/profile/UserInfo.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomepageTabController.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TabBarItem.h"

ZEL_DEFINE_CLASS(ZelAccountCenterViewController)

namespace account_centre_detail {
constexpr int kSettingsCode = 1003;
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
    loginButton_->setFrame({20, 130, width - 40, 40});
    view()->addSubview(loginButton_);
    settingsButton_ = qorinButton::buttonWithTitle(
        "设置", qorinColor::hexColor("#7a7f83"),
        [](ui::Control&) { FunctionProxy::show(account_centre_detail::kSettingsCode); }, ui::ControlEventTouchUpInside);
    settingsButton_->setFrame({20, 185, width - 40, 40});
    view()->addSubview(settingsButton_);
    // The card list is for users whose identity is verified.
    ffpButton_ = qorinButton::buttonWithTitle(
        "我的常客卡", qorinColor::hexColor("#7a7f83"),
        [weak](ui::Control&) {
            auto me = weak.lock();
            auto user = LocalDataManager::getActiveUser();
            if (!me || !me->navigationController()) return;
            if (!user || user->authenStatus != 1) {
                UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("请先进行用户认证"), {},
                                                        std::string("确定"));
                return;
            }
            if (auto list = FunctionProxy::makeScreen("MyFfpListViewController"))
                me->navigationController()->pushViewController(list, true);
        },
        ui::ControlEventTouchUpInside);
    ffpButton_->setFrame({20, 240, width - 40, 40});
    view()->addSubview(ffpButton_);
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
    loginButton_->setHidden(loggedIn);
    ffpButton_->setHidden(!loggedIn);
}
