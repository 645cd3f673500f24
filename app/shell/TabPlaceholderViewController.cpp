/*
 * Fills the page with one centred grey label. viewDidLoad reads the title only once, so
 * createWithTitle has to set it before the view loads.
 */
#include "app/shell/TabPlaceholderViewController.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Font.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(TabPlaceholderViewController)

std::shared_ptr<TabPlaceholderViewController> TabPlaceholderViewController::createWithTitle(const std::string& title) {
    auto vc = create();
    vc->setTitle(title);
    return vc;
}

void TabPlaceholderViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto label = ui::Label::createWithFrame(view()->bounds());
    // The label starts at the view's current bounds and follows later size changes, so the title
    // stays centred.
    label->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    label->setText(title());
    label->setFont(ui::Font::systemFontOfSize(17));
    label->setTextColor(qorinColor::hexColor("#7a7f83"));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(label);
}
