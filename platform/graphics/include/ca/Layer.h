#pragma once
// CALayer: a node of the layer tree with Core Animation's geometry, look,
// contents, animations and implicit actions.
//
// Ownership: a layer owns its sublayers and its mask; the superlayer is a
// plain back-pointer that the tree keeps right, and so is the delegate (the
// view that owns the layer clears it before it goes).
//
// Geometry is Core Animation's on a top-left screen: a point p of the layer's
// bounds maps to its superlayer as
//   position + transform(p - bounds.origin - anchorPoint * bounds.size)
// (zPosition adds depth), and the superlayer's sublayerTransform applies about
// the superlayer's anchor point. Every layer flattens its sublayers into its
// own plane, so perspective (m34) comes from a sublayerTransform or a
// transform of the layer itself.
//
// Model and presentation: the accessors read the model values; an animation
// changes only what is drawn and what presentationLayer() answers, at the
// clock's current time (ns::Clock::mediaTime, virtual in tests). Changing an
// animatable property of a layer that has a superlayer runs the action that
// actionForKey() answers: by default an implicit animation of the
// transaction's duration (0.25 s) from the value shown, unless the
// transaction disables actions or the delegate answers otherwise.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ca/Animation.h"
#include "ca/Transform3D.h"
#include "cg/Context.h"
#include "cg/Geometry.h"
#include "cg/Image.h"
#include "cg/Path.h"
#include "ns/Object.h"
#include "ui/Color.h"

namespace ca {

class Layer;
using LayerPtr = std::shared_ptr<Layer>;

// How contents fill the bounds. The edge names are where the picture sits
// on screen (top is the top edge of the bounds).
enum class ContentsGravity : std::uint8_t {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Resize,
    ResizeAspect,
    ResizeAspectFill,
};

// CALayerDelegate; every operation is optional.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    // drawLayer:inContext: -- the context is in the layer's bounds coordinates (top-left).
    virtual void drawLayerInContext(Layer& layer, cg::Context& ctx) {
        (void)layer;
        (void)ctx;
    }
    // actionForLayer:forKey: -- nullopt: no answer (the layer's default
    // action); a null animation: no action at all.
    virtual std::optional<AnimationPtr> actionForLayerForKey(Layer& layer, std::string_view key) {
        (void)layer;
        (void)key;
        return std::nullopt;
    }
};

namespace layer_detail {

// The animatable values; the model and the presentation are each one of these.
struct State {
    cg::Rect bounds{0, 0, 0, 0};
    cg::Point position{0, 0};
    cg::Point anchorPoint{0.5, 0.5};
    double zPosition = 0;
    Transform3D transform;
    Transform3D sublayerTransform;
    double opacity = 1;
    bool hidden = false;
    std::optional<ui::Color> backgroundColor;
    double cornerRadius = 0;
    double borderWidth = 0;
    ui::Color borderColor = ui::Color::blackColor();
    ui::Color shadowColor = ui::Color::blackColor();
    double shadowOpacity = 0;
    double shadowRadius = 3;
    cg::Size shadowOffset{0, -3};
    cg::Rect contentsRect{0, 0, 1, 1};
    // Shape layers.
    std::optional<ui::Color> fillColor = ui::Color::blackColor();
    std::optional<ui::Color> strokeColor;
    double lineWidth = 1;
    double miterLimit = 10;
    double strokeStart = 0;
    double strokeEnd = 1;
    double lineDashPhase = 0;
};

// The renderer's caches for one layer (src/RenderInternal.h).
struct RenderData;
struct RenderDataDeleter {
    void operator()(RenderData* d) const;
};

// One running animation of a layer.
struct AttachedAnimation {
    std::string key;
    AnimationPtr animation;
    double begin = 0;  // on the layer's timeline
    bool started = false;
    bool finished = false;
    std::uint64_t serial = 0;
    std::shared_ptr<void> transitionFrom;  // a transition's picture of the layer before it
    std::vector<std::shared_ptr<void>> completionGroups;
};

struct Access;

}  // namespace layer_detail

class Layer : public ns::Object {
    ZEL_OBJECT(Layer, ns::Object)
public:
    using DrawingFunction = std::function<void(Layer& layer, cg::Context& ctx)>;

    Layer();
    ~Layer() override;

