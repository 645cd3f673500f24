/*
 * Creates events and picks out the touches that belong to one view or window, keeping their order
 * in the event. The match is by identity, so touches in a subview are not included.
 */
#include "ui/Event.h"

#include "ui/Touch.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Event, "UIEvent")

EventPtr Event::createWithType(EventType type, EventSubtype subtype, double timestamp) {
    auto e = create();
    e->type_ = type;
    e->subtype_ = subtype;
    e->timestamp_ = timestamp;
    return e;
}

TouchSet Event::touchesForView(const View* view) const {
    TouchSet out;
    for (const auto& t : touches_)
        if (t->view().get() == view) out.push_back(t);
    return out;
}

TouchSet Event::touchesForWindow(const Window* window) const {
    TouchSet out;
    for (const auto& t : touches_)
        if (t->window().get() == window) out.push_back(t);
    return out;
}

}  // namespace ui
