/*
 * Wraps ui views as the watch's interface objects and lays them out as a tree of groups. init has
 * the type's makeView create the view, and the setters write to it, many of them asking for layout
 * too. setNeedsLayout climbs to the topmost group, whose layout request leads to a pass:
 * fittingSize measures for a given width, then layoutInFrame hands frames down the tree. Tables
 * get their rows from Storyboard, and a timer is a label that rewrites its text every second while
 * it runs.
 */
#include "watchkit/InterfaceObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ns/Log.h"
#include "ui/Font.h"
#include "watchkit/InterfaceDevice.h"
#include "watchkit/Storyboard.h"

namespace watchkit {

ZEL_DEFINE_CLASS_NAMED(InterfaceObject, "WKInterfaceObject")
ZEL_DEFINE_CLASS_NAMED(InterfaceLabel, "WKInterfaceLabel")
ZEL_DEFINE_CLASS_NAMED(InterfaceImage, "WKInterfaceImage")
ZEL_DEFINE_CLASS_NAMED(InterfaceButton, "WKInterfaceButton")
ZEL_DEFINE_CLASS_NAMED(InterfaceGroup, "WKInterfaceGroup")
ZEL_DEFINE_CLASS_NAMED(InterfaceTable, "WKInterfaceTable")
ZEL_DEFINE_CLASS_NAMED(InterfaceTimer, "WKInterfaceTimer")

namespace interface_objects_detail {

constexpr double kButtonHeight = 36;
constexpr double kFontSize = 15;

// Turns a dimension into points: relative 0.5 of an available 132 gives 66, a fixed 200 stays 200
// whatever is available, and a fitting one takes the measured size passed in.
double resolve(const Dimension& d, double available, double fitted) {
    switch (d.kind) {
        case Dimension::Kind::Fixed: return d.value;
        case Dimension::Kind::Relative: return std::max(0.0, available * d.value);
        case Dimension::Kind::Fit: break;
    }
    return fitted;
}

// Start coordinate of an object along one axis. With start 2, room 132 and size 32, leading gives
// 2, centred 52 and trailing 102. An object larger than its room overhangs: centred on both sides,
// trailing before the start.
double place(Alignment a, double start, double room, double size) {
    switch (a) {
        case Alignment::Center: return start + (room - size) / 2;
        case Alignment::Trailing: return start + room - size;
        case Alignment::Leading: break;
    }
    return start;
}

}  // namespace interface_objects_detail

ui::ImagePtr imageForName(const std::string& name) {
    // An empty name means no picture, so the setters that take a name clear theirs with it.
    if (name.empty()) return nullptr;
    if (auto cached = InterfaceDevice::currentDevice()->cachedImage(name)) return cached;
    return ui::Image::imageNamed(name);
}

// ---- InterfaceObject ----------------------------------------------------------

void InterfaceObject::init() {
    // makeView is the subclass's hook and also fills its typed pointer, such as label_ or button_.
    // The setters use these without a check, so init must have run before any of them.
    view_ = makeView();
    view_->setBackgroundColor(ui::Color::clearColor());
}

ui::ViewPtr InterfaceObject::makeView() { return ui::View::createWithFrame({0, 0, 10, 10}); }

void InterfaceObject::setNeedsLayout() {
    InterfaceObject* top = this;
    while (top->group_) top = top->group_;
    // The top may be an object outside any group, and then there is nothing to lay out. A button's
    // content group also ends the climb at itself, because it has no group_; its layout request
    // carries the change on to the button.
    if (auto* g = dynamic_cast<InterfaceGroup*>(top)) g->requestLayout();
}

void InterfaceObject::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    view_->setHidden(hidden);
    // Groups leave hidden objects out of both measuring and placing, so the others have to close
    // up or make room.
    setNeedsLayout();
}

void InterfaceObject::setAlpha(double alpha) { view_->setAlpha(alpha); }

void InterfaceObject::setWidth(Dimension width) {
    width_ = width;
    setNeedsLayout();
}

void InterfaceObject::setHeight(Dimension height) {
    height_ = height;
    setNeedsLayout();
}

void InterfaceObject::setHorizontalAlignment(Alignment a) {
    hAlign_ = a;
    setNeedsLayout();
}

void InterfaceObject::setVerticalAlignment(Alignment a) {
    vAlign_ = a;
    setNeedsLayout();
}

// Default for objects without a measure of their own: the whole width offered and no height.
cg::Size InterfaceObject::fittingSize(double maxWidth) const { return {maxWidth, 0}; }

