/*
 * Builds a search bar out of a text field with a magnifier and an optional cancel button, and
 * passes their events on to the bar's own delegate. Editing and return-key callbacks go through a
 * small delegate object, while text changes and cancel taps come through control targets. The text
 * and placeholder are kept in the field alone. Style and tint changes meet in one method that
 * picks the field's colour and asks for a redraw, and layout gives the field whatever width the
 * button leaves.
 */
#include "ui/SearchBar.h"

#include <algorithm>
#include <cmath>

#include "ui/GraphicsContext.h"
#include "ui/Screen.h"

namespace ui {
namespace search_bar_detail {

constexpr double kMargin = 8;
constexpr double kFieldHeight = 28;
constexpr double kFieldRadius = 5;
constexpr double kCancelGap = 8;
constexpr double kAnimation = 0.25;

Color defaultBarColor() { return Color::colorWithRed(201 / 255.0, 201 / 255.0, 206 / 255.0); }
Color lightField() { return Color::colorWithRed(230 / 255.0, 230 / 255.0, 235 / 255.0); }

// The magnifier on the field's left.
class Magnifier : public View {
public:
    void drawRect(const cg::Rect&) override {
        cg::Context* ctx = GraphicsGetCurrentContext();
        if (!ctx) return;
        const cg::Size s = bounds().size;
        ctx->setStrokeColor(Color::colorWithRed(142 / 255.0, 142 / 255.0, 147 / 255.0));
        ctx->setLineWidth(1.5);
        ctx->setLineCap(cg::LineCap::Round);
        // The lens sits 1.5 points up and left of the centre to leave room for the handle. In a 26
        // by 28 view its centre is (11.5, 12.5), and the handle runs from about (14.7, 15.7) to
        // (18.2, 19.2). The factor 0.72 is just over cos 45° (0.707), so the handle starts on the
        // ring's lower right.
        const double r = 4.5, cx = s.width / 2 - 1.5, cy = s.height / 2 - 1.5;
        ctx->strokeEllipseInRect({cx - r, cy - r, 2 * r, 2 * r});
        ctx->beginPath();
        ctx->moveToPoint(cx + r * 0.72, cy + r * 0.72);
        ctx->addLineToPoint(cx + r * 0.72 + 3.5, cy + r * 0.72 + 3.5);
        ctx->strokePath();
    }
};

// The field's delegate, speaking for the bar.
class FieldDelegate : public TextFieldDelegate {
public:
    // A plain pointer, because the bar itself holds this object. It must be set before the field
    // gets the delegate, as the callbacks use it unchecked.
    SearchBar* bar = nullptr;

    std::optional<bool> textFieldShouldBeginEditing(TextField&) override {
        auto d = bar->delegate();
        // Without a delegate the question stays unanswered (nullopt), which is different from
        // answering false.
        return d ? d->searchBarShouldBeginEditing(*bar) : std::nullopt;
    }
    void textFieldDidBeginEditing(TextField&) override {
        if (auto d = bar->delegate()) d->searchBarTextDidBeginEditing(*bar);
    }
    std::optional<bool> textFieldShouldReturn(TextField&) override {
        if (auto d = bar->delegate()) d->searchBarSearchButtonClicked(*bar);
        // The answer is false with or without a delegate; ending the editing is left to whoever
        // handles the search click.
        return false;
    }
};

}  // namespace search_bar_detail

ZEL_DEFINE_CLASS_NAMED(SearchBar, "UISearchBar")

SearchBar::SearchBar() = default;
SearchBar::~SearchBar() = default;

void SearchBar::initWithFrame(const cg::Rect& frame) {
    using namespace search_bar_detail;
    cg::Rect f = frame;
    // Lets callers give just an origin and a width; a height above zero is kept as it is.
    if (f.size.height <= 0) f.size.height = kHeight;
    View::initWithFrame(f);
    // drawRect() places a line along the bottom edge, so a new size needs a new drawing instead of
    // a stretched old one.
    setContentMode(ViewContentMode::Redraw);

    field_ = TextField::createWithFrame(cg::RectZero);
    field_->setFont(Font::systemFontOfSize(14));
    field_->setBackgroundColor(Color::whiteColor());
    field_->layer()->setCornerRadius(kFieldRadius);
    field_->setClipsToBounds(true);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setEnablesReturnKeyAutomatically(true);
    auto glass = View::createWithFrame<Magnifier>({0, 0, 26, kFieldHeight});
    glass->setBackgroundColor(std::nullopt);
    glass->setUserInteractionEnabled(false);
    field_->setLeftView(glass);
    field_->setLeftViewMode(TextFieldViewMode::Always);
    fieldDelegate_ = std::make_shared<FieldDelegate>();
    fieldDelegate_->bar = this;
    field_->setDelegate(fieldDelegate_);
    // The bar owns the field and the button, which hold these closures. A strong reference in them
    // would form a cycle and keep the bar alive for good.
    std::weak_ptr<SearchBar> weak = self<SearchBar>();
    field_->addTarget(
        [weak] {
            auto bar = weak.lock();
            if (!bar) return;
            if (auto d = bar->delegate()) d->searchBarTextDidChange(*bar, bar->field_->text());
        },
        ControlEventEditingChanged);
    addSubview(field_);

    cancelButton_ = Button::buttonWithType(ButtonType::System);
    cancelButton_->setTitle("取消", ControlStateNormal);
    cancelButton_->titleLabel()->setFont(Font::systemFontOfSize(17));
    cancelButton_->addTarget(
        [weak] {
            if (auto bar = weak.lock()) bar->cancelTapped();
        },
        ControlEventTouchUpInside);
    cancelButton_->setHidden(true);
    addSubview(cancelButton_);
    // Has to follow the creation of field_, whose background it sets according to the style and
    // tint.
    updateLook();
}

const std::string& SearchBar::text() const { return field_->text(); }
void SearchBar::setText(std::string text) { field_->setText(std::move(text)); }
const std::string& SearchBar::placeholder() const { return field_->placeholder(); }
void SearchBar::setPlaceholder(std::string placeholder) { field_->setPlaceholder(std::move(placeholder)); }

void SearchBar::cancelTapped() {
    // The delegate may drop the last outside reference to the bar while handling the tap; this one
    // keeps the bar alive until the call returns.
    const auto keep = self<SearchBar>();
    if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
}

// Only the frames animate: the button appears or vanishes at once, and layoutIfNeeded() inside the
// animation block moves the field's edge. Without animation the new layout waits for the next
// layout pass.
void SearchBar::setShowsCancelButton(bool show, bool animated) {
    if (show == showsCancelButton_) return;
    showsCancelButton_ = show;
    cancelButton_->setHidden(!show);
    setNeedsLayout();
    if (animated) {
        const auto self = this->self<SearchBar>();
        View::animateWithDuration(search_bar_detail::kAnimation, [self] { self->layoutIfNeeded(); });
    }
}

// Passing nullopt brings back the default grey.
void SearchBar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = color;
    updateLook();
}

