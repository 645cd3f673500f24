/*
 * Builds twelve buttons in a grid of three columns and four rows, with thin lines drawn over their
 * edges. Each button carries its position as its tag, and keyPressed passes the title and that tag
 * to the completion block. Every key shares that one handler, so telling digits from the two
 * command keys is left to the block's owner.
 */
#include "app/widgets/JCKeyBoardNum.h"

#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(JCKeyBoardNum)

std::shared_ptr<JCKeyBoardNum> JCKeyBoardNum::show() { return createWithFrame(cg::RectZero); }

// Gives the same keypad as show(), because initWithFrame ignores the frame it receives.
std::shared_ptr<JCKeyBoardNum> JCKeyBoardNum::ShowWithFrame(const cg::Rect& frame) { return createWithFrame(frame); }

// Makes a one-point image that a button stretches over its background, which gives a plain colour
// for the highlighted state.
ui::ImagePtr JCKeyBoardNum::imageWithColor(const ui::Color& color) {
    ui::GraphicsBeginImageContext({1, 1});
    auto ctx = ui::GraphicsGetCurrentContext();
    if (ctx) {
        ctx->setFillColor(color);
        ctx->fillRect({0, 0, 1, 1});
    }
    // The image has to be read before the context is ended, and the end call must match the begin
    // call even when no context was available to draw in.
    ui::ImagePtr image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

void JCKeyBoardNum::initWithFrame(const cg::Rect&) {
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    // As an input view the keyboard host places it; it is not put into the key window as well.
    ui::View::initWithFrame({0, H - kHeight, W, kHeight});
    setBackgroundColor(ui::Color::clearColor());
    const double w = W / 3, h = kHeight / 4;
    const ui::Color keyGrey = ui::Color::colorWithRed(0.82, 0.84, 0.85);
    auto me = self<JCKeyBoardNum>();
    for (long n = 0; n < 12; ++n) {
        auto key = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // The remainder picks the column and the quotient the row: on a 375-point screen, key 7
        // sits at x = 125, y = 125, with a size of 125 by 62.5.
        key->setFrame({w * static_cast<double>(n % 3), h * static_cast<double>(n / 3), w, h});
        key->setTag(n);
        key->setTitleColor(ui::Color::blackColor(), ui::ControlStateNormal);
        // The bottom corner keys take the grey and white of the other keys in reverse, both at
        // rest and when pressed.
        if (n == 9 || n == 11) {
            key->setBackgroundColor(keyGrey);
            key->setBackgroundImage(imageWithColor(ui::Color::whiteColor()), ui::ControlStateHighlighted);
            key->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
            key->setTitle(std::string(n == 9 ? "完成" : "删除"), ui::ControlStateNormal);
        } else {
            key->setBackgroundColor(ui::Color::whiteColor());
            key->setBackgroundImage(imageWithColor(keyGrey), ui::ControlStateHighlighted);
            // Positions 0 to 8 become "1" to "9", and position 10, the middle of the last row,
            // becomes "0".
            key->setTitle(n == 10 ? std::string("0") : std::to_string((n + 1) % 10), ui::ControlStateNormal);
        }
        zelAddAction(*key, zelAction(me, &JCKeyBoardNum::keyPressed));
        addSubview(key);
    }
    // The lines are added after the keys; added earlier, the opaque keys would cover them.
    auto line = [&](const cg::Rect& r) {
        auto v = ui::View::createWithFrame(r);
        v->setBackgroundColor(ui::Color::grayColor());
        addSubview(v);
    };
    for (int i = 1; i <= 3; ++i) line({0, h * i, W, 1});
    for (int i = 1; i <= 2; ++i) line({w * i, 0, 1, kHeight});
}

void JCKeyBoardNum::keyPressed(ui::Button& key) {
    // The number is the position, not the digit: "1" arrives with 0 and "0" with 10. Without a
    // block the press is dropped.
    if (completeBlock_) completeBlock_(key.titleForState(ui::ControlStateNormal).value_or(""), key.tag());
}

void JCKeyBoardNum::dismiss() {
    if (auto window = ui::Application::sharedApplication()->keyWindow()) window->endEditing(true);
}
