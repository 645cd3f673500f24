#include "ui/Toolbar.h"

#include <algorithm>
#include <cmath>

#include "ui/GraphicsContext.h"
#include "ui/Screen.h"

namespace ui {
namespace toolbar_detail {
constexpr double kFade = 0.25;
}  // namespace toolbar_detail

ZEL_DEFINE_CLASS_NAMED(Toolbar, "UIToolbar")

void Toolbar::initWithFrame(const cg::Rect& frame) {
    cg::Rect f = frame;
    if (f.size.height <= 0) f.size.height = kHeight;
    if (f.size.width <= 0) f.size.width = Screen::mainScreen()->bounds().size.width;
    View::initWithFrame(f);
    setContentMode(ViewContentMode::Redraw);
}

void Toolbar::setItems(std::vector<BarButtonItemPtr> items, bool animated) {
    std::vector<ViewPtr> views;
    for (auto& item : items) {
        item->setBarTintColor(tintColor());
        if (auto v = item->itemView()) views.push_back(v);
    }
    for (auto& v : shown_)
        if (std::find(views.begin(), views.end(), v) == views.end() && v->superview() == this) v->removeFromSuperview();
    std::vector<ViewPtr> added;
    for (auto& v : views)
        if (v->superview() != this) {
            addSubview(v);
            added.push_back(v);
        }
    items_ = std::move(items);
    shown_ = std::move(views);
    setNeedsLayout();
    if (animated && !added.empty()) {
        layoutIfNeeded();
        for (auto& v : added) v->setAlpha(0);
        View::animateWithDuration(toolbar_detail::kFade, [added] {
            for (auto& v : added) v->setAlpha(1);
        });
    }
}

void Toolbar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    setNeedsDisplay();
}

void Toolbar::tintColorDidChange() {
    for (auto& item : items_) item->setBarTintColor(tintColor());
}

void Toolbar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = color;
    setNeedsDisplay();
}

void Toolbar::setTranslucent(bool on) {
    translucent_ = on;
    setNeedsDisplay();
}

void Toolbar::setBackgroundImage(ImagePtr image, BarPosition, BarMetrics metrics) {
    if (metrics != BarMetrics::Default) return;
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}

ImagePtr Toolbar::backgroundImageForToolbarPosition(BarPosition, BarMetrics metrics) const {
    return metrics == BarMetrics::Default ? backgroundImage_ : nullptr;
}

cg::Size Toolbar::sizeThatFits(cg::Size size) const {
    return {size.width > 0 ? size.width : Screen::mainScreen()->bounds().size.width, kHeight};
}

void Toolbar::layoutSubviews() {
    View::layoutSubviews();
    const cg::Size b = bounds().size;
    struct Slot {
        ViewPtr view;
        double width = 0;
        bool flexible = false;
        bool space = false;
    };
    std::vector<Slot> slots;
    int flexible = 0;
    double used = 0;
    for (auto& item : items_) {
        Slot s;
        if (item->isFlexibleSpace()) {
            s.flexible = s.space = true;
            ++flexible;
        } else if (item->isFixedSpace()) {
            s.space = true;
            s.width = std::max(0.0, item->width());
        } else {
            s.view = item->itemView();
            if (!s.view) continue;
            if (item->width() > 0)
                s.width = item->width();
            else if (item->customView())
                s.width = item->customView()->frame().size.width;
            else
                s.width = std::ceil(s.view->sizeThatFits(b).width);
        }
        slots.push_back(s);
    }
    // Items that meet with no space between them are kItemSpacing apart.
    std::vector<double> gaps(slots.size(), 0);
    for (std::size_t i = 1; i < slots.size(); ++i)
        if (!slots[i].space && !slots[i - 1].space) gaps[i] = kItemSpacing;
    for (std::size_t i = 0; i < slots.size(); ++i) used += slots[i].width + gaps[i];
    const double share = flexible > 0 ? std::max(0.0, (b.width - 2 * kEdgeMargin - used) / flexible) : 0;
    double x = kEdgeMargin;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        x += gaps[i];
        Slot& s = slots[i];
        if (s.flexible) {
            x += share;
            continue;
        }
        if (s.view) {
            // Buttons take the bar's height; custom views keep their own.
            const double h = dynamic_cast<Button*>(s.view.get()) ? b.height : s.view->frame().size.height;
            s.view->setFrame({std::round(x), std::round((b.height - h) / 2), s.width, h});
        }
        x += s.width;
    }
}

namespace toolbar_detail {
Toolbar::Drawer& drawer() {
    static Toolbar::Drawer d;
    return d;
}
}  // namespace toolbar_detail

void Toolbar::setDrawer(Drawer drawer) { toolbar_detail::drawer() = std::move(drawer); }

void Toolbar::drawRect(const cg::Rect& rect) {
    if (auto& d = toolbar_detail::drawer()) {
        d(*this, rect);
        return;
    }
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    const cg::Rect b = bounds();
    if (backgroundImage_) {
        backgroundImage_->drawInRect(b);
        return;
    }
    Color fill = barTintColor_.value_or(barStyle_ != BarStyle::Default ? Color::colorWithWhite(0.1)
                                                                       : Color::colorWithWhite(0.97));
    if (translucent_) fill = fill.colorWithAlphaComponent(std::min(fill.alpha(), 0.96));
    ctx->setFillColor(fill);
    ctx->fillRect(b);
    const double s = Screen::mainScreen()->scale();
    ctx->setFillColor(Color::colorWithWhite(0, 0.3));
    ctx->fillRect({0, 0, b.size.width, s > 0 ? 1 / s : 1});
}

}  // namespace ui
