#include "ui/View.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "UpdateCycle.h"
#include "ViewAnimationInternal.h"
#include "ui/GraphicsContext.h"
#include "ui/Window.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(View, "UIView", [](auto& c) {
    c.property("tag", &View::tag, &View::setTag);
    c.property("hidden", &View::isHidden, &View::setHidden);
    c.property("alpha", &View::alpha, &View::setAlpha);
    c.property("opaque", &View::isOpaque, &View::setOpaque);
    c.property("clipsToBounds", &View::clipsToBounds, &View::setClipsToBounds);
    c.property("userInteractionEnabled", &View::isUserInteractionEnabled, &View::setUserInteractionEnabled);
    c.property("multipleTouchEnabled", &View::isMultipleTouchEnabled, &View::setMultipleTouchEnabled);
    c.property("exclusiveTouch", &View::isExclusiveTouch, &View::setExclusiveTouch);
    c.property("contentMode", &View::contentMode, &View::setContentMode);
    c.property("autoresizingMask", &View::autoresizingMask, &View::setAutoresizingMask);
    c.property("autoresizesSubviews", &View::autoresizesSubviews, &View::setAutoresizesSubviews);
})

namespace view_detail {

ca::ContentsGravity gravityFor(ViewContentMode mode) {
    switch (mode) {
        case ViewContentMode::ScaleToFill:
        case ViewContentMode::Redraw:
            return ca::ContentsGravity::Resize;
        case ViewContentMode::ScaleAspectFit:
            return ca::ContentsGravity::ResizeAspect;
        case ViewContentMode::ScaleAspectFill:
            return ca::ContentsGravity::ResizeAspectFill;
        case ViewContentMode::Center:
            return ca::ContentsGravity::Center;
        case ViewContentMode::Top:
            return ca::ContentsGravity::Top;
        case ViewContentMode::Bottom:
            return ca::ContentsGravity::Bottom;
        case ViewContentMode::Left:
            return ca::ContentsGravity::Left;
        case ViewContentMode::Right:
            return ca::ContentsGravity::Right;
        case ViewContentMode::TopLeft:
            return ca::ContentsGravity::TopLeft;
        case ViewContentMode::TopRight:
            return ca::ContentsGravity::TopRight;
        case ViewContentMode::BottomLeft:
            return ca::ContentsGravity::BottomLeft;
        case ViewContentMode::BottomRight:
            return ca::ContentsGravity::BottomRight;
    }
    return ca::ContentsGravity::Resize;
}

// One axis of autoresizing: the change of the superview's size is shared by
// the flexible parts (leading margin, size, trailing margin) in proportion to
// their sizes, or evenly when those are all zero.
void resizeAxis(double& origin, double& size, double oldTotal, double newTotal, bool flexLead, bool flexSize,
                bool flexTrail) {
    const double delta = newTotal - oldTotal;
    const int flexible = int(flexLead) + int(flexSize) + int(flexTrail);
    if (delta == 0 || flexible == 0) return;
    const double lead = std::max(0.0, origin);
    const double body = std::max(0.0, size);
    const double trail = std::max(0.0, oldTotal - origin - size);
    const double total = (flexLead ? lead : 0) + (flexSize ? body : 0) + (flexTrail ? trail : 0);
    auto share = [&](bool flex, double part) {
        if (!flex) return 0.0;
        return total > 0 ? delta * part / total : delta / flexible;
    };
    origin += share(flexLead, lead);
    size += share(flexSize, body);
}

using DrawRectFunction = void (*)(View*, const cg::Rect&);

// The function a view's drawRect resolves to. GCC can extract it from a
// bound pointer to a virtual member; it tells a class that draws from one
// that only inherits the empty drawRect, as UIKit does by method lookup.
DrawRectFunction drawRectOf(View& v) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    return reinterpret_cast<DrawRectFunction>(v.*(&View::drawRect));
#pragma GCC diagnostic pop
#else
    // Other compilers on the Itanium C++ ABI (clang): a pointer to a virtual
    // member holds 1 + the function's offset in the vtable.
    const auto member = &View::drawRect;
    struct Representation {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    static_assert(sizeof member == sizeof rep);
    std::memcpy(&rep, &member, sizeof rep);
    if (!(rep.ptr & 1)) return nullptr;
    void* const* vtable = *reinterpret_cast<void* const* const*>(reinterpret_cast<char*>(&v) + rep.adj);
    return reinterpret_cast<DrawRectFunction>(vtable[(rep.ptr - 1) / sizeof(void*)]);
#endif
}

}  // namespace view_detail

