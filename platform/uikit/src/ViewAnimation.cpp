// Block and begin/commit view animations on Core Animation's animations.
//
// Each open animation (a block, or beginAnimations up to commitAnimations)
// has settings and a group. While it is open, the views answer their layers'
// actions with basic animations of those settings; each animation reports
// its end to a member of the group, and the group runs the completion once
// it is closed and every member has ended.

#include <algorithm>
#include <cmath>

#include "ViewAnimationInternal.h"
#include "ns/Dispatch.h"
#include "ns/Singleton.h"
#include "ui/View.h"

namespace ui {

// Join raises a view's count and animationDidStop lowers it, so overlapping animations add up:
// with two running on one view the count is 2, and it returns to 0 when both have stopped.
struct ViewAnimationAccess {
    static void blockTouches(View& v, int delta) { v.animationsBlockingTouches_ += delta; }
};

namespace view_animation_detail {

struct Group;

// One animation of a group, as its delegate.
struct Member : ca::AnimationDelegate {
    // Weak, because the group owns its members through its vector; a strong pointer back would
    // keep both alive for good.
    std::weak_ptr<Group> group;
    std::weak_ptr<View> view;
    // Compared by address in join and not followed here.
    const ca::Layer* layer = nullptr;
    std::string key;
    // Kept from the time of joining, so that the stop lowers the count exactly when the join
    // raised it.
    bool blocksTouches = false;
    bool superseded = false;  // replaced by a later animation of the same group
    bool stopped = false;

    void animationDidStart(const ca::AnimationPtr& anim) override;
    void animationDidStop(const ca::AnimationPtr& anim, bool finished) override;
};

// Must be owned by a shared_ptr, since join and finishIfDone take pointers from the object itself.
// The inflight list holds it from creation until its callbacks have run.
struct Group : std::enable_shared_from_this<Group> {
    std::string animationID;
    void* context = nullptr;
    std::weak_ptr<ns::Object> delegate;
    // Tells "no delegate was set" from "the delegate has died", which an expired weak pointer
    // alone can't.
    bool hasDelegate = false;
    std::function<void(const std::string&, void*)> willStart;
    std::function<void(const std::string&, bool, void*)> didStop;
    View::Completion completion;
    std::vector<std::shared_ptr<Member>> members;
    // Members joined but not yet stopped. The group may finish when this is 0 and sealed is true;
    // without sealed, an animation ending early would complete a group that is still open.
    int pending = 0;
    bool allFinished = true;
    bool sealed = false;
    bool started = false;
    bool done = false;

    // With no delegate set the callbacks run regardless; with one set they run only while it
    // lives.
    bool delegateAlive() const { return !hasDelegate || !delegate.expired(); }
    void finishIfDone();
};

// The defaults are what beginAnimations starts from; the block form overwrites most of them in
// settingsFor.
struct Settings {
    double duration = 0.2;
    double delay = 0;
    ViewAnimationCurve curve = ViewAnimationCurve::EaseInOut;
    double repeatCount = 0;
    bool autoreverses = false;
    bool fromCurrentState = false;
    bool allowTouches = false;
    bool animatesChanges = true;  // false inside a transition without animated content
    std::shared_ptr<Group> group;
};

// The open list is a stack with the innermost animation last. Settings leave it on closing, so the
// inflight list is what keeps a group alive while its animations still run.
struct State {
    std::vector<Settings> open;
    std::vector<std::shared_ptr<Group>> inflight;
};

std::shared_ptr<State> state() {
    return ns::sharedInstance<State>([] { return std::make_shared<State>(); });
}

void release(const std::shared_ptr<Group>& g) {
    auto st = state();
    std::erase(st->inflight, g);
}

// Called after each stop and after sealing, and acts once. The done flag is set before the
// callbacks, so a callback that leads back here returns at once. The local pointer keeps the group
// alive while release erases it from the inflight list.
void Group::finishIfDone() {
    if (!sealed || pending > 0 || done) return;
    done = true;
    auto keep = shared_from_this();
    if (completion) completion(allFinished);
    if (didStop && delegateAlive()) didStop(animationID, allFinished, context);
    release(keep);
}

void Member::animationDidStart(const ca::AnimationPtr&) {
    auto g = group.lock();
    // Only the first member to start reports for the group; members with later starts find the
    // flag set.
    if (!g || g->started) return;
    g->started = true;
    if (g->willStart && g->delegateAlive()) g->willStart(g->animationID, g->context);
}

void Member::animationDidStop(const ca::AnimationPtr&, bool finished) {
    // A second stop for the same member would lower both the touch count and pending twice.
    if (stopped) return;
    stopped = true;
    // Done before looking up the group, so touches come back even when the group is gone.
    if (blocksTouches)
        if (auto v = view.lock()) ViewAnimationAccess::blockTouches(*v, -1);
    auto g = group.lock();
    if (!g) return;
    // A replaced animation ends unfinished, but that is no interruption of the group. If a block
    // sets alpha to 0.5 and then to 1, the first animation is cut off and the completion can still
    // receive true.
    if (!finished && !superseded) g->allFinished = false;
    --g->pending;
    g->finishIfDone();
}

ca::MediaTimingFunction timingFor(ViewAnimationCurve curve) {
    switch (curve) {
        case ViewAnimationCurve::EaseIn:
            return ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::EaseIn);
        case ViewAnimationCurve::EaseOut:
            return ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::EaseOut);
        case ViewAnimationCurve::Linear:
            return ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::Linear);
        case ViewAnimationCurve::EaseInOut:
            break;
    }
    return ca::MediaTimingFunction::functionWithName(ca::TimingFunctionName::EaseInEaseOut);
}

