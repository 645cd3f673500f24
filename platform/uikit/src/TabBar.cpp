/*
 * Draws a row of tabs and turns a lifted touch into a choice of tab. The items report their
 * changes through a handler installed by watchItems, and the setters ask for a redraw, so drawRect
 * works everything out again from the stored fields. Drawing and hit testing share
 * frameForItemAtIndex, which keeps what is seen and what is tapped in step. When a select handler
 * is installed, a tap goes to it and the bar leaves its own selection alone.
 */
#include "ui/TabBar.h"

#include "TemplateImage.h"

#include <algorithm>

#include "ui/BezierPath.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS_NAMED(ui::TabBar, "UITabBar")

namespace ui {

namespace tab_bar_detail {

Color unselectedGray() { return Color::colorWithWhite(0.57); }

}  // namespace tab_bar_detail

void TabBar::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    setOpaque(false);
}

// The handler holds the bar weakly because an item can outlive it or move elsewhere; once the bar
// is gone, a change in the item does nothing here.
void TabBar::watchItems() {
    std::weak_ptr<TabBar> weak = self<TabBar>();
    for (auto& i : items_)
        i->setChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->setNeedsDisplay();
        });
}

// Nulls are erased first because drawing and touch handling dereference each item unchecked. A
// selection that is not in the new list is dropped, while one that is still there stays selected
// even if its position changed.
void TabBar::setItems(std::vector<TabBarItemPtr> items, bool) {
    std::erase(items, nullptr);
    items_ = std::move(items);
    watchItems();
    auto sel = selected_.lock();
    if (sel && std::find(items_.begin(), items_.end(), sel) == items_.end()) selected_.reset();
    setNeedsDisplay();
}

TabBarItemPtr TabBar::selectedItem() const { return selected_.lock(); }
void TabBar::setSelectedItem(const TabBarItemPtr& item) {
    selected_ = item;
    setNeedsDisplay();
}

void TabBar::tintColorDidChange() { setNeedsDisplay(); }
void TabBar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = color;
    setNeedsDisplay();
}
void TabBar::setTranslucent(bool on) {
    translucent_ = on;
    setNeedsDisplay();
}
void TabBar::setBackgroundImage(ImagePtr image) {
    background_ = std::move(image);
    setNeedsDisplay();
}
void TabBar::setSelectionIndicatorImage(ImagePtr image) {
    selectionIndicator_ = std::move(image);
    setNeedsDisplay();
}
void TabBar::setShadowImage(ImagePtr image) {
    shadow_ = std::move(image);
    setNeedsDisplay();
}

// Splits the width into equal columns: with 4 items in 320 points, index 2 covers x from 160 to
// 240. The range check also covers an empty bar, so the division never sees zero items.
cg::Rect TabBar::frameForItemAtIndex(std::size_t index) const {
    if (index >= items_.size()) return cg::RectZero;
    cg::Rect b = bounds();
    double w = b.size.width / static_cast<double>(items_.size());
    return {w * static_cast<double>(index), 0, w, b.size.height};
}