    // Geometry.
    const cg::Rect& bounds() const { return model_.bounds; }
    void setBounds(const cg::Rect& r);
    cg::Point position() const { return model_.position; }
    void setPosition(cg::Point p);
    cg::Point anchorPoint() const { return model_.anchorPoint; }
    void setAnchorPoint(cg::Point p);
    double zPosition() const { return model_.zPosition; }
    void setZPosition(double z);
    // The bounding box of the bounds in the superlayer (position, anchor point and transform applied).
    cg::Rect frame() const;
    // Sets the bounds size and the position; the transform is kept.
    void setFrame(const cg::Rect& r);
    const Transform3D& transform() const { return model_.transform; }
    void setTransform(const Transform3D& t);
    cg::AffineTransform affineTransform() const { return model_.transform.affineTransform(); }
    void setAffineTransform(const cg::AffineTransform& t) { setTransform(Transform3D::makeAffineTransform(t)); }
    const Transform3D& sublayerTransform() const { return model_.sublayerTransform; }
    void setSublayerTransform(const Transform3D& t);

    // Look.
    double opacity() const { return model_.opacity; }
    void setOpacity(double o);
    bool isHidden() const { return model_.hidden; }
    void setHidden(bool h);
    const std::optional<ui::Color>& backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(std::optional<ui::Color> c);
    double cornerRadius() const { return model_.cornerRadius; }
    void setCornerRadius(double r);
    // Clips the contents and sublayers to the bounds (rounded by the corner radius).
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool on);
    // Drawn inside the bounds, above the contents and the sublayers.
    double borderWidth() const { return model_.borderWidth; }
    void setBorderWidth(double w);
    const ui::Color& borderColor() const { return model_.borderColor; }
    void setBorderColor(const ui::Color& c);
    // The shadow takes the shape of shadowPath, or of what the layer and its
    // sublayers draw; it is blurred by shadowRadius and drawn at shadowOffset.
    const ui::Color& shadowColor() const { return model_.shadowColor; }
    void setShadowColor(const ui::Color& c);
    double shadowOpacity() const { return model_.shadowOpacity; }
    void setShadowOpacity(double o);
    double shadowRadius() const { return model_.shadowRadius; }
    void setShadowRadius(double r);
    cg::Size shadowOffset() const { return model_.shadowOffset; }
    void setShadowOffset(cg::Size s);
    const std::optional<cg::Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<cg::Path> p);

    // Contents: a bitmap of contentsScale pixels per point, placed by the gravity.
    const cg::ImageRef& contents() const { return contents_; }
    void setContents(cg::ImageRef image);
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity g);
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double s);
    // The part of the contents shown, in unit coordinates.
    const cg::Rect& contentsRect() const { return model_.contentsRect; }
    void setContentsRect(const cg::Rect& r);

    // The mask's alpha (in this layer's coordinates) cuts this layer and its sublayers.
    const LayerPtr& mask() const { return mask_; }
    void setMask(LayerPtr mask);

    // Keeps the rendered layer (sublayers included) as a bitmap of
    // rasterizationScale pixels per point until something in it changes.
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool on);
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double s);

    // The layer's own timeline: local = (parent - beginTime) * speed + timeOffset.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t);
    double speed() const { return speed_; }
    void setSpeed(double s);
    double timeOffset() const { return timeOffset_; }
    void setTimeOffset(double t);
    // A time of the other layer's timeline (the clock's when null) on this one, and back.
    double convertTimeFromLayer(double t, const Layer* layer) const;
    double convertTimeToLayer(double t, const Layer* layer) const;

    // Drawing. A layer draws its own content (the delegate's drawing, or
    // drawInContext of a subclass) into a backing store of bounds x
    // contentsScale pixels, kept until setNeedsDisplay; that backing store
    // stands in for the contents. Setting a drawing function asks for display.
    LayerDelegate* delegate() const { return delegate_; }
    void setDelegate(LayerDelegate* d) { delegate_ = d; }
    void setDrawingDelegate(DrawingFunction draw);
    // The drawing function, else the delegate's drawLayerInContext.
    virtual void drawInContext(cg::Context& ctx);
    void setNeedsDisplay();
    // The whole layer is drawn again.
    void setNeedsDisplayInRect(const cg::Rect& r);
    bool needsDisplay() const { return needsDisplay_; }
    void displayIfNeeded();
    // Draws the backing store now.
    virtual void display();
    bool needsDisplayOnBoundsChange() const { return needsDisplayOnBoundsChange_; }
    void setNeedsDisplayOnBoundsChange(bool on) { needsDisplayOnBoundsChange_ = on; }

    // The tree.
    Layer* superlayer() const { return superlayer_; }
    const std::vector<LayerPtr>& sublayers() const {
        if (holes_) compact();
        return sublayers_;
    }
    void setSublayers(std::vector<LayerPtr> layers);
    void addSublayer(const LayerPtr& layer);
    // An index past the end appends.
    void insertSublayerAtIndex(const LayerPtr& layer, std::size_t index);
    // A sibling that is not a sublayer of this layer appends (below) or prepends (above).
    void insertSublayerBelow(const LayerPtr& layer, const Layer* sibling);
    void insertSublayerAbove(const LayerPtr& layer, const Layer* sibling);
    // Nothing happens when oldLayer is not a sublayer.
    void replaceSublayer(const Layer* oldLayer, const LayerPtr& newLayer);
    void removeFromSuperlayer();

    // Coordinates (model values). A null layer is the screen space of the
    // tree's root (its superlayer's coordinates).
    cg::Point convertPointFromLayer(cg::Point p, const Layer* layer) const;
    cg::Point convertPointToLayer(cg::Point p, const Layer* layer) const;
    cg::Rect convertRectFromLayer(const cg::Rect& r, const Layer* layer) const;
    cg::Rect convertRectToLayer(const cg::Rect& r, const Layer* layer) const;
    // The farthest descendant (or this layer) that contains p, a point in the
    // superlayer's coordinates; hidden layers and what a masking layer cuts
    // away are skipped.
    LayerPtr hitTest(cg::Point p);
    // p in the layer's bounds coordinates.
    virtual bool containsPoint(cg::Point p) const;

    // Animations. The animation is copied; one added with an empty key can be
    // neither found nor removed by key (removeAllAnimations removes it).
    // Adding under a key in use stops the old animation (finished NO), as
    // removing does; the delegate hears it at the next turn of the main run loop.
    void addAnimation(const AnimationPtr& anim, std::string_view key = {});
    AnimationPtr animationForKey(std::string_view key) const;
    void removeAnimationForKey(std::string_view key);
    void removeAllAnimations();
    // In the order the animations were added.
    std::vector<std::string> animationKeys() const;

    // A copy of this layer (same class, no sublayers, no animations) with the
    // values shown now.
    LayerPtr presentationLayer() const;
    // Nullptr for no action (see the top of this file).
    virtual AnimationPtr actionForKey(std::string_view key);
    // The value of an animatable key path now, model or presentation
    // ("position.x", "transform.rotation.z", "strokeEnd", ...); null for an
    // unknown one.
    AnimationValue valueForKeyPath(std::string_view keyPath) const;
    AnimationValue presentationValueForKeyPath(std::string_view keyPath) const;

    // Draws the layer and its sublayers into ctx in the layer's own
    // coordinates (its position and transform are not applied), model values.
    void renderInContext(cg::Context& ctx);

