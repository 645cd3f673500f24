// Controller pages: a navigation stack inside a tab bar after a push, an
// alert over a screen, an action sheet, and the software keyboard.

#include "Gallery.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/BezierPath.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace gallery {
namespace controller_pages {

// A 25-point tab icon: a ring, a square, a triangle or a dot.
ui::ImagePtr icon(int shape) {
    // Begin and End form a pair: the image has to be taken while the context is still open, and
    // everything drawn in between lands in this 25 by 25 bitmap.
    ui::GraphicsBeginImageContextWithOptions({25, 25}, false, 0);
    auto* ctx = ui::GraphicsGetCurrentContext();
    ctx->setFillColor(ui::Color::blackColor());
    ctx->setStrokeColor(ui::Color::blackColor());
    ctx->setLineWidth(2);
    switch (shape) {
        case 0:
            // A stroke straddles its path, so the 2-point line around the 3 to 22 oval covers 2 to
            // 23 and is not cut off by the 25-point canvas.
            ui::BezierPath::bezierPathWithOvalInRect({3, 3, 19, 19}).stroke();
            break;
        case 1:
            ui::BezierPath::bezierPathWithRoundedRect({4, 4, 17, 17}, 3).stroke();
            break;
        case 2: {
            auto p = ui::BezierPath::bezierPath();
            p.moveToPoint({12.5, 3});
            p.addLineToPoint({22, 21});
            p.addLineToPoint({3, 21});
            p.closePath();
            p.fill();
            break;
        }
        default:
            // Any shape number outside 0 to 2 ends up here; tabs() relies on it by passing 3 for
            // its last tab.
            ui::BezierPath::bezierPathWithOvalInRect({7, 7, 11, 11}).fill();
            break;
    }
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

// The shape number does two jobs: it picks the icon and is also passed as the tab bar item's last
// argument. An empty body is fine and leaves the label without text.
ui::ViewControllerPtr screen(const std::string& title, const std::string& body, int shape) {
    auto vc = ui::ViewController::create();
    vc->setTitle(title);
    vc->setTabBarItem(ui::TabBarItem::createWithTitle(title, icon(shape), shape));
    auto label = ui::Label::createWithFrame({20, 90, 280, 60});
    label->setText(body);
    // Zero lifts the line limit, which the detail screen needs because its body contains a line
    // break.
    label->setNumberOfLines(0);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::fromRGB(0x333333));
    vc->view()->setBackgroundColor(ui::Color::groupTableViewBackgroundColor());
    vc->view()->addSubview(label);
    return vc;
}

// Four tabs, of which the first is wrapped in a navigation controller. Keep that one first, since
// buildNavigation() fetches it by index 0.
ui::TabBarControllerPtr tabs() {
    auto home = screen("首页", "欢迎使用", 0);
    auto nav = ui::NavigationController::createWithRootViewController(home);
    // The tab bar sees nav and not home, so nav takes over home's item; otherwise the first tab
    // would lack its title and icon.
    nav->setTabBarItem(home->tabBarItem());
    auto flights = screen("航班", "", 1);
    auto trips = screen("行程", "", 2);
    trips->tabBarItem()->setBadgeValue("3");
    auto me = screen("我的", "", 3);
    auto tab = ui::TabBarController::create();
    tab->setViewControllers({nav, flights, trips, me});
    return tab;
}

// The push is animated, so the page is registered with half a second of settling time before the
// picture.
void buildNavigation(ui::Window& window) {
    auto tab = tabs();
    ui::setRootViewController(window, tab);
    // The controllers come back as the base type. The cast gives null if tabs() ever puts
    // something other than the navigation controller first.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tab->viewControllers()[0]);
    auto detail = screen("航班详情", "CA1234 北京首都 — 上海虹桥\n计划 08:00 起飞", 0);
    detail->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::createWithTitle(std::string("分享"), ui::BarButtonItemStyle::Plain));
    nav->pushViewController(detail, true);
}

void buildAlert(ui::Window& window) {
    auto tab = tabs();
    ui::setRootViewController(window, tab);
    // The alert's own window would outlive the page; its look is the same here.
    auto dim = ui::View::createWithFrame(window.bounds());
    // Black at 40 percent over the whole window; both alerts are children of this view and so lie
    // above the shade.
    dim->setBackgroundColor(ui::Color::colorWithWhite(0, 0.4));
    window.addSubview(dim);
    auto alert = ui::AlertView::createWithTitle("提示", "确定要退出当前账号吗？退出后将无法收到航班提醒。", {}, "取消",
                                                {"确定"});
    dim->addSubview(alert);
    // The x of 160 is the middle of a 320-point window. The centres at y 150 and 400 keep the two
    // alerts apart.
    alert->setCenter({160, 150});
    auto login = ui::AlertView::createWithTitle("登录", "请输入会员账号和密码", {}, "取消", {"登录", "忘记密码"});
    // This style turns the second alert into a login form with a name and a password field.
    login->setAlertViewStyle(ui::AlertViewStyle::LoginAndPasswordInput);
    dim->addSubview(login);
    login->setCenter({160, 400});
}

void buildSheet(ui::Window& window) {
    auto tab = tabs();
    ui::setRootViewController(window, tab);
    auto sheet =
        ui::ActionSheet::createWithTitle("分享航班动态", {}, "取消", "删除行程", {"微信好友", "朋友圈", "短信"});
    // The sheet gets the full window as its frame and is added as an ordinary subview, not
    // presented through a call of its own.
    sheet->setFrame(window.bounds());
    window.addSubview(sheet);
}

void buildKeyboard(ui::Window& window) {
    auto search = screen("搜索航班", "", 0);
    auto nav = ui::NavigationController::createWithRootViewController(search);
    ui::setRootViewController(window, nav);
    // With x 15 and width 290 the field leaves 15 points on either side of a 320-point window. It
    // overlaps the screen's body label, which is empty here.
    auto field = ui::TextField::createWithFrame({15, 80, 290, 36});
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setPlaceholder("输入航班号，如 CA1234");
    field->setBackgroundColor(ui::Color::whiteColor());
    search->view()->addSubview(field);
    // The keyboard's own window would outlive the page; its keys look the same here.
    auto keys = ui::Keyboard::makeKeysView(window.bounds().size.width);
    // Docks the keys at the bottom: the top edge is the window height minus the keyboard height,
    // at full window width.
    keys->setFrame(
        {0, window.bounds().size.height - ui::Keyboard::kHeight, window.bounds().size.width, ui::Keyboard::kHeight});
    window.addSubview(keys);
}

// Constructing these objects registers the pages. The digit in each name sets its place, because
// pages are sorted by name.
const PageRegistration navigation({"controllers-1-navigation", buildNavigation, 0.5});
const PageRegistration alert({"controllers-2-alert", buildAlert, 0});
const PageRegistration sheet({"controllers-3-action-sheet", buildSheet, 0});
const PageRegistration keyboard({"controllers-4-keyboard", buildKeyboard, 0});

}  // namespace controller_pages
}  // namespace gallery
