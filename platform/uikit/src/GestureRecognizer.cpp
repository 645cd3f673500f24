#include "ui/GestureRecognizer.h"

#include <algorithm>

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
    std::erase_if(list, [](const std::weak_ptr<Touch>& w) { return w.expired(); });
    return std::any_of(list.begin(), list.end(), [&](const std::weak_ptr<Touch>& w) { return w.lock() == t; });
}

// True while the window hands a touch event to the recognisers: a touch in
// its Began phase has not reached its view yet then.
bool& delivering() {
    static bool d = false;
    return d;
}

bool takes(GestureRecognizerState s) {
    return s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed ||
           s == GestureRecognizerState::Ended;
}

}  // namespace gesture_detail

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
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
}

void GestureRecognizer::setEnabled(bool on) {
    enabled_ = on;
    if (!on && (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed))
        setState(GestureRecognizerState::Cancelled);
}

void GestureRecognizer::requireGestureRecognizerToFail(const GestureRecognizerPtr& other) {
    if (!other || other.get() == this) return;
    mustFail_.push_back(other);
    other->waiting_.push_back(weakSelf<GestureRecognizer>());
}

cg::Point GestureRecognizer::locationInView(const View* view) const {
    cg::Point p = lastLocation_;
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

void GestureRecognizer::touchesCancelled(const TouchSet&, const EventPtr&) {
    if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Cancelled);
    else if (state_ == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

bool GestureRecognizer::mayBegin() {
    if (auto d = delegate_.lock()) {
        auto ok = d->gestureRecognizerShouldBegin(*this);
        if (ok && !*ok) return false;
    }
    return true;
}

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
    auto actions = actions_;
    for (auto& a : actions) a(*this);
}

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
            pending_ = s;
            return;
        }
        state_ = s;
        pending_.reset();
        // What waits for this one to fail fails now; others on the same touches are excluded.
        for (auto& w : waiting_)
            if (auto o = w.lock(); o && o->state_ == GestureRecognizerState::Possible)
                o->setState(GestureRecognizerState::Failed);
        for (auto& t : touches_)
            for (auto& o : t->gestureRecognizers()) {
                if (o.get() == this || o->state_ != GestureRecognizerState::Possible) continue;
                if (!canPreventGestureRecognizer(*o) || !o->canBePreventedByGestureRecognizer(*this)) continue;
                if (simultaneousWith(*o)) continue;
                o->setState(GestureRecognizerState::Failed);
            }
        // The views lose the touches the gesture took, before its actions run.
        if (cancelsTouches_)
            for (auto& t : TouchSet(touches_)) {
                if (gesture_detail::isCancelled(t)) continue;
                gesture_detail::cancelledTouches().push_back(t);
                bool reachedView = t->phase() != TouchPhase::Began || !gesture_detail::delivering();
                if (reachedView && t->view()) t->view()->touchesCancelled({t}, nullptr);
            }
        fire();
        finishIfOver();
        return;
    }
    if (s == GestureRecognizerState::Failed) {
        if (state_ != GestureRecognizerState::Possible) return;
        state_ = s;
        pending_.reset();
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
    setState(s);
}

void GestureRecognizer::finishIfOver() {
    if (!touches_.empty() || pending_) return;
    if (state_ == GestureRecognizerState::Ended || state_ == GestureRecognizerState::Cancelled ||
        state_ == GestureRecognizerState::Failed)
        resetAll();
}

void GestureRecognizer::resetAll() {
    state_ = GestureRecognizerState::Possible;
    pending_.reset();
    touches_.clear();
    reset();
}

std::vector<TouchPtr> GestureRecognizer::deliverTouches(Window& window, const EventPtr& event) {
    std::vector<TouchPtr> withheld;
    if (!event) return withheld;
    gesture_detail::delivering() = true;
    struct Done {
        ~Done() { gesture_detail::delivering() = false; }
    } done;
    for (const auto& t : event->allTouches()) {
        if (t->window().get() != &window || t->phase() == TouchPhase::Stationary) continue;
        auto recognizers = t->gestureRecognizers();
        bool taken = false;
        for (auto& g : recognizers) {
            if (!g->enabled_ || !g->view_) continue;
            bool tracked = std::find(g->touches_.begin(), g->touches_.end(), t) != g->touches_.end();
            TouchSet one{t};
            switch (t->phase()) {
                case TouchPhase::Began: {
                    if (g->pending_ || g->state_ == GestureRecognizerState::Failed ||
                        g->state_ == GestureRecognizerState::Cancelled || g->state_ == GestureRecognizerState::Ended)
                        break;
                    if (auto d = g->delegate_.lock()) {
                        auto ok = d->gestureRecognizerShouldReceiveTouch(*g, *t);
                        if (ok && !*ok) break;
                    }
                    g->touches_.push_back(t);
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
            bool holds = std::find(g->touches_.begin(), g->touches_.end(), t) != g->touches_.end();
            if (holds && g->cancelsTouches_ && gesture_detail::takes(g->state_)) taken = true;
            if (t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled) {
                std::erase(g->touches_, t);
                g->finishIfOver();
            }
        }
        if (taken && !gesture_detail::isCancelled(t)) {
            gesture_detail::cancelledTouches().push_back(t);
            if (t->phase() != TouchPhase::Began && t->view()) t->view()->touchesCancelled({t}, event);
        }
        if (gesture_detail::isCancelled(t)) withheld.push_back(t);
    }
    return withheld;
}

}  // namespace ui