void InterfaceObject::layoutInFrame(const cg::Rect& frame) { view_->setFrame(frame); }

// ---- InterfaceLabel -----------------------------------------------------------

ui::ViewPtr InterfaceLabel::makeView() {
    label_ = ui::Label::createWithFrame({0, 0, 10, 10});
    label_->setTextColor(ui::Color::whiteColor());
    label_->setFont(ui::Font::systemFontOfSize(interface_objects_detail::kFontSize));
    label_->setNumberOfLines(1);
    return label_;
}

void InterfaceLabel::setText(const std::string& text) {
    // Returning early spares a layout pass when the text is unchanged. The label's own text is
    // compared too, so a label that differs from text_ is still written.
    if (text == text_ && label_->text() == text) return;
    text_ = text;
    label_->setText(text);
    setNeedsLayout();
}

void InterfaceLabel::setTextColor(const ui::Color& color) { label_->setTextColor(color); }

ui::Color InterfaceLabel::textColor() const { return label_->textColor(); }

void InterfaceLabel::setFontSize(double size, bool bold) {
    label_->setFont(bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size));
    setNeedsLayout();
}

void InterfaceLabel::setNumberOfLines(long lines) {
    label_->setNumberOfLines(lines);
    setNeedsLayout();
}

void InterfaceLabel::setTextAlignment(ui::TextAlignment alignment) { label_->setTextAlignment(alignment); }

cg::Size InterfaceLabel::fittingSize(double maxWidth) const {
    // An empty label takes no width but keeps the height of one line, so a column does not jump
    // when its text arrives.
    if (text_.empty()) return {0, std::ceil(label_->font()->lineHeight())};
    // 10000 stands for unlimited height, leaving the width and the number of lines to decide.
    // Sizes are rounded up so that a fraction of a point does not cut the text: 40.2 by 17.9
    // becomes 41 by 18.
    const cg::Size s = label_->sizeThatFits({maxWidth, 10000});
    return {std::min(maxWidth, std::ceil(s.width)), std::ceil(s.height)};
}

// ---- InterfaceImage -----------------------------------------------------------

ui::ViewPtr InterfaceImage::makeView() {
    imageView_ = ui::ImageView::createWithFrame({0, 0, 10, 10});
    imageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    return imageView_;
}

void InterfaceImage::setImageNamed(const std::string& name) {
    setImage(imageForName(name));
    // Set after setImage, which clears the name because a picture given directly has none. The
    // background setters of buttons and groups keep the same order.
    name_ = name;
}

void InterfaceImage::setImageData(const ns::Data& data) { setImage(ui::Image::imageWithData(data, 2)); }

void InterfaceImage::setImage(const ui::ImagePtr& image) {
    image_ = image;
    name_.clear();
    imageView_->setImage(image);
    setNeedsLayout();
}

void InterfaceImage::setTintColor(std::optional<ui::Color> color) { imageView_->setTintColor(color); }

cg::Size InterfaceImage::fittingSize(double maxWidth) const {
    if (!image_) return {0, 0};
    cg::Size s = image_->size();
    // Wider pictures shrink in proportion and smaller ones keep their size: 200 by 100 in a width
    // of 132 becomes 132 by 66.
    if (s.width > maxWidth && s.width > 0) s = {maxWidth, s.height * maxWidth / s.width};
    return s;
}

// ---- InterfaceButton ----------------------------------------------------------

ui::ViewPtr InterfaceButton::makeView() {
    button_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    button_->titleLabel()->setFont(ui::Font::systemFontOfSize(interface_objects_detail::kFontSize));
    button_->setBackgroundColor(ui::Color::colorWithWhite(1, 0.14));
    button_->layer()->setCornerRadius(6);
    button_->setClipsToBounds(true);
    // The object owns the button and the button owns this closure, so a strong reference would be
    // a cycle that keeps both alive.
    std::weak_ptr<InterfaceButton> weak = self<InterfaceButton>();
    button_->addTarget(
        [weak] {
            if (auto self = weak.lock()) self->press();
        },
        ui::ControlEventTouchUpInside);
    return button_;
}

void InterfaceButton::press() {
    // Checked here as well because press can be called directly, without a touch passing through
    // the button.
    if (!button_->isEnabled()) return;
    // Runs a copy, so the action may replace action_ without destroying the function that is still
    // executing.
    if (auto action = action_) action();
}

