/*
 * Builds and draws the small controls of an editor tool bar. The bar and the separator fix a white
 * background at set-up and paint in drawRect, where a null graphics context means nothing is
 * drawn. The two factories assemble finished objects: one ties a bar item to its button, the other
 * sizes and places two buttons from their images and sends both taps to one action.
 */
#include "app/community/CustomToolBar.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "cg/Context.h"
#include "ui/GraphicsContext.h"

#include <algorithm>
#include <cmath>

ZEL_DEFINE_CLASS(CustomToolBar)
ZEL_DEFINE_CLASS(SeperatedView)
ZEL_DEFINE_CLASS(ToggleBtn)
ZEL_DEFINE_CLASS(CustomUIBarButtonItem)
ZEL_DEFINE_CLASS(CustomImageButton)

void CustomToolBar::initWithFrame(const cg::Rect& frame) {
    ui::Toolbar::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
}

void CustomToolBar::drawRect(const cg::Rect& rect) {
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx) return;
    ctx->setFillColor(ui::Color::whiteColor());
    ctx->fillRect(rect);
}

void SeperatedView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
}

// The one-point line stops 6 points short of the top and bottom, so a height of 12 or less leaves
// nothing to draw. Bounds of 15 by 44 give a line at x 7, y 6, 32 high; floor keeps it on a whole
// point.
void SeperatedView::drawRect(const cg::Rect&) {
    const cg::Rect b = bounds();
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx || b.size.height <= 12) return;
    ctx->setFillColor(qorinColor::hexColor("#c0c3c8"));
    ctx->fillRect({std::floor(b.size.width / 2), 6, 1, b.size.height - 12});
}

std::shared_ptr<CustomUIBarButtonItem> CustomUIBarButtonItem::createWithButton(const ui::ButtonPtr& button) {
    auto item = create();
    item->setCustomView(button);
    item->btn_ = button;
    return item;
}

// Each button takes half its image's size, with 30 by 30 standing in for a missing image. Two 60
// by 60 images give 30-point buttons, the second at x 35, and a view 65 wide and 30 high.
std::shared_ptr<CustomImageButton> CustomImageButton::createWithState(bool selected, Action action) {
    auto v = createWithFrame(cg::RectZero);
    auto toggle = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    auto normal = ui::Image::imageNamed("send_webo.png");
    toggle->setImage(normal, ui::ControlStateNormal);
    toggle->setImage(ui::Image::imageNamed("send_webo_clicked.png"), ui::ControlStateSelected);
    toggle->setSelected(selected);
    const cg::Size ts = normal ? normal->size() : cg::Size{30, 30};
    toggle->setFrame({0, 0, ts.width / 2, ts.height / 2});
    auto account = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    auto icon = ui::Image::imageNamed("microloginicon.png");
    account->setImage(icon, ui::ControlStateNormal);
    const cg::Size as = icon ? icon->size() : cg::Size{30, 30};
    account->setFrame({toggle->frame().size.width + 5, 0, as.width / 2, as.height / 2});
    // Each button's handler holds its own copy of action, and an empty action makes a tap do
    // nothing. The selected state is not changed here.
    for (const auto& b : {toggle, account}) {
        zelAddAction(*b, [action](ui::Control& sender) {
            if (auto* button = dynamic_cast<ui::Button*>(&sender); button && action) action(*button);
        });
        v->addSubview(b);
    }
    v->setFrame({0, 0, account->frame().origin.x + account->frame().size.width,
                 std::max(toggle->frame().size.height, account->frame().size.height)});
    v->toggle_ = toggle;
    v->accountButton_ = account;
    return v;
}