void TabBar::drawRect(const cg::Rect&) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    cg::Rect b = bounds();
    if (background_) {
        background_->drawInRect(b);
    } else {
        Color fill = barTintColor_.value_or(Color::colorWithWhite(0.97));
        // Only the default fill is made slightly see-through; an explicit bar tint keeps the alpha
        // it was given.
        if (translucent_ && !barTintColor_) fill = fill.colorWithAlphaComponent(0.94);
        ctx->setFillColor(fill);
        ctx->fillRect(b);
    }
    if (shadow_) {
        shadow_->drawInRect({0, 0, b.size.width, shadow_->size().height});
    } else {
        ctx->setFillColor(Color::colorWithWhite(0, 0.3));
        ctx->fillRect({0, 0, b.size.width, 0.5});
    }
    auto sel = selected_.lock();
    FontPtr titleFont = Font::systemFontOfSize(10);
    FontPtr badgeFont = Font::systemFontOfSize(13);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        cg::Rect f = frameForItemAtIndex(i);
        bool selected = item == sel;
        Color color = selected ? tintColor() : tab_bar_detail::unselectedGray();
        if (!item->isEnabled()) color = color.colorWithAlphaComponent(0.4);
        if (selected && selectionIndicator_) selectionIndicator_->drawInRect(f);
        ImagePtr image = selected && item->selectedImage() ? item->selectedImage() : item->image();
        double imageBottom = f.origin.y + 4;
        cg::Rect imageRect{};
        if (image) {
            cg::Size s = image->size();
            // Fits the image into a 30 by 30 box and never enlarges it. A 60 by 40 image gets
            // min(1, 0.5, 0.75) = 0.5, so it is drawn 30 by 20 and starts 4 + 5 = 9 points down.
            // The inner max avoids dividing by a zero size.
            double scale = std::min({1.0, 30 / std::max(1.0, s.width), 30 / std::max(1.0, s.height)});
            s = {s.width * scale, s.height * scale};
            imageRect = {f.origin.x + (f.size.width - s.width) / 2, f.origin.y + 4 + (30 - s.height) / 2, s.width,
                         s.height};
            // Templates by default: the shape in the item's colour.
            bool original = item->drawsOriginalImages() || !template_image::isTemplate(*image, true);
            if (original) {
                image->drawInRect(imageRect);
            } else if (auto t = template_image::filled(*image, color)) {
                t->drawInRect(imageRect);
            }
            // The box's bottom, not the image's, so titles line up across tabs with images of
            // different heights.
            imageBottom = f.origin.y + 34;
        }
        if (!item->title().empty()) {
            TextAttributes attrs;
            attrs.font = titleFont;
            attrs.foregroundColor = color;
            cg::Size ts = sizeWithAttributes(item->title(), attrs);
            double y = image ? imageBottom + 1 : f.origin.y + (f.size.height - ts.height) / 2;
            drawAtPoint(item->title(), {f.origin.x + (f.size.width - ts.width) / 2, y}, attrs);
        }
        if (item->badgeValue()) {
            TextAttributes attrs;
            attrs.font = badgeFont;
            attrs.foregroundColor = Color::whiteColor();
            const std::string& text = *item->badgeValue();
            cg::Size ts = sizeWithAttributes(text, attrs);
            double h = 18;
            // An empty badge string gives a 10 point dot. Text 6 wide gives max(18, 16) = 18, a
            // circle, and text 20 wide gives a pill of 30.
            double w = text.empty() ? 10 : std::max(h, ts.width + 10);
            if (text.empty()) h = 10;
            double cx = image ? imageRect.origin.x + imageRect.size.width : f.origin.x + f.size.width / 2 + 14;
            cg::Rect badge{cx - 6, f.origin.y + 2, w, h};
            ctx->setFillColor(Color::colorWithRed(1, 59 / 255.0, 48 / 255.0));
            BezierPath::bezierPathWithRoundedRect(badge, h / 2).fill();
            if (!text.empty())
                drawAtPoint(text, {badge.origin.x + (w - ts.width) / 2, badge.origin.y + (h - ts.height) / 2}, attrs);
        }
    }
}

void TabBar::touchesBegan(const TouchSet&, const EventPtr&) {}

void TabBar::touchesEnded(const TouchSet& touches, const EventPtr&) {
    if (touches.empty()) return;
    cg::Point p = touches.front()->locationInView(this);
    if (!pointInside(p, nullptr)) return;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!frameForItemAtIndex(i).contains(p)) continue;
        // A disabled item swallows the touch: neither the handler nor the selection hears of it.
        if (!items_[i]->isEnabled()) return;
        // The handler's owner must set the selection itself, which lets it refuse a tap without
        // the bar showing the wrong tab for a moment.
        if (onSelect_)
            onSelect_(i);
        else
            setSelectedItem(items_[i]);
        return;
    }
}

std::string TabBar::visibleText() const {
    std::string out;
    for (auto& i : items_) {
        if (!out.empty()) out += ' ';
        out += i->title();
    }
    return out;
}

}  // namespace ui
