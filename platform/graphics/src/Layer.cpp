/*
 * Holds the tree of layers: their geometry, look, timing, drawing state and attached animations. A
 * setter that can animate writes its model value between willChangeValue, which picks an action
 * and notes the value now shown, and didChangeValue, which attaches that action. Changes raise
 * generation counters up the chain of superlayers and mask owners. Removed sublayers leave empty
 * slots in the list, closed up later, so a slot number counts layers only after compact(). Points
 * and times pass between layers through the root of the tree. Animations leave the model
 * untouched: what is shown is worked out on a copy of it.
 */
#include "ca/Layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LayerInternal.h"
#include "ca/ShapeLayer.h"
#include "ca/Transaction.h"
#include "ns/Clock.h"

namespace ca {

ZEL_DEFINE_CLASS_NAMED(Layer, "CALayer")

namespace layer_source_detail {

// The first serial is 1, and a later animation gets a greater number than an earlier one.
std::uint64_t nextSerial() {
    static std::uint64_t n = 0;
    return ++n;
}

// The map from the layer's bounds into the screen space of its tree (model values).
layer_detail::Homography toRoot(const Layer& l) {
    using layer_detail::Access;
    layer_detail::Homography h;
    for (const Layer* x = &l; x; x = x->superlayer()) {
        const Layer* parent = x->superlayer();
        // A product applies its left side first, so the walk up from the layer appends each
        // parent's map on the right.
        h = h * layer_detail::localToParent(Access::model(*x), parent ? &Access::model(*parent) : nullptr);
    }
    return h;
}

cg::Point mapPoint(const layer_detail::Homography& h, cg::Point p) {
    // Starts as NaN, so a point for which apply() writes nothing comes back as NaN and not as a
    // believable zero.
    cg::Point out{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    h.apply(p, out);
    return out;
}

// Sublayers in drawing order: by zPosition, ties in list order.
std::vector<Layer*> drawingOrder(const std::vector<LayerPtr>& subs) {
    std::vector<Layer*> out;
    out.reserve(subs.size());
    bool sorted = true;
    for (const auto& s : subs) {
        // One look at the layer before is enough to notice disorder, and lists already in order
        // skip the sort. With zPositions 0, 1, 0 the third layer clears the flag and the result is
        // first, third, second. The list must have no empty slots here, as entries are
        // dereferenced unchecked.
        if (!out.empty() && s->zPosition() < out.back()->zPosition()) sorted = false;
        out.push_back(s.get());
    }
    if (!sorted)
        std::stable_sort(out.begin(), out.end(), [](Layer* a, Layer* b) { return a->zPosition() < b->zPosition(); });
    return out;
}

}  // namespace layer_source_detail

Layer::Layer() = default;

Layer::~Layer() {
    // Sublayers and the mask may outlive this layer through references held elsewhere, so their
    // plain back pointers are cleared. Entries can be null where a sublayer was removed.
    for (auto& s : sublayers_)
        if (s) s->superlayer_ = nullptr;
    if (mask_) mask_->maskOwner_ = nullptr;
}

// ---- Change bookkeeping -----------------------------------------------------

void Layer::subtreeChanged() {
    // A mask has no superlayer, so the walk goes on through its owner; a change inside a mask thus
    // reaches the tree that shows it.
    for (Layer* l = this; l; l = l->superlayer_ ? l->superlayer_ : l->maskOwner_) ++l->subtreeGeneration_;
}

void Layer::changed() {
    // Counts changes of this layer alone; the subtree counter also moves when something below it
    // changes.
    ++generation_;
    subtreeChanged();
}

void Layer::willChangeValue(std::string_view key) {
    // Drops an action left from an earlier change, so that it cannot be attached to this one.
    pendingAction_.reset();
    // With neither a superlayer nor a delegate actionForKey would find nothing, so the lookup is
    // spared.
    if (!superlayer_ && !delegate_) return;
    pendingAction_ = actionForKey(key);
    // Must be read before the setter writes. If an animation is running, this is its value at this
    // moment, so the next one starts from there without a jump.
    if (pendingAction_) pendingFrom_ = presentationValueForKeyPath(key);
}

void Layer::didChangeValue(std::string_view key) {
    // Comes before the early return, as the model has changed whether or not an action follows.
    changed();
    if (!pendingAction_) return;
    AnimationPtr action = std::move(pendingAction_);
    pendingAction_.reset();
    // An action without a key path is aimed at the property that changed.
    if (auto* p = dynamic_cast<PropertyAnimation*>(action.get()); p && p->keyPath().empty())
        p->setKeyPath(std::string(key));
    // Only an animation with none of its three values set gets the noted start; one that names its
    // own is left alone.
    if (auto* b = dynamic_cast<BasicAnimation*>(action.get()); b && !b->fromValue() && !b->toValue() && !b->byValue())
        b->setFromValue(pendingFrom_);
    pendingFrom_ = {};
    // The property name is the key, so a second change of opacity during the first one's animation
    // replaces that animation instead of piling up.
    addAnimation(action, key);
}

AnimationPtr Layer::actionForKey(std::string_view key) {
    // Asked first, so that switched-off actions silence the delegate too.
    if (Transaction::disableActions()) return nullptr;
    if (delegate_) {
        // The answer has three cases: an empty optional falls through to the default below, a null
        // pointer inside it means no animation, and anything else is the action to use.
        if (auto answer = delegate_->actionForLayerForKey(*this, key)) return *answer;
    }
    // Layers not in a tree change at once.
    if (!superlayer_) return nullptr;
    if (!layer_detail::isImplicitlyAnimatable(layer_detail::parseKeyPath(key))) return nullptr;
    auto a = BasicAnimation::animationWithKeyPath(std::string(key));
    a->setDuration(Transaction::animationDuration());
    // The transaction's own timing function wins; the default curve serves only when it has none.
    a->setTimingFunction(Transaction::animationTimingFunction().value_or(
        MediaTimingFunction::functionWithName(TimingFunctionName::Default)));
    return a;
}

// ---- Geometry ---------------------------------------------------------------

void Layer::setBounds(const cg::Rect& r) {
    // Setting an equal value ends here, in this setter and those like it: no counter moves, and no
    // running animation is replaced.
    if (model_.bounds == r) return;
    // Compared before the write, while the old size is still there. A change of origin alone, as
    // in scrolling, asks for no redraw.
    const bool resized = model_.bounds.size != r.size;
    willChangeValue("bounds");
    model_.bounds = r;
    didChangeValue("bounds");
    if (resized && needsDisplayOnBoundsChange_) setNeedsDisplay();
}

void Layer::setPosition(cg::Point p) {
    if (model_.position == p) return;
    willChangeValue("position");
    model_.position = p;
    didChangeValue("position");
}

void Layer::setAnchorPoint(cg::Point p) {
    if (model_.anchorPoint == p) return;
    willChangeValue("anchorPoint");
    model_.anchorPoint = p;
    didChangeValue("anchorPoint");
}

void Layer::setZPosition(double z) {
    if (model_.zPosition == z) return;
    willChangeValue("zPosition");
    model_.zPosition = z;
    didChangeValue("zPosition");
}

// Derived from the bounds at each call and not stored. The null parent leaves the superlayer's
// state out of the map.
cg::Rect Layer::frame() const { return layer_detail::localToParent(model_, nullptr).mapRect(model_.bounds); }

void Layer::setFrame(const cg::Rect& r0) {
    // Turns a negative width or height into a positive one with the origin moved to match, so the
    // sums below hold.
    const cg::Rect r = r0.standardized();
    // The position is where the anchor point falls in the superlayer: a frame at (10, 20) of size
    // 100 x 50 with anchor (0.5, 0.5) gives (60, 45).
    setPosition({r.origin.x + model_.anchorPoint.x * r.size.width, r.origin.y + model_.anchorPoint.y * r.size.height});
    // Keeps the bounds' origin, so a scrolled layer stays scrolled when its frame is set.
    setBounds(cg::Rect(model_.bounds.origin, r.size));
}

void Layer::setTransform(const Transform3D& t) {
    if (model_.transform == t) return;
    willChangeValue("transform");
    model_.transform = t;
    didChangeValue("transform");
}

void Layer::setSublayerTransform(const Transform3D& t) {
    if (model_.sublayerTransform == t) return;
    willChangeValue("sublayerTransform");
    model_.sublayerTransform = t;
    didChangeValue("sublayerTransform");
}

// ---- Look -------------------------------------------------------------------

void Layer::setOpacity(double o) {
    if (model_.opacity == o) return;
    willChangeValue("opacity");
    model_.opacity = o;
    didChangeValue("opacity");
}

void Layer::setHidden(bool h) {
    if (model_.hidden == h) return;
    // Written without the willChangeValue pair, so hiding takes effect at once and asks no one for
    // an action.
    model_.hidden = h;
    changed();
}

void Layer::setBackgroundColor(std::optional<ui::Color> c) {
    if (model_.backgroundColor == c) return;
    willChangeValue("backgroundColor");
    model_.backgroundColor = std::move(c);
    didChangeValue("backgroundColor");
}

void Layer::setCornerRadius(double r) {
    if (model_.cornerRadius == r) return;
    willChangeValue("cornerRadius");
    model_.cornerRadius = r;
    didChangeValue("cornerRadius");
}

void Layer::setMasksToBounds(bool on) {
    if (masksToBounds_ == on) return;
    masksToBounds_ = on;
    changed();
}

void Layer::setBorderWidth(double w) {
    if (model_.borderWidth == w) return;
    willChangeValue("borderWidth");
    model_.borderWidth = w;
    didChangeValue("borderWidth");
}

void Layer::setBorderColor(const ui::Color& c) {
    if (model_.borderColor == c) return;
    willChangeValue("borderColor");
    model_.borderColor = c;
    didChangeValue("borderColor");
}

void Layer::setShadowColor(const ui::Color& c) {
    if (model_.shadowColor == c) return;
    willChangeValue("shadowColor");
    model_.shadowColor = c;
    didChangeValue("shadowColor");
}

void Layer::setShadowOpacity(double o) {
    if (model_.shadowOpacity == o) return;
    willChangeValue("shadowOpacity");
    model_.shadowOpacity = o;
    didChangeValue("shadowOpacity");
}

void Layer::setShadowRadius(double r) {
    if (model_.shadowRadius == r) return;
    willChangeValue("shadowRadius");
    model_.shadowRadius = r;
    didChangeValue("shadowRadius");
}

void Layer::setShadowOffset(cg::Size s) {
    if (model_.shadowOffset == s) return;
    willChangeValue("shadowOffset");
    model_.shadowOffset = s;
    didChangeValue("shadowOffset");
}

void Layer::setShadowPath(std::optional<cg::Path> p) {
    if (shadowPath_ == p) return;
    shadowPath_ = std::move(p);
    changed();
}

void Layer::setContents(cg::ImageRef image) {
    // The same image still counts as a change while the layer shows drawn content, because the
    // lines below must end that state.
    if (contents_ == image && !displays_) return;
    contents_ = std::move(image);
    // Contents set from outside replace the drawn backing store.
    displays_ = false;
    // Cancels a pending redraw, which would otherwise make displayIfNeeded turn the layer back to
    // drawn content.
    needsDisplay_ = false;
    changed();
}

void Layer::setContentsGravity(ContentsGravity g) {
    if (contentsGravity_ == g) return;
    contentsGravity_ = g;
    changed();
}

void Layer::setContentsScale(double s) {
    // Written as a negated test so that NaN is refused along with zero and negative scales.
    if (!(s > 0) || contentsScale_ == s) return;
    contentsScale_ = s;
    // Drawn content has to be made again at the new scale; an image set from outside stays as it
    // is.
    if (displays_) needsDisplay_ = true;
    changed();
}

void Layer::setContentsRect(const cg::Rect& r) {
    if (model_.contentsRect == r) return;
    willChangeValue("contentsRect");
    model_.contentsRect = r;
    didChangeValue("contentsRect");
}

void Layer::setMask(LayerPtr mask) {
    if (mask_ == mask) return;
    if (mask_) mask_->maskOwner_ = nullptr;
    if (mask) {
        // A layer is either a sublayer or the mask of one owner, so both older ties are cut first.
        // The former owner's setMask(nullptr) clears maskOwner_, hence the new owner is written
        // after it.
        mask->removeFromSuperlayer();
        if (mask->maskOwner_) mask->maskOwner_->setMask(nullptr);
        mask->maskOwner_ = this;
    }
    mask_ = std::move(mask);
    changed();
}

void Layer::setShouldRasterize(bool on) {
    if (shouldRasterize_ == on) return;
    shouldRasterize_ = on;
    changed();
}

void Layer::setRasterizationScale(double s) {
    if (!(s > 0) || rasterizationScale_ == s) return;
    rasterizationScale_ = s;
    changed();
}

// ---- Timing -----------------------------------------------------------------

void Layer::setBeginTime(double t) {
    if (beginTime_ == t) return;
    beginTime_ = t;
    changed();
    // A layer's clock also drives the animations on it, so the driver is told as well as the
    // counters.
    animation_driver::layerChanged(*this);
}

void Layer::setSpeed(double s) {
    if (speed_ == s) return;
    speed_ = s;
    changed();
    animation_driver::layerChanged(*this);
}

void Layer::setTimeOffset(double t) {
    if (timeOffset_ == t) return;
    timeOffset_ = t;
    changed();
    animation_driver::layerChanged(*this);
}

double layer_detail::Access::localTime(const Layer& l, double t) {
    const Layer* parent = l.superlayer_ ? l.superlayer_ : l.maskOwner_;
    // Goes up to the root first and applies the clocks on the way back down, outermost first. With
    // beginTime 10, speed 2 and timeOffset 1, a parent time of 13 becomes (13 - 10) * 2 + 1 = 7.
    if (parent) t = localTime(*parent, t);
    if (l.speed_ == 1 && l.beginTime_ == 0 && l.timeOffset_ == 0) return t;
    return (t - l.beginTime_) * l.speed_ + l.timeOffset_;
}

double layer_detail::Access::globalTime(const Layer& l, double t) {
    // Infinity stands for a moment that never comes and passes unchanged, so a negative speed
    // further up cannot flip its sign.
    if (std::isinf(t)) return t;
    // At speed 0 the local clock stands still and the division below has no answer, so the moment
    // counts as never reached.
    if (l.speed_ == 0) return std::numeric_limits<double>::infinity();
    // Undoes localTime from the inside out, this layer's step before its parent's: 7 gives (7 - 1)
    // / 2 + 10 = 13.
    t = (t - l.timeOffset_) / l.speed_ + l.beginTime_;
    const Layer* parent = l.superlayer_ ? l.superlayer_ : l.maskOwner_;
    return parent ? globalTime(*parent, t) : t;
}

double Layer::convertTimeFromLayer(double t, const Layer* layer) const {
    using layer_detail::Access;
    // A null layer means that t is already global time.
    const double global = layer ? Access::globalTime(*layer, t) : t;
    return Access::localTime(*this, global);
}

double Layer::convertTimeToLayer(double t, const Layer* layer) const {
    using layer_detail::Access;
    const double global = Access::globalTime(*this, t);
    return layer ? Access::localTime(*layer, global) : global;
}

// ---- Drawing ----------------------------------------------------------------

void Layer::setDrawingDelegate(DrawingFunction draw) {
    drawing_ = std::move(draw);
    // Drawn content takes over from here, even if an image had been set through setContents.
    setNeedsDisplay();
}

void Layer::drawInContext(cg::Context& ctx) {
    // The drawing function takes precedence over the delegate; with neither, nothing is drawn.
    if (drawing_) {
        drawing_(*this, ctx);
    } else if (delegate_) {
        delegate_->drawLayerInContext(*this, ctx);
    }
}

void Layer::setNeedsDisplay() {
    // Two flags: displays_ says that the content comes from drawing, needsDisplay_ that this
    // drawing is out of date.
    displays_ = true;
    needsDisplay_ = true;
    changed();
}

// The rectangle is ignored and the whole layer is redrawn.
void Layer::setNeedsDisplayInRect(const cg::Rect&) { setNeedsDisplay(); }

void Layer::displayIfNeeded() {
    if (needsDisplay_) display();
}

void Layer::display() {
    displays_ = true;
    // Cleared before drawing, so a setNeedsDisplay made while the drawing runs stays pending for
    // the next round.
    needsDisplay_ = false;
    render_internal::drawBackingStore(*this);
    changed();
}

// ---- The tree ---------------------------------------------------------------

void Layer::compact() const {
    // Slides the layers down over the empty slots in order and renumbers them: A, empty, B becomes
    // A, B with B's slot going from 2 to 1. It can be const because the list of layers, read
    // without its gaps, is the same before and after.
    std::size_t n = 0;
    for (std::size_t i = 0; i < sublayers_.size(); ++i) {
        if (!sublayers_[i]) continue;
        if (n != i) sublayers_[n] = std::move(sublayers_[i]);
        sublayers_[n]->slot_ = n;
        ++n;
    }
    sublayers_.resize(n);
    holes_ = 0;
}

void Layer::attach(const LayerPtr& layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    // Refuses an ancestor of this layer; the walk starts at the superlayer because the layer
    // itself was ruled out above.
    for (const Layer* a = superlayer_; a; a = a->superlayer_)
        if (a == layer.get()) return;  // would make a cycle
    // Holds a reference of its own, as the removal below drops the one in the old parent's list.
    LayerPtr keep = layer;
    // Read through the getter, the length would close up the holes at every
    // addition; an index between layers counts layers, so only then are they closed.
    const bool append = index >= sublayers_.size() - holes_;
    if (holes_ && !append) compact();
    // A layer moved further up within the same parent leaves a gap below its target, which shifts
    // by one. In A, B, C, moving A to index 2 becomes index 1 and gives B, A, C.
    if (layer->superlayer_ == this && layer->slot_ < index && index > 0) --index;
    layer->removeFromSuperlayer();
    if (layer->maskOwner_) layer->maskOwner_->setMask(nullptr);
    // Appending leaves the holes be until there are more of them than layers.
    if (holes_ && (!append || 2 * holes_ > sublayers_.size())) compact();
    if (append) {
        // The slot is the place in the raw list, empty slots included, because
        // detachFromSuperlayer looks the layer up by it.
        keep->slot_ = sublayers_.size();
        sublayers_.push_back(keep);
    } else {
        index = std::min(index, sublayers_.size());
        sublayers_.insert(sublayers_.begin() + std::ptrdiff_t(index), keep);
        // Everything from the insertion point on has moved up by one, and a stale slot would make
        // a later removal miss its entry.
        for (std::size_t i = index; i < sublayers_.size(); ++i) sublayers_[i]->slot_ = i;
    }
    // Set before changed(), so that the counters rise along the new parent chain.
    keep->superlayer_ = this;
    keep->changed();
    // Animations may have been added while the layer was outside this tree; its clock now runs
    // through the new parent.
    if (!keep->animations_.empty()) animation_driver::layerChanged(*keep);
}

void Layer::setSublayers(std::vector<LayerPtr> layers) {
    while (!sublayers().empty()) {
        // Walks a copy, since each removal alters the member. The superlayer check skips layers
        // that have left in the meantime, and the outer loop repeats until the list is really
        // empty.
        const auto old = sublayers_;
        for (auto it = old.rbegin(); it != old.rend(); ++it)
            if ((*it)->superlayer_ == this) (*it)->removeFromSuperlayer();
    }
    for (auto& l : layers) addSublayer(l);
}

// The largest index means append, which can leave the empty slots alone and so stays cheap.
void Layer::addSublayer(const LayerPtr& layer) { attach(layer, std::numeric_limits<std::size_t>::max()); }

void Layer::insertSublayerAtIndex(const LayerPtr& layer, std::size_t index) { attach(layer, index); }

void Layer::insertSublayerBelow(const LayerPtr& layer, const Layer* sibling) {
    // Without a sibling in this layer the new one goes on top; insertSublayerAbove puts it at the
    // bottom instead.
    if (!sibling || sibling->superlayer_ != this) return addSublayer(layer);
    sublayers();  // the sibling's slot counts only the layers there
    attach(layer, sibling->slot_);
}

void Layer::insertSublayerAbove(const LayerPtr& layer, const Layer* sibling) {
    if (!sibling || sibling->superlayer_ != this) return attach(layer, 0);
    sublayers();
    // Placing a layer above itself works too: from slot 2 the index is 3, which attach lowers back
    // to 2.
    attach(layer, sibling->slot_ + 1);
}

void Layer::replaceSublayer(const Layer* oldLayer, const LayerPtr& newLayer) {
    if (!oldLayer || oldLayer->superlayer_ != this) return;
    if (newLayer.get() == oldLayer) return;
    sublayers();
    // Read after the getter has closed the gaps and before the removal, which leaves the slot
    // empty. A null newLayer then amounts to a plain removal.
    const std::size_t index = oldLayer->slot_;
    LayerPtr old = sublayers_[index];
    old->removeFromSuperlayer();
    attach(newLayer, index);
}

void Layer::detachFromSuperlayer() {
    // The caller must have checked that there is a superlayer.
    Layer* parent = superlayer_;
    superlayer_ = nullptr;
    // Empties the slot instead of erasing it, so the siblings keep their slot numbers and removal
    // costs the same for long lists.
    if (slot_ < parent->sublayers_.size() && parent->sublayers_[slot_].get() == this) {
        parent->sublayers_[slot_].reset();
        ++parent->holes_;
    }
    // The link upwards is already cut, so the parent has to be marked from its own side.
    parent->subtreeChanged();
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    // Told while the superlayer link still stands, so the place in the tree can still be read.
    render_internal::layerRemoved(*this);
    // The parent's reference may be the last one.
    auto keep = self<Layer>();
    detachFromSuperlayer();
    if (!animations_.empty()) animation_driver::layerChanged(*this);
}

// ---- Coordinates ------------------------------------------------------------

cg::Point Layer::convertPointFromLayer(cg::Point p, const Layer* layer) const {
    using namespace layer_source_detail;
    if (layer == this) return p;
    const cg::Point screen = layer ? mapPoint(toRoot(*layer), p) : p;
    layer_detail::Homography inv;
    // A layer flattened by its transform, such as one scaled to zero, has no inverse, and the
    // answer is NaN.
    if (!toRoot(*this).inverted(inv)) return {NAN, NAN};
    return mapPoint(inv, screen);
}

cg::Point Layer::convertPointToLayer(cg::Point p, const Layer* layer) const {
    using namespace layer_source_detail;
    if (layer == this) return p;
    const cg::Point screen = mapPoint(toRoot(*this), p);
    // A null layer stands for the screen space of the tree.
    if (!layer) return screen;
    return layer->convertPointFromLayer(screen, nullptr);
}

cg::Rect Layer::convertRectFromLayer(const cg::Rect& r, const Layer* layer) const {
    using namespace layer_source_detail;
    if (layer == this) return r;
    layer_detail::Homography inv;
    if (!toRoot(*this).inverted(inv)) return cg::Rect::null();
    const layer_detail::Homography from = layer ? toRoot(*layer) : layer_detail::Homography{};
    // Joins both maps before mapping the rectangle. Mapping twice would box it twice, and a
    // rotation followed by its reverse would come out too large.
    return (from * inv).mapRect(r);
}

cg::Rect Layer::convertRectToLayer(const cg::Rect& r, const Layer* layer) const {
    using namespace layer_source_detail;
    if (layer == this) return r;
    // Stays at its initial value for a null layer, leaving the result in screen space.
    layer_detail::Homography to;
    if (layer && !toRoot(*layer).inverted(to)) return cg::Rect::null();
    return (toRoot(*this) * to).mapRect(r);
}

LayerPtr Layer::hitTest(cg::Point p) {
    // The point is in the superlayer's coordinates. A hidden layer takes its whole subtree out of
    // the search.
    if (model_.hidden) return nullptr;
    const Layer* parent = superlayer_;
    layer_detail::Homography inv;
    if (!layer_detail::localToParent(model_, parent ? &parent->model_ : nullptr).inverted(inv)) return nullptr;
    cg::Point local;
    if (!inv.apply(p, local)) return nullptr;
    // A clipping layer hides its sublayers outside its bounds; without clipping, they can be hit
    // even where this layer itself is not.
    if (masksToBounds_ && !containsPoint(local)) return nullptr;
    auto order = layer_source_detail::drawingOrder(sublayers());
    // Last drawn is on top and so is asked first; the layer itself lies below its sublayers and
    // comes last.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto hit = (*it)->hitTest(local)) return hit;
    if (containsPoint(local)) return self<Layer>();
    return nullptr;
}

// Standardized first, so bounds with a negative size still contain points.
bool Layer::containsPoint(cg::Point p) const { return model_.bounds.standardized().contains(p); }

// ---- Animations -------------------------------------------------------------

void Layer::addAnimation(const AnimationPtr& anim, std::string_view key0) {
    if (!anim) return;
    // The layer keeps a copy, so later changes to the caller's object do not reach the running
    // animation.
    AnimationPtr copy = anim->copy();
    const bool isTransition = dynamic_cast<Transition*>(copy.get()) != nullptr;
    // An unknown key path is dropped here, before the running animation under the same key is
    // touched.
    if (auto* p = dynamic_cast<PropertyAnimation*>(copy.get());
        p && layer_detail::parseKeyPath(p->keyPath()) == layer_detail::Prop::None)
        return;
    // Transitions share one fixed key, so a new one replaces the last, whatever key was passed.
    std::string key = isTransition ? std::string("transition") : std::string(key0);
    // An animation without a key replaces none and cannot be found by key afterwards.
    if (!key.empty()) {
        auto it = std::find_if(animations_.begin(), animations_.end(),
                               [&](const layer_detail::AttachedAnimation& a) { return a.key == key; });
        if (it != animations_.end()) {
            // Taken out of the list before the driver hears of it, so the list no longer holds the
            // entry when stopped() runs; false marks it as cut short.
            layer_detail::AttachedAnimation old = std::move(*it);
            animations_.erase(it);
            animation_driver::stopped(std::move(old), false);
        }
    }
    layer_detail::AttachedAnimation entry;
    entry.key = std::move(key);
    // A beginTime of 0 means now, in this layer's own time and not in global time.
    entry.begin =
        copy->beginTime() != 0 ? copy->beginTime() : layer_detail::Access::localTime(*this, ns::Clock::mediaTime());
    copy->setBeginTime(entry.begin);
    entry.animation = copy;
    entry.serial = layer_source_detail::nextSerial();
    // The picture of the layer as it stands when the transition is added, kept as the one to
    // change from.
    if (isTransition) entry.transitionFrom = render_internal::capturePicture(*this);
    entry.completionGroups = transaction_internal::currentGroups();
    animations_.push_back(std::move(entry));
    changed();
    animation_driver::layerChanged(*this);
}

AnimationPtr Layer::animationForKey(std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const auto& a : animations_)
        if (a.key == key) return a.animation;
    return nullptr;
}

void Layer::removeAnimationForKey(std::string_view key) {
    if (key.empty()) return;
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const layer_detail::AttachedAnimation& a) { return a.key == key; });
    if (it == animations_.end()) return;
    layer_detail::AttachedAnimation old = std::move(*it);
    animations_.erase(it);
    changed();
    animation_driver::stopped(std::move(old), false);
    animation_driver::layerChanged(*this);
}

