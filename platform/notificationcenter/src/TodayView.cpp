#include "nc/TodayView.h"

#include <algorithm>
#include <cstdio>

#include "ns/Bundle.h"
#include "ns/Device.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace nc {

ZEL_DEFINE_CLASS_NAMED(TodayViewHost, "NCTodayViewHost")
namespace today_view_detail {

constexpr double kTop = 32;          // below the status bar
constexpr double kRowHeight = 30;    // the header row before system 10
constexpr double kPlatterInset = 8;  // from the screen's sides, system 10 and later
constexpr double kBottomRoom = 20;   // kept free below an expanded widget
constexpr double kIconColumn = 48;   // the proposed left margin

bool platterSystem() { return ns::Device::current()->isSystemVersionAtLeast("10.0"); }

std::string modeTitle(DisplayMode active) { return active == DisplayMode::Compact ? "展开" : "折叠"; }

}  // namespace today_view_detail

std::shared_ptr<TodayViewHost> TodayViewHost::createWithWidget(const ui::ViewControllerPtr& controller) {
    auto* provider = dynamic_cast<WidgetProviding*>(controller.get());
    if (!provider) return nullptr;
    auto host = create();
    host->widget_ = controller;
    host->provider_ = provider;
    provider->host_ = host.get();
    provider->context_ = &host->context_;
    host->addChildViewController(controller);
    controller->didMoveToParentViewController(host.get());
    return host;
}

std::shared_ptr<TodayViewHost> TodayViewHost::createWithPrincipalClass() {
    const ns::Value name =
        ns::Bundle::mainBundle()->objectForInfoDictionaryKey("NSExtension")["NSExtensionPrincipalClass"];
    const ns::Class* cls = name.isString() ? ns::Class::named(name.asString()) : nullptr;
    auto controller = cls ? std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance()) : nullptr;
    if (!controller) {
        ns::logWarning("Today view: no widget class \"%s\"\n", name.stringValue().c_str());
        return nullptr;
    }
    return createWithWidget(controller);
}

TodayViewHost::~TodayViewHost() {
    if (provider_) {
        provider_->host_ = nullptr;
        provider_->context_ = nullptr;
    }
}

bool TodayViewHost::isPlatter() const { return today_view_detail::platterSystem(); }

void TodayViewHost::loadView() {
    namespace d = today_view_detail;
    const cg::Rect screen = ui::Screen::mainScreen()->bounds();
    auto root = ui::View::createWithFrame(screen);
    root->setBackgroundColor(ui::Color::fromRGB(0x2b3440));
    ground_ = ui::View::createWithFrame(root->bounds());
    ground_->setBackgroundColor(ui::Color::colorWithWhite(0.05, 0.55));
    root->addSubview(ground_);

    platter_ = ui::View::createWithFrame(root->bounds());
    platter_->setBackgroundColor(ui::Color::clearColor());
    root->addSubview(platter_);
    header_ = ui::View::createWithFrame({0, 0, screen.size.width, d::kRowHeight});
    header_->setBackgroundColor(ui::Color::clearColor());
    platter_->addSubview(header_);
    icon_ = ui::ImageView::createWithFrame({0, 0, 20, 20});
    icon_->setImage(ui::Image::imageNamed("ZelvaneIcon"));
    icon_->layer()->setCornerRadius(4);
    icon_->layer()->setMasksToBounds(true);
    header_->addSubview(icon_);
    title_ = ui::Label::createWithFrame({0, 0, 200, d::kRowHeight});
    title_->setText(ns::Bundle::mainBundle()->displayName());
    title_->setTextColor(ui::Color::colorWithWhite(1, 0.85));
    title_->setFont(ui::Font::systemFontOfSize(15));
    title_->setBackgroundColor(ui::Color::clearColor());
    header_->addSubview(title_);
    modeButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    modeButton_->setTitleColor(ui::Color::colorWithWhite(1, 0.85), ui::ControlStateNormal);
    modeButton_->setTitle(d::modeTitle(context_.active_), ui::ControlStateNormal);
    modeButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    std::weak_ptr<TodayViewHost> weak = self<TodayViewHost>();
    modeButton_->addTarget(
        [weak] {
            if (auto self = weak.lock())
                self->setActiveDisplayMode(self->context_.active_ == DisplayMode::Compact ? DisplayMode::Expanded
                                                                                          : DisplayMode::Compact);
        },
        ui::ControlEventTouchUpInside);
    header_->addSubview(modeButton_);

    container_ = ui::View::createWithFrame({0, 0, screen.size.width, kCompactHeight});
    container_->setBackgroundColor(ui::Color::clearColor());
    container_->setClipsToBounds(true);
    platter_->addSubview(container_);
    setView(root);
}

void TodayViewHost::viewDidLayoutSubviews() { layoutWidget(); }

double TodayViewHost::maximumWidgetHeight() const {
    namespace d = today_view_detail;
    const double top = d::kTop + (isPlatter() ? kHeaderHeight : d::kRowHeight);
    return std::max(0.0, ui::Screen::mainScreen()->bounds().size.height - top - d::kBottomRoom);
}

