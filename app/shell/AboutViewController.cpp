#include "app/shell/AboutViewController.h"

#include <cmath>

#include "app/services/ProductHosts.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Bundle.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AboutViewController)

namespace about_detail {

constexpr long kWebPageBarTag = 1011;

double scaled(double v) { return ZelScreenMetrics::length375(v); }
cg::Rect rect(double x, double y, double w, double h) { return {scaled(x), scaled(y), scaled(w), scaled(h)}; }

ui::ButtonPtr link(const std::string& text, const cg::Rect& frame) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    ui::TextAttributes attrs;
    attrs.font = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(15), ui::FontWeight::Light);
    attrs.foregroundColor = qorinColor::hexColor("#56AA41");
    attrs.underlineStyle = ui::UnderlineStyleSingle;
    b->setAttributedTitle(ui::AttributedString(text, attrs), ui::ControlStateNormal);
    b->setTitleColor(qorinColor::hexColor("#56AA41"), ui::ControlStateNormal);
    b->titleLabel()->setFont(attrs.font);
    return b;
}

}  // namespace about_detail

std::string AboutViewController::statementAddress(const std::string& path) {
    // The web host's origin: its scheme, host and port.
    const std::string host = ns::Settings::shared()->string("api.webHost");
    const auto scheme = host.find("://");
    const auto slash = scheme == std::string::npos ? std::string::npos : host.find('/', scheme + 3);
    return (slash == std::string::npos ? host : host.substr(0, slash)) + path;
}

void AboutViewController::presentWebPage(ui::ViewController& from, const std::string& url, const std::string& title) {
    if (!productHosts::isAllowedWebURL(url)) {
        ns::logWarning("web page not opened: the address is not allowed\n");
        return;
    }
    auto page = FunctionProxy::makeWebPage(url, title);
    if (!page) return;
    auto nav = UIUtils::createNavigationControllerWithViewController(page, "", nullptr, about_detail::kWebPageBarTag);
    from.presentViewController(nav, true);
}

void AboutViewController::viewDidLoad() {
    using namespace about_detail;
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::colorWithRed(0.973, 0.973, 0.973));
    setTitle("关于");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<AboutViewController>(), &AboutViewController::back)));

    auto logo = ui::ImageView::createWithImage(ui::Image::imageNamed("aboutZel"));
    logo->setFrame(rect(139, 73, 97, 113));
    view()->addSubview(logo);

    std::string version = "V";
    version += ns::Bundle::mainBundle()->shortVersionString();
    const std::string site = ns::Settings::shared()->string("about.webAddress");
    struct Row {
        cg::Rect frame;
        std::string text;
    };
    const Row labels[] = {
        {rect(70, 227, 60, 22), "版本号："}, {rect(120, 227, 190, 22), version},  {rect(70, 260, 60, 22), "链    接："},
        {rect(120, 260, 190, 22), site},     {rect(70, 295, 60, 22), "服务商："}, {rect(120, 295, 220, 22), "睿途信联"},
    };
    for (const auto& row : labels) {
        auto label = ui::Label::createWithFrame(row.frame);
        label->setBackgroundColor(ui::Color::clearColor());
        label->setTextColor(qorinColor::hexColor("#5e5e5e"));
        label->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(14)));
        label->setText(row.text);
        view()->addSubview(label);
    }

    copyrightButton_ = link("用户协议", rect(64, 560, 80, 16));
    copyrightButton_->addTarget(self<AboutViewController>(), &AboutViewController::openCopyright,
                                ui::ControlEventTouchUpInside);
    view()->addSubview(copyrightButton_);
    const cg::Rect left = copyrightButton_->frame();
    const double w = ZelScreenMetrics::screenWidth();
    licenseButton_ =
        link("隐私声明", {w - scaled(64) - left.size.width, scaled(560), left.size.width, left.size.height});
    licenseButton_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Right);
    licenseButton_->addTarget(self<AboutViewController>(), &AboutViewController::openLicense,
                              ui::ControlEventTouchUpInside);
    view()->addSubview(licenseButton_);
}

void AboutViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void AboutViewController::openCopyright() {
    presentWebPage(*this, statementAddress("/web/copyright.html"), "用户声明");
}

void AboutViewController::openLicense() { presentWebPage(*this, statementAddress("/web/license.html"), "隐私声明"); }