ViewAnimationCurve curveFromOptions(ViewAnimationOptions options) {
    // The curve sits in bits 16 and 17: options of 0x20000 shift down to 2, and the mask drops the
    // flags above. With neither bit set the result is enum value 0.
    return static_cast<ViewAnimationCurve>((options >> 16) & 3u);
}

// The view properties that animate: frame, bounds, centre, transform, alpha, background colour.
bool animatesKey(std::string_view key) {
    return key == "bounds" || key == "position" || key == "transform" || key == "opacity" || key == "backgroundColor";
}

// A member of g for an animation of layer's key on view.
std::shared_ptr<Member> join(Group& g, View& view, const ca::Layer& layer, std::string_view key, bool blocksTouches) {
    // Marked before the new animation reaches the layer, where it replaces the one under the same
    // key and so stops it. The new member is not in the list yet and can't mark itself.
    for (auto& m : g.members)
        if (!m->stopped && m->layer == &layer && m->key == key) m->superseded = true;
    auto m = std::make_shared<Member>();
    m->group = g.weak_from_this();
    m->view = view.weakSelf<View>();
    m->layer = &layer;
    m->key = std::string(key);
    m->blocksTouches = blocksTouches;
    if (blocksTouches) ViewAnimationAccess::blockTouches(view, +1);
    g.members.push_back(m);
    // From here on the group waits for this member, so its animation has to be added to a layer;
    // the count comes back down only through animationDidStop.
    ++g.pending;
    return m;
}

void applyTiming(ca::Animation& a, const Settings& s, const ca::Layer& layer) {
    a.setDuration(s.duration);
    a.setTimingFunction(timingFor(s.curve));
    if (s.delay > 0) {
        // The begin time is in the layer's own time: at layer time 100 with a delay of 0.5 it is
        // 100.5. The layer's model already has the new value by then, so without the backwards
        // fill the end state would show during the delay.
        a.setBeginTime(layer.convertTimeFromLayer(ca::CurrentMediaTime(), nullptr) + s.delay);
        a.setFillMode(ca::FillMode::Backwards);
    }
    // Zero means unset and leaves the animation's own default.
    if (s.repeatCount > 0) a.setRepeatCount(s.repeatCount);
    a.setAutoreverses(s.autoreverses);
}

