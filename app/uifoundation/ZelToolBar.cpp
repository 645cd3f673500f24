/*
 * Draws a row of equal items and turns a touch on one of them into a callback. The title list sets
 * the item count; a layout pass turns the picture names into images, and drawRect paints from
 * those, the enable flags and the touched index. A touch runs through began, moved and ended or
 * cancelled, which share two fields: nIndexTouched_ holds the pressed item, bSelectedShow_ whether
 * lifting now would count. The list setters neither load nor redraw, so the lists belong in place
 * before the first layout.
 */
#include "app/uifoundation/ZelToolBar.h"

#include <iostream>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Log.h"
#include "ui/Accessibility.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS(ZelToolBar)

namespace zel_tool_bar_detail {
constexpr double kTitleFontSize = 11;
constexpr double kTitleGap = 2;
// How far a finger may stray from the pressed item and still press it.
constexpr double kTouchSlop = 15;
}  // namespace zel_tool_bar_detail

void ZelToolBar::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    auto line = ui::View::createWithFrame({0, 0, frame.size.width, 1});
    line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    addSubview(line);
    // The items are drawn, not views: screen readers and walks find them by their titles.
    ui::setAccessibilityElements(*this, [this] {
        // Reads titles and rectangles when it runs, so items set after initWithFrame are included.
        std::vector<ui::AccessibilityElement> items;
        for (int i = 0; i < itemCount(); ++i) items.push_back({aryTitle_[size_t(i)], cellRect(i)});
        return items;
    });
}

void ZelToolBar::setTarget(const std::shared_ptr<ns::Object>& target, ItemAction action) {
    target_ = target;
    action_ = std::move(action);
}

// Replaces an existing title; an index outside the list is ignored, so this cannot add an item.
void ZelToolBar::setTitle(const std::string& title, int index) {
    if (aryTitle_.empty() || index < 0 || index >= itemCount()) return;
    aryTitle_[size_t(index)] = title;
    setNeedsDisplay();
}

// Name and loaded image change together: drawRect paints from aryUIImage_, and layoutSubviews no
// longer reads the names once that is set. Before the images are loaded, the call changes nothing,
// not even the name.
void ZelToolBar::setImage(const std::string& imageName, int index) {
    if (aryImage_.empty() || !aryUIImage_ || index < 0 || size_t(index) >= aryImage_.size() ||
        size_t(index) >= aryUIImage_->size())
        return;
    aryImage_[size_t(index)] = imageName;
    (*aryUIImage_)[size_t(index)] = ui::Image::imageNamed(imageName);
    setNeedsDisplay();
}

void ZelToolBar::setHighlightImage(const std::string& imageName, int index) {
    if (aryHighlightImage_.empty() || !aryHighlightUIImage_ || index < 0 ||
        size_t(index) >= aryHighlightImage_.size() || size_t(index) >= aryHighlightUIImage_->size())
        return;
    aryHighlightImage_[size_t(index)] = imageName;
    (*aryHighlightUIImage_)[size_t(index)] = ui::Image::imageNamed(imageName);
    setNeedsDisplay();
}

// Not bound to the item count, so flags may be set before the titles. On an empty flag list,
// setEnable(false, 2) leaves true, true, false.
void ZelToolBar::setEnable(bool enable, int index) {
    if (index < 0) return;
    if (aryEnable_.size() <= size_t(index)) aryEnable_.resize(size_t(index) + 1, true);
    aryEnable_[size_t(index)] = enable;
    setNeedsDisplay();
}

// Not const, because asking past the end grows the flag list. A negative index reads as disabled.
bool ZelToolBar::isEnableAtIndex(int index) {
    if (index < 0) return false;
    if (aryEnable_.size() <= size_t(index)) aryEnable_.resize(size_t(index) + 1, true);
    return aryEnable_[size_t(index)];
}

// Changes state only; a caller that wants the highlight gone from the screen must also call
// setNeedsDisplay, as the touch handlers do.
void ZelToolBar::clearSelection() {
    nIndexTouched_ = -1;
    bSelectedShow_ = false;
}

void ZelToolBar::layoutSubviews() {
    View::layoutSubviews();
    // Images load once. Clearing aryUIImage_ through its setter makes the next layout load both
    // lists again.
    if (aryUIImage_) return;
    if (aryTitle_.size() != aryImage_.size() || aryTitle_.size() != aryHighlightImage_.size()) return;
    std::vector<ui::ImagePtr> normal, highlighted;
    for (const auto& name : aryImage_) normal.push_back(ui::Image::imageNamed(name));
    for (const auto& name : aryHighlightImage_) highlighted.push_back(ui::Image::imageNamed(name));
    aryUIImage_ = std::move(normal);
    aryHighlightUIImage_ = std::move(highlighted);
    setNeedsDisplay();
}

