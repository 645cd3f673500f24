/*
 * Turns fixed design values into ready colours, fonts, pictures and views, keeping no state
 * between calls. The bar pictures are cut by pixel rectangle from larger ones and come back null
 * when the source is missing, so callers must test them; tabBarBackgroundColor does this itself.
 * Font sizes pass through one of two scalings, so a number means little without its design width.
 */
#include "app/uifoundation/ZelUIStyles.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Device.h"

ui::Color ZelUIStyles::controllerBackgroundColor() { return qorinColor::hexColor("#eeeeef"); }
ui::Color ZelUIStyles::navBarTitColor() { return qorinColor::hexColor("#53ab3a"); }
ui::Color ZelUIStyles::navBarBackgroundColor() { return qorinColor::hexColor("#53ab3a"); }

ui::ImagePtr ZelUIStyles::navBarBackgroundImage() {
    auto source = ui::Image::imageNamed("title_bk.png");
    if (!source) return nullptr;
    // Before system 7 the bar stretched a thin strip; from 7 on it takes a 64-point tall picture.
    bool flat = ns::Device::current()->systemVersionFloat() >= 7;
    // The rectangles are in pixels: 128 rows are 64 points at two pixels per point.
    auto cut = source->imageCroppedToPixelRect(flat ? cg::Rect{0, 0, 640, 128} : cg::Rect{0, 0, 2, 44});
    // Also hands back a failed cut, before the stretch call below would use it.
    if (!cut || flat) return cut;
    // Zero caps protect no edge, so the whole strip stretches.
    return cut->stretchableImageWithLeftCapWidth(0, 0);
}

ui::ImagePtr ZelUIStyles::tabBarBackgroundImage() {
    auto source = ui::Image::imageNamed("background.png");
    if (!source) return nullptr;
    double h = ZelScreenMetrics::screenHeight();
    // Counts two pixels per point: on a 568-point screen the cut runs from 2 * 568 - 98 = 1038 to
    // 1136, and its 98 rows are 49 points.
    return source->imageCroppedToPixelRect({0, 2 * h - 98, 640, 98});
}

ui::Color ZelUIStyles::tabBarBackgroundColor() {
    auto image = tabBarBackgroundImage();
    return image ? ui::Color::colorWithPatternImage(image) : ui::Color::clearColor();
}

ui::ViewPtr ZelUIStyles::separatorLineWithFrame(const cg::Rect& frame) {
    auto line = ui::View::createWithFrame(frame);
    line->setBackgroundColor(ui::Color::lightGrayColor());
    return line;
}

ui::FontPtr ZelUIStyles::searchTicketCityTitleFont() {
    return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(12));
}
ui::Color ZelUIStyles::searchTicketCityTitleColor() { return qorinColor::hexColor("#454545"); }
ui::FontPtr ZelUIStyles::searchTicketCityLabelFont() {
    return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(20));
}
ui::Color ZelUIStyles::searchTicketCityLabelColor() { return qorinColor::hexColor("#484848"); }

ui::FontPtr ZelUIStyles::singleSelectBarTitleFont() {
    return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(15));
}
ui::Color ZelUIStyles::singleSelectBarTitleColor() { return qorinColor::hexColor("#454545"); }
ui::FontPtr ZelUIStyles::singleSelectBarContentFont() {
    // Scaled by the 320 rule, unlike the title's 15, so the two need not come out equal.
    return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15));
}
ui::Color ZelUIStyles::singleSelectBarContentColor() { return qorinColor::hexColor("#454545"); }
ui::FontPtr ZelUIStyles::singleSelectBarSubContentFont() {
    return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(20));
}
ui::Color ZelUIStyles::singleSelectBarSubContentColor() { return qorinColor::hexColor("#484848"); }
ui::FontPtr ZelUIStyles::singleSelectBarFlyTimeContentFont() {
    return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(18));
}