void SearchBar::setBackgroundImage(ImagePtr image) {
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}

void SearchBar::setSearchBarStyle(SearchBarStyle style) {
    style_ = style;
    updateLook();
}

// The choice of field colour for both style and tint. The default bar's red is 201 / 255, about
// 0.79 and below 0.9, so its field is white; a white tint passes in all three channels and gets
// the grey field.
void SearchBar::updateLook() {
    // A white bar needs a grey field to show it; a grey bar a white one.
    const Color bar = barTintColor_.value_or(search_bar_detail::defaultBarColor());
    const bool lightBar = bar.red() > 0.9 && bar.green() > 0.9 && bar.blue() > 0.9;
    field_->setBackgroundColor(style_ == SearchBarStyle::Minimal || lightBar ? search_bar_detail::lightField()
                                                                             : Color::whiteColor());
    setNeedsDisplay();
}

// The proposed height is ignored. A width of zero or less means the caller sets no limit, and the
// screen's width is used.
cg::Size SearchBar::sizeThatFits(cg::Size size) const {
    return {size.width > 0 ? size.width : Screen::mainScreen()->bounds().size.width, kHeight};
}

void SearchBar::layoutSubviews() {
    using namespace search_bar_detail;
    View::layoutSubviews();
    const cg::Size b = bounds().size;
    // The x where the field must end; it moves left when the button is shown. For a bar of 320 by
    // 44 and a button 34.2 wide, cw is 35, the button starts at 277, right becomes 269, and the
    // field spans 8 to 269, leaving the gap of 8. Without the button the field is 304 wide.
    double right = b.width - kMargin;
    const double fieldTop = std::round((b.height - kFieldHeight) / 2);
    if (showsCancelButton_) {
        // As high as the field and level with it: a background picture
        // given to the button stays inside the bar.
        const cg::Size cs = cancelButton_->sizeThatFits({b.width, b.height});
        const double cw = std::ceil(cs.width);
        cancelButton_->setFrame({b.width - kMargin - cw, fieldTop, cw, kFieldHeight});
        right -= cw + kCancelGap;
    }
    // On a very narrow bar right - kMargin can go below zero; the width then stops at zero.
    field_->setFrame({kMargin, fieldTop, std::max(0.0, right - kMargin), kFieldHeight});
}

void SearchBar::drawRect(const cg::Rect&) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    const cg::Rect b = bounds();
    // A background image replaces the fill and the bottom line, and wins over the Minimal style
    // too.
    if (backgroundImage_) {
        backgroundImage_->drawInRect(b);
        return;
    }
    if (style_ == SearchBarStyle::Minimal) return;
    ctx->setFillColor(barTintColor_.value_or(search_bar_detail::defaultBarColor()));
    ctx->fillRect(b);
    const double s = Screen::mainScreen()->scale();
    // One device pixel in points, 0.5 at scale 2, with one point as the fallback if the scale is
    // not positive.
    const double line = s > 0 ? 1 / s : 1;
    ctx->setFillColor(Color::colorWithWhite(0, 0.15));
    ctx->fillRect({0, b.size.height - line, b.size.width, line});
}

}  // namespace ui