Settings settingsFor(double duration, double delay, ViewAnimationOptions options) {
    auto st = state();
    Settings s;
    s.duration = duration;
    s.delay = delay;
    s.curve = curveFromOptions(options);
    // A nested animation takes duration and curve from the one around it unless the override
    // options say otherwise: a 0.3 second block inside a 1 second block runs for 1 second. Delay,
    // repeat and the other options are not inherited.
    if (!st->open.empty()) {
        const Settings& outer = st->open.back();
        if (!(options & ViewAnimationOptionOverrideInheritedDuration)) s.duration = outer.duration;
        if (!(options & ViewAnimationOptionOverrideInheritedCurve)) s.curve = outer.curve;
    }
    // A repeating animation doesn't end by itself, so the completion waits until it is removed or
    // replaced.
    s.repeatCount = (options & ViewAnimationOptionRepeat) ? ca::kRepeatForever : 0;
    s.autoreverses = options & ViewAnimationOptionAutoreverse;
    s.fromCurrentState = options & ViewAnimationOptionBeginFromCurrentState;
    s.allowTouches = options & ViewAnimationOptionAllowUserInteraction;
    s.group = std::make_shared<Group>();
    st->inflight.push_back(s.group);
    return s;
}

// Closes an animation: its completion runs when its members have ended, or
// at the next turn when it has none.
void seal(const std::shared_ptr<Group>& g) {
    g->sealed = true;
    if (g->pending > 0) return;
    // The next turn is used so that a completion does not run inside the call that opened the
    // animation, even when nothing animated. The inflight list keeps the group alive until then.
    std::weak_ptr<Group> weak = g;
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto group = weak.lock()) group->finishIfDone();
    });
}

// Runs animations inside the open animation s.
void runOpen(Settings s, const View::Animations& animations) {
    // Copied first, because the settings are moved onto the stack and popped before sealing.
    auto group = s.group;
    {
        auto st = state();
        st->open.push_back(std::move(s));
    }
    if (animations) animations();
    auto st = state();
    // Takes whatever is on top, so a beginAnimations inside the block needs its commitAnimations
    // before the block returns.
    if (!st->open.empty()) st->open.pop_back();
    seal(group);
}

// Points into the open vector, so use it at once: the next push or pop can invalidate it.
Settings* current() {
    auto st = state();
    return st->open.empty() ? nullptr : &st->open.back();
}

}  // namespace view_animation_detail

namespace view_animation_internal {

std::optional<ca::AnimationPtr> actionFor(View& view, ca::Layer& layer, std::string_view key) {
    using namespace view_animation_detail;
    const Settings* s = current();
    // An optional holding a null animation, which is an answer in itself: no action. The change
    // then applies at once. A duration of 0 ends here too, and its group completes at the next
    // turn for want of members.
    if (!s || !s->animatesChanges || s->duration <= 0 || !animatesKey(key)) return ca::AnimationPtr{};
    auto a = ca::BasicAnimation::animationWithKeyPath(std::string(key));
    // From the model value; the layer fills in what is shown when none is given.
    if (!s->fromCurrentState) a->setFromValue(layer.valueForKeyPath(key));
    applyTiming(*a, *s, layer);
    a->setDelegate(join(*s->group, view, layer, key, !s->allowTouches));
    return ca::AnimationPtr(a);
}

}  // namespace view_animation_internal

// ---- The block form -----------------------------------------------------------

void View::animateWithDuration(double duration, double delay, ViewAnimationOptions options,
                               const Animations& animations, Completion completion) {
    using namespace view_animation_detail;
    Settings s = settingsFor(duration, delay, options);
    // The completion goes in before the animations run, since the settings and their group are
    // handed on in the next call.
    s.group->completion = std::move(completion);
    runOpen(std::move(s), animations);
}

void View::animateWithDuration(double duration, const Animations& animations, Completion completion) {
    animateWithDuration(duration, 0, 0, animations, std::move(completion));
}

void View::animateWithDuration(double duration, const Animations& animations) {
    animateWithDuration(duration, 0, 0, animations, nullptr);
}

void View::transitionWithView(const ViewPtr& view, double duration, ViewAnimationOptions options,
                              const Animations& animations, Completion completion) {
    using namespace view_animation_detail;
    // The added option keeps the given duration even inside another animation; the curve can still
    // be inherited.
    Settings s = settingsFor(duration, 0, options | ViewAnimationOptionOverrideInheritedDuration);
    s.group->completion = std::move(completion);
    // Without animated content the changes inside apply at once and only the fade is seen.
    s.animatesChanges = options & ViewAnimationOptionAllowAnimatedContent;
    // With no view or no duration the changes still run and the completion follows at the next
    // turn.
    if (view && s.duration > 0) {
        // Added before the changes: it shows the view as it was turning into what they make.
        auto t = ca::Transition::create();
        t->setType(ca::TransitionType::Fade);
        applyTiming(*t, s, *view->layer());
        // Joining before the block runs makes the completion wait for the fade even when the
        // changes add no animations of their own.
        t->setDelegate(join(*s.group, *view, *view->layer(), "transition", !s.allowTouches));
        view->layer()->addAnimation(t, "transition");
    }
    runOpen(std::move(s), animations);
}