protected:
    // Subclasses copy their own settings into a presentation copy.
    virtual void copySettingsTo(Layer& other) const;
    // Bookkeeping around a change of an animatable value named key: looks up
    // the action first, then marks the layer for drawing and runs the action.
    void willChangeValue(std::string_view key);
    void didChangeValue(std::string_view key);
    // Marks the layer for drawing again (a change of a value that is not animated).
    void changed();
    layer_detail::State& model() { return model_; }
    const layer_detail::State& model() const { return model_; }
    bool isShapeLayer_ = false;

private:
    friend struct layer_detail::Access;

    void attach(const LayerPtr& layer, std::size_t index);
    void detachFromSuperlayer();
    void compact() const;
    void subtreeChanged();

    layer_detail::State model_;
    Layer* superlayer_ = nullptr;
    Layer* maskOwner_ = nullptr;
    // A removed sublayer leaves an empty slot, closed up when the list is
    // next read or added to, so that taking thousands of layers out one by
    // one does not move the rest each time. slot_ is this layer's place in
    // its superlayer's list.
    mutable std::vector<LayerPtr> sublayers_;
    mutable std::size_t holes_ = 0;
    mutable std::size_t slot_ = 0;
    LayerPtr mask_;
    cg::ImageRef contents_;
    ContentsGravity contentsGravity_ = ContentsGravity::Resize;
    double contentsScale_ = 1;
    std::optional<cg::Path> shadowPath_;
    bool masksToBounds_ = false;
    bool shouldRasterize_ = false;
    double rasterizationScale_ = 1;
    double beginTime_ = 0, speed_ = 1, timeOffset_ = 0;
    bool needsDisplay_ = false;
    bool displays_ = false;  // draws a backing store (display was asked for)
    bool needsDisplayOnBoundsChange_ = false;
    LayerDelegate* delegate_ = nullptr;
    DrawingFunction drawing_;
    std::vector<layer_detail::AttachedAnimation> animations_;
    std::uint64_t generation_ = 1, subtreeGeneration_ = 1;
    AnimationPtr pendingAction_;
    AnimationValue pendingFrom_;
    std::unique_ptr<layer_detail::RenderData, layer_detail::RenderDataDeleter> render_;
};

}  // namespace ca
