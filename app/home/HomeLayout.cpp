/*
 * Gives the home cells their scaled sizes, their reads of template data and their labels, and
 * works out how much of a tab's view is uncovered. Lengths, rectangles and fonts share the factor
 * k(), which is taken from the screen width at each call. The data readers answer unusable input
 * with an empty result, so a cell can be filled from an incomplete reply.
 */
#include "app/home/HomeLayout.h"

#include <algorithm>
#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Json.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

namespace home_layout {

double k() { return ZelScreenMetrics::screenWidth() / 375.0; }

cg::Rect rect(double x, double y, double w, double h) { return cg::Rect(len(x), len(y), len(w), len(h)); }

// Rounded down after scaling: size 15 on a 320-point screen is 12.8 and becomes 12.
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(std::floor(size * k())); }

std::string textOf(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

std::string text(const ns::Value& tdata, std::string_view key) { return textOf(tdata[std::string(key)]); }

// Tests presence, not type: an array under the key counts as present while text() returns "" for
// it.
bool has(const ns::Value& tdata, std::string_view key) { return tdata[std::string(key)].exists(); }

// "pm" is JSON inside a string. Malformed text gives nullopt, and so does valid JSON that is not
// an object, such as "[1]". The text is parsed at each call, so a caller that needs several
// members does better to keep one result.
std::optional<ns::Value> pmObject(const ns::Value& tdata) {
    const ns::Value& pm = tdata["pm"];
    if (!pm.isString()) return std::nullopt;
    auto parsed = ns::json::parse(pm.asString());
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    return parsed;
}

ns::Value pmMember(const ns::Value& tdata, std::string_view key) {
    auto pm = pmObject(tdata);
    if (!pm || !pm->contains(std::string(key))) return ns::Value();
    return (*pm)[std::string(key)];
}

ui::LabelPtr label(const cg::Rect& frame, const ui::FontPtr& font, std::string_view hex, ui::TextAlignment alignment) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(font);
    l->setTextColor(qorinColor::hexColor(hex));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(alignment);
    return l;
}

void fit(ui::Label& label) {
    // Saved before the resize and put back after it, so the position does not depend on how
    // sizeToFit() treats the frame.
    const cg::Point origin = label.frame().origin;
    label.sizeToFit();
    label.setFrame(cg::Rect(origin, label.frame().size));
}

cg::Rect visibleArea(ui::ViewController& screen) {
    ui::View& view = *screen.view();
    cg::Rect area = view.bounds();
    auto* tabs = screen.tabBarController();
    // The navigation controller around the tabs is preferred, as its bar is the one lying over
    // them; the screen's own is the fallback.
    ui::NavigationController* nav =
        tabs && tabs->navigationController() ? tabs->navigationController() : screen.navigationController();
    // A bar that is not in a window has no usable position to convert from, so it is ignored.
    if (nav && !nav->isNavigationBarHidden() && nav->navigationBar()->window()) {
        const auto& bar = nav->navigationBar();
        // A bar ending at 64 over a 568-point view moves the top to 64 and leaves 504; a view that
        // starts below the bar gets zero or less and stays whole.
        const double covered = bar->convertRectToView(bar->bounds(), &view).maxY() - area.origin.y;
        if (covered > 0) {
            area.origin.y += covered;
            area.size.height -= covered;
        }
    }
    if (tabs && tabs->tabBar() && !tabs->tabBar()->isHidden() && tabs->tabBar()->window()) {
        const double top = tabs->tabBar()->convertRectToView(tabs->tabBar()->bounds(), &view).origin.y;
        // Continuing that example, a tab bar starting at 519 leaves 519 - 64 = 455. The lower
        // limit of 0 prevents a negative height when the bars meet or overlap.
        if (top < area.maxY()) area.size.height = std::max(0.0, top - area.origin.y);
    }
    return area;
}

}  // namespace home_layout