void Layer::removeAllAnimations() {
    if (animations_.empty()) return;
    auto old = std::move(animations_);
    // A vector that was moved from has no promised content, so it is cleared explicitly before
    // anyone reads it.
    animations_.clear();
    changed();
    for (auto& a : old) animation_driver::stopped(std::move(a), false);
    animation_driver::layerChanged(*this);
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& a : animations_)
        if (!a.key.empty()) keys.push_back(a.key);
    return keys;
}

bool layer_detail::Access::presentation(const Layer& l, double t, State& out) {
    // On false, out is left untouched and the caller must use the model.
    if (l.animations_.empty()) return false;
    const double local = localTime(l, t);
    bool any = false;
    for (const auto& a : l.animations_) {
        const Phase ph = phaseAt(*a.animation, a.begin, local);
        if (!ph.active) continue;
        // The model is copied only at the first active animation. Later ones then work on the
        // result of those before them, in the order they were added.
        if (!any) out = l.model_;
        any = true;
        applyAnimation(*a.animation, ph, out);
    }
    return any;
}

bool layer_detail::Access::animating(const Layer& l, double t) {
    if (l.animations_.empty()) return false;
    const double local = localTime(l, t);
    for (const auto& a : l.animations_) {
        const Phase ph = phaseAt(*a.animation, a.begin, local);
        // An animation still waiting for its begin time counts as well, since it is not finished.
        if (!ph.finished) return true;
    }
    return false;
}

