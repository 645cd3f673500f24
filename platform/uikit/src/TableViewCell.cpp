/*
 * Builds a table row from a content view, lazily created labels, image, accessory and editing
 * views, and a separator, then positions them. Setters store state and request layout, and
 * layoutSubviews derives the frames from the row size, editing state, accessory and swipe offset.
 * Selection takes a separate path: selected and highlighted flags, selection style and editing
 * mode meet in updateSelectionLook, which sets the background and the highlight of the labels and
 * image. initWithStyle must run before other methods, because they use the content view and
 * separator without null checks. Animated changes run their layout inside the animation block and
 * hold a strong reference to the cell.
 */
#include "ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "ns/Object.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Screen.h"
#include "ui/StringDrawing.h"

namespace ui {
namespace table_view_cell_detail {

constexpr double kMargin = 15;
// Also separates the title from the detail text in the Value1 style, so changing it affects more
// than accessories.
constexpr double kAccessoryGap = 10;
constexpr double kEditingCircle = 22;
// Value2 ignores the image: the title gets a fixed 67-point column after the margin, and the
// detail starts at 15 + 67 + 6 = 88.
constexpr double kValue2Column = 67;
constexpr double kValue2Gap = 6;
// Shared by the swipe button and the switch into or out of editing.
constexpr double kSwipeAnimation = 0.25;
constexpr double kDeselectAnimation = 0.3;

Color tint() { return Color::colorWithRed(0, 122 / 255.0, 1); }
Color accessoryGrey() { return Color::colorWithRed(199 / 255.0, 199 / 255.0, 204 / 255.0); }
Color deleteRed() { return Color::colorWithRed(1, 59 / 255.0, 48 / 255.0); }
Color insertGreen() { return Color::colorWithRed(76 / 255.0, 217 / 255.0, 100 / 255.0); }
Color detailGrey() { return Color::colorWithRed(142 / 255.0, 142 / 255.0, 147 / 255.0); }

// Thickness of one device pixel in points: a scale of 2 gives 0.5. A scale of zero or less falls
// back to 1 rather than dividing by it.
double hairline() {
    const double s = Screen::mainScreen()->scale();
    return s > 0 ? 1 / s : 1;
}

// The identifier createWithClass hands to the cell's initWithFrame.
std::string& pendingIdentifier() {
    // One string shared by all cells, so a value left behind would reach the next cell that
    // initWithFrame sets up. Both sides of the handover therefore clear it.
    static std::string id;
    return id;
}

// The accessory of a type, drawn.
class AccessoryGlyph : public View {
public:
    // Assigning this does not redraw; updateAccessory follows the change with setNeedsDisplay.
    TableViewCellAccessoryType type = TableViewCellAccessoryType::None;

    static cg::Size sizeFor(TableViewCellAccessoryType t) {
        switch (t) {
            case TableViewCellAccessoryType::None:
                return {0, 0};
            case TableViewCellAccessoryType::DisclosureIndicator:
                return {8, 13};
            case TableViewCellAccessoryType::Checkmark:
                return {14, 11};
            case TableViewCellAccessoryType::DetailButton:
                return {22, 22};
            case TableViewCellAccessoryType::DetailDisclosureButton:
                // Button, gap and chevron side by side: 22 + 15 + 8 = 45 wide. drawRect places the
                // chevron at 22 + 15 = 37, so the two must change together.
                return {22 + kMargin + 8, 22};
        }
        return {0, 0};
    }