void InterfaceButton::setTitle(const std::string& title) {
    title_ = title;
    button_->setTitle(title, ui::ControlStateNormal);
}

void InterfaceButton::setTitleColor(const ui::Color& color) { button_->setTitleColor(color, ui::ControlStateNormal); }

void InterfaceButton::setBackgroundColor(const ui::Color& color) { button_->setBackgroundColor(color); }

void InterfaceButton::setBackgroundImageNamed(const std::string& name) {
    setBackgroundImage(imageForName(name));
    backgroundName_ = name;
}

void InterfaceButton::setBackgroundImageData(const ns::Data& data) {
    setBackgroundImage(ui::Image::imageWithData(data, 2));
}

void InterfaceButton::setBackgroundImage(const ui::ImagePtr& image) {
    backgroundName_.clear();
    button_->setBackgroundImage(image, ui::ControlStateNormal);
    // A picture is the button's whole face.
    if (image) button_->setBackgroundColor(ui::Color::clearColor());
    setNeedsLayout();
}

ui::ImagePtr InterfaceButton::backgroundImage() const { return button_->backgroundImageForState(ui::ControlStateNormal); }

void InterfaceButton::setEnabled(bool enabled) {
    button_->setEnabled(enabled);
    button_->setAlpha(enabled ? 1 : 0.4);
}

void InterfaceButton::setContentGroup(const std::shared_ptr<InterfaceGroup>& group) {
    if (content_) content_->view()->removeFromSuperview();
    content_ = group;
    if (group) {
        // Touches pass through the content, so a tap anywhere on it presses the button.
        group->view()->setUserInteractionEnabled(false);
        button_->addSubview(group->view());
        // Its changes lay the button's screen out again.
        std::weak_ptr<InterfaceButton> weak = self<InterfaceButton>();
        // The content is not a child of any group, so its changes stop at itself. This request
        // passes them to the button, which then climbs its own groups.
        group->setLayoutRequest([weak] {
            if (auto self = weak.lock()) self->setNeedsLayout();
        });
    }
    setNeedsLayout();
}

// Asks for the full width and the tallest of three heights: 36 if there is a title, the scaled
// background picture, and the content group. At width 132 a title with a 264 by 100 picture needs
// max(36, 50) = 50.
cg::Size InterfaceButton::fittingSize(double maxWidth) const {
    cg::Size fit{maxWidth, 0};
    if (!title_.empty()) fit.height = interface_objects_detail::kButtonHeight;
    if (auto image = backgroundImage()) {
        cg::Size s = image->size();
        if (s.width > maxWidth && s.width > 0) s = {maxWidth, s.height * maxWidth / s.width};
        fit.height = std::max(fit.height, s.height);
    }
    if (content_) fit.height = std::max(fit.height, content_->fittingSize(maxWidth).height);
    return fit;
}

void InterfaceButton::layoutInFrame(const cg::Rect& frame) {
    InterfaceObject::layoutInFrame(frame);
    // The content's frame is in the button's own coordinates, hence the origin at 0, 0 and not at
    // the frame's origin.
    if (content_) content_->layoutInFrame({0, 0, frame.size.width, frame.size.height});
}

// ---- InterfaceGroup -----------------------------------------------------------

ui::ViewPtr InterfaceGroup::makeView() {
    auto v = ui::View::createWithFrame({0, 0, 10, 10});
    v->setClipsToBounds(true);
    backgroundView_ = ui::ImageView::createWithFrame({0, 0, 10, 10});
    backgroundView_->setContentMode(ui::ViewContentMode::ScaleAspectFill);
    backgroundView_->setUserInteractionEnabled(false);
    // Added first, so it lies at index 0 behind all children; setRowTypes counts on that when it
    // inserts its tap area at index 1.
    v->addSubview(backgroundView_);
    return v;
}

void InterfaceGroup::addChild(const InterfaceObjectPtr& object) {
    if (!object) return;
    children_.push_back(object);
    // A plain back pointer, as the group already holds the child in children_. removeAllChildren
    // resets it, so a child that someone else still holds does not climb to a group it has left.
    object->group_ = this;
    view()->addSubview(object->view());
    setNeedsLayout();
}

void InterfaceGroup::removeAllChildren() {
    for (auto& c : children_) {
        c->group_ = nullptr;
        c->view()->removeFromSuperview();
    }
    children_.clear();
    setNeedsLayout();
}

void InterfaceGroup::setLayout(Layout layout) {
    layout_ = layout;
    setNeedsLayout();
}

