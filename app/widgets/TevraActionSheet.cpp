#include "app/widgets/TevraActionSheet.h"

#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(TevraActionSheet)

void TevraActionSheet::buildContent(float height) {
    height_ = height;
    toolBar_ = ui::Toolbar::createWithFrame(AdaptiveRectMake(0, 0, 320, 44));
    addSubview(toolBar_);
    view_ = ui::View::createWithFrame(AdaptiveRectMake(0, 44, 320, height - 44));
    addSubview(view_);
}

void TevraActionSheet::initWithHeight(float height, const std::string&, std::shared_ptr<ui::ScrollView> table) {
    ui::View::initWithFrame(cg::RectZero);
    buildContent(height);
    const ui::Color green = qorinColor::hexColor("#53ab3a");
    toolBar_->setBackgroundColor(green);
    toolBar_->setTintColor(green);
    toolBar_->setBarTintColor(green);
    auto flexible = [] {
        return ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace);
    };
    toolBar_->setItems(
        {flexible(), flexible(), flexible(),
         qorinBarButton::defaultBarButtonItem("确定", zelAction(self<TevraActionSheet>(), &TevraActionSheet::done))});
    view_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    table_ = std::move(table);
    if (table_) contentSet_ = table_->contentOffset();
}

void TevraActionSheet::initWithHeight(float height, const std::string& title, std::shared_ptr<ui::ScrollView> table,
                                      std::shared_ptr<ui::ViewController> viewController) {
    ui::View::initWithFrame(cg::RectZero);
    buildContent(height);
    // The owner's sheet: its title between "取消" and "确定" on the green bar,
    // over an opaque body, so the list underneath does not show through.
    const ui::Color green = qorinColor::hexColor("#53ab3a");
    toolBar_->setBackgroundColor(green);
    toolBar_->setTintColor(green);
    toolBar_->setBarTintColor(green);
    auto flexible = [] {
        return ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace);
    };
    auto titleLabel = ui::Label::createWithFrame({0, 0, 160, 44});
    titleLabel->setText(title);
    titleLabel->setTextColor(ui::Color::whiteColor());
    titleLabel->setFont(ui::Font::boldSystemFontOfSize(17));
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setBackgroundColor(ui::Color::clearColor());
    auto me = self<TevraActionSheet>();
    toolBar_->setItems({qorinBarButton::defaultBarButtonItem("取消", zelAction(me, &TevraActionSheet::cancel)), flexible(),
                        ui::BarButtonItem::createWithCustomView(titleLabel), flexible(),
                        qorinBarButton::defaultBarButtonItem("确定", zelAction(me, &TevraActionSheet::done))});
    view_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    table_ = std::move(table);
    if (table_) contentSet_ = table_->contentOffset();
    viewControl_ = viewController;
}

void TevraActionSheet::showInView(const ui::View& anchor) {
    ui::Window* window = anchor.window();
    if (!window) return;
    auto backdrop = ui::View::createWithFrame(window->frame());
    backdrop->setBackgroundColor(qorinColor::colorWithAlphaString("#000000", 0.2));
    setFrame({0, ZelScreenMetrics::screenHeight() - height_, ZelScreenMetrics::screenWidth(), height_});
    backdrop->addSubview(self<TevraActionSheet>());
    window->addSubview(backdrop);
    overView_ = backdrop;
}

void TevraActionSheet::close(bool confirmed) {
    if (table_) table_->setContentOffset(contentSet_, true);
    if (auto c = viewControl_.lock()) c->viewWillAppear(true);
    if (auto d = delegate()) {
        if (confirmed)
            d->buttonDidSelected();
        else
            d->cancelDidSelected();
    }
    if (auto backdrop = overView_.lock()) {
        removeFromSuperview();
        backdrop->removeFromSuperview();
        overView_.reset();
    }
}

void TevraActionSheet::done() { close(true); }

void TevraActionSheet::cancel() { close(false); }