    void drawRect(const cg::Rect&) override {
        cg::Context* ctx = GraphicsGetCurrentContext();
        if (!ctx) return;
        const cg::Size s = bounds().size;
        ctx->setLineWidth(2);
        ctx->setLineCap(cg::LineCap::Round);
        ctx->setLineJoin(cg::LineJoin::Round);
        // Centres a 13-high chevron vertically whatever the view height. In a 22-high view it runs
        // from y 5.5 to 16.5 with its tip at y 11; the one-point inset leaves room for half of a
        // two-point stroke.
        auto chevron = [&](double x) {
            ctx->setStrokeColor(accessoryGrey());
            ctx->beginPath();
            ctx->moveToPoint(x + 1, (s.height - 13) / 2 + 1);
            ctx->addLineToPoint(x + 7, s.height / 2);
            ctx->addLineToPoint(x + 1, (s.height + 13) / 2 - 1);
            ctx->strokePath();
        };
        auto detail = [&] {
            const Color c = tint();
            ctx->setStrokeColor(c);
            ctx->setLineWidth(1);
            const double cy = s.height / 2;
            // The half-point offset keeps a one-point stroke inside the 22-point box: the path
            // spans 0.5 to 21.5.
            ctx->strokeEllipseInRect({0.5, cy - 10.5, 21, 21});
            ctx->setFillColor(c);
            ctx->fillEllipseInRect({10, cy - 6, 2, 2});
            ctx->fillRect({10, cy - 2.5, 2, 8});
        };
        switch (type) {
            case TableViewCellAccessoryType::None:
                break;
            case TableViewCellAccessoryType::DisclosureIndicator:
                chevron(0);
                break;
            case TableViewCellAccessoryType::Checkmark:
                ctx->setStrokeColor(tint());
                ctx->beginPath();
                ctx->moveToPoint(1, s.height / 2);
                ctx->addLineToPoint(5, s.height - 1);
                ctx->addLineToPoint(13, 1);
                ctx->strokePath();
                break;
            case TableViewCellAccessoryType::DetailButton:
                detail();
                break;
            case TableViewCellAccessoryType::DetailDisclosureButton:
                detail();
                chevron(22 + kMargin);
                break;
        }
    }
};

// The circle left of an editing row: delete (red, minus), insert (green,
// plus) or a selection mark (grey ring, or tinted with a tick when chosen).
class EditingControl : public View {
public:
    TableViewCellEditingStyle kind = TableViewCellEditingStyle::Delete;
    // Mirrors the cell's selected flag; it affects the drawing for MultipleSelection and is
    // ignored for the other kinds.
    bool checked = false;

    void drawRect(const cg::Rect&) override {
        cg::Context* ctx = GraphicsGetCurrentContext();
        if (!ctx) return;
        const cg::Size s = bounds().size;
        // The circle keeps its fixed size and is centred, so the view can fill the whole editing
        // column and row height.
        const cg::Rect circle{(s.width - kEditingCircle) / 2, (s.height - kEditingCircle) / 2, kEditingCircle,
                              kEditingCircle};
        const double cx = circle.midX(), cy = circle.midY();
        ctx->setLineCap(cg::LineCap::Round);
        switch (kind) {
            case TableViewCellEditingStyle::None:
                break;
            case TableViewCellEditingStyle::Delete:
            case TableViewCellEditingStyle::Insert:
                ctx->setFillColor(kind == TableViewCellEditingStyle::Delete ? deleteRed() : insertGreen());
                ctx->fillEllipseInRect(circle);
                ctx->setFillColor(Color::whiteColor());
                ctx->fillRect({cx - 6, cy - 1, 12, 2});
                // The plus is the minus bar with an upright bar of the same size laid across it.
                if (kind == TableViewCellEditingStyle::Insert) ctx->fillRect({cx - 1, cy - 6, 2, 12});
                break;
            case TableViewCellEditingStyle::MultipleSelection:
                if (checked) {
                    ctx->setFillColor(tint());
                    ctx->fillEllipseInRect(circle);
                    ctx->setStrokeColor(Color::whiteColor());
                    ctx->setLineWidth(1.5);
                    ctx->setLineJoin(cg::LineJoin::Round);
                    ctx->beginPath();
                    ctx->moveToPoint(cx - 5, cy);
                    ctx->addLineToPoint(cx - 1.5, cy + 3.5);
                    ctx->addLineToPoint(cx + 5, cy - 4);
                    ctx->strokePath();
                } else {
                    ctx->setStrokeColor(Color::colorWithWhite(0.78));
                    ctx->setLineWidth(1);
                    ctx->strokeEllipseInRect(circle.insetBy(0.5, 0.5));
                }
                break;
        }
    }
};

// The red button a swipe reveals; its title is drawn, so a tap lands on it.
class DeleteButton : public View {
public:
    std::string title;

    static FontPtr font() { return Font::systemFontOfSize(17); }
    // Full width of the open button: the text width rounded up plus a margin on both sides, so a
    // title 40.3 wide gives 41 + 30 = 71. The cell uses the same figure as its swipe target.
    static double widthFor(const std::string& t) { return std::ceil(sizeWithFont(t, *font()).width) + 2 * kMargin; }