void View::transitionFromView(const ViewPtr& fromView, const ViewPtr& toView, double duration,
                              ViewAnimationOptions options, Completion completion) {
    // A null view on either side ends the call without running the completion.
    if (!fromView || !toView) return;
    // Read before the change, which may take fromView out of its superview. Without a superview
    // there is no container to fade, and unless the show/hide option is set nothing is moved, but
    // the completion still runs.
    View* super = fromView->superview();
    auto change = [&] {
        if (options & ViewAnimationOptionShowHideTransitionViews) {
            fromView->setHidden(true);
            toView->setHidden(false);
        } else if (super) {
            super->insertSubviewAboveSubview(toView, fromView.get());
            fromView->removeFromSuperview();
        }
    };
    const ViewPtr container = super ? super->self<View>() : nullptr;
    // The change captures locals by reference, which holds because transitionWithView runs it
    // before returning.
    transitionWithView(container, duration, options & ~ViewAnimationOptionAllowAnimatedContent, change,
                       std::move(completion));
}

// ---- The begin/commit form ----------------------------------------------------

void View::beginAnimations(std::string animationID, void* context) {
    using namespace view_animation_detail;
    auto st = state();
    // Starts from the defaults, 0.2 seconds with ease in and out, and inherits nothing from an
    // enclosing animation.
    Settings s;
    s.group = std::make_shared<Group>();
    s.group->animationID = std::move(animationID);
    s.group->context = context;
    st->inflight.push_back(s.group);
    st->open.push_back(std::move(s));
}

void View::commitAnimations() {
    using namespace view_animation_detail;
    auto st = state();
    // A commit without a matching begin is ignored.
    if (st->open.empty()) return;
    // Copied before the pop destroys the settings.
    auto group = st->open.back().group;
    st->open.pop_back();
    seal(group);
}

// Like the other setters below, acts on the innermost open animation and does nothing when none is
// open. Timing is copied into each animation as it is made, so a call affects only later changes.
void View::setAnimationDuration(double duration) {
    if (auto* s = view_animation_detail::current()) s->duration = duration;
}

void View::setAnimationDelay(double delay) {
    if (auto* s = view_animation_detail::current()) s->delay = delay;
}

void View::setAnimationCurve(ViewAnimationCurve curve) {
    if (auto* s = view_animation_detail::current()) s->curve = curve;
}

void View::setAnimationRepeatCount(double count) {
    // A negative count becomes 0, which applyTiming treats as unset.
    if (auto* s = view_animation_detail::current()) s->repeatCount = std::max(0.0, count);
}

void View::setAnimationRepeatAutoreverses(bool on) {
    if (auto* s = view_animation_detail::current()) s->autoreverses = on;
}

void View::setAnimationBeginsFromCurrentState(bool on) {
    if (auto* s = view_animation_detail::current()) s->fromCurrentState = on;
}

void View::setAnimationDelegate(const std::shared_ptr<ns::Object>& delegate) {
    if (auto* s = view_animation_detail::current()) {
        // Held weakly: once the delegate dies, the start and stop callbacks are skipped. Passing
        // null removes that condition again.
        s->group->delegate = delegate;
        s->group->hasDelegate = delegate != nullptr;
    }
}

void View::setAnimationWillStartSelector(std::function<void(const std::string&, void*)> fn) {
    // Stored in the group rather than the settings, because it is needed after the animation has
    // been committed and its settings are gone.
    if (auto* s = view_animation_detail::current()) s->group->willStart = std::move(fn);
}

void View::setAnimationDidStopSelector(std::function<void(const std::string&, bool, void*)> fn) {
    if (auto* s = view_animation_detail::current()) s->group->didStop = std::move(fn);
}

}  // namespace ui
