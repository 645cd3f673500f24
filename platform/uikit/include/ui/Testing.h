#pragma once
// The test driver: works the application as a person would, in virtual time
// (ns::Clock), through the same path as the hosts' input (Application's
// handleTouch and text input), and finds views in the windows' trees.
//
// Points are in screen points. A tap lasts 0.05 s; the clock is advanced
// between the moves of a drag so that velocities are real.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cg/Geometry.h"
#include "ns/Device.h"
#include "ns/Error.h"
#include "ui/Image.h"
#include "ui/Touch.h"
#include "ui/View.h"

namespace ui::testing {

// Touches the centre of the view's visible frame: the touch (its view() is
// the view that took it), or null when nothing took it or the view is in no
// window.
TouchPtr tap(const View& view);
TouchPtr tapAt(cg::Point point);
TouchPtr pressAndHold(const View& view, double seconds);
TouchPtr pressAndHoldAt(cg::Point point, double seconds);
// Down at from, steps moves evenly to `to` over duration, up at `to`.
TouchPtr drag(cg::Point from, cg::Point to, double duration = 0.3, int steps = 10);
enum class SwipeDirection { Left, Right, Up, Down };
// A quick drag (0.1 s) of distance points from the view's centre.
TouchPtr swipe(const View& view, SwipeDirection direction, double distance = 120);
// Two fingers (the second one 1 and 2) about the view's centre: a pinch
// from fromDistance to toDistance points apart along the horizontal, or a
// turn by angle radians (positive is clockwise) of fingers distance apart.
// Returns the second finger's touch.
TouchPtr pinch(const View& view, double fromDistance, double toDistance, double duration = 0.3, int steps = 10);
TouchPtr rotate(const View& view, double angle, double distance = 100, double duration = 0.3, int steps = 10);
// Two fingers 40 points apart side by side, moved together from `from` to `to`.
TouchPtr twoFingerDrag(cg::Point from, cg::Point to, double duration = 0.3, int steps = 10);
// A shake of the device.
void shake();
// The device turns: ns::Device's orientation (and its notification), and for
// the four upright ones the interface follows where the screens allow it.
void turnDevice(ns::DeviceOrientation orientation);

// Key input to the key window's first responder; false when it takes no text.
bool typeText(std::string_view text);
bool pressReturn();
bool pressBackspace();

// Views in root's tree (root included; null: every window, front first),
// depth first, front subviews first.
std::vector<ViewPtr> findViewsWithText(std::string_view text, const View* root = nullptr);
ViewPtr findViewWithText(std::string_view text, const View* root = nullptr);
std::vector<ViewPtr> findViewsWithTag(long tag, const View* root = nullptr);
// Of the class registered under the name, or a subclass ("UIImageView").
std::vector<ViewPtr> findViewsOfClass(std::string_view className, const View* root = nullptr);

// Moves the clock and turns the main run loop (layout and drawing included).
void advance(double seconds);
// One turn of the main run loop without waiting.
void runLoopTurn();

// The view as a person sees it now (what covers it included, running
// animations where they are): its window rendered at the screen's scale and
// cut to the view's frame; a view outside any window is drawn alone.
ImagePtr renderImage(const View& view);
bool renderToPNG(const View& view, const std::string& path, ns::Error* error = nullptr);

}  // namespace ui::testing