    void drawRect(const cg::Rect&) override {
        const cg::Size s = bounds().size;
        const FontPtr f = font();
        const cg::Size ts = sizeWithFont(title, *f);
        TextAttributes attributes;
        attributes.font = f;
        attributes.foregroundColor = Color::whiteColor();
        // Drawn from the left edge of the full-width button so the title slides in with it.
        const double full = widthFor(title);
        // While the button is narrower than its full width the first term is 0, so the title keeps
        // its place and is revealed gradually. Pulled wider, the title stays with the right end:
        // at full width 71, a 100-wide button shifts it by 29.
        const double x = std::max(0.0, s.width - full) + (full - ts.width) / 2;
        drawInRect(title, {x, (s.height - ts.height) / 2, ts.width + 1, ts.height}, attributes);
    }
    // Reports the drawn title as text, and nothing while the button is hidden.
    std::string visibleText() const override { return isHidden() ? std::string() : title; }
};

}  // namespace table_view_cell_detail

ZEL_DEFINE_CLASS_NAMED(TableViewCellContentView, "UITableViewCellContentView")
ZEL_DEFINE_CLASS_NAMED(TableViewCell, "UITableViewCell")

std::shared_ptr<TableViewCell> TableViewCell::createWithClass(const ns::Class& cellClass,
                                                              const std::string& identifier) {
    if (!cellClass.isSubclassOfClass(TableViewCell::classObject())) return nullptr;
    table_view_cell_detail::pendingIdentifier() = identifier;
    auto object = cellClass.createInstance();
    // Covers a subclass whose initialisation never reached initWithFrame and so did not consume
    // the identifier.
    table_view_cell_detail::pendingIdentifier().clear();
    return std::dynamic_pointer_cast<TableViewCell>(object);
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::initWithFrame(const cg::Rect& frame) {
    std::string id = std::move(table_view_cell_detail::pendingIdentifier());
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    table_view_cell_detail::pendingIdentifier().clear();
    initWithStyle(TableViewCellStyle::Default, std::move(id));
    // An empty frame leaves the default size that initWithStyle has just set.
    if (!frame.isEmpty()) setFrame(frame);
}

void TableViewCell::initWithStyle(TableViewCellStyle style, std::string reuseIdentifier) {
    // The qualified call matters: an unqualified initWithFrame would select this class's own
    // override, which calls initWithStyle again without end.
    View::initWithFrame({0, 0, kDefaultWidth, kDefaultHeight});
    style_ = style;
    reuseIdentifier_ = std::move(reuseIdentifier);
    setBackgroundColor(Color::whiteColor());
    contentView_ = TableViewCellContentView::createWithFrame(bounds());
    addSubview(contentView_);
    separator_ = View::createWithFrame(cg::RectZero);
    separator_->setUserInteractionEnabled(false);
    separator_->setBackgroundColor(separatorColor_);
    addSubview(separator_);
}

// An empty hook; the table-related state is cleared in resetTableState instead, so an override
// does not carry that duty.
void TableViewCell::prepareForReuse() {}

// Returns swipe, visibility and selection to their resting values. The offset is assigned directly
// because setSwipeOffset would create a delete button if there were none and force an immediate
// layout. Content, accessory and editing mode are left alone.
void TableViewCell::resetTableState() {
    deleteShown_ = false;
    swipeOffset_ = 0;
    if (deleteButton_) deleteButton_->setHidden(true);
    setAlpha(1);
    setHidden(false);
    highlighted_ = false;
    selected_ = false;
    updateSelectionLook(false);
    setNeedsLayout();
}

// Created on first use, so a row without text carries no label. The returned reference is to the
// member itself.
const LabelPtr& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::createWithFrame(cg::RectZero);
        textLabel_->setBackgroundColor(std::nullopt);
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setFont(Font::boldSystemFontOfSize(15));
            textLabel_->setTextColor(table_view_cell_detail::tint());
            textLabel_->setTextAlignment(TextAlignment::Right);
        }
        // A label created while the row already shows its selection must start highlighted, since
        // updateSelectionLook could not reach it earlier.
        textLabel_->setHighlighted(selectedBackgroundView_ && selectedBackgroundView_->alpha() > 0);
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// Returns a null pointer for the Default style, so callers must check it. The other styles create
// the label on first use.
const LabelPtr& TableViewCell::detailTextLabel() {
    if (!detailTextLabel_ && style_ != TableViewCellStyle::Default) {
        detailTextLabel_ = Label::createWithFrame(cg::RectZero);
        detailTextLabel_->setBackgroundColor(std::nullopt);
        switch (style_) {
            case TableViewCellStyle::Subtitle:
                detailTextLabel_->setFont(Font::systemFontOfSize(12));
                break;
            case TableViewCellStyle::Value1:
                detailTextLabel_->setTextColor(table_view_cell_detail::detailGrey());
                detailTextLabel_->setTextAlignment(TextAlignment::Right);
                break;
            case TableViewCellStyle::Value2:
                detailTextLabel_->setFont(Font::systemFontOfSize(15));
                break;
            case TableViewCellStyle::Default:
                break;
        }
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

// Asking for the view reserves no space: layoutSubviews gives it an empty frame until it has an
// image.
const ImageViewPtr& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::createWithFrame(cg::RectZero);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setBackgroundView(ViewPtr view) {
    if (backgroundView_ == view) return;
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts it behind the content view and the selection background. Passing null just
    // removes the old view.
    if (backgroundView_) insertSubviewAtIndex(backgroundView_, 0);
    setNeedsLayout();
}

// Creates the grey default on demand, invisible until updateSelectionLook raises its alpha. After
// setSelectedBackgroundView(nullptr), the next call here makes a new default.
const ViewPtr& TableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        selectedBackgroundView_ = View::createWithFrame(bounds());
        selectedBackgroundView_->setBackgroundColor(Color::colorWithWhite(217 / 255.0));
        selectedBackgroundIsDefault_ = true;
        selectedBackgroundView_->setAlpha(0);
        insertSubviewBelowSubview(selectedBackgroundView_, contentView_.get());
    }
    return selectedBackgroundView_;
}

void TableViewCell::setSelectedBackgroundView(ViewPtr view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    selectedBackgroundIsDefault_ = false;
    if (selectedBackgroundView_) insertSubviewBelowSubview(selectedBackgroundView_, contentView_.get());
    // Brings the new view's alpha into line with the current selection; otherwise an opaque view
    // would show on an unselected row.
    updateSelectionLook(false);
    setNeedsLayout();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (type == accessoryType_) return;
    accessoryType_ = type;
    updateAccessory();
}

void TableViewCell::setAccessoryView(ViewPtr view) {
    if (view == accessoryView_) return;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    updateAccessory();
}

// Brings the drawn glyph into line with the type and custom view. A custom view takes precedence;
// the glyph is then hidden but kept, so it can return when the custom view is removed.
void TableViewCell::updateAccessory() {
    using table_view_cell_detail::AccessoryGlyph;
    const bool glyph = !accessoryView_ && accessoryType_ != TableViewCellAccessoryType::None;
    if (glyph && !accessoryGlyph_) {
        accessoryGlyph_ = View::createWithFrame<AccessoryGlyph>(cg::RectZero);
        accessoryGlyph_->setBackgroundColor(std::nullopt);
        insertSubviewAboveSubview(accessoryGlyph_, contentView_.get());
    }
    if (accessoryGlyph_) {
        auto* g = static_cast<AccessoryGlyph*>(accessoryGlyph_.get());
        g->type = accessoryType_;
        g->setHidden(!glyph);
        // The plain chevron and the tick take no touches themselves; the two types with a detail
        // button do.
        g->setUserInteractionEnabled(accessoryType_ == TableViewCellAccessoryType::DetailButton ||
                                     accessoryType_ == TableViewCellAccessoryType::DetailDisclosureButton);
        g->setNeedsDisplay();
    }
    setNeedsLayout();
}

// Gives the glyph when it acts as a button. It is null for a custom accessory view, for the other
// types, or before a glyph exists.
ViewPtr TableViewCell::accessoryButton() const {
    if (accessoryView_ || !accessoryGlyph_) return nullptr;
    const bool button = accessoryType_ == TableViewCellAccessoryType::DetailButton ||
                        accessoryType_ == TableViewCellAccessoryType::DetailDisclosureButton;
    return button ? accessoryGlyph_ : nullptr;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    updateSelectionLook(false);
}

void TableViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    updateSelectionLook(animated);
    if (editingControl_) {
        auto* c = static_cast<table_view_cell_detail::EditingControl*>(editingControl_.get());
        if (c->checked != selected) {
            c->checked = selected;
            c->setNeedsDisplay();
        }
    }
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    highlighted_ = highlighted;
    updateSelectionLook(animated);
}