void InterfaceGroup::setSpacing(double spacing) {
    spacing_ = spacing;
    setNeedsLayout();
}

void InterfaceGroup::setInsets(const ui::EdgeInsets& insets) {
    insets_ = insets;
    setNeedsLayout();
}

void InterfaceGroup::setBackgroundColor(const ui::Color& color) { view()->setBackgroundColor(color); }

void InterfaceGroup::setCornerRadius(double radius) { view()->layer()->setCornerRadius(radius); }

void InterfaceGroup::setBackgroundImageNamed(const std::string& name) {
    setBackgroundImage(imageForName(name));
    backgroundName_ = name;
}

void InterfaceGroup::setBackgroundImageData(const ns::Data& data) {
    setBackgroundImage(ui::Image::imageWithData(data, 2));
}

void InterfaceGroup::setBackgroundImage(const ui::ImagePtr& image) {
    background_ = image;
    backgroundName_.clear();
    // No layout is asked for: the background picture plays no part in the group's size and is
    // stretched to its frame.
    backgroundView_->setImage(image);
}

void InterfaceGroup::requestLayout() {
    // Reached for the topmost group of a tree. Without a request set, the change simply waits for
    // the next layout pass.
    if (layoutRequest_) layoutRequest_();
}

// Size of one child inside the group's inner area, used both to measure (forFit) and to place. The
// width is settled first because the height can depend on it: a label at relative 0.5 of 132 is
// wrapped at 66 and its height follows.
cg::Size InterfaceGroup::childSize(const InterfaceObject& child, const cg::Size& inner, bool forFit) const {
    namespace d = interface_objects_detail;
    const double maxWidth = child.width().kind == Dimension::Kind::Fit ? inner.width
                                                                        : d::resolve(child.width(), inner.width, 0);
    const cg::Size fitted = child.fittingSize(std::max(0.0, maxWidth));
    double w = d::resolve(child.width(), inner.width, fitted.width);
    // Relative heights share a group whose height is known; on a page, the
    // visible page's.
    double h;
    // When measuring, the inner height is passed as 0, so a relative height would come out as
    // nothing. Without a page height the fitted height stands in for it then, and the share is
    // worked out when the real frame is known.
    if (child.height().kind == Dimension::Kind::Relative && pageHeight_ > 0)
        h = d::resolve(child.height(), std::max(0.0, pageHeight_ - insets_.top - insets_.bottom), fitted.height);
    else if (forFit && child.height().kind == Dimension::Kind::Relative)
        h = fitted.height;
    else
        h = d::resolve(child.height(), inner.height, fitted.height);
    // The width is held to the inner width, the height is not, so a column can grow longer than
    // the space it is given.
    return {std::min(w, inner.width), h};
}

// Adds sizes along the layout's direction and takes the largest across it. Three rows of 20 with
// spacing 4 and insets of 2 at top and bottom need 60 + 8 + 4 = 72.
cg::Size InterfaceGroup::fittingSize(double maxWidth) const {
    const cg::Size inner{std::max(0.0, maxWidth - insets_.left - insets_.right), 0};
    double across = 0, down = 0;
    int shown = 0;
    for (const auto& c : children_) {
        // Hidden children are not counted in shown either, so they leave no gap behind.
        if (c->isHidden()) continue;
        const cg::Size s = childSize(*c, inner, true);
        if (layout_ == Layout::Vertical) {
            down += s.height;
            across = std::max(across, s.width);
        } else {
            across += s.width;
            down = std::max(down, s.height);
        }
        ++shown;
    }
    const double gaps = shown > 1 ? spacing_ * (shown - 1) : 0;
    if (layout_ == Layout::Vertical)
        down += gaps;
    else
        across += gaps;
    return {std::min(maxWidth, across + insets_.left + insets_.right), down + insets_.top + insets_.bottom};
}

