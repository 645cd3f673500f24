/*
 * Runs gesture recognisers and decides which touches their views get to see. deliverTouches passes
 * each changed touch to its recognisers, whose callbacks move them along through setState, and
 * returns the touches their views must not get now. A starting gesture fails its rivals and may
 * take touches from the views, while delayed touches wait in heldTouches() until releaseHolds
 * replays or drops them. The cancelled list, the held list and the delivering flag are shared by
 * all recognisers, so they describe touches across views.
 */
#include "ui/GestureRecognizer.h"

#include <algorithm>

#include "ns/Singleton.h"
#include "ui/View.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS_NAMED(ui::GestureRecognizer, "UIGestureRecognizer")

namespace ui {

namespace gesture_detail {

// Touches already cancelled for their views.
std::vector<std::weak_ptr<Touch>>& cancelledTouches() {
    static std::vector<std::weak_ptr<Touch>> list;
    return list;
}

bool isCancelled(const TouchPtr& t) {
    auto& list = cancelledTouches();
    // Expired entries are swept on each query, which keeps the list from growing with touches that
    // no longer exist.
    std::erase_if(list, [](const std::weak_ptr<Touch>& w) { return w.expired(); });
    return std::any_of(list.begin(), list.end(), [&](const std::weak_ptr<Touch>& w) { return w.lock() == t; });
}

// True while the window hands a touch event to the recognisers: a touch in
// its Began phase has not reached its view yet then.
bool& delivering() {
    static bool d = false;
    return d;
}

// A touch held back from its view by recognisers that may still recognise:
// its touchesBegan (delaysTouchesBegan) and / or its end (delaysTouchesEnded).
struct Held {
    TouchPtr touch;
    EventPtr event;
    // Set when the view has yet to receive touchesBegan; ended is the same for the touch's end.
    // Both are set when a touch began and ended while held.
    bool began = false;
    bool ended = false;
    std::vector<std::weak_ptr<GestureRecognizer>> holders;
};

std::vector<Held>& heldTouches() {
    static std::vector<Held> list;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // The list owns its touches and events, so a singleton reset empties it to let them go.
        ns::registerSingletonReset([] { heldTouches().clear(); });
    }
    return list;
}

// The pointer points into the vector and is valid until an entry is added or erased.
Held* findHeld(const TouchPtr& t) {
    for (auto& h : heldTouches())
        if (h.touch == t) return &h;
    return nullptr;
}

// The view the touch is delivered to; null for one its view does not take.
View* viewOf(const TouchPtr& t) { return t->reachesView() ? t->view().get() : nullptr; }

void sendEnd(const TouchPtr& t, const EventPtr& event) {
    View* v = viewOf(t);
    if (!v) return;
    if (t->phase() == TouchPhase::Cancelled)
        v->touchesCancelled({t}, event);
    else
        v->touchesEnded({t}, event);
}

// g no longer holds its touches back. taken: it recognised and cancels them,
// so the view never hears a held beginning and hears a held end as cancelled;
// otherwise a touch nobody else holds reaches the view now.
void releaseHolds(GestureRecognizer* g, bool taken) {
    auto& list = heldTouches();
    // The entries are moved out of the list before a view is called, since a view's handler can
    // lead back here and change the list.
    std::vector<Held> due;
    for (auto it = list.begin(); it != list.end();) {
        bool mine = false;
        std::erase_if(it->holders, [&](const std::weak_ptr<GestureRecognizer>& w) {
            auto o = w.lock();
            if (o.get() == g) mine = true;
            return !o || o.get() == g;
        });
        // When taken, one holder settles the touch for the others too. Otherwise the last one
        // decides: with holders A and B, A failing leaves the entry with B, and B failing then
        // releases it.
        if (mine && (taken || it->holders.empty())) {
            due.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& h : due) {
        View* v = viewOf(h.touch);
        if (taken) {
            if (!isCancelled(h.touch)) cancelledTouches().push_back(h.touch);
            // The view saw the beginning and is still waiting for an end, so it gets a cancel. If
            // the beginning was held as well, it hears nothing.
            if (!h.began && h.ended && v) v->touchesCancelled({h.touch}, h.event);
            continue;
        }
        // Beginning before end, so a touch held from start to finish reaches the view in its
        // natural order.
        if (h.began && v) v->touchesBegan({h.touch}, h.event);
        if (h.ended) sendEnd(h.touch, h.event);
    }
}

bool takes(GestureRecognizerState s) {
    return s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed ||
           s == GestureRecognizerState::Ended;
}

}  // namespace gesture_detail

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recogniser belongs to one view at a time, so it leaves the former one first.
    if (recognizer->view() && recognizer->view() != this) recognizer->view()->removeGestureRecognizer(recognizer);
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) != gestureRecognizers_.end())
        return;
    gestureRecognizers_.push_back(recognizer);
    recognizer->setView(this);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (it == gestureRecognizers_.end()) return;
    (*it)->setView(nullptr);
    gestureRecognizers_.erase(it);
    // What it held back is no longer its to hold.
    gesture_detail::releaseHolds(recognizer.get(), false);
}

