#pragma once
// UIView: a rectangle on a ca::Layer with subviews, layout, drawing, hit
// testing and block animations.
//
// Ownership: a view owns its subviews and its layer; the superview is a
// plain back-pointer the tree keeps right. The view is its layer's delegate:
// it turns the layer's implicit animations off, except for changes made
// inside a view animation, which animate as that animation says.
//
// The update cycle: setNeedsLayout (and a change of the bounds size) asks for
// layoutSubviews, setNeedsDisplay for drawRect; both run once per turn of the
// main run loop, before it waits (layout first, then drawing), or at once
// through layoutIfNeeded. A view draws with drawRect only when its class
// overrides it; the context (ui::GraphicsGetCurrentContext) has the
// top-left origin in the bounds' coordinates.
//
// Subclasses declare themselves with ZEL_VIEW(Class, Super) (ZEL_OBJECT plus
// createWithFrame), override initWithFrame and call the base first.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ca/Layer.h"
#include "cg/AffineTransform.h"
#include "cg/Geometry.h"
#include "ui/Color.h"
#include "ui/Event.h"
#include "ui/Responder.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;
using ViewPtr = std::shared_ptr<View>;

// UIViewContentMode, UIKit's values: how the layer's contents fill the bounds.
enum class ViewContentMode : std::uint8_t {
    ScaleToFill = 0,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,  // as ScaleToFill, and drawn again when the bounds change size
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// UIViewAutoresizing: the parts of the frame that take up a change of the
// superview's bounds size (several share it in proportion to their sizes).
using ViewAutoresizing = unsigned;
inline constexpr ViewAutoresizing ViewAutoresizingNone = 0;
inline constexpr ViewAutoresizing ViewAutoresizingFlexibleLeftMargin = 1u << 0;
inline constexpr ViewAutoresizing ViewAutoresizingFlexibleWidth = 1u << 1;
inline constexpr ViewAutoresizing ViewAutoresizingFlexibleRightMargin = 1u << 2;
inline constexpr ViewAutoresizing ViewAutoresizingFlexibleTopMargin = 1u << 3;
inline constexpr ViewAutoresizing ViewAutoresizingFlexibleHeight = 1u << 4;
inline constexpr ViewAutoresizing ViewAutoresizingFlexibleBottomMargin = 1u << 5;

// UIViewAnimationCurve, UIKit's values.
enum class ViewAnimationCurve : std::uint8_t { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

// UIViewAnimationOptions, UIKit's bits.
using ViewAnimationOptions = unsigned;
inline constexpr ViewAnimationOptions ViewAnimationOptionLayoutSubviews = 1u << 0;
// Without it, animated views take no touches until their animation ends.
inline constexpr ViewAnimationOptions ViewAnimationOptionAllowUserInteraction = 1u << 1;
// Starts from what is on screen rather than from the model value.
inline constexpr ViewAnimationOptions ViewAnimationOptionBeginFromCurrentState = 1u << 2;
inline constexpr ViewAnimationOptions ViewAnimationOptionRepeat = 1u << 3;
inline constexpr ViewAnimationOptions ViewAnimationOptionAutoreverse = 1u << 4;
// A nested animation takes the outer one's duration and curve unless these are set.
inline constexpr ViewAnimationOptions ViewAnimationOptionOverrideInheritedDuration = 1u << 5;
inline constexpr ViewAnimationOptions ViewAnimationOptionOverrideInheritedCurve = 1u << 6;
// A transition lets the changes in its block animate too.
inline constexpr ViewAnimationOptions ViewAnimationOptionAllowAnimatedContent = 1u << 7;
// transitionFromView hides and shows the views instead of removing and adding them.
inline constexpr ViewAnimationOptions ViewAnimationOptionShowHideTransitionViews = 1u << 8;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseInOut = 0u << 16;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseIn = 1u << 16;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseOut = 2u << 16;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveLinear = 3u << 16;
// Transitions; the flips and curls are drawn as a cross-dissolve.
inline constexpr ViewAnimationOptions ViewAnimationOptionTransitionNone = 0u << 20;
inline constexpr ViewAnimationOptions ViewAnimationOptionTransitionFlipFromLeft = 1u << 20;
inline constexpr ViewAnimationOptions ViewAnimationOptionTransitionFlipFromRight = 2u << 20;
inline constexpr ViewAnimationOptions ViewAnimationOptionTransitionCurlUp = 3u << 20;
inline constexpr ViewAnimationOptions ViewAnimationOptionTransitionCurlDown = 4u << 20;
inline constexpr ViewAnimationOptions ViewAnimationOptionTransitionCrossDissolve = 5u << 20;
inline constexpr ViewAnimationOptions ViewAnimationOptionTransitionFlipFromTop = 6u << 20;
inline constexpr ViewAnimationOptions ViewAnimationOptionTransitionFlipFromBottom = 7u << 20;

struct ViewAnimationAccess;

}  // namespace ui

// In a view class body instead of ZEL_OBJECT: also createWithFrame, which
// makes the view and runs its initWithFrame.
#define ZEL_VIEW(ClassName, SuperName)                                       \
    ZEL_OBJECT(ClassName, SuperName)                                         \
public:                                                                      \
    template <class Self_ = ClassName>                                       \
    static std::shared_ptr<Self_> createWithFrame(const ::cg::Rect& frame) { \
        auto v = std::make_shared<Self_>();                                  \
        v->initWithFrame(frame);                                             \
        return v;                                                            \
    }                                                                        \
                                                                             \
private:

namespace ui {

class View : public Responder, public ca::LayerDelegate {
    ZEL_VIEW(View, Responder)
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    View();
    ~View() override;