void InterfaceGroup::layoutInFrame(const cg::Rect& frame) {
    namespace d = interface_objects_detail;
    view()->setFrame(frame);
    backgroundView_->setFrame({0, 0, frame.size.width, frame.size.height});
    // In the group's own coordinates, so it starts at the insets and not at the frame's origin.
    const cg::Rect inner{insets_.left, insets_.top, std::max(0.0, frame.size.width - insets_.left - insets_.right),
                         std::max(0.0, frame.size.height - insets_.top - insets_.bottom)};
    // The sizes are kept beside the objects because a row may still narrow them before it places
    // anything.
    std::vector<std::pair<InterfaceObject*, cg::Size>> shown;
    for (const auto& c : children_)
        if (!c->isHidden()) shown.emplace_back(c.get(), childSize(*c, inner.size, false));
    if (layout_ == Layout::Vertical) {
        // Leading objects from the top, trailing ones from the bottom, centred ones between.
        double top = inner.origin.y;
        double bottom = inner.origin.y + inner.size.height;
        // Total height of the centred objects with one spacing after each; the spare one is taken
        // off where y is worked out.
        double middle = 0;
        for (auto& [c, s] : shown)
            if (c->verticalAlignment() == Alignment::Center) middle += s.height + spacing_;
        for (auto& [c, s] : shown)
            if (c->verticalAlignment() == Alignment::Trailing) bottom -= s.height + spacing_;
        // The loop took a spacing for every trailing object, but the lowest needs none below it.
        // With an inner height of 100 from 0, spacing 4 and two objects of 20, bottom goes 100,
        // 76, 52, then 56: they stand at 56 and 80 and end at 100.
        bottom += spacing_;
        for (auto& [c, s] : shown)
            if (c->verticalAlignment() == Alignment::Leading) {
                c->layoutInFrame({d::place(c->horizontalAlignment(), inner.origin.x, inner.size.width, s.width), top,
                                  s.width, s.height});
                top += s.height + spacing_;
            }
        // Centres the block between the leading and trailing objects. If top is 24, bottom 80 and
        // one object 16 high, y is 24 + (80 - 24 - 16) / 2 = 44. The max starts it at top when the
        // gap is too small, so it does not cover the leading objects.
        double y = std::max(top, top + (bottom - top - (middle - spacing_)) / 2);
        for (auto& [c, s] : shown)
            if (c->verticalAlignment() == Alignment::Center) {
                c->layoutInFrame(
                    {d::place(c->horizontalAlignment(), inner.origin.x, inner.size.width, s.width), y, s.width, s.height});
                y += s.height + spacing_;
            }
        for (auto& [c, s] : shown)
            if (c->verticalAlignment() == Alignment::Trailing) {
                c->layoutInFrame({d::place(c->horizontalAlignment(), inner.origin.x, inner.size.width, s.width),
                                  bottom, s.width, s.height});
                // bottom now runs downwards from the first trailing object, which keeps them in
                // the order they were added.
                bottom += s.height + spacing_;
            }
        return;
    }
    // Across: fitting objects share what fixed and relative ones leave.
    double used = 0;
    int fits = 0;
    for (auto& [c, s] : shown) {
        used += s.width;
        if (c->width().kind == Dimension::Kind::Fit) ++fits;
    }
    used += shown.size() > 1 ? spacing_ * double(shown.size() - 1) : 0;
    // Too wide a row is cut by the same amount from each fitting object, whatever its size. With
    // 132 to fill, spacing 4 and objects of 80 and 60, used is 144, so each loses 6 and 74 + 4 +
    // 54 fills the row. Fixed and relative widths are left as they are.
    if (used > inner.size.width && fits > 0) {
        const double over = (used - inner.size.width) / fits;
        for (auto& [c, s] : shown)
            if (c->width().kind == Dimension::Kind::Fit) s.width = std::max(0.0, s.width - over);
    }
    // The column's steps again with widths in place of heights: measure the centred block, find
    // where the trailing one begins, then place leading, centred and trailing objects, each
    // aligned vertically on its own.
    double left = inner.origin.x;
    double right = inner.origin.x + inner.size.width;
    double middle = 0;
    for (auto& [c, s] : shown)
        if (c->horizontalAlignment() == Alignment::Center) middle += s.width + spacing_;
    for (auto& [c, s] : shown)
        if (c->horizontalAlignment() == Alignment::Trailing) right -= s.width + spacing_;
    right += spacing_;
    for (auto& [c, s] : shown)
        if (c->horizontalAlignment() == Alignment::Leading) {
            c->layoutInFrame(
                {left, d::place(c->verticalAlignment(), inner.origin.y, inner.size.height, s.height), s.width, s.height});
            left += s.width + spacing_;
        }
    double x = std::max(left, left + (right - left - (middle - spacing_)) / 2);
    for (auto& [c, s] : shown)
        if (c->horizontalAlignment() == Alignment::Center) {
            c->layoutInFrame(
                {x, d::place(c->verticalAlignment(), inner.origin.y, inner.size.height, s.height), s.width, s.height});
            x += s.width + spacing_;
        }
    for (auto& [c, s] : shown)
        if (c->horizontalAlignment() == Alignment::Trailing) {
            c->layoutInFrame(
                {right, d::place(c->verticalAlignment(), inner.origin.y, inner.size.height, s.height), s.width, s.height});
            right += s.width + spacing_;
        }
}