void GestureRecognizer::setEnabled(bool on) {
    enabled_ = on;
    // A gesture under way ends as Cancelled, which runs its actions; one that is still Possible
    // stops silently.
    if (!on && (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed))
        setState(GestureRecognizerState::Cancelled);
    if (!on) gesture_detail::releaseHolds(this, false);
}

void GestureRecognizer::requireGestureRecognizerToFail(const GestureRecognizerPtr& other) {
    if (!other || other.get() == this) return;
    // Linked both ways with weak pointers: mustFail_ is checked when this one wants to start, and
    // waiting_ lets the other report its failure.
    mustFail_.push_back(other);
    other->waiting_.push_back(weakSelf<GestureRecognizer>());
}

cg::Point GestureRecognizer::locationInView(const View* view) const {
    cg::Point p = lastLocation_;
    // The mean of the tracked touches: (10, 20) and (30, 40) give (20, 30). With none left, the
    // last recorded location serves, so an action run after the fingers lift still has a position.
    if (!touches_.empty()) {
        p = {0, 0};
        for (auto& t : touches_) {
            cg::Point q = t->locationInView(nullptr);
            p.x += q.x;
            p.y += q.y;
        }
        p.x /= static_cast<double>(touches_.size());
        p.y /= static_cast<double>(touches_.size());
    }
    if (!view) return p;
    return view->convertPointFromView(p, nullptr);
}

bool GestureRecognizer::isTouchCancelledForView(const TouchPtr& touch) {
    return touch && gesture_detail::isCancelled(touch);
}

void GestureRecognizer::cancelTouchForView(const TouchPtr& t, const EventPtr& event) {
    if (!t || gesture_detail::isCancelled(t)) return;
    auto* h = gesture_detail::findHeld(t);
    // The view needs a cancel only if it saw the beginning. It has not if that is still held, or
    // if this very delivery is bringing it. Worked out before the erase below, which invalidates
    // h.
    const bool reachedView =
        !(h && h->began) && !(t->phase() == TouchPhase::Began && gesture_detail::delivering());
    if (h) std::erase_if(gesture_detail::heldTouches(), [&](const gesture_detail::Held& x) { return x.touch == t; });
    // Marked before the view is called, so a nested call for the same touch returns at the top.
    gesture_detail::cancelledTouches().push_back(t);
    if (reachedView && gesture_detail::viewOf(t)) t->view()->touchesCancelled({t}, event);
}

void GestureRecognizer::releaseDelayedTouches() { gesture_detail::releaseHolds(this, false); }

void GestureRecognizer::touchesCancelled(const TouchSet&, const EventPtr&) {
    // A gesture that had started is cancelled and runs its actions; one that had not simply fails.
    if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Cancelled);
    else if (state_ == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

// No delegate, or a delegate that returns no answer, counts as yes; just an explicit false
// refuses.
bool GestureRecognizer::mayBegin() {
    if (auto d = delegate_.lock()) {
        auto ok = d->gestureRecognizerShouldBegin(*this);
        if (ok && !*ok) return false;
    }
    return true;
}

// Either delegate can allow it by answering true; a false from one does not override a true from
// the other.
bool GestureRecognizer::simultaneousWith(GestureRecognizer& other) {
    if (auto d = delegate_.lock()) {
        auto ok = d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other);
        if (ok && *ok) return true;
    }
    if (auto d = other.delegate_.lock()) {
        auto ok = d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this);
        if (ok && *ok) return true;
    }
    return false;
}

void GestureRecognizer::fire() {
    auto keep = self<GestureRecognizer>();
    // Iterates over a copy, as an action may add or remove actions.
    auto actions = actions_;
    for (auto& a : actions) a(*this);
}