View::View() = default;

View::~View() {
    for (auto& s : subviews_) {
        if (!s) continue;
        s->superview_ = nullptr;
        // A subview that outlives this view leaves this view's layer too.
        if (s.use_count() > 1 && s->layer_) s->layer_->removeFromSuperlayer();
    }
    if (layer_) layer_->setDelegate(nullptr);
}

namespace view_init_detail {
thread_local const cg::Rect* initFrame = nullptr;
}  // namespace view_init_detail

View::InitFrameScope::InitFrameScope(const cg::Rect& frame) : previous_(view_init_detail::initFrame), frame_(frame) {
    view_init_detail::initFrame = &frame_;
}

View::InitFrameScope::~InitFrameScope() { view_init_detail::initFrame = previous_; }

void View::init() {
    // Only the outermost view made under the scope takes its frame.
    const cg::Rect* frame = view_init_detail::initFrame;
    view_init_detail::initFrame = nullptr;
    initWithFrame(frame ? *frame : cg::RectZero);
}

void View::initWithFrame(const cg::Rect& frame) {
    layer_ = makeLayer();
    layer_->setContentsScale(mainScreenScale());
    // Set before the layer has a delegate or a superlayer: no action is asked for.
    layer_->setFrame(frame);
    layer_->setDelegate(this);
    if (drawsContent()) setNeedsDisplay();
}

ca::LayerPtr View::makeLayer() { return ca::Layer::create(); }

// ---- Geometry ---------------------------------------------------------------

cg::Rect View::frame() const { return layer_->frame(); }

void View::setFrame(const cg::Rect& frame) {
    const cg::Size old = layer_->bounds().size;
    layer_->setFrame(frame);
    boundsSizeChanged(old);
}

cg::Rect View::bounds() const { return layer_->bounds(); }

void View::setBounds(const cg::Rect& bounds) {
    const cg::Size old = layer_->bounds().size;
    layer_->setBounds(bounds);
    boundsSizeChanged(old);
}

cg::Point View::center() const { return layer_->position(); }

void View::setCenter(cg::Point center) { layer_->setPosition(center); }

cg::AffineTransform View::transform() const { return layer_->affineTransform(); }

void View::setTransform(const cg::AffineTransform& transform) { layer_->setAffineTransform(transform); }

void View::boundsSizeChanged(cg::Size oldSize) {
    const cg::Size now = layer_->bounds().size;
    if (now == oldSize) return;
    setNeedsLayout();
    if (autoresizesSubviews_) {
        auto subs = subviews();
        for (auto& s : subs)
            if (s->superview_ == this) s->resizeWithOldSuperviewSize(oldSize);
    }
    if (contentMode_ == ViewContentMode::Redraw || oldSize.width <= 0 || oldSize.height <= 0) setNeedsDisplay();
}

void View::resizeWithOldSuperviewSize(cg::Size oldSize) {
    if (!superview_ || autoresizingMask_ == ViewAutoresizingNone) return;
    const cg::Size now = superview_->bounds().size;
    const ViewAutoresizing m = autoresizingMask_;
    cg::Rect f = frame();
    view_detail::resizeAxis(f.origin.x, f.size.width, oldSize.width, now.width, m & ViewAutoresizingFlexibleLeftMargin,
                            m & ViewAutoresizingFlexibleWidth, m & ViewAutoresizingFlexibleRightMargin);
    view_detail::resizeAxis(f.origin.y, f.size.height, oldSize.height, now.height,
                            m & ViewAutoresizingFlexibleTopMargin, m & ViewAutoresizingFlexibleHeight,
                            m & ViewAutoresizingFlexibleBottomMargin);
    if (!(f == frame())) setFrame(f);
}

// ---- Look -------------------------------------------------------------------

double View::alpha() const { return layer_->opacity(); }

void View::setAlpha(double alpha) { layer_->setOpacity(alpha); }

bool View::isHidden() const { return layer_->isHidden(); }

