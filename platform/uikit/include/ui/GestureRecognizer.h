#pragma once
// UIGestureRecognizer: watches the touches of its view (and the view's
// subviews) before the views get them, and calls its actions as its state
// moves: Possible -> Began -> Changed... -> Ended (continuous gestures) or
// Possible -> Recognized (discrete), or Failed / Cancelled.
//
// The window hands every touch to the recognisers of the touched view and
// its ancestors first (deliverTouches). Once a recogniser begins or
// recognises with cancelsTouchesInView, the view gets touchesCancelled for
// those touches and no more of them. A recogniser that must wait for
// another to fail (requireGestureRecognizerToFail) holds its recognition
// until the other fails, and is dropped when the other recognises.
// A recognised gesture makes the others on the same touches fail, unless
// the delegate lets them recognise simultaneously.
//
// While a recogniser may still recognise (Possible), it holds touches back
// from the view: with delaysTouchesBegan a touch's touchesBegan (and what
// follows) reaches the view only once the recogniser fails, and never when
// it recognises; with delaysTouchesEnded (the default) a touch's end waits
// the same way (a tap waiting for its second tap) and turns into
// touchesCancelled when the recogniser recognises.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ui/Event.h"
#include "ui/Touch.h"

namespace ui {

class GestureRecognizer;
class View;
class Window;
using GestureRecognizerPtr = std::shared_ptr<GestureRecognizer>;

// UIGestureRecognizerState, UIKit's values.
enum class GestureRecognizerState : std::uint8_t {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // nullopt: does not answer (yes).
    virtual std::optional<bool> gestureRecognizerShouldBegin(GestureRecognizer& g) {
        (void)g;
        return std::nullopt;
    }
    virtual std::optional<bool> gestureRecognizerShouldReceiveTouch(GestureRecognizer& g, const Touch& touch) {
        (void)g, (void)touch;
        return std::nullopt;
    }
    // nullopt: does not answer (no).
    virtual std::optional<bool> gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        GestureRecognizer& g, GestureRecognizer& other) {
        (void)g, (void)other;
        return std::nullopt;
    }
};

class GestureRecognizer : public ns::Object {
    ZEL_OBJECT(GestureRecognizer, ns::Object)
public:
    using Action = std::function<void(GestureRecognizer& sender)>;

    // initWithTarget:action: with a callable.
    template <class Self_>
    static std::shared_ptr<Self_> createWithAction(Action action) {
        auto g = Self_::template create<Self_>();
        g->addTarget(std::move(action));
        return g;
    }
    void addTarget(Action action) { actions_.push_back(std::move(action)); }

    GestureRecognizerState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    // Off: a gesture in progress is cancelled.
    void setEnabled(bool on);
    View* view() const { return view_; }
    bool cancelsTouchesInView() const { return cancelsTouches_; }
    void setCancelsTouchesInView(bool on) { cancelsTouches_ = on; }
    bool delaysTouchesBegan() const { return delaysBegan_; }
    void setDelaysTouchesBegan(bool on) { delaysBegan_ = on; }
    bool delaysTouchesEnded() const { return delaysEnded_; }
    void setDelaysTouchesEnded(bool on) { delaysEnded_ = on; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }
    void requireGestureRecognizerToFail(const GestureRecognizerPtr& other);

    // The centroid of the tracked touches (the last one's after they end).
    cg::Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    virtual bool canPreventGestureRecognizer(const GestureRecognizer& other) const {
        (void)other;
        return true;
    }
    virtual bool canBePreventedByGestureRecognizer(const GestureRecognizer& other) const {
        (void)other;
        return true;
    }

    // What concrete recognisers look at.
    virtual void touchesBegan(const TouchSet& touches, const EventPtr& event) { (void)touches, (void)event; }
    virtual void touchesMoved(const TouchSet& touches, const EventPtr& event) { (void)touches, (void)event; }
    virtual void touchesEnded(const TouchSet& touches, const EventPtr& event) { (void)touches, (void)event; }
    virtual void touchesCancelled(const TouchSet& touches, const EventPtr& event);
    // Back to Possible once a gesture is over.
    virtual void reset() {}

    // The window's delivery: hands the event's touches to their recognisers;
    // true for a touch its view must no longer get (it has been cancelled).
    static std::vector<TouchPtr> deliverTouches(Window& window, const EventPtr& event);

    // Whether the touch has been taken from its view (it heard, or will
    // hear, touchesCancelled, or never heard of it).
    static bool isTouchCancelledForView(const TouchPtr& touch);
    // Takes the touch from its view without a gesture: a view that has it
    // hears touchesCancelled; one it was held back from never hears of it.
    static void cancelTouchForView(const TouchPtr& touch, const EventPtr& event);

    // For View::addGestureRecognizer.
    void setView(View* view) { view_ = view; }

protected:
    // Moves the state, running the checks (delegate, failure requirements,
    // exclusion) and the actions.
    void setState(GestureRecognizerState state);
    const TouchSet& trackedTouches() const { return touches_; }
    // The touches this one holds back (delaysTouchesBegan) reach their views
    // now, while it may still recognise.
    void releaseDelayedTouches();

private:
    bool mayBegin();
    void fire();
    void otherFailed();
    void finishIfOver();
    void resetAll();
    bool simultaneousWith(GestureRecognizer& other);
    static void holdBack(const TouchPtr& t, const EventPtr& event,
                         const std::vector<std::pair<GestureRecognizer*, std::uint64_t>>& saw);

    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    std::optional<GestureRecognizerState> pending_;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
    bool delaysBegan_ = false;
    bool delaysEnded_ = true;
    View* view_ = nullptr;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> waiting_;
    std::vector<Action> actions_;
    TouchSet touches_;
    cg::Point lastLocation_;
    Window* lastWindow_ = nullptr;
    std::uint64_t resets_ = 0;
};

}  // namespace ui