// Handles three kinds of change. Leaving Possible for Began or Ended is a start, which must pass
// the delegate and the failure requirements before it excludes rivals and fires. Failed is
// accepted just from Possible and fires nothing. Other changes are stored and fired as they come.
void GestureRecognizer::setState(GestureRecognizerState s) {
    auto keep = self<GestureRecognizer>();
    bool starting = state_ == GestureRecognizerState::Possible &&
                    (s == GestureRecognizerState::Began || s == GestureRecognizerState::Ended);
    if (starting) {
        if (!mayBegin()) {
            setState(GestureRecognizerState::Failed);
            return;
        }
        bool wait = std::any_of(mustFail_.begin(), mustFail_.end(), [](const std::weak_ptr<GestureRecognizer>& w) {
            auto o = w.lock();
            return o && o->state_ != GestureRecognizerState::Failed;
        });
        if (wait) {
            // The state stays Possible while the wanted one is parked; otherFailed tries again
            // when a required recogniser fails.
            pending_ = s;
            return;
        }
        // Set before the others are failed, so that callbacks they trigger already see this
        // gesture as started.
        state_ = s;
        pending_.reset();
        // What waits for this one to fail fails now; others on the same touches are excluded.
        for (auto& w : waiting_)
            if (auto o = w.lock(); o && o->state_ == GestureRecognizerState::Possible)
                o->setState(GestureRecognizerState::Failed);
        for (auto& t : touches_)
            for (auto& o : t->gestureRecognizers()) {
                if (o.get() == this || o->state_ != GestureRecognizerState::Possible) continue;
                // Both sides have to agree: this one must be able to prevent the other, and the
                // other must be preventable by it.
                if (!canPreventGestureRecognizer(*o) || !o->canBePreventedByGestureRecognizer(*this)) continue;
                if (simultaneousWith(*o)) continue;
                o->setState(GestureRecognizerState::Failed);
            }
        // The views lose the touches the gesture took, before its actions run.
        gesture_detail::releaseHolds(this, cancelsTouches_);
        if (cancelsTouches_)
            for (auto& t : TouchSet(touches_)) {
                // releaseHolds above may have marked this touch already and settled it with its
                // view.
                if (gesture_detail::isCancelled(t)) continue;
                gesture_detail::cancelledTouches().push_back(t);
                // A touch still in its Began phase has not reached the view during delivery.
                // Outside delivery, as when a timer starts the gesture, it has, and the view needs
                // the cancel.
                bool reachedView = t->phase() != TouchPhase::Began || !gesture_detail::delivering();
                if (reachedView && gesture_detail::viewOf(t)) t->view()->touchesCancelled({t}, nullptr);
            }
        fire();
        finishIfOver();
        return;
    }
    if (s == GestureRecognizerState::Failed) {
        if (state_ != GestureRecognizerState::Possible) return;
        state_ = s;
        pending_.reset();
        gesture_detail::releaseHolds(this, false);
        // The waiters are told while the state is still Failed. finishIfOver may reset it to
        // Possible, and their check would then make them go on waiting.
        for (auto& w : waiting_)
            if (auto o = w.lock()) o->otherFailed();
        finishIfOver();
        return;
    }
    state_ = s;
    fire();
    finishIfOver();
}

void GestureRecognizer::otherFailed() {
    if (!pending_) return;
    auto s = *pending_;
    pending_.reset();
    // Goes through the full start again, so the delegate and the remaining requirements are
    // checked once more.
    setState(s);
}

void GestureRecognizer::finishIfOver() {
    // A finished gesture keeps its final state until the last finger lifts, which stops it from
    // accepting new touches meanwhile. A parked start also puts off the reset.
    if (!touches_.empty() || pending_) return;
    if (state_ == GestureRecognizerState::Ended || state_ == GestureRecognizerState::Cancelled ||
        state_ == GestureRecognizerState::Failed)
        resetAll();
}

void GestureRecognizer::resetAll() {
    // Counts resets so that holdBack can tell a recogniser that never decided from one that
    // finished and is Possible again.
    ++resets_;
    state_ = GestureRecognizerState::Possible;
    pending_.reset();
    touches_.clear();
    // Called last, so the override finds the base state already cleared.
    reset();
}