    // init is initWithFrame with the zero rectangle, or with the frame of an
    // InitFrameScope open on this thread (how a collection view makes its
    // cells with the item's frame through the class registry).
    void init() override;
    class InitFrameScope {
    public:
        explicit InitFrameScope(const cg::Rect& frame);
        ~InitFrameScope();
        InitFrameScope(const InitFrameScope&) = delete;
        InitFrameScope& operator=(const InitFrameScope&) = delete;

    private:
        const cg::Rect* previous_;
        cg::Rect frame_;
    };
    // Makes the layer (makeLayer) and sets the frame.
    virtual void initWithFrame(const cg::Rect& frame);

    const ca::LayerPtr& layer() const { return layer_; }

    // Geometry: the frame in the superview's coordinates (the bounding box
    // when transformed), the bounds in the view's own, the centre in the
    // superview's.
    cg::Rect frame() const;
    virtual void setFrame(const cg::Rect& frame);
    cg::Rect bounds() const;
    virtual void setBounds(const cg::Rect& bounds);
    cg::Point center() const;
    virtual void setCenter(cg::Point center);
    cg::AffineTransform transform() const;
    virtual void setTransform(const cg::AffineTransform& transform);

    // Look.
    double alpha() const;
    virtual void setAlpha(double alpha);
    bool isHidden() const;
    virtual void setHidden(bool hidden);
    bool isOpaque() const { return opaque_; }
    virtual void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const;
    virtual void setClipsToBounds(bool clips);
    // Pattern colours tile their image. nullopt is nil (no background).
    std::optional<Color> backgroundColor() const;
    virtual void setBackgroundColor(std::optional<Color> color);
    ViewContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(ViewContentMode mode);
    // The colour tinted content is drawn in: the view's own, else its
    // superview's, else the system blue. Setting it (or moving the view under
    // another tint) tells the view and the descendants that inherit it.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    virtual void tintColorDidChange() {}