// Decides whether the selection background shows. Selected or highlighted is enough unless the
// selection style is None. In multiple-selection editing, a row that is merely selected relies on
// its tick, while a highlighted one still gets the background.
void TableViewCell::updateSelectionLook(bool animated) {
    const bool show = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    // A selection mark shows the choice while editing; the row stays white.
    const bool marking = editing_ && editingStyle_ == TableViewCellEditingStyle::MultipleSelection && !highlighted_;
    const bool background = show && !marking;
    if (background) {
        const ViewPtr& v = selectedBackgroundView();
        // A deselect fade may still be running and would go on fading the view out, so it is
        // removed before the alpha is restored.
        v->layer()->removeAllAnimations();
        v->setAlpha(1);
    } else if (selectedBackgroundView_ && selectedBackgroundView_->alpha() > 0) {
        ViewPtr v = selectedBackgroundView_;
        if (animated)
            View::animateWithDuration(table_view_cell_detail::kDeselectAnimation, [v] { v->setAlpha(0); });
        else
            v->setAlpha(0);
    }
    // The labels and image switch at once, even when the background fades out over 0.3 seconds.
    if (textLabel_) textLabel_->setHighlighted(background);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(background);
    if (imageView_) imageView_->setHighlighted(background);
}

void TableViewCell::setEditing(bool editing, bool animated) {
    if (editing == editing_) return;
    editing_ = editing;
    // The flag is already updated here because the calls below read it. Leaving editing also
    // closes an open delete button without animation.
    if (!editing && deleteShown_) hideDeleteConfirmation(false);
    updateEditingControl();
    updateSelectionLook(false);
    if (animated) {
        const auto self = this->self<TableViewCell>();
        View::animateWithDuration(table_view_cell_detail::kSwipeAnimation, [self] {
            self->setNeedsLayout();
            // Forces the layout inside the block so the frame changes are animated; a pending
            // layout would otherwise run after the block has ended.
            self->layoutIfNeeded();
        });
    } else {
        setNeedsLayout();
    }
}