const layer_detail::AttachedAnimation* layer_detail::Access::transition(const Layer& l, double t, double& progress) {
    const AttachedAnimation* found = nullptr;
    if (l.animations_.empty()) return nullptr;
    const double local = localTime(l, t);
    for (const auto& a : l.animations_) {
        auto* tr = dynamic_cast<const Transition*>(a.animation.get());
        // A transition without a captured picture has nothing to change from and is passed over.
        if (!tr || !a.transitionFrom) continue;
        const Phase ph = phaseAt(*tr, a.begin, local);
        if (!ph.active || ph.finished) continue;
        found = &a;
        // Maps the phase into the part of the transition asked for: from 0.2 to 0.8, a phase of
        // 0.25 gives 0.35. Written only when a transition is found.
        progress = std::clamp(tr->startProgress() + (tr->endProgress() - tr->startProgress()) * ph.progress, 0.0, 1.0);
    }
    return found;
}

// The cast is unchecked; callers must know that the layer is a ShapeLayer.
const ShapeLayer& layer_detail::Access::shape(const Layer& l) { return static_cast<const ShapeLayer&>(l); }

void Layer::copySettingsTo(Layer& o) const {
    // Takes over values and settings only. Sublayers, mask, animations, delegate and drawing
    // function stay behind, so the copy stands outside the tree.
    o.model_ = model_;
    o.contents_ = contents_;
    o.contentsGravity_ = contentsGravity_;
    o.contentsScale_ = contentsScale_;
    o.shadowPath_ = shadowPath_;
    o.masksToBounds_ = masksToBounds_;
    o.shouldRasterize_ = shouldRasterize_;
    o.rasterizationScale_ = rasterizationScale_;
    o.beginTime_ = beginTime_;
    o.speed_ = speed_;
    o.timeOffset_ = timeOffset_;
    o.needsDisplayOnBoundsChange_ = needsDisplayOnBoundsChange_;
}

