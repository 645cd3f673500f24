#pragma once
// UIResponder: the chain that touches, motions, scroll-wheel turns and the
// first-responder status travel along. Each operation that a responder does
// not handle goes to nextResponder(): view -> its view delegate (the view
// controller) -> superview -> window -> application -> application delegate.

#include <memory>

#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ui/Event.h"

namespace ui {

class Responder : public ns::Object {
    ZEL_OBJECT(Responder, ns::Object)
public:
    // Where unhandled events go next; null at the end of the chain.
    virtual std::shared_ptr<Responder> nextResponder();

    // First responder: the responder that takes key input (one per window).
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }

    // Touches of one phase for this responder; by default passed on.
    virtual void touchesBegan(const TouchSet& touches, const EventPtr& event);
    virtual void touchesMoved(const TouchSet& touches, const EventPtr& event);
    virtual void touchesEnded(const TouchSet& touches, const EventPtr& event);
    virtual void touchesCancelled(const TouchSet& touches, const EventPtr& event);

    // Motions (shake); by default passed on.
    virtual void motionBegan(EventSubtype motion, const EventPtr& event);
    virtual void motionEnded(EventSubtype motion, const EventPtr& event);
    virtual void motionCancelled(EventSubtype motion, const EventPtr& event);

    // A turn of a mouse wheel over the responder: the change of content
    // offset it asks for, in points (positive y shows what lies further
    // down). True when someone on the chain took it.
    virtual bool scrollWheel(cg::Vector delta);
};

using ResponderPtr = std::shared_ptr<Responder>;

}  // namespace ui