void TableViewCell::setShouldIndentWhileEditing(bool on) {
    shouldIndentWhileEditing_ = on;
    setNeedsLayout();
}

// Creates the control the first time it is needed and afterwards only updates or hides it.
void TableViewCell::updateEditingControl() {
    using table_view_cell_detail::EditingControl;
    const bool show = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
    if (show && !editingControl_) {
        editingControl_ = View::createWithFrame<EditingControl>(cg::RectZero);
        editingControl_->setBackgroundColor(std::nullopt);
        editingControl_->setContentMode(ViewContentMode::Redraw);
        addSubview(editingControl_);
    }
    if (editingControl_) {
        auto* c = static_cast<EditingControl*>(editingControl_.get());
        c->kind = editingStyle_;
        // Picks up a selection made before the control existed, which setSelected had no control
        // to pass on to.
        c->checked = selected_;
        c->setHidden(!show);
        c->setNeedsDisplay();
    }
}

// An empty optional goes back to the inset supplied by the table.
void TableViewCell::setSeparatorInset(std::optional<EdgeInsets> inset) {
    separatorInset_ = inset;
    setNeedsLayout();
}

void TableViewCell::applyTableSettings(TableViewCellSeparatorStyle style, const Color& color, const EdgeInsets& inset,
                                       double trailing, bool lastInSection) {
    // Skips the relayout when nothing differs. A new setting must join this comparison as well as
    // the assignments, or a change to it alone would be dropped.
    if (tableSeparatorStyle_ == style && separatorColor_ == color && tableSeparatorInset_ == inset &&
        trailingInset_ == trailing && lastInSection_ == lastInSection)
        return;
    tableSeparatorStyle_ = style;
    separatorColor_ = color;
    tableSeparatorInset_ = inset;
    trailingInset_ = trailing;
    lastInSection_ = lastInSection;
    separator_->setBackgroundColor(color);
    setNeedsLayout();
}