// Divides by the item count, so it must not be called on an empty bar. Widths are cut to whole
// points: 320 points for 3 items gives 106 each, starting at 0, 106 and 212, and the last 2 points
// belong to no item.
cg::Rect ZelToolBar::cellRect(int index) const {
    const double e = double(int(frame().size.width / itemCount()));
    return {index * e, 0, e, frame().size.height};
}

void ZelToolBar::drawRect(const cg::Rect& rect) {
    namespace d = zel_tool_bar_detail;
    View::drawRect(rect);
    const int n = itemCount();
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (n == 0 || !ctx) return;
    const cg::Rect b = bounds();
    // Cut to whole points as in cellRect, so the drawn columns match the touch areas.
    const int c = int(b.size.width / n);
    // Centres icon, gap and title as one block. In a 49-point bar with a 26-point icon, (49 - 26 -
    // 11 - 2) * 0.5 gives 5, and the title starts at 5 + 26 + 2 = 33.
    const int y0 = int((b.size.height - imageHieght_ - d::kTitleFontSize - d::kTitleGap) * 0.5);
    const auto font = ui::Font::systemFontOfSize(d::kTitleFontSize);
    for (int i = 0; i < n && size_t(i) < aryImage_.size(); ++i) {
        const int x = i * c;
        const cg::Rect iconRect{double(x + (c - imageWidth_) / 2), double(y0), double(imageWidth_),
                                double(imageHieght_)};
        // Null while the images are not loaded or the list is too short; the title is then drawn
        // without an icon.
        auto iconAt = [](const std::optional<std::vector<ui::ImagePtr>>& list, int k) -> ui::ImagePtr {
            return list && size_t(k) < list->size() ? (*list)[size_t(k)] : nullptr;
        };
        ui::Color titleColor = ui::Color::grayColor();
        if (isEnableAtIndex(i)) {
            const bool pressed = i == nIndexTouched_;
            if (auto icon = iconAt(pressed ? aryHighlightUIImage_ : aryUIImage_, i)) icon->drawInRect(iconRect);
            if (pressed) titleColor = qorinColor::hexColor("#53ab3a");
        } else {
            if (auto icon = iconAt(aryUIImage_, i)) icon->drawInRect(iconRect, cg::BlendMode::Normal, 0.5);
            titleColor = ui::Color::grayColor().colorWithAlphaComponent(0.5);
        }
        if (size_t(i) < aryTitle_.size()) {
            ctx->setFillColor(titleColor);
            ui::drawInRect(aryTitle_[size_t(i)],
                           {double(x), double(y0 + imageHieght_ + d::kTitleGap), double(c), d::kTitleFontSize}, *font,
                           ui::LineBreakMode::ByTruncatingTail, ui::TextAlignment::Center);
        }
    }
}

void ZelToolBar::touchesBegan(const ui::TouchSet& touches, const ui::EventPtr&) {
    const int n = itemCount();
    if (touches.empty() || n == 0) return;
    const cg::Point p = touches.front()->locationInView(this);
    for (int i = 0; i < n; ++i) {
        if (!cellRect(i).contains(p)) continue;
        // A disabled item is not recorded as touched, so the moves and the lift that follow have
        // no item to act on.
        if (isEnableAtIndex(i)) {
            nIndexTouched_ = i;
            bSelectedShow_ = true;
            setNeedsDisplay();
            ns::logDebug("touchesBegan:%lld", static_cast<long long>(i));
        }
        return;
    }
}

void ZelToolBar::touchesMoved(const ui::TouchSet& touches, const ui::EventPtr&) {
    if (touches.empty() || nIndexTouched_ < 0) return;
    const cg::Point p = touches.front()->locationInView(this);
    const double slop = zel_tool_bar_detail::kTouchSlop;
    // Negative insets enlarge the rectangle: an item from x 106 to 212 accepts 91 to 227. Coming
    // back inside arms the press again.
    const bool inside = cellRect(nIndexTouched_).insetBy(-slop, -slop).contains(p);
    if (inside != bSelectedShow_) {
        bSelectedShow_ = inside;
        setNeedsDisplay();
    }
}

void ZelToolBar::touchesEnded(const ui::TouchSet&, const ui::EventPtr&) {
    const int index = nIndexTouched_;
    // Asks for the enable flag again, since the item may have been disabled while the finger was
    // down.
    if (index >= 0 && bSelectedShow_ && isEnableAtIndex(index) && action_) {
        // The locked pointer keeps the target alive during the call; a target already gone gets
        // none.
        if (auto target = target_.lock()) action_(*target, ns::Value(index));
    }
    // Comes after the action, which can therefore still read the pressed index from the bar.
    clearSelection();
    setNeedsDisplay();
}

void ZelToolBar::touchesCancelled(const ui::TouchSet&, const ui::EventPtr&) {
    clearSelection();
    setNeedsDisplay();
}
