#include "ui/Responder.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Responder, "UIResponder")

ResponderPtr Responder::nextResponder() { return nullptr; }

void Responder::touchesBegan(const TouchSet& touches, const EventPtr& event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const EventPtr& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const EventPtr& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const EventPtr& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

void Responder::motionBegan(EventSubtype motion, const EventPtr& event) {
    if (auto next = nextResponder()) next->motionBegan(motion, event);
}

void Responder::motionEnded(EventSubtype motion, const EventPtr& event) {
    if (auto next = nextResponder()) next->motionEnded(motion, event);
}

void Responder::motionCancelled(EventSubtype motion, const EventPtr& event) {
    if (auto next = nextResponder()) next->motionCancelled(motion, event);
}

bool Responder::scrollWheel(cg::Vector delta) {
    auto next = nextResponder();
    return next && next->scrollWheel(delta);
}

}  // namespace ui