    // Identity and interaction.
    long tag() const { return tag_; }
    virtual void setTag(long tag) { tag_ = tag; }
    // This view or the first descendant (depth first, in subview order) with the tag.
    ViewPtr viewWithTag(long tag);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    virtual void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // Off: the view takes only the first of several touches.
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    // On: while the view is touched no other view of the window takes a touch, and the reverse.
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // Autoresizing.
    ViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(ViewAutoresizing mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    // Applies the mask for a superview whose bounds size was oldSize.
    virtual void resizeWithOldSuperviewSize(cg::Size oldSize);

    // The tree. Subviews are in drawing order, the front one last.
    View* superview() const { return superview_; }
    const std::vector<ViewPtr>& subviews() const {
        if (holes_) compactSubviews();
        return subviews_;
    }
    // The window at the root of the tree, or null.
    Window* window() const;
    // True for the view itself too.
    bool isDescendantOfView(const View* view) const;
    // A subview already here moves to the front.
    void addSubview(const ViewPtr& view);
    // An index past the end appends.
    void insertSubviewAtIndex(const ViewPtr& view, std::size_t index);
    // A sibling that is not a subview: the view goes to the front.
    void insertSubviewAboveSubview(const ViewPtr& view, const View* sibling);
    void insertSubviewBelowSubview(const ViewPtr& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    // exchangeSubviewAtIndex:withSubviewAtIndex: (indices out of range: nothing).
    void exchangeSubviewAtIndex(std::size_t index1, std::size_t index2);
    virtual void removeFromSuperview();

    // Notifications of the tree's changes; they do nothing here.
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(Window* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // Layout.
    void setNeedsLayout();
    // Lays out now what waits for layout, from the topmost ancestor that does.
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    // Places the subviews; nothing here (autoresizing has already run).
    virtual void layoutSubviews();
    // The size the view would like within size: its current size here.
    virtual cg::Size sizeThatFits(cg::Size size) const;
    // The bounds take sizeThatFits(the current size); the frame's origin stays.
    virtual void sizeToFit();

    // Drawing.
    virtual void drawRect(const cg::Rect& rect);
    // Nothing for a view whose class does not override drawRect.
    void setNeedsDisplay();
    // The whole view is drawn again.
    void setNeedsDisplayInRect(const cg::Rect& rect);

    // Coordinates. A null view is the window (the tree's root when there is
    // no window); views of other trees are reached through the screen.
    cg::Point convertPointToView(cg::Point point, const View* view) const;
    cg::Point convertPointFromView(cg::Point point, const View* view) const;
    cg::Rect convertRectToView(const cg::Rect& rect, const View* view) const;
    cg::Rect convertRectFromView(const cg::Rect& rect, const View* view) const;

    // Hit testing, point in the view's own coordinates. Hidden views, views
    // with alpha below 0.01, views that take no touches (and those in an
    // animation that does not allow them) answer null; otherwise the
    // frontmost subview's answer, or this view when pointInside.
    virtual ViewPtr hitTest(cg::Point point, const EventPtr& event);
    // Inside the bounds.
    virtual bool pointInside(cg::Point point, const EventPtr& event) const;

    // The responder chain: the view delegate, else the superview.
    ResponderPtr nextResponder() override;
    // Needs a window and canBecomeFirstResponder; the window's current first
    // responder resigns first.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;
    // Makes the first responder resign when it is this view or inside it;
    // force resigns it even when it does not want to.
    virtual bool endEditing(bool force);

    // Hook for the view controller that owns this view: it comes next in
    // the responder chain. Held weakly.
    ResponderPtr viewDelegate() const { return viewDelegate_.lock(); }
    void setViewDelegate(std::weak_ptr<Responder> delegate) { viewDelegate_ = std::move(delegate); }

    // The gesture recognisers attached to this view, in the order added.
    virtual std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() const { return gestureRecognizers_; }
    // Defined with the recognisers (GestureRecognizer.cpp).
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);

    // The text a person sees in the view (a label's, a button's title), for
    // finding views in tests; empty here.
    virtual std::string visibleText() const { return {}; }

    // Block animations. Changes of frame, bounds, centre, transform, alpha
    // and background colour made in animations (layout run there included)
    // animate over duration on the run loop's clock. completion runs once
    // every animation made has ended: finished is false when one of them was
    // removed or replaced by another animation of the same property; with
    // nothing to animate it runs at the next turn with true. A duration of 0
    // or less changes at once.
    static void animateWithDuration(double duration, double delay, ViewAnimationOptions options,
                                    const Animations& animations, Completion completion);
    static void animateWithDuration(double duration, const Animations& animations, Completion completion);
    static void animateWithDuration(double duration, const Animations& animations);
    // Changes made in animations appear through the transition's motion over
    // the view (without their own animations unless AllowAnimatedContent).
    static void transitionWithView(const ViewPtr& view, double duration, ViewAnimationOptions options,
                                   const Animations& animations, Completion completion);
    // Replaces fromView by toView in its superview (or hides one and shows
    // the other with ShowHideTransitionViews) with a transition over the superview.
    static void transitionFromView(const ViewPtr& fromView, const ViewPtr& toView, double duration,
                                   ViewAnimationOptions options, Completion completion);

    // The begin/commit form. Between the two, changes animate with the
    // settings made; defaults: 0.2 s, no delay, ease-in-out, no repeat.
    static void beginAnimations(std::string animationID = {}, void* context = nullptr);
    static void commitAnimations();
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(ViewAnimationCurve curve);
    // Cycles (fractions allowed).
    static void setAnimationRepeatCount(double count);
    static void setAnimationRepeatAutoreverses(bool on);
    static void setAnimationBeginsFromCurrentState(bool on);
    // The delegate is held weakly; the selectors run only while it lives.
    static void setAnimationDelegate(const std::shared_ptr<ns::Object>& delegate);
    // Runs when the first animation starts.
    static void setAnimationWillStartSelector(std::function<void(const std::string& animationID, void* context)> fn);
    // Runs when every animation has ended, as the completion of the block form.
    static void setAnimationDidStopSelector(
        std::function<void(const std::string& animationID, bool finished, void* context)> fn);

protected:
    // The tint set on this view itself, if any.
    const std::optional<Color>& explicitTintColor() const { return tint_; }

    // The layer class: a plain ca::Layer here.
    virtual ca::LayerPtr makeLayer();

    // ca::LayerDelegate.
    void drawLayerInContext(ca::Layer& layer, cg::Context& ctx) override;
    std::optional<ca::AnimationPtr> actionForLayerForKey(ca::Layer& layer, std::string_view key) override;

private:
    friend struct ViewAnimationAccess;
    friend class UpdateCycle;

    // Whether drawRect is overridden by the view's class.
    bool drawsContent() const;
    void boundsSizeChanged(cg::Size oldSize);
    void attachSubview(const ViewPtr& view, std::size_t index);
    void compactSubviews() const;
    void tintChanged();
    void layoutSubtree();
    void markAncestorsForLayout();
    static void notifyWillMoveToWindow(View& view, Window* newWindow, Window* oldWindow);
    static void notifyDidMoveToWindow(View& view);

    ca::LayerPtr layer_;
    View* superview_ = nullptr;
    // A removed subview leaves an empty slot, closed up when the list is next
    // read or added to, so that taking thousands of views out one by one does
    // not move the rest each time. slot_ is this view's place in its
    // superview's list.
    mutable std::vector<ViewPtr> subviews_;
    mutable std::size_t holes_ = 0;
    mutable std::size_t slot_ = 0;
    std::weak_ptr<Responder> viewDelegate_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
    long tag_ = 0;
    ViewContentMode contentMode_ = ViewContentMode::ScaleToFill;
    ViewAutoresizing autoresizingMask_ = ViewAutoresizingNone;
    int animationsBlockingTouches_ = 0;
    bool opaque_ = true;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    std::optional<Color> tint_;
    bool exclusiveTouch_ = false;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = false;
    bool subtreeNeedsLayout_ = false;
};

}  // namespace ui
