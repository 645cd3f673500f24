/*
 * Builds navigation-bar items by making a button, giving it a frame and an action, and wrapping it
 * as the item's custom view. The helpers in the detail namespace hold the shared steps: an arrow
 * button, an icon inside a holder view, a white title button and two ways of measuring a title.
 * The factories that take background image names get their buttons from qorinButton, which also
 * attaches the action, so here they are at most framed and wrapped. An item's size is that of its
 * custom view, so a frame has to be settled before the item is handed out.
 */
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"

#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Accessibility.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/StringDrawing.h"
#include "ui/TextAttributes.h"

namespace qorin_bar_button_detail {

ui::ButtonPtr customButton(const cg::Rect& frame) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    return button;
}

ui::BarButtonItemPtr wrap(const ui::ViewPtr& view) { return ui::BarButtonItem::createWithCustomView(view); }

// The arrow is an image view inside the button rather than the button's own image, so it stays 24
// x 24 at the left while the width sets the touch area. Its y of 13 centres it: (50 - 24) / 2.
ui::BarButtonItemPtr backArrow(double width, ZelAction action) {
    auto button = customButton(cg::Rect(0, 0, width, 50));
    auto arrow = ui::ImageView::createWithFrame(cg::Rect(0, 13, 24, 24));
    arrow->setImage(ui::Image::imageNamed("nav_goback.png"));
    button->addSubview(arrow);
    // The button has no title to read out, so the spoken label is given explicitly.
    ui::setAccessibilityLabel(*button, std::string("返回"));
    zelAddAction(*button, std::move(action));
    return wrap(button);
}

// The button fills the holder exactly, so the whole 41 x 50 area reacts to touches. The action
// belongs to the button; the holder has none.
ui::BarButtonItemPtr iconInView(const char* image, ZelAction action) {
    auto holder = ui::View::createWithFrame(cg::Rect(0, 0, 41, 50));
    auto button = customButton(cg::Rect(0, 0, 41, 50));
    button->setImage(ui::Image::imageNamed(image), ui::ControlStateNormal);
    zelAddAction(*button, std::move(action));
    holder->addSubview(button);
    return wrap(holder);
}

// A white title in the system font 14, framed later.
ui::ButtonPtr titleButton(const std::string& title) {
    auto button = customButton(cg::RectZero);
    button->setTitle(title, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    button->setTitleColor(qorinColor::hexColor("#ffffff"), ui::ControlStateNormal);
    return button;
}

// Measured with the title label's own font.
double labelWidth(ui::Button& button) {
    // Call this after the title and font are set, since both are read back from the button's title
    // label.
    auto label = button.titleLabel();
    return ui::sizeWithFont(label->text(), *label->font()).width;
}

// Measured with the system font 14 as the font attribute.
double attributeWidth(const std::string& text) {
    ui::TextAttributes attributes;
    // Must stay the same font as in titleButton, or the widths computed from this no longer fit
    // the titles drawn there.
    attributes.font = ui::Font::systemFontOfSize(14);
    return ui::sizeWithAttributes(text, attributes).width;
}

// A null button gives a null item, so callers can pass a factory's result straight in.
ui::BarButtonItemPtr framed(ui::ButtonPtr button, const cg::Rect& frame) {
    if (!button) return nullptr;
    button->setFrame(frame);
    return wrap(button);
}

}  // namespace qorin_bar_button_detail