cg::Rect TodayViewHost::widgetFrame() const {
    namespace d = today_view_detail;
    const double screenWidth = ui::Screen::mainScreen()->bounds().size.width;
    const double preferred = provider_ ? provider_->preferredContentSize().height : 0;
    if (isPlatter()) {
        const double height = context_.active_ == DisplayMode::Expanded && preferred > 0
                                  ? std::min(preferred, maximumWidgetHeight())
                                  : kCompactHeight;
        return {d::kPlatterInset, d::kTop + kHeaderHeight, screenWidth - 2 * d::kPlatterInset, height};
    }
    const double height = preferred > 0 ? preferred : kCompactHeight;
    return {margins_.left, d::kTop + d::kRowHeight + margins_.top, screenWidth - margins_.left - margins_.right,
            height};
}

void TodayViewHost::layoutWidget() {
    namespace d = today_view_detail;
    if (!isViewLoaded()) return;
    const cg::Rect screen = ui::Screen::mainScreen()->bounds();
    const bool platter = isPlatter();
    const cg::Rect frame = widgetFrame();
    if (platter) {
        platter_->setFrame({frame.origin.x, d::kTop, frame.size.width, kHeaderHeight + frame.size.height});
        platter_->setBackgroundColor(ui::Color::colorWithWhite(1, 0.12));
        platter_->layer()->setCornerRadius(13);
        platter_->setClipsToBounds(true);
        header_->setFrame({0, 0, frame.size.width, kHeaderHeight});
        header_->setBackgroundColor(ui::Color::colorWithWhite(1, 0.1));
        icon_->setFrame({10, 8, 20, 20});
        title_->setFrame({38, 0, frame.size.width - 38 - 70, kHeaderHeight});
        modeButton_->setFrame({frame.size.width - 64, 0, 56, kHeaderHeight});
        modeButton_->setHidden(context_.largest_ != DisplayMode::Expanded);
        modeButton_->setTitle(d::modeTitle(context_.active_), ui::ControlStateNormal);
        container_->setFrame({0, kHeaderHeight, frame.size.width, frame.size.height});
    } else {
        // The Today view of older systems: no platter, the row above the widget.
        platter_->setFrame(screen);
        platter_->setBackgroundColor(ui::Color::clearColor());
        platter_->layer()->setCornerRadius(0);
        header_->setFrame({0, d::kTop, screen.size.width, d::kRowHeight});
        header_->setBackgroundColor(ui::Color::clearColor());
        icon_->setFrame({(d::kIconColumn - 20) / 2, (d::kRowHeight - 20) / 2, 20, 20});
        title_->setFrame({d::kIconColumn, 0, screen.size.width - d::kIconColumn, d::kRowHeight});
        modeButton_->setHidden(true);
        container_->setFrame(frame);
    }
    if (shown_ && widget_) widget_->view()->setFrame(container_->bounds());
}

bool TodayViewHost::show() {
    if (shown_ || !widget_) return false;
    const ui::ViewPtr& widgetView = widget_->view();
    view();  // the Today view first
    // Margins are the older systems' only.
    const ui::EdgeInsets proposed{0, today_view_detail::kIconColumn, 0, 0};
    margins_ = isPlatter() ? ui::EdgeInsets{}
                           : provider_->widgetMarginInsetsForProposedMarginInsets(proposed).value_or(proposed);
    widget_->beginAppearanceTransition(true, false);
    container_->addSubview(widgetView);
    shown_ = true;
    layoutWidget();
    widget_->endAppearanceTransition();
    std::weak_ptr<TodayViewHost> weak = self<TodayViewHost>();
    provider_->widgetPerformUpdateWithCompletionHandler([weak](UpdateResult result) {
        if (auto self = weak.lock()) self->lastUpdate_ = result;
    });
    return true;
}

bool TodayViewHost::hide() {
    if (!shown_) return false;
    widget_->beginAppearanceTransition(false, false);
    widget_->view()->removeFromSuperview();
    shown_ = false;
    widget_->endAppearanceTransition();
    return true;
}

void TodayViewHost::setActiveDisplayMode(DisplayMode mode) {
    if (mode == DisplayMode::Expanded && context_.largest_ != DisplayMode::Expanded) return;
    if (context_.active_ == mode) return;
    context_.active_ = mode;
    layoutWidget();
    if (provider_) provider_->widgetActiveDisplayModeDidChange(mode, context_.widgetMaximumSizeForDisplayMode(mode));
}

void TodayViewHost::preferredContentSizeDidChange() { layoutWidget(); }

void TodayViewHost::largestModeDidChange() { layoutWidget(); }

bool TodayApplicationDelegate::applicationDidFinishLaunchingWithOptions(ui::Application&, const ns::Value&) {
    host_ = TodayViewHost::createWithPrincipalClass();
    if (!host_) return false;
    window_ = ui::Window::createWithFrame(ui::Screen::mainScreen()->bounds());
    ui::setRootViewController(*window_, host_);
    window_->makeKeyAndVisible();
    if (showAtLaunch_) host_->show();
    return true;
}

void TodayApplicationDelegate::applicationWillTerminate(ui::Application&) {
    if (host_) host_->hide();
}

}  // namespace nc
