/*
 * Shows a title, an image and a background image chosen by the control's state. The setters fill
 * one map per kind of value; changes to these values, the state or the tint lead to
 * updateForState, which looks up what applies, creates the subviews it needs and requests layout.
 * layoutSubviews then derives the content rect and from it the image and title rects, which share
 * one placement so that the two sit side by side. sizeThatFits measures the same image and title.
 * Altered copies of images for highlighted and disabled states are kept in a small cache.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

#include "ca/Transaction.h"
#include "ui/GraphicsContext.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Button, "UIButton")

namespace button_detail {

// The title label tells its button when something that changes its size
// changes, so the button lays out again.
class ButtonTitleLabel : public Label {
    ZEL_VIEW(ButtonTitleLabel, Label)
public:
    void setFont(FontPtr font) override {
        Super::setFont(std::move(font));
        relayout();
    }
    void setNumberOfLines(long lines) override {
        Super::setNumberOfLines(lines);
        relayout();
    }
    void setLineBreakMode(LineBreakMode mode) override {
        Super::setLineBreakMode(mode);
        relayout();
    }

private:
    void relayout() {
        // There is no superview while ensureTitleLabel sets the first font and line break mode, so
        // those calls request nothing.
        if (View* s = superview()) s->setNeedsLayout();
    }
};

// How much a system button's title and image fade while highlighted.
constexpr double kSystemHighlightAlpha = 0.2;
// Room a system button keeps above and below its title.
constexpr double kSystemVerticalPadding = 6;

inline Color systemDisabledColor() { return Color::colorWithWhite(0.56); }

// x of an element of width w in a group placed by the alignment; the insets
// move it as UIKit's edge insets do (centred: by half their difference).
inline double shiftFor(ControlContentHorizontalAlignment a, const EdgeInsets& in) {
    // Centred with left 10 and right 4 the shift is 3. Left and Fill ignore the right inset, and
    // Right ignores the left one.
    switch (a) {
        case ControlContentHorizontalAlignment::Left:
        case ControlContentHorizontalAlignment::Fill:
            return in.left;
        case ControlContentHorizontalAlignment::Right:
            return -in.right;
        default:
            return (in.left - in.right) / 2;
    }
}

inline cg::Rect placeVertically(ControlContentVerticalAlignment a, const cg::Rect& content, const EdgeInsets& in,
                                double x, double w, double h) {
    // With content at y 0 and height 44, a top inset of 4 and an element 20 high, room is 40 and
    // the centred y is 4 + (40 - 20) / 2 = 14. Fill drops h and takes the whole room, never below
    // 0. A centred element taller than the room overhangs equally on both sides.
    const double top = content.origin.y + in.top;
    const double room = content.size.height - in.top - in.bottom;
    switch (a) {
        case ControlContentVerticalAlignment::Top:
            return cg::Rect(x, top, w, h);
        case ControlContentVerticalAlignment::Bottom:
            return cg::Rect(x, top + room - h, w, h);
        case ControlContentVerticalAlignment::Fill:
            return cg::Rect(x, top, w, std::max(0.0, room));
        default:
            return cg::Rect(x, top + (room - h) / 2, w, h);
    }
}

}  // namespace button_detail

ZEL_DEFINE_CLASS_NAMED(button_detail::ButtonTitleLabel, "ButtonTitleLabel")

template <class V>
const V* Button::lookup(const PerState<V>& values, ControlState state) {
    // Tries the exact state, then Normal. A combination such as highlighted and selected does not
    // fall back to either part. The pointer refers into the map, so it must be used before the map
    // changes.
    if (auto it = values.find(state); it != values.end()) return &it->second;
    if (state != ControlStateNormal)
        if (auto it = values.find(ControlStateNormal); it != values.end()) return &it->second;
    return nullptr;
}

void Button::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    // Parts of the button may be transparent, so what lies behind it has to be drawn too.
    setOpaque(false);
}

// ---- Per-state values -------------------------------------------------------

namespace button_detail {
template <class M, class V>
void store(M& map, ControlState state, V&& value) {
    // No value removes the entry, which lets the state fall back to Normal again.
    if (value)
        map[state] = std::move(*value);
    else
        map.erase(state);
}
template <class M>
void storePtr(M& map, ControlState state, ImagePtr image) {
    // Images need their own variant: here the pointer itself is the value, whereas store would
    // dereference it.
    if (image)
        map[state] = std::move(image);
    else
        map.erase(state);
}
}  // namespace button_detail

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    // An empty string is still a stored title and hides the Normal one for its state; only a
    // missing value restores the fallback.
    button_detail::store(titles_, state, std::move(title));
    updateForState();
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state) {
    button_detail::store(attributedTitles_, state, std::move(title));
    updateForState();
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
    button_detail::store(titleColors_, state, std::move(color));
    updateForState();
}

void Button::setTitleShadowColor(std::optional<Color> color, ControlState state) {
    button_detail::store(shadowColors_, state, std::move(color));
    updateForState();
}

void Button::setImage(ImagePtr image, ControlState state) {
    button_detail::storePtr(images_, state, std::move(image));
    updateForState();
}

void Button::setBackgroundImage(ImagePtr image, ControlState state) {
    button_detail::storePtr(backgroundImages_, state, std::move(image));
    updateForState();
}

std::optional<std::string> Button::titleForState(ControlState state) const {
    if (auto* v = lookup(titles_, state)) return *v;
    return std::nullopt;
}

std::optional<AttributedString> Button::attributedTitleForState(ControlState state) const {
    if (auto* v = lookup(attributedTitles_, state)) return *v;
    return std::nullopt;
}

std::optional<Color> Button::titleColorForState(ControlState state) const {
    // A system button greys its title when disabled unless told otherwise.
    if (type_ == ButtonType::System && (state & ControlStateDisabled)) {
        // Only a colour set for this exact state counts. With red set for Normal alone, a disabled
        // system button is still grey, so the usual fallback of lookup is bypassed here.
        if (auto it = titleColors_.find(state); it != titleColors_.end()) return it->second;
        return button_detail::systemDisabledColor();
    }
    if (auto* v = lookup(titleColors_, state)) return *v;
    return std::nullopt;
}

std::optional<Color> Button::titleShadowColorForState(ControlState state) const {
    if (auto* v = lookup(shadowColors_, state)) return *v;
    return std::nullopt;
}

ImagePtr Button::imageForState(ControlState state) const {
    if (auto* v = lookup(images_, state)) return *v;
    return nullptr;
}

ImagePtr Button::backgroundImageForState(ControlState state) const {
    if (auto* v = lookup(backgroundImages_, state)) return *v;
    return nullptr;
}

// An attributed title wins over a plain one, matching what updateForState puts in the label.
std::optional<std::string> Button::currentTitle() const {
    if (auto a = currentAttributedTitle()) return a->string();
    return titleForState(state());
}

std::optional<AttributedString> Button::currentAttributedTitle() const { return attributedTitleForState(state()); }

Color Button::currentTitleColor() const {
    const ControlState s = state();
    const bool highlighted = s & ControlStateHighlighted;
    if (auto c = titleColorForState(s)) {
        // A system button fades a borrowed colour while highlighted: an opaque red set for Normal
        // is shown with alpha 1 * 0.2 = 0.2. A colour set for the current state is used unchanged.
        // With no colour at all, a system button uses its tint, faded the same way, and other
        // types use white.
        if (type_ == ButtonType::System && highlighted && !titleColors_.count(s))
            return c->colorWithAlphaComponent(c->alpha() * button_detail::kSystemHighlightAlpha);
        return *c;
    }
    if (type_ == ButtonType::System) {
        Color t = tintColor();
        return highlighted ? t.colorWithAlphaComponent(t.alpha() * button_detail::kSystemHighlightAlpha) : t;
    }
    return Color::whiteColor();
}

std::optional<Color> Button::currentTitleShadowColor() const { return titleShadowColorForState(state()); }

ImagePtr Button::currentImage() const { return imageForState(state()); }

ImagePtr Button::currentBackgroundImage() const { return backgroundImageForState(state()); }

// ---- Subviews ---------------------------------------------------------------

void Button::ensureTitleLabel() {
    // Does not refresh the button itself, because updateForState calls it; the accessor titleLabel
    // does both steps.
    if (titleLabel_) return;
    auto label = button_detail::ButtonTitleLabel::createWithFrame(cg::RectZero);
    label->setFont(Font::systemFontOfSize(15));
    label->setLineBreakMode(LineBreakMode::ByTruncatingMiddle);
    titleLabel_ = label;
    addSubview(titleLabel_);
}

void Button::ensureImageView() {
    if (imageView_) return;
    imageView_ = ImageView::createWithFrame(cg::RectZero);
    imageView_->setContentMode(ViewContentMode::Center);
    // Keeps the image below the title whichever of the two is created first.
    if (titleLabel_)
        insertSubviewBelowSubview(imageView_, titleLabel_.get());
    else
        addSubview(imageView_);
}

const LabelPtr& Button::titleLabel() {
    if (!titleLabel_) {
        // The label must exist before updateForState runs, since that skips a missing label when
        // there is no title to show.
        ensureTitleLabel();
        updateForState();
    }
    return titleLabel_;
}

const ImageViewPtr& Button::imageView() {
    if (!imageView_) {
        ensureImageView();
        updateForState();
    }
    return imageView_;
}

ImagePtr Button::adjustedImage(const ImagePtr& image, bool ownState) const {
    // ownState says the image was set for the current state, in which case it is shown without
    // darkening or fading.
    if (!image || ownState) return image;
    const ControlState s = state();
    // Darkening is for custom buttons; a system button dims its image view in updateForState
    // instead.
    const bool highlighted = (s & ControlStateHighlighted) && adjustsWhenHighlighted_ && type_ == ButtonType::Custom;
    const bool disabled = (s & ControlStateDisabled) && adjustsWhenDisabled_;
    if (!highlighted && !disabled) return image;
    // The cache refers to its source images weakly, so it does not keep replaced pictures alive;
    // entries whose source is gone are dropped here.
    std::erase_if(adjusted_, [](const Adjusted& a) { return a.source.expired(); });
    // The highlighted flag is enough as a key: at least one adjustment applies at this point, so
    // false means disabled. When both apply, the highlighted look wins.
    for (const auto& a : adjusted_)
        if (a.source.lock() == image && a.highlighted == highlighted) return a.copy;

    const cg::Size size = image->size();
    if (size.width <= 0 || size.height <= 0) return image;
    GraphicsBeginImageContextWithOptions(size, false, image->scale());
    cg::Context* ctx = GraphicsGetCurrentContext();
    // A resizable picture is drawn at its own size: its caps come back below.
    ImagePtr plain = image->isResizable()
                         ? Image::imageWithCGImage(image->CGImage(), image->scale(), image->imageOrientation())
                         : image;
    if (highlighted) {
        plain->drawInRect(cg::Rect(0, 0, size.width, size.height));
        // Source-atop paints only where the picture already has pixels, so transparent corners
        // stay clear. Black at 0.33 turns an opaque white pixel into about 0.67 grey.
        ctx->setBlendMode(cg::BlendMode::SourceAtop);
        ctx->setFillColor(Color::colorWithWhite(0, 0.33));
        ctx->fillRect(cg::Rect(0, 0, size.width, size.height));
    } else {
        plain->drawInRect(cg::Rect(0, 0, size.width, size.height), cg::BlendMode::Normal, 0.45);
    }
    ImagePtr copy = GraphicsGetImageFromCurrentImageContext();
    GraphicsEndImageContext();
    if (!copy) return image;
    // Drawing yields an ordinary image, so the caps and resizing mode are put back; without them a
    // stretched background would distort its corners.
    if (image->isResizable()) copy = copy->resizableImageWithCapInsets(image->capInsets(), image->resizingMode());
    // New entries go to the end, so the front one is the oldest. At most four copies remain.
    if (adjusted_.size() >= 4) adjusted_.erase(adjusted_.begin());
    adjusted_.push_back({image, highlighted, copy});
    return copy;
}

// Refreshes the subviews from the values for the current state. A subview is created when first
// needed and afterwards hidden, not removed, when its value is missing.
void Button::updateForState() {
    const ControlState s = state();
    const auto attributed = currentAttributedTitle();
    const auto title = titleForState(s);
    if (attributed || title) ensureTitleLabel();
    if (titleLabel_) {
        if (attributed) {
            // Attributed text carries its own attributes, so the per-state colour and shadow are
            // applied only to plain titles.
            titleLabel_->setAttributedText(*attributed);
        } else {
            titleLabel_->setText(title.value_or(std::string()));
            titleLabel_->setTextColor(currentTitleColor());
            auto shadow = currentTitleShadowColor();
            titleLabel_->setShadowColor(shadow);
        }
        titleLabel_->setHidden(!attributed && !title);
    }

    ImagePtr image = currentImage();
    if (image) ensureImageView();
    if (imageView_) {
        ImagePtr shown = adjustedImage(image, s != ControlStateNormal && images_.count(s));
        // A system button's image is a template unless it says original; the
        // image view draws it in the tint it inherits from the button.
        if (shown && type_ == ButtonType::System && shown->renderingMode() == ImageRenderingMode::Automatic)
            shown = shown->imageWithRenderingMode(ImageRenderingMode::AlwaysTemplate);
        imageView_->setImage(shown);
        // Fades only an image borrowed from Normal; one set for this state shows in full. The
        // alpha is written on each pass, so it returns to 1 when the highlight ends.
        const bool dim = type_ == ButtonType::System && (s & ControlStateHighlighted) && !images_.count(s);
        imageView_->setAlpha(dim ? button_detail::kSystemHighlightAlpha : 1);
        imageView_->setHidden(!image);
    }

    ImagePtr background = currentBackgroundImage();
    if (background && !backgroundView_) {
        backgroundView_ = ImageView::createWithFrame(cg::RectZero);
        // Index 0 puts the background behind the title and image even if they were created
        // earlier.
        insertSubviewAtIndex(backgroundView_, 0);
    }
    if (backgroundView_) {
        backgroundView_->setImage(adjustedImage(background, s != ControlStateNormal && backgroundImages_.count(s)));
        backgroundView_->setHidden(!background);
    }
    updateGlow();
    // Another title or image may have another size, so the rects must be computed again.
    setNeedsLayout();
}

// Adds or removes the highlight glow. The layer is kept after removal and reused for the next
// touch.
void Button::updateGlow() {
    const bool show = showsTouch_ && isHighlighted();
    if (!show) {
        if (glow_) glow_->removeFromSuperlayer();
        return;
    }
    if (!glow_) {
        glow_ = ca::Layer::create();
        glow_->setContentsScale(mainScreenScale());
        glow_->setNeedsDisplayOnBoundsChange(true);
        glow_->setDrawingDelegate([](ca::Layer& l, cg::Context& ctx) {
            const cg::Rect b = l.bounds();
            const cg::Point c{b.midX(), b.midY()};
            // The radius is half the layer's width, 20 points for the 40-point frame set below.
            // White starts at 0.9, is at 0.5 after 0.35 * 20 = 7 points and fades to nothing at
            // the edge.
            cg::Gradient g;
            g.colors = {Color::colorWithWhite(1, 0.9), Color::colorWithWhite(1, 0.5), Color::colorWithWhite(1, 0)};
            g.locations = {0, 0.35, 1};
            ctx.drawRadialGradient(g, c, 0, c, b.size.width / 2);
        });
    }
    ca::Transaction::begin();
    // Without this the frame change would animate implicitly and the glow would slide into place.
    ca::Transaction::setDisableActions(true);
    const cg::Rect b = bounds();
    // Centred at a fixed size: bounds of 100 by 44 give the origin (30, 2). A smaller button lets
    // the glow reach beyond its bounds.
    glow_->setFrame(cg::Rect(b.midX() - 20, b.midY() - 20, 40, 40));
    if (glow_->superlayer() != layer().get()) layer()->addSublayer(glow_);
    ca::Transaction::commit();
}

void Button::controlStateDidChange() {
    Super::controlStateDidChange();
    updateForState();
}

void Button::tintColorDidChange() {
    // The tint can be the title's colour, so the title has to be refreshed as well.
    Super::tintColorDidChange();
    updateForState();
}

// ---- Insets and options -----------------------------------------------------

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    // Insets only affect geometry, so layout is enough and the per-state values need no refresh.
    contentEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::setShowsTouchWhenHighlighted(bool on) {
    showsTouch_ = on;
    updateGlow();
}

void Button::setAdjustsImageWhenHighlighted(bool on) {
    adjustsWhenHighlighted_ = on;
    updateForState();
}

void Button::setAdjustsImageWhenDisabled(bool on) {
    adjustsWhenDisabled_ = on;
    updateForState();
}

void Button::setReversesTitleShadowWhenHighlighted(bool on) {
    reversesShadow_ = on;
    updateForState();
}

// ---- Geometry ---------------------------------------------------------------

cg::Size Button::imageSize() const {
    // Measures the image for the current state, not the image view, so it works before that view
    // exists.
    ImagePtr image = currentImage();
    return image ? image->size() : cg::Size{};
}

cg::Size Button::titleSize(double width) const {
    // A missing, hidden or empty label takes no space. Widths of 0 or less are passed on as 0,
    // which the callers use to ask for the natural size.
    if (!titleLabel_ || titleLabel_->isHidden() || titleLabel_->text().empty()) return {};
    return titleLabel_->sizeThatFits({width > 0 ? width : 0, 0});
}

cg::Rect Button::backgroundRectForBounds(const cg::Rect& bounds) const { return bounds; }

cg::Rect Button::contentRectForBounds(const cg::Rect& bounds) const {
    return EdgeInsetsInsetRect(bounds, contentEdgeInsets_);
}

// Treats image and title as one group. With content 100 by 44, a 20 by 20 image, a title 40 wide
// and no insets, centring gives gx = (100 - 20 - 40) / 2 = 20 and y = 12; titleRectForContentRect
// finds the same gx and puts the title at x = 40. The two methods repeat this sum, so a change to
// one must be made in the other, or image and title drift apart or overlap.
cg::Rect Button::imageRectForContentRect(const cg::Rect& content) const {
    const cg::Size img = imageSize();
    // Without an image the rect is empty and sits at the centre of the content.
    if (img.width <= 0 && img.height <= 0) return cg::Rect(content.midX(), content.midY(), 0, 0);
    const auto h = contentHorizontalAlignment();
    const double room = content.size.width - titleEdgeInsets_.left - titleEdgeInsets_.right - img.width;
    // The title counts only up to the room left beside the image, so a long title does not push
    // the group out of the content.
    const double tw = std::min(titleSize(0).width, std::max(0.0, room));
    double gx;
    switch (h) {
        case ControlContentHorizontalAlignment::Left:
        case ControlContentHorizontalAlignment::Fill:
            gx = content.origin.x;
            break;
        case ControlContentHorizontalAlignment::Right:
            gx = content.maxX() - img.width - tw;
            break;
        default:
            gx = content.origin.x + (content.size.width - img.width - tw) / 2;
            break;
    }
    const double x = gx + button_detail::shiftFor(h, imageEdgeInsets_);
    cg::Rect r =
        button_detail::placeVertically(contentVerticalAlignment(), content, imageEdgeInsets_, x, img.width, img.height);
    // With Fill and no visible title, the image is stretched over the content width less its own
    // insets.
    if (h == ControlContentHorizontalAlignment::Fill && tw <= 0)
        r.size.width = std::max(0.0, content.size.width - imageEdgeInsets_.left - imageEdgeInsets_.right);
    return r;
}

cg::Rect Button::titleRectForContentRect(const cg::Rect& content) const {
    const cg::Size img = imageSize();
    const auto h = contentHorizontalAlignment();
    const double room = std::max(0.0, content.size.width - titleEdgeInsets_.left - titleEdgeInsets_.right - img.width);
    // The room limits the width used for measuring, which lets a label of several lines wrap. With
    // no room the title is measured at its natural size and its width is then cut to 0 below.
    cg::Size ts = titleSize(room > 0 ? room : -1);
    if (ts.width <= 0 && ts.height <= 0) return cg::Rect(content.midX(), content.midY(), 0, 0);
    double tw = std::min(ts.width, room);
    // Fill gives the title all the room left by the image, not just the width of its text.
    if (h == ControlContentHorizontalAlignment::Fill) tw = room;
    double gx;
    switch (h) {
        case ControlContentHorizontalAlignment::Left:
        case ControlContentHorizontalAlignment::Fill:
            gx = content.origin.x;
            break;
        case ControlContentHorizontalAlignment::Right:
            gx = content.maxX() - img.width - tw;
            break;
        default:
            gx = content.origin.x + (content.size.width - img.width - tw) / 2;
            break;
    }
    const double x = gx + img.width + button_detail::shiftFor(h, titleEdgeInsets_);
    const double vroom = content.size.height - titleEdgeInsets_.top - titleEdgeInsets_.bottom;
    // A title taller than the space between its insets is cut to that space. If the insets leave
    // none, it keeps its measured height.
    const double th = vroom > 0 ? std::min(ts.height, vroom) : ts.height;
    return button_detail::placeVertically(contentVerticalAlignment(), content, titleEdgeInsets_, x, tw, th);
}

// Ignores the size offered and returns the natural one. The content insets add to it; the title
// and image insets only move things and are not counted.
cg::Size Button::sizeThatFits(cg::Size) const {
    const cg::Size img = imageSize();
    const cg::Size ts = titleSize(0);
    double w = img.width + ts.width + contentEdgeInsets_.left + contentEdgeInsets_.right;
    double h = std::max(img.height, ts.height);
    // A system title 20 high asks for at least 20 + 2 * 6 = 32 before the content insets are
    // added.
    if (type_ == ButtonType::System && ts.height > 0)
        h = std::max(h, ts.height + 2 * button_detail::kSystemVerticalPadding);
    h += contentEdgeInsets_.top + contentEdgeInsets_.bottom;
    if (ImagePtr bg = currentBackgroundImage()) {
        // The background image sets a minimum and is not enlarged by the insets.
        w = std::max(w, bg->size().width);
        h = std::max(h, bg->size().height);
    }
    // Rounds up to whole points. The small subtraction absorbs floating-point noise, so 44.0000001
    // stays 44 and does not become 45.
    return {std::ceil(w - 1e-6), std::ceil(h - 1e-6)};
}

void Button::layoutSubviews() {
    Super::layoutSubviews();
    const cg::Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(backgroundRectForBounds(b));
    const cg::Rect content = contentRectForBounds(b);
    if (imageView_) imageView_->setFrame(imageRectForContentRect(content));
    if (titleLabel_) titleLabel_->setFrame(titleRectForContentRect(content));
    // A glow on show is centred again for the new bounds.
    if (glow_ && glow_->superlayer()) updateGlow();
}

std::string Button::visibleText() const { return currentTitle().value_or(std::string()); }

}  // namespace ui