void View::setHidden(bool hidden) { layer_->setHidden(hidden); }

bool View::clipsToBounds() const { return layer_->masksToBounds(); }

void View::setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }

std::optional<Color> View::backgroundColor() const { return layer_->backgroundColor(); }

void View::setBackgroundColor(std::optional<Color> color) { layer_->setBackgroundColor(std::move(color)); }

void View::setContentMode(ViewContentMode mode) {
    contentMode_ = mode;
    layer_->setContentsGravity(view_detail::gravityFor(mode));
    layer_->setNeedsDisplayOnBoundsChange(mode == ViewContentMode::Redraw);
}

ViewPtr View::viewWithTag(long tag) {
    if (tag_ == tag) return self<View>();
    for (auto& s : subviews())
        if (auto v = s->viewWithTag(tag)) return v;
    return nullptr;
}

// ---- The tree ---------------------------------------------------------------

Window* View::window() const {
    const View* root = this;
    while (root->superview_) root = root->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(root));
}

bool View::isDescendantOfView(const View* view) const {
    if (!view) return false;
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

void View::notifyWillMoveToWindow(View& view, Window* newWindow, Window* oldWindow) {
    if (oldWindow && oldWindow->firstResponder().get() == &view) view.resignFirstResponder();
    view.willMoveToWindow(newWindow);
    auto subs = view.subviews();
    for (auto& s : subs) notifyWillMoveToWindow(*s, newWindow, oldWindow);
}

void View::notifyDidMoveToWindow(View& view) {
    view.didMoveToWindow();
    auto subs = view.subviews();
    for (auto& s : subs) notifyDidMoveToWindow(*s);
}

void View::compactSubviews() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < subviews_.size(); ++i) {
        if (!subviews_[i]) continue;
        if (n != i) subviews_[n] = std::move(subviews_[i]);
        subviews_[n]->slot_ = n;
        ++n;
    }
    subviews_.resize(n);
    holes_ = 0;
}

void View::attachSubview(const ViewPtr& viewRef, std::size_t index) {
    if (!viewRef || viewRef.get() == this || isDescendantOfView(viewRef.get())) return;
    // A copy: the reference may point into a list changed below.
    const ViewPtr view = viewRef;
    View* oldSuper = view->superview_;
    const bool moving = oldSuper != this;
    const Color oldTint = view->tintColor();
    Window* oldWindow = view->window();
    Window* newWindow = window();

    if (moving) {
        if (oldSuper) oldSuper->willRemoveSubview(view.get());
        view->willMoveToSuperview(this);
        if (oldWindow != newWindow) notifyWillMoveToWindow(*view, newWindow, oldWindow);
    }
    if (View* from = view->superview_) {
        if (view->slot_ < from->subviews_.size() && from->subviews_[view->slot_] == view) {
            from->subviews_[view->slot_].reset();
            ++from->holes_;
        }
    }
    view->superview_ = this;
    // Appending leaves the holes be until there are more of them than views.
    const bool append = index >= subviews_.size() - holes_;
    if (holes_ && (!append || 2 * holes_ > subviews_.size())) compactSubviews();
    if (append) {
        view->slot_ = subviews_.size();
        subviews_.push_back(view);
    } else {
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
        for (std::size_t i = index; i < subviews_.size(); ++i) subviews_[i]->slot_ = i;
    }
    // The front subview goes above every sublayer (as addSublayer does);
    // another goes just below the layer of the subview after it.
    if (append)
        layer_->addSublayer(view->layer_);
    else
        layer_->insertSublayerBelow(view->layer_, subviews_[index + 1]->layer_.get());
    if (!moving) return;

    if (oldSuper) oldSuper->setNeedsLayout();
    if (oldWindow != newWindow) notifyDidMoveToWindow(*view);
    view->didMoveToSuperview();
    if (!view->tint_ && !(view->tintColor() == oldTint)) view->tintChanged();
    didAddSubview(view.get());
    view->setNeedsLayout();
    setNeedsLayout();
}

void View::addSubview(const ViewPtr& view) { attachSubview(view, std::numeric_limits<std::size_t>::max()); }

void View::insertSubviewAtIndex(const ViewPtr& view, std::size_t index) { attachSubview(view, index); }