std::vector<TouchPtr> GestureRecognizer::deliverTouches(Window& window, const EventPtr& event) {
    std::vector<TouchPtr> withheld;
    if (!event) return withheld;
    gesture_detail::delivering() = true;
    // The destructor clears the flag even if a callback throws.
    struct Done {
        ~Done() { gesture_detail::delivering() = false; }
    } done;
    for (const auto& t : event->allTouches()) {
        if (t->window().get() != &window || t->phase() == TouchPhase::Stationary) continue;
        // A copy that keeps the recognisers alive through the loop, which also keeps the raw
        // pointers in saw valid.
        auto recognizers = t->gestureRecognizers();
        bool taken = false;
        // The recognisers that saw this touch, and their reset count then.
        std::vector<std::pair<GestureRecognizer*, std::uint64_t>> saw;
        for (auto& g : recognizers) {
            if (!g->enabled_ || !g->view_) continue;
            bool tracked = std::find(g->touches_.begin(), g->touches_.end(), t) != g->touches_.end();
            TouchSet one{t};
            switch (t->phase()) {
                case TouchPhase::Began: {
                    // A recogniser that is finished or waiting to start takes no new fingers.
                    if (g->pending_ || g->state_ == GestureRecognizerState::Failed ||
                        g->state_ == GestureRecognizerState::Cancelled || g->state_ == GestureRecognizerState::Ended)
                        break;
                    if (auto d = g->delegate_.lock()) {
                        auto ok = d->gestureRecognizerShouldReceiveTouch(*g, *t);
                        if (ok && !*ok) break;
                    }
                    g->touches_.push_back(t);
                    // Recorded before the callback, which may ask for the location or start the
                    // gesture.
                    g->lastLocation_ = t->locationInView(nullptr);
                    g->touchesBegan(one, event);
                    break;
                }
                case TouchPhase::Moved:
                    if (!tracked) break;
                    g->lastLocation_ = t->locationInView(nullptr);
                    g->touchesMoved(one, event);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Cancelled:
                    if (!tracked) break;
                    g->lastLocation_ = t->locationInView(nullptr);
                    if (t->phase() == TouchPhase::Ended)
                        g->touchesEnded(one, event);
                    else
                        g->touchesCancelled(one, event);
                    break;
                case TouchPhase::Stationary:
                    break;
            }
            // Looked up again, since a Began touch was added above and a callback may have changed
            // touches_.
            bool holds = std::find(g->touches_.begin(), g->touches_.end(), t) != g->touches_.end();
            if (holds) saw.emplace_back(g.get(), g->resets_);
            // Covers touches that join after the gesture started, which setState did not see when
            // it cancelled the earlier ones.
            if (holds && g->cancelsTouches_ && gesture_detail::takes(g->state_)) taken = true;
            if (t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled) {
                // Removed after the callback, so the recogniser could still count the lifting
                // finger, and before finishIfOver, which resets only when no touches are left.
                std::erase(g->touches_, t);
                g->finishIfOver();
            }
        }
        if (taken) cancelTouchForView(t, event);
        // Comes after the loop, when each recogniser has had its say on this phase.
        if (!gesture_detail::isCancelled(t)) holdBack(t, event, saw);
        if (gesture_detail::isCancelled(t) || gesture_detail::findHeld(t)) withheld.push_back(t);
    }
    return withheld;
}

void GestureRecognizer::holdBack(const TouchPtr& t, const EventPtr& event,
                                 const std::vector<std::pair<GestureRecognizer*, std::uint64_t>>& saw) {
    // Only a recogniser that may still recognise holds a touch back.
    auto undecided = [&](GestureRecognizer* g, bool setting) {
        auto it = std::find_if(saw.begin(), saw.end(), [&](const auto& p) { return p.first == g; });
        // The count must match the one noted in saw. A recogniser seen at 4 that failed and was
        // reset on this touch's end is Possible again but stands at 5, so it holds nothing; one
        // still waiting for another tap stays at 4 and holds.
        return setting && it != saw.end() && it->second == g->resets_ && g->state_ == GestureRecognizerState::Possible;
    };
    auto* h = gesture_detail::findHeld(t);
    const TouchPhase phase = t->phase();
    std::vector<std::weak_ptr<GestureRecognizer>> holders;
    for (auto& [g, resets] : saw) {
        (void)resets;
        // A cancelled touch gets no new holders, as neither delay setting applies to it.
        bool setting = phase == TouchPhase::Began ? g->delaysBegan_ : phase == TouchPhase::Ended && g->delaysEnded_;
        if (undecided(g, setting)) holders.push_back(g->weakSelf<GestureRecognizer>());
    }
    if (phase == TouchPhase::Began) {
        if (!holders.empty()) gesture_detail::heldTouches().push_back({t, event, true, false, std::move(holders)});
        return;
    }
    if (phase != TouchPhase::Ended && phase != TouchPhase::Cancelled) return;
    if (h) {
        // Neither a beginning nor a cancel is sent. The touch is marked cancelled instead, so
        // deliverTouches withholds it from the view.
        if (phase == TouchPhase::Cancelled && h->began) {
            // The view never heard of it.
            std::erase_if(gesture_detail::heldTouches(), [&](const gesture_detail::Held& x) { return x.touch == t; });
            gesture_detail::cancelledTouches().push_back(t);
            return;
        }
        // Joins the entry that already holds the beginning, so one release replays both in order.
        h->ended = true;
        h->event = event;
        // A recogniser may now be listed twice; releaseHolds removes all of its entries at once.
        for (auto& w : holders) h->holders.push_back(w);
        return;
    }
    // The view already has the beginning here, so just the end is held.
    if (!holders.empty()) gesture_detail::heldTouches().push_back({t, event, false, true, std::move(holders)});
}

}  // namespace ui
