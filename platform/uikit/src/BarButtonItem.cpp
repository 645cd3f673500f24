/*
 * Describes one item of a bar and supplies the view that stands for it: a custom view, a
 * system-type Button, or no view for the space items. The button is built on the first call to
 * itemView; until then the setters only store values. Afterwards updateButton copies the stored
 * title, style, image, tint and enabled state to the button and asks its superview for layout. A
 * tap travels from the button through a weak reference to sendAction, which runs the stored
 * action. System items without a title get a picture drawn in code.
 */
#include "ui/BarButtonItem.h"

#include <cmath>
#include <numbers>

#include "ui/Font.h"
#include "ui/GraphicsContext.h"

namespace ui {
namespace bar_button_item_detail {

// Side of the square canvas in points; the coordinates in systemGlyph are fixed numbers for this
// size, so changing it alone would shift or clip the pictures.
constexpr double kGlyph = 22;
constexpr double kTitleSize = 17;

Color systemBlue() { return Color::colorWithRed(0, 122 / 255.0, 1); }

// No value means the item has no text, which systemGlyph takes as the sign that it may need a
// picture. An item given a title here therefore gets no drawing.
std::optional<std::string> systemTitle(BarButtonSystemItem item) {
    switch (item) {
        case BarButtonSystemItem::Done:
            return "完成";
        case BarButtonSystemItem::Cancel:
            return "取消";
        case BarButtonSystemItem::Edit:
            return "编辑";
        case BarButtonSystemItem::Save:
            return "存储";
        case BarButtonSystemItem::Undo:
            return "撤销";
        case BarButtonSystemItem::Redo:
            return "重做";
        default:
            return std::nullopt;
    }
}

// The system items that are pictures, drawn in the tint.
ImagePtr systemGlyph(BarButtonSystemItem item, const Color& color) {
    if (systemTitle(item) || item == BarButtonSystemItem::FlexibleSpace || item == BarButtonSystemItem::FixedSpace)
        return nullptr;
    // The canvas is transparent, and a scale of 0 selects the screen's scale. Each begin needs its
    // matching end, also on the early return below, or the context stack would stay unbalanced.
    GraphicsBeginImageContextWithOptions({kGlyph, kGlyph}, false, 0);
    cg::Context* c = GraphicsGetCurrentContext();
    if (!c) {
        GraphicsEndImageContext();
        return nullptr;
    }
    c->setStrokeColor(color);
    c->setFillColor(color);
    c->setLineWidth(1.5);
    c->setLineCap(cg::LineCap::Round);
    c->setLineJoin(cg::LineJoin::Round);
    auto line = [c](double x0, double y0, double x1, double y1) {
        c->beginPath();
        c->moveToPoint(x0, y0);
        c->addLineToPoint(x1, y1);
        c->strokePath();
    };
    // Joins the points in order. Filling closes the path first, so three points make a triangle;
    // stroking leaves it open, so a closed outline must repeat its first point, as Organize does
    // with {2, 6}.
    auto poly = [c](std::initializer_list<cg::Point> pts, bool fill) {
        c->beginPath();
        bool first = true;
        for (const auto& p : pts) {
            if (first)
                c->moveToPoint(p.x, p.y);
            else
                c->addLineToPoint(p.x, p.y);
            first = false;
        }
        if (fill) {
            c->closePath();
            c->fillPath();
        } else {
            c->strokePath();
        }
    };
    switch (item) {
        case BarButtonSystemItem::Add:
            line(11, 3, 11, 19);
            line(3, 11, 19, 11);
            break;
        case BarButtonSystemItem::Compose:
            poly({{12, 5}, {3, 5}, {3, 19}, {17, 19}, {17, 10}}, false);
            line(9, 13, 19, 3);
            break;
        case BarButtonSystemItem::Reply:
            poly({{9, 5}, {3, 11}, {9, 17}}, false);
            c->beginPath();
            c->moveToPoint(3, 11);
            c->addCurveToPoint(13, 11, 19, 12, 19, 18);
            c->strokePath();
            break;
        case BarButtonSystemItem::Action:
            poly({{8, 8}, {4, 8}, {4, 20}, {18, 20}, {18, 8}, {14, 8}}, false);
            line(11, 2, 11, 14);
            poly({{7, 6}, {11, 2}, {15, 6}}, false);
            break;
        case BarButtonSystemItem::Organize:
            poly({{2, 6}, {8, 6}, {10, 8}, {20, 8}, {20, 18}, {2, 18}, {2, 6}}, false);
            break;
        case BarButtonSystemItem::Bookmarks:
            c->strokeRect({4, 3, 14, 17});
            line(8, 3, 8, 20);
            break;
        case BarButtonSystemItem::Search:
            c->strokeEllipseInRect({3, 3, 12, 12});
            line(13.5, 13.5, 19, 19);
            break;
        case BarButtonSystemItem::Refresh:
            c->beginPath();
            // The arc runs from -90 to 216 degrees, a sweep of 306 that leaves a gap of 54. It
            // starts at the top, (11, 12 - 7) = (11, 5), next to the arrowhead's tip at (12, 5).
            c->addArc(11, 12, 7, -std::numbers::pi / 2, std::numbers::pi * 1.2, false);
            c->strokePath();
            poly({{9, 2}, {12, 5}, {9, 8}}, false);
            break;
        case BarButtonSystemItem::Stop:
            line(5, 5, 17, 17);
            line(17, 5, 5, 17);
            break;
        case BarButtonSystemItem::Camera:
            c->strokeRect({2, 7, 18, 12});
            poly({{7, 7}, {8.5, 4}, {13.5, 4}, {15, 7}}, false);
            c->strokeEllipseInRect({7.5, 9.5, 7, 7});
            break;
        case BarButtonSystemItem::Trash:
            line(3, 5, 19, 5);
            poly({{8, 5}, {9, 2.5}, {13, 2.5}, {14, 5}}, false);
            poly({{5, 5}, {6, 20}, {16, 20}, {17, 5}}, false);
            break;
        case BarButtonSystemItem::Play:
            poly({{6, 3}, {18, 11}, {6, 19}}, true);
            break;
        case BarButtonSystemItem::Pause:
            c->fillRect({5, 3, 4, 16});
            c->fillRect({13, 3, 4, 16});
            break;
        case BarButtonSystemItem::Rewind:
            poly({{11, 4}, {2, 11}, {11, 18}}, true);
            poly({{20, 4}, {11, 11}, {20, 18}}, true);
            break;
        case BarButtonSystemItem::FastForward:
            poly({{2, 4}, {11, 11}, {2, 18}}, true);
            poly({{11, 4}, {20, 11}, {11, 18}}, true);
            break;
        case BarButtonSystemItem::PageCurl:
            poly({{3, 3}, {19, 3}, {19, 13}, {13, 19}, {3, 19}, {3, 3}}, false);
            poly({{19, 13}, {13, 13}, {13, 19}}, false);
            break;
        // An item without a drawing still yields a blank image, not null.
        default:
            break;
    }
    ImagePtr image = GraphicsGetImageFromCurrentImageContext();
    GraphicsEndImageContext();
    return image;
}

}  // namespace bar_button_item_detail

ZEL_DEFINE_CLASS_NAMED(BarButtonItem, "UIBarButtonItem")

BarButtonItemPtr BarButtonItem::createWithTitle(std::optional<std::string> title, BarButtonItemStyle style,
                                                Action action) {
    // The factories write the fields directly because there is no button to update yet; itemView
    // applies them when it builds one.
    auto item = create();
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

BarButtonItemPtr BarButtonItem::createWithImage(ImagePtr image, BarButtonItemStyle style, Action action) {
    auto item = create();
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

BarButtonItemPtr BarButtonItem::createWithBarButtonSystemItem(BarButtonSystemItem system, Action action) {
    auto item = create();
    item->systemItem_ = system;
    // Only the title is stored here. A picture is made in updateButton, so it can follow later
    // changes of tint.
    item->title_ = bar_button_item_detail::systemTitle(system);
    item->style_ = system == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Plain;
    item->action_ = std::move(action);
    return item;
}

BarButtonItemPtr BarButtonItem::createWithCustomView(ViewPtr view) {
    auto item = create();
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    updateButton();
}

void BarButtonItem::setImage(ImagePtr image) {
    // An image set here replaces the picture of a system item; setting null brings that picture
    // back.
    image_ = std::move(image);
    updateButton();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    style_ = style;
    updateButton();
}

void BarButtonItem::setWidth(double width) {
    width_ = width;
    // The width is not passed to the button. A view already in a bar just has that bar laid out
    // again.
    if (auto v = itemView(); v && v->superview()) v->superview()->setNeedsLayout();
}

void BarButtonItem::setCustomView(ViewPtr view) {
    // The old view and its bar are taken before customView_ changes, since removal ends the link
    // to the superview. The strong reference keeps the old view alive until it is removed. Passing
    // null puts the item's button back in the bar, building it if needed.
    ViewPtr old = customView_ ? customView_ : button_;
    View* bar = old ? old->superview() : nullptr;
    customView_ = std::move(view);
    if (bar) {
        old->removeFromSuperview();
        if (auto v = itemView()) bar->addSubview(v);
        bar->setNeedsLayout();
    }
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateButton();
}

void BarButtonItem::setTintColor(std::optional<Color> color) {
    tintColor_ = color;
    updateButton();
}

void BarButtonItem::setBarTintColor(std::optional<Color> barTint) {
    barTint_ = barTint;
    updateButton();
}

void BarButtonItem::sendAction() {
    if (!enabled_ || !action_) return;
    // The action may release the item or replace action_ while it runs, so both the item and a
    // copy of the action are held until it returns.
    const auto keep = self<BarButtonItem>();
    const Action action = action_;
    action(*this);
}

// Space items have no view, and a custom view wins over the button. Later calls return the same
// button, so it is safe to compare or look up its superview.
ViewPtr BarButtonItem::itemView() {
    if (isFlexibleSpace() || isFixedSpace()) return nullptr;
    if (customView_) return customView_;
    if (!button_) {
        button_ = Button::buttonWithType(ButtonType::System);
        // The item owns the button and the button owns this closure; a strong reference back to
        // the item would keep both alive forever.
        std::weak_ptr<BarButtonItem> weak = self<BarButtonItem>();
        button_->addTarget(
            [weak] {
                if (auto item = weak.lock()) item->sendAction();
            },
            ControlEventTouchUpInside);
        // Brings over what was set before the button existed.
        updateButton();
    }
    return button_;
}

void BarButtonItem::updateButton() {
    using namespace bar_button_item_detail;
    if (!button_) return;
    // The item's own tint comes first, then the bar's, then system blue. Clearing the item's tint
    // thus returns it to the bar's colour.
    const Color tint = tintColor_.value_or(barTint_.value_or(systemBlue()));
    button_->setTintColor(tint);
    button_->setTitle(title_, ControlStateNormal);
    // Asking for the title label creates it, even for a picture item; Button keeps it hidden while
    // there is no title.
    button_->titleLabel()->setFont(style_ == BarButtonItemStyle::Done ? Font::boldSystemFontOfSize(kTitleSize)
                                                                      : Font::systemFontOfSize(kTitleSize));
    ImagePtr image = image_;
    // The picture is drawn anew on each update, in the tint just chosen, and is not stored in
    // image_.
    if (!image && systemItem_) image = systemGlyph(*systemItem_, tint);
    button_->setImage(image, ControlStateNormal);
    button_->setEnabled(enabled_);
    // Title, font and image can all change the button's size, so the bar has to place its items
    // again. A button not yet in a bar needs nothing.
    if (View* bar = button_->superview()) bar->setNeedsLayout();
}

}  // namespace ui
