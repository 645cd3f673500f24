#pragma once
// UIEvent: one touch event (all touches of the sequence, each in its current
// phase), or a motion such as a shake.

#include <cstdint>
#include <memory>
#include <vector>

#include "ns/Object.h"

namespace ui {

class Touch;
class View;
class Window;
class Event;
using TouchPtr = std::shared_ptr<Touch>;
// NSSet of touches: no touch appears twice.
using TouchSet = std::vector<TouchPtr>;
using EventPtr = std::shared_ptr<Event>;

// UIEventType and UIEventSubtype, UIKit's values.
enum class EventType : std::uint8_t { Touches = 0, Motion = 1, RemoteControl = 2 };
enum class EventSubtype : std::uint8_t { None = 0, MotionShake = 1 };

class Event : public ns::Object {
    ZEL_OBJECT(Event, ns::Object)
public:
    static EventPtr createWithType(EventType type, EventSubtype subtype, double timestamp);

    EventType type() const { return type_; }
    EventSubtype subtype() const { return subtype_; }
    // Seconds on the media clock (ns::Clock::mediaTime).
    double timestamp() const { return timestamp_; }

    const TouchSet& allTouches() const { return touches_; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;

    // For the event source (the application's dispatcher).
    void setTimestamp(double t) { timestamp_ = t; }
    void setTouches(TouchSet touches) { touches_ = std::move(touches); }

private:
    EventType type_ = EventType::Touches;
    EventSubtype subtype_ = EventSubtype::None;
    double timestamp_ = 0;
    TouchSet touches_;
};

}  // namespace ui
