#pragma once
// Turns touch input (identifier, phase, screen point) into UITouch objects
// of one touch event: finds the window and view a touch begins in, keeps
// the exclusive-touch and single-touch rules, counts taps, and hands the
// event to the touch's window.

#include <limits>
#include <map>
#include <memory>

#include "cg/Geometry.h"
#include "ui/Event.h"
#include "ui/Touch.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

class Application;

class EventDispatcher {
public:
    // A tap follows the last one when it begins this soon after that ended, this near it.
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 10;

    explicit EventDispatcher(Application& app) : app_(app) {}

    TouchPtr handleTouch(int identifier, TouchPhase phase, cg::Point screenPoint);
    // The frontmost visible window's view at the point, with its window.
    ViewPtr viewAt(cg::Point screenPoint, WindowPtr* window);

private:
    struct Active {
        TouchPtr touch;
        cg::Point start;  // screen
        bool tap = true;  // has not moved away from where it began
    };
    struct LastTap {
        double time = -std::numeric_limits<double>::infinity();
        cg::Point point;
        std::weak_ptr<View> view;
        unsigned count = 0;
    };

    TouchPtr begin(int identifier, cg::Point screenPoint, double now);
    void deliver(const TouchPtr& touch, double now);

    Application& app_;
    std::map<int, Active> active_;
    EventPtr event_;
    LastTap last_;
};

}  // namespace ui