void View::insertSubviewAboveSubview(const ViewPtr& view, const View* sibling) {
    if (!sibling || sibling->superview_ != this || !view || view.get() == sibling) return addSubview(view);
    subviews();  // slots count only the subviews there
    std::size_t index = sibling->slot_ + 1;
    // The index counts the subviews other than view.
    if (view->superview_ == this && view->slot_ < index) --index;
    attachSubview(view, index);
}

void View::insertSubviewBelowSubview(const ViewPtr& view, const View* sibling) {
    if (!sibling || sibling->superview_ != this || !view || view.get() == sibling) return addSubview(view);
    subviews();
    std::size_t index = sibling->slot_;
    if (view->superview_ == this && view->slot_ < index) --index;
    attachSubview(view, index);
}

void View::bringSubviewToFront(const View* view) {
    if (view && view->superview_ == this) attachSubview(subviews_[view->slot_], std::numeric_limits<std::size_t>::max());
}

void View::sendSubviewToBack(const View* view) {
    if (view && view->superview_ == this) attachSubview(subviews_[view->slot_], 0);
}

void View::exchangeSubviewAtIndex(std::size_t index1, std::size_t index2) {
    subviews();
    if (index1 >= subviews_.size() || index2 >= subviews_.size() || index1 == index2) return;
    const ca::Layer* a = subviews_[index1]->layer_.get();
    const ca::Layer* b = subviews_[index2]->layer_.get();
    std::swap(subviews_[index1], subviews_[index2]);
    subviews_[index1]->slot_ = index1;
    subviews_[index2]->slot_ = index2;
    // The two layers trade places among all sublayers.
    auto layers = layer_->sublayers();
    auto ia = std::find_if(layers.begin(), layers.end(), [&](const ca::LayerPtr& l) { return l.get() == a; });
    auto ib = std::find_if(layers.begin(), layers.end(), [&](const ca::LayerPtr& l) { return l.get() == b; });
    if (ia != layers.end() && ib != layers.end()) {
        std::iter_swap(ia, ib);
        layer_->setSublayers(std::move(layers));
    }
}

void View::removeFromSuperview() {
    View* sup = superview_;
    if (!sup) return;
    const ViewPtr keep = self<View>();
    Window* oldWindow = window();
    sup->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWillMoveToWindow(*this, nullptr, oldWindow);
    if (superview_ == sup) {
        if (slot_ < sup->subviews_.size() && sup->subviews_[slot_] == keep) {
            sup->subviews_[slot_].reset();
            ++sup->holes_;
        }
        superview_ = nullptr;
        layer_->removeFromSuperlayer();
        sup->setNeedsLayout();
    }
    if (oldWindow) notifyDidMoveToWindow(*this);
    didMoveToSuperview();
}

void View::willMoveToSuperview(View*) {}
Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->tint_) return *v->tint_;
    // iOS 7's system blue.
    return Color::colorWithRed(0, 122 / 255.0, 1);
}

void View::setTintColor(std::optional<Color> color) {
    tint_ = std::move(color);
    tintChanged();
}

void View::tintChanged() {
    const auto keep = self<View>();
    tintColorDidChange();
    for (const auto& sub : std::vector<ViewPtr>(subviews()))
        if (!sub->tint_) sub->tintChanged();
}