// ---- InterfaceTable -----------------------------------------------------------

void InterfaceTable::setNumberOfRows(long count, const std::string& rowType) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into an
    // enormous unsigned one.
    setRowTypes(std::vector<std::string>(static_cast<std::size_t>(std::max(0L, count)), rowType));
}

void InterfaceTable::setRowTypes(const std::vector<std::string>& rowTypes) {
    // Rows are rebuilt from nothing and not reused, so row controllers fetched earlier no longer
    // belong to the table and must be fetched again.
    removeAllChildren();
    rows_.clear();
    for (std::size_t i = 0; i < rowTypes.size(); ++i) {
        auto row = Storyboard::instantiateRow(rowTypes[i]);
        if (!row.controller) {
            ns::logWarning("watch table: no row type \"%s\"\n", rowTypes[i].c_str());
            continue;
        }
        std::weak_ptr<InterfaceTable> weak = self<InterfaceTable>();
        // Counted from the rows really added, not from i, because unknown types are skipped. With
        // a known, an unknown and a known type, the last row gets index 1, the same index
        // rowControllerAtIndex uses.
        const long index = static_cast<long>(rows_.size());
        auto tap = ui::Button::buttonWithType(ui::ButtonType::Custom);
        tap->addTarget(
            [weak, index] {
                if (auto self = weak.lock()) self->selectRow(index);
            },
            ui::ControlEventTouchUpInside);
        // Objects already in the row stay above the tap area, so a button among them gets its own
        // touches.
        row.group->view()->insertSubviewAtIndex(tap, 1);  // above the background picture
        // Once addChild sets its group_, the row is no longer the top of its tree; its changes
        // climb through the table to the top group's request instead.
        row.group->setLayoutRequest({});
        rows_.push_back({row.controller, row.group});
        addChild(row.group);
        // The tap area follows the row's size.
        row.group->view()->setAutoresizesSubviews(true);
        // The flexible mask keeps the margins it starts with, so the tap area has to match the row
        // exactly before the row is resized.
        tap->setFrame(row.group->view()->bounds());
        tap->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    }
}

std::shared_ptr<ns::Object> InterfaceTable::rowControllerAtIndex(long index) const {
    if (index < 0 || index >= numberOfRows()) return nullptr;
    return rows_[static_cast<std::size_t>(index)].controller;
}

InterfaceGroupPtr InterfaceTable::rowGroupAtIndex(long index) const {
    if (index < 0 || index >= numberOfRows()) return nullptr;
    return rows_[static_cast<std::size_t>(index)].group;
}

void InterfaceTable::selectRow(long index) {
    if (index < 0 || index >= numberOfRows()) return;
    // Runs a copy, as press does, so a handler may set another one while it runs. The index was
    // checked against the current rows just above.
    if (auto handler = selection_) handler(*this, index);
}

// ---- InterfaceTimer -----------------------------------------------------------

std::string InterfaceTimer::textFor(double seconds) {
    // The sign is dropped, so a date 65 seconds ahead and one 65 seconds past both read 1:05.
    // Fractions are cut, not rounded: 59.9 gives 0:59. Hours appear from 3600 on, as in 3725
    // giving 1:02:05.
    const long s = static_cast<long>(std::floor(std::fabs(seconds)));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

void InterfaceTimer::setDate(ns::Date date) {
    date_ = date;
    refresh();
}

void InterfaceTimer::refresh() { setText(textFor(date_.timeIntervalSinceNow())); }

void InterfaceTimer::start() {
    // A second start keeps the running timer; another one would leave the first ticking with
    // nothing here to stop it.
    if (timer_) return;
    std::weak_ptr<InterfaceTimer> weak = self<InterfaceTimer>();
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(1, true, [weak](ns::Timer&) {
        if (auto self = weak.lock()) self->refresh();
    });
    // The first tick is a second away, so the text is brought up to date at once.
    refresh();
}

void InterfaceTimer::stop() {
    if (timer_) timer_->invalidate();
    // start returns early while timer_ is set, so it must be emptied for the timer to be started
    // again. The last text stays in view.
    timer_.reset();
}

}  // namespace watchkit