namespace qorinBarButton {

ui::BarButtonItemPtr getZelvaneDefaultBackButton(ZelAction action) {
    return qorin_bar_button_detail::backArrow(78, std::move(action));
}

ui::BarButtonItemPtr getZelvaneShortDefaultBackButton(ZelAction action) {
    return qorin_bar_button_detail::backArrow(56, std::move(action));
}

ui::BarButtonItemPtr getZelvaneHomeBackButton(ZelAction action) {
    auto button = qorin_bar_button_detail::customButton(cg::Rect(0, 0, 45, 30));
    // The chevron keeps its size at the left; the empty right part stretches under the title.
    auto goback = ui::Image::imageNamed("nav_goback.png");
    // The image lookup may give null, and a null image has no insets to set; the button then
    // simply gets no background.
    if (goback) goback = goback->resizableImageWithCapInsets(ui::EdgeInsetsMake(0, 12, 0, 0));
    button->setBackgroundImage(goback, ui::ControlStateNormal);
    button->setTitle(std::string("首页"), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    button->setTitleEdgeInsets(ui::EdgeInsetsMake(0, 5, 0, 0));
    // Screen readers announce this label in place of the visible title.
    ui::setAccessibilityLabel(*button, std::string("返回"));
    zelAddAction(*button, std::move(action));
    return qorin_bar_button_detail::wrap(button);
}

ui::BarButtonItemPtr getZelvaneShareButton(ZelAction action) {
    return qorin_bar_button_detail::iconInView("nav_share.png", std::move(action));
}

ui::BarButtonItemPtr getZelvaneMoreButton(ZelAction action) {
    return qorin_bar_button_detail::iconInView("nav_more.png", std::move(action));
}

ui::BarButtonItemPtr getZelvaneFilterButton(ZelAction action) {
    return qorin_bar_button_detail::iconInView("nav_filter.png", std::move(action));
}

// Three buttons share one action: the container, the arrow and the title. A touch goes to the
// topmost button under it, so each needs the action itself for the whole item to respond, and one
// touch still runs it once.
ui::BarButtonItemPtr getZelvaneBackAndTextButton(ZelAction action) {
    using namespace qorin_bar_button_detail;
    auto container = customButton(cg::Rect(0, 0, 48, 30));
    // Passed by copy here and for the arrow; only the last use may move it, or the later buttons
    // would get an emptied action.
    zelAddAction(*container, action);

    auto arrow = customButton(cg::Rect(0, 3, 24, 24));
    arrow->setBackgroundImage(ui::Image::imageNamed("nav_goback"), ui::ControlStateNormal);
    zelAddAction(*arrow, action);
    container->addSubview(arrow);

    const std::string text = "返回";
    auto label = titleButton(text);
    label->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    const double w = attributeWidth(text);
    label->setFrame(cg::Rect(24, 0, w + 10, 30));
    zelAddAction(*label, std::move(action));
    container->addSubview(label);

    // Replaces the provisional width of 48 now that the text is measured. A text 28 wide gives a
    // title button of 38 starting at x = 24, so the container becomes 62 wide and ends exactly
    // where the title does; a narrower one would leave part of the title outside the touch area.
    container->setFrame(cg::Rect(0, 0, w + 10 + 24, 30));
    return wrap(container);
}

ui::BarButtonItemPtr defaultBarButtonItem(const std::string& title, ZelAction action) {
    using namespace qorin_bar_button_detail;
    auto button = titleButton(title);
    // A title measured at 28 gives a button 48 wide, 10 points of room on each side.
    button->setFrame(cg::Rect(0, 0, labelWidth(*button) + 20, 30));
    zelAddAction(*button, std::move(action));
    return wrap(button);
}

ui::BarButtonItemPtr defaultBarButtonItem(const std::string& title, ZelAction action, const std::string& colorString) {
    using namespace qorin_bar_button_detail;
    auto button = titleButton(title);
    // Replaces the white set by titleButton. The colour does not affect the measured width, so its
    // place before the frame is free.
    button->setTitleColor(qorinColor::colorWithHexString(colorString), ui::ControlStateNormal);
    button->setFrame(cg::Rect(0, 0, labelWidth(*button) + 20, 30));
    zelAddAction(*button, std::move(action));
    return wrap(button);
}

ui::BarButtonItemPtr getCloseBarButtonItem(const std::string& title, ZelAction action) {
    using namespace qorin_bar_button_detail;
    auto button = titleButton(title);
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    // Measures the string itself instead of the label; a title 28 wide gives a button of 38, half
    // the spare room of defaultBarButtonItem.
    button->setFrame(cg::Rect(0, 0, attributeWidth(title) + 10, 30));
    zelAddAction(*button, std::move(action));
    return wrap(button);
}

ui::BarButtonItemPtr localizedSizeBarButtonItem(const std::string& title, ZelAction action) {
    using namespace qorin_bar_button_detail;
    auto button = titleButton(title);
    // The width is fixed and the title is not measured, so a translation has to fit into 70
    // points.
    button->setFrame(cg::Rect(0, 0, 70, 30));
    zelAddAction(*button, std::move(action));
    return wrap(button);
}

ui::BarButtonItemPtr defaultBarButtonItemWithImage(ui::ImagePtr image, ZelAction action) {
    using namespace qorin_bar_button_detail;
    auto button = customButton(cg::Rect(0, 0, 42.5, 30));
    button->setImage(std::move(image), ui::ControlStateNormal);
    zelAddAction(*button, std::move(action));
    return wrap(button);
}

// The last parameter has no name because the touch event is fixed below; the caller's value has no
// effect. The new button comes without a frame, which framed supplies.
ui::BarButtonItemPtr barButtonItemWithTitle(std::optional<std::string> title, const std::string& backgroundImage,
                                            const std::string& hightLightImage, ZelAction action, ui::ControlEvents) {
    return qorin_bar_button_detail::framed(
        qorinButton::buttonWithTitle(std::move(title), backgroundImage, hightLightImage, std::move(action),
                                     ui::ControlEventTouchUpInside),
        cg::Rect(0, 0, 53, 30));
}

// Unlike barButtonItemWithTitle, this passes the caller's events on, and the button it wraps has
// its title shifted by a title inset.
ui::BarButtonItemPtr backBarButtonWithTitle(std::optional<std::string> title, const std::string& background,
                                            const std::string& hightLight, ZelAction action, ui::ControlEvents events) {
    return qorin_bar_button_detail::framed(
        qorinButton::backButtonWithTitle(std::move(title), background, hightLight, std::move(action), events),
        cg::Rect(0, 0, 53, 30));
}

ui::BarButtonItemPtr longBarButtonWithTitle(std::optional<std::string> title, const std::string& backImage,
                                            const std::string& hightLightImage, ZelAction action,
                                            ui::ControlEvents events, const cg::Rect& rect) {
    // The rectangle is applied inside imageButtonWithTitle, so framed is not needed; its null
    // check is repeated here instead. The rectangle's origin is kept as given.
    auto button = qorinButton::imageButtonWithTitle(std::move(title), backImage, hightLightImage, std::move(action),
                                                    events, rect);
    return button ? qorin_bar_button_detail::wrap(button) : nullptr;
}

}  // namespace qorinBarButton
