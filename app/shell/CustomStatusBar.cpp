#include "app/shell/CustomStatusBar.h"

#include "ns/DateFormatter.h"
#include "ui/Application.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(CustomStatusBar)

void CustomStatusBar::initWithFrame(const cg::Rect& frame) {
    ui::Window::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    setWindowLevel(ui::WindowLevelStatusBar);
    statusMsgLabel_ = ui::Label::createWithFrame(bounds());
    statusMsgLabel_->setBackgroundColor(ui::Color::clearColor());
    statusMsgLabel_->setHidden(true);
    addSubview(statusMsgLabel_);
    timeLabel_ = ui::Label::createWithFrame({});
    timeLabel_->setFont(ui::Font::boldSystemFontOfSize(12));
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    timeLabel_->setBackgroundColor(ui::Color::clearColor());
    addSubview(timeLabel_);
    battery_ = ui::View::createWithFrame({});
    battery_->setBackgroundColor(ui::Color::clearColor());
    battery_->layer()->setBorderWidth(1);
    battery_->layer()->setCornerRadius(2);
    addSubview(battery_);
    batteryLevel_ = ui::View::createWithFrame({});
    battery_->addSubview(batteryLevel_);
    batteryTip_ = ui::View::createWithFrame({});
    addSubview(batteryTip_);
    updateLook();
}

void CustomStatusBar::showStatusMessage(const std::string&) {}

void CustomStatusBar::hide() {}

void CustomStatusBar::updateLook() {
    auto app = ui::Application::live();
    const bool light = app && app->statusBarStyle() == ui::StatusBarStyle::LightContent;
    const ui::Color ink = light ? ui::Color::whiteColor() : ui::Color::blackColor();
    timeLabel_->setText(ns::DateFormatter("HH:mm").stringFromDate(ns::Date::now()));
    timeLabel_->setTextColor(ink);
    battery_->layer()->setBorderColor(ink);
    batteryLevel_->setBackgroundColor(ink);
    batteryTip_->setBackgroundColor(ink);
}

void CustomStatusBar::layoutSubviews() {
    ui::Window::layoutSubviews();
    const cg::Size size = bounds().size;
    statusMsgLabel_->setFrame(bounds());
    timeLabel_->setFrame({0, 0, size.width, size.height});
    battery_->setFrame({size.width - 33, 5, 24, 11});
    batteryLevel_->setFrame({2, 2, 17, 7});
    batteryTip_->setFrame({size.width - 9, 8, 2, 5});
}
