/*
 * Shows a red message centred on a white view, with a custom button of the same frame above it
 * that hands its touch to removeView.
 */
#include "app/car/MySpinDisconnectedViewController.h"

#include "app/uifoundation/ZelAction.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(MySpinDisconnectedViewController)

void MySpinDisconnectedViewController::viewDidLoad() {
    MySpinBaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    const cg::Rect bounds = view()->bounds();
    // The view takes the head unit's size only after loading: both follow it.
    const ui::ViewAutoresizing fill = ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight;
    auto label = ui::Label::createWithFrame(bounds);
    label->setText("连接失败");
    label->setTextColor(ui::Color::redColor());
    label->setFont(ui::Font::systemFontOfSize(20));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    // The mask matters because the frame is taken from the bounds at load time and would otherwise
    // stay that size.
    label->setAutoresizingMask(fill);
    view()->addSubview(label);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(bounds);
    button->setAutoresizingMask(fill);
    zelAddAction(*button, zelAction(self<MySpinDisconnectedViewController>(), &MySpinDisconnectedViewController::removeView));
    // Added after the label, so it lies on top and takes the touch over the whole view.
    view()->addSubview(button);
}

void MySpinDisconnectedViewController::removeView() {
    // The check comes first so that a call before loading does not reach for the view at all.
    if (isViewLoaded()) view()->removeFromSuperview();
}