void View::didMoveToSuperview() {}
void View::willMoveToWindow(Window*) {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// ---- Layout -----------------------------------------------------------------

void View::markAncestorsForLayout() {
    for (View* a = superview_; a; a = a->superview_) a->subtreeNeedsLayout_ = true;
}

void View::setNeedsLayout() {
    if (needsLayout_) return;
    needsLayout_ = true;
    markAncestorsForLayout();
    UpdateCycle::shared().layoutNeeded(*this);
}

void View::layoutIfNeeded() {
    View* top = nullptr;
    for (View* v = this; v; v = v->superview_)
        if (v->needsLayout_) top = v;
    if (top)
        top->layoutSubtree();
    else if (subtreeNeedsLayout_)
        layoutSubtree();
}

void View::layoutSubtree() {
    const ViewPtr keep = self<View>();
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    subtreeNeedsLayout_ = false;
    auto subs = subviews();
    for (auto& s : subs)
        if (s->superview_ == this && (s->needsLayout_ || s->subtreeNeedsLayout_)) s->layoutSubtree();
}

void View::layoutSubviews() {}

cg::Size View::sizeThatFits(cg::Size) const { return bounds().size; }

void View::sizeToFit() {
    cg::Rect f = frame();
    f.size = sizeThatFits(bounds().size);
    setFrame(f);
}

// ---- Drawing ----------------------------------------------------------------

void View::drawRect(const cg::Rect&) {}

bool View::drawsContent() const {
    static const view_detail::DrawRectFunction base = [] {
        View probe;  // constructed only: no layer, no tree
        return view_detail::drawRectOf(probe);
    }();
    const auto mine = view_detail::drawRectOf(const_cast<View&>(*this));
    return !mine || mine != base;
}

void View::setNeedsDisplay() {
    if (!layer_ || !drawsContent()) return;
    layer_->setNeedsDisplay();
    UpdateCycle::shared().displayNeeded(*this);
}

void View::setNeedsDisplayInRect(const cg::Rect&) { setNeedsDisplay(); }

void View::drawLayerInContext(ca::Layer& layer, cg::Context& ctx) {
    if (&layer != layer_.get()) return;
    GraphicsPushContext(&ctx);
    drawRect(bounds());
    GraphicsPopContext();
}

std::optional<ca::AnimationPtr> View::actionForLayerForKey(ca::Layer& layer, std::string_view key) {
    return view_animation_internal::actionFor(*this, layer, key);
}

// ---- Coordinates ------------------------------------------------------------

namespace view_detail {
// The layer a null view stands for: the window's, or none (the tree's root space).
const ca::Layer* targetLayer(const View& self, const View* view) {
    if (view) return view->layer().get();
    Window* w = self.window();
    return w ? w->layer().get() : nullptr;
}
}  // namespace view_detail

cg::Point View::convertPointToView(cg::Point point, const View* view) const {
    return layer_->convertPointToLayer(point, view_detail::targetLayer(*this, view));
}

cg::Point View::convertPointFromView(cg::Point point, const View* view) const {
    return layer_->convertPointFromLayer(point, view_detail::targetLayer(*this, view));
}

cg::Rect View::convertRectToView(const cg::Rect& rect, const View* view) const {
    return layer_->convertRectToLayer(rect, view_detail::targetLayer(*this, view));
}

cg::Rect View::convertRectFromView(const cg::Rect& rect, const View* view) const {
    return layer_->convertRectFromLayer(rect, view_detail::targetLayer(*this, view));
}

// ---- Hit testing ------------------------------------------------------------

ViewPtr View::hitTest(cg::Point point, const EventPtr& event) {
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01 || animationsBlockingTouches_ > 0) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    auto subs = subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        const cg::Point local = (*it)->convertPointFromView(point, this);
        if (auto hit = (*it)->hitTest(local, event)) return hit;
    }
    return self<View>();
}

bool View::pointInside(cg::Point point, const EventPtr&) const { return bounds().standardized().contains(point); }

// ---- Responder --------------------------------------------------------------

ResponderPtr View::nextResponder() {
    if (auto d = viewDelegate_.lock()) return d;
    if (superview_) return superview_->self<Responder>();
    return nullptr;
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder().get() == this;
}

bool View::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    Window* w = window();
    if (!w || !canBecomeFirstResponder()) return false;
    if (auto current = w->firstResponder()) {
        if (!current->canResignFirstResponder() || !current->resignFirstResponder()) return false;
        if (w->firstResponder() == current) w->setFirstResponder(nullptr);
    }
    w->setFirstResponder(self<Responder>());
    return true;
}

bool View::resignFirstResponder() {
    Window* w = window();
    if (w && w->firstResponder().get() == this) w->setFirstResponder(nullptr);
    return true;
}

bool View::endEditing(bool force) {
    Window* w = window();
    if (!w) return true;
    auto responder = w->firstResponder();
    auto* view = dynamic_cast<View*>(responder.get());
    if (!view || !view->isDescendantOfView(this)) return true;
    if (!force && !responder->canResignFirstResponder()) return false;
    bool resigned = responder->resignFirstResponder();
    if (force && w->firstResponder() == responder) {
        w->setFirstResponder(nullptr);
        resigned = true;
    }
    return resigned;
}

}  // namespace ui