LayerPtr Layer::presentationLayer() const {
    LayerPtr copy;
    // Tries for an object of the same class, so that subclass types survive, and falls back to a
    // plain Layer.
    if (getClass().canCreate()) copy = std::dynamic_pointer_cast<Layer>(getClass().createInstance());
    if (!copy) copy = Layer::create();
    copySettingsTo(*copy);
    layer_detail::State shown;
    // Replaces the copied model with the animated values of this moment; with no active animation
    // the model values stand.
    if (layer_detail::Access::presentation(*this, ns::Clock::mediaTime(), shown)) copy->model_ = shown;
    return copy;
}

AnimationValue Layer::valueForKeyPath(std::string_view keyPath) const {
    return layer_detail::getValue(model_, layer_detail::parseKeyPath(keyPath));
}

AnimationValue Layer::presentationValueForKeyPath(std::string_view keyPath) const {
    layer_detail::State shown;
    const auto p = layer_detail::parseKeyPath(keyPath);
    if (layer_detail::Access::presentation(*this, ns::Clock::mediaTime(), shown))
        return layer_detail::getValue(shown, p);
    return layer_detail::getValue(model_, p);
}

void Layer::renderInContext(cg::Context& ctx) { render_internal::renderInContext(*this, ctx); }

}  // namespace ca