// Measured from the title, not the frame, so it gives the open width even while the button is
// closed. Zero before a button exists.
double TableViewCell::deleteButtonWidth() const {
    const auto* b = static_cast<const table_view_cell_detail::DeleteButton*>(deleteButton_.get());
    return b ? table_view_cell_detail::DeleteButton::widthFor(b->title) : 0;
}

void TableViewCell::setDeleteButtonTitle(const std::string& title) {
    using table_view_cell_detail::DeleteButton;
    if (!deleteButton_) {
        deleteButton_ = View::createWithFrame<DeleteButton>(cg::RectZero);
        deleteButton_->setBackgroundColor(table_view_cell_detail::deleteRed());
        // The title is positioned for the full width, so clipping keeps it from spilling out of a
        // partly open button.
        deleteButton_->setClipsToBounds(true);
        // The title's position depends on the width, so a resize must redraw rather than stretch
        // the old picture.
        deleteButton_->setContentMode(ViewContentMode::Redraw);
        deleteButton_->setHidden(true);
        addSubview(deleteButton_);
    }
    auto* b = static_cast<DeleteButton*>(deleteButton_.get());
    if (b->title == title) return;
    b->title = title;
    b->setNeedsDisplay();
}

// Moves the row by a zero or negative offset: -40 slides it 40 points left, while +12 becomes 0.
// Layout runs immediately so the row follows at once, and so the move is animated when called from
// an animation block.
void TableViewCell::setSwipeOffset(double offset) {
    // Gives the button a default title when a swipe begins before one was set.
    if (!deleteButton_) setDeleteButtonTitle("删除");
    swipeOffset_ = std::min(0.0, offset);
    deleteButton_->setHidden(swipeOffset_ >= 0 && !deleteShown_);
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::showDeleteConfirmation(const std::string& title, bool animated) {
    setDeleteButtonTitle(title);
    deleteShown_ = true;
    bringSubviewToFront(deleteButton_.get());
    // The title must be set before this, since the width comes from it: a 71-wide button gives a
    // target of -71.
    const double target = -deleteButtonWidth();
    if (!animated) {
        setSwipeOffset(target);
        return;
    }
    const auto self = this->self<TableViewCell>();
    View::animateWithDuration(table_view_cell_detail::kSwipeAnimation,
                              [self, target] { self->setSwipeOffset(target); });
}

void TableViewCell::hideDeleteConfirmation(bool animated) {
    deleteShown_ = false;
    if (!deleteButton_) return;
    if (!animated) {
        setSwipeOffset(0);
        deleteButton_->setHidden(true);
        return;
    }
    const auto self = this->self<TableViewCell>();
    View::animateWithDuration(
        table_view_cell_detail::kSwipeAnimation, 0, 0, [self] { self->setSwipeOffset(0); },
        [self](bool) {
            // The confirmation may have been shown again before the animation ended; checking the
            // flag keeps this from hiding the reopened button.
            if (!self->deleteShown_ && self->deleteButton_) self->deleteButton_->setHidden(true);
        });
}

// Computes the frames from scratch out of stored state, so it can run repeatedly. The horizontal
// shift is the swipe offset, zero or negative; it moves the content, accessory and editing
// control, while the backgrounds and separator stay in place.
void TableViewCell::layoutSubviews() {
    using namespace table_view_cell_detail;
    View::layoutSubviews();
    const cg::Size size = bounds().size;
    const double w = size.width, h = size.height;
    const bool editingShown = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
    const double indent = editingShown && shouldIndentWhileEditing_ ? kEditingIndent : 0;
    const double shift = swipeOffset_;

    // Accessory on the right (not while editing).
    double contentRight = w - trailingInset_;
    View* accessory = accessoryView_
                          ? accessoryView_.get()
                          : (accessoryType_ != TableViewCellAccessoryType::None ? accessoryGlyph_.get() : nullptr);
    if (accessoryView_ && accessoryGlyph_) accessoryGlyph_->setHidden(true);
    if (accessory) {
        accessory->setHidden(editing_);
        if (!editing_) {
            const cg::Size as = accessoryView_ ? accessoryView_->frame().size : AccessoryGlyph::sizeFor(accessoryType_);
            // In a 320-wide row with no trailing inset, a disclosure chevron starts at 320 - 15 -
            // 8 = 297 and the content ends at 287. The shift is added to the position only, so
            // swiping does not narrow the content and reflow its text.
            const double ax = w - trailingInset_ - kMargin - as.width;
            accessory->setFrame({ax + shift, std::round((h - as.height) / 2), as.width, as.height});
            contentRight = ax - kAccessoryGap;
        }
    }
    // While editing, the accessory is hidden and the content runs to the trailing inset.
    contentView_->setFrame({indent + shift, 0, std::max(0.0, contentRight - indent), h});

    if (editingControl_) editingControl_->setFrame({shift, 0, kEditingIndent, h});
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
    if (deleteButton_) {
        // The button fills exactly the strip the row has vacated: a shift of -71 in a 320-wide row
        // puts it at 249 with width 71.
        const double bw = -shift;
        deleteButton_->setFrame({w + shift, 0, bw, h});
        deleteButton_->setHidden(bw <= 0 && !deleteShown_);
    }

    // The style's views, within the content view.
    const double cw = contentView_->bounds().size.width;
    double textX = kMargin;
    if (imageView_ && imageView_->image()) {
        const cg::Size is = imageView_->image()->size();
        // Tall images shrink to the row height in proportion, and smaller ones are not enlarged:
        // 88 by 88 in a 44-high row becomes 44 by 44, and text starts at 15 + 44 + 15 = 74. An
        // image of zero height keeps its width, which avoids dividing by zero.
        const double ih = std::min(is.height, h);
        const double iw = is.height > 0 ? is.width * ih / is.height : is.width;
        imageView_->setFrame({kMargin, std::round((h - ih) / 2), iw, ih});
        textX = kMargin + iw + kMargin;
    } else if (imageView_) {
        imageView_->setFrame(cg::RectZero);
    }
    const double textW = std::max(0.0, cw - textX - kMargin);
    switch (style_) {
        case TableViewCellStyle::Default:
            if (textLabel_) textLabel_->setFrame({textX, 0, textW, h});
            break;
        case TableViewCellStyle::Subtitle: {
            const bool hasDetail = detailTextLabel_ && !detailTextLabel_->text().empty();
            const double th = textLabel_ ? std::ceil(textLabel_->font()->lineHeight()) : 0;
            const double dh = hasDetail ? std::ceil(detailTextLabel_->font()->lineHeight()) : 0;
            // Centres the two lines as one block: heights 21 and 15 in a 44-high row start at 4,
            // with the detail at 25. An empty detail counts as zero height, so the title is
            // centred alone.
            const double y0 = std::round((h - th - dh) / 2);
            if (textLabel_) textLabel_->setFrame({textX, y0, textW, th});
            if (detailTextLabel_) detailTextLabel_->setFrame({textX, y0 + th, textW, dh});
            break;
        }
        case TableViewCellStyle::Value1: {
            double dw = 0;
            if (detailTextLabel_ && !detailTextLabel_->text().empty())
                dw = std::min(std::ceil(detailTextLabel_->sizeThatFits({textW, h}).width), textW);
            if (detailTextLabel_) detailTextLabel_->setFrame({cw - kMargin - dw, 0, dw, h});
            if (textLabel_)
                textLabel_->setFrame({textX, 0, std::max(0.0, textW - (dw > 0 ? dw + kAccessoryGap : 0)), h});
            break;
        }
        case TableViewCellStyle::Value2: {
            if (textLabel_) textLabel_->setFrame({kMargin, 0, kValue2Column, h});
            const double dx = kMargin + kValue2Column + kValue2Gap;
            if (detailTextLabel_) detailTextLabel_->setFrame({dx, 0, std::max(0.0, cw - dx - kMargin), h});
            break;
        }
    }

    // The separator along the bottom.
    EdgeInsets inset = lastInSection_ ? EdgeInsets{} : separatorInset_.value_or(tableSeparatorInset_);
    if (!lastInSection_) inset.left += indent;  // the line moves with the content
    const double line = hairline();
    separator_->setHidden(tableSeparatorStyle_ == TableViewCellSeparatorStyle::None);
    // The line sits inside the bottom edge: at scale 2, a 44-high row has it at 43.5.
    separator_->setFrame({inset.left, h - line, std::max(0.0, w - inset.left - inset.right), line});
    // Repeated on each layout because views added or raised since, such as the delete button,
    // would otherwise cover the line.
    bringSubviewToFront(separator_.get());
}

}  // namespace ui
