#include "ui/Testing.h"

#include "ns/Singleton.h"

#include <cmath>

#include "UpdateCycle.h"
#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/RunLoop.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/Screen.h"
#include "ui/TextInput.h"
#include "ui/Window.h"

namespace ui::testing {
namespace testing_detail {

constexpr int kFinger = 1;
constexpr double kTapDuration = 0.05;

// The centre of what is visible of the view, in screen points.
bool visibleCenter(const View& view, cg::Point& out) {
    Window* w = view.window();
    if (!w) return false;
    cg::Rect r = view.convertRectToView(view.bounds(), nullptr);
    for (const View* a = view.superview(); a; a = a->superview()) {
        if (!a->clipsToBounds()) continue;
        const cg::Rect clip = r.intersection(a->convertRectToView(a->bounds(), nullptr));
        if (clip.isNull()) break;
        r = clip;
    }
    out = w->convertPointToWindow({r.midX(), r.midY()}, nullptr);
    return true;
}

cg::Point lerp(cg::Point a, cg::Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

std::vector<const View*> roots(const View* root) {
    if (root) return {root};
    std::vector<const View*> out;
    auto windows = Application::sharedApplication()->windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) out.push_back(it->get());
    return out;
}

template <class Match>
std::vector<ViewPtr> find(const View* root, const Match& match) {
    std::vector<ViewPtr> out;
    std::function<void(const View&)> visit = [&](const View& v) {
        if (match(v)) out.push_back(std::const_pointer_cast<View>(v.self<View>()));
        const auto& subs = v.subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) visit(**it);
    };
    for (const View* r : roots(root)) visit(*r);
    return out;
}

// Each UTF-8 character on its own, as keys are typed.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n = std::min(n, text.size() - i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace testing_detail

void runLoopTurn() {
    auto& loop = ns::RunLoop::main();
    // A scroll view being dragged asks for the tracking mode.
    std::string mode = loop.currentMode();
    if (mode.empty())
        if (auto app = ns::existingInstance<Application>()) mode = app->currentRunLoopMode();
    if (mode.empty()) mode = std::string(ns::RunLoop::kDefaultMode);
    loop.runInMode(mode, 0, false);
}

void advance(double seconds) {
    ns::Clock::advanceBy(seconds);
    runLoopTurn();
}

TouchPtr tapAt(cg::Point point) { return pressAndHoldAt(point, testing_detail::kTapDuration); }

TouchPtr tap(const View& view) {
    runLoopTurn();
    cg::Point p;
    if (!testing_detail::visibleCenter(view, p)) return nullptr;
    return tapAt(p);
}

TouchPtr pressAndHoldAt(cg::Point point, double seconds) {
    auto app = Application::sharedApplication();
    runLoopTurn();
    auto touch = app->handleTouch(testing_detail::kFinger, TouchPhase::Began, point);
    advance(seconds);
    app->handleTouch(testing_detail::kFinger, TouchPhase::Ended, point);
    runLoopTurn();
    return touch;
}

TouchPtr pressAndHold(const View& view, double seconds) {
    runLoopTurn();
    cg::Point p;
    if (!testing_detail::visibleCenter(view, p)) return nullptr;
    return pressAndHoldAt(p, seconds);
}

TouchPtr drag(cg::Point from, cg::Point to, double duration, int steps) {
    auto app = Application::sharedApplication();
    steps = std::max(1, steps);
    runLoopTurn();
    auto touch = app->handleTouch(testing_detail::kFinger, TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        advance(duration / steps);
        app->handleTouch(testing_detail::kFinger, TouchPhase::Moved, testing_detail::lerp(from, to, double(i) / steps));
    }
    app->handleTouch(testing_detail::kFinger, TouchPhase::Ended, to);
    runLoopTurn();
    return touch;
}

TouchPtr swipe(const View& view, SwipeDirection direction, double distance) {
    runLoopTurn();
    cg::Point from;
    if (!testing_detail::visibleCenter(view, from)) return nullptr;
    cg::Point to = from;
    switch (direction) {
        case SwipeDirection::Left:
            to.x -= distance;
            break;
        case SwipeDirection::Right:
            to.x += distance;
            break;
        case SwipeDirection::Up:
            to.y -= distance;
            break;
        case SwipeDirection::Down:
            to.y += distance;
            break;
    }
    return drag(from, to, 0.1, 4);
}

namespace testing_detail {

// Fingers 1 and 2 at the ends of a segment through centre, half-length r at
// angle a, from (r0, a0) to (r1, a1).
TouchPtr twoFingers(const View& view, double r0, double r1, double a0, double a1, double duration, int steps) {
    auto app = Application::sharedApplication();
    steps = std::max(1, steps);
    runLoopTurn();
    cg::Point c;
    if (!visibleCenter(view, c)) return nullptr;
    auto at = [c](double r, double a, int sign) {
        return cg::Point{c.x + sign * r * std::cos(a), c.y + sign * r * std::sin(a)};
    };
    app->handleTouch(kFinger, TouchPhase::Began, at(r0, a0, -1));
    auto second = app->handleTouch(kFinger + 1, TouchPhase::Began, at(r0, a0, 1));
    for (int i = 1; i <= steps; ++i) {
        advance(duration / steps);
        double f = double(i) / steps;
        double r = r0 + (r1 - r0) * f, a = a0 + (a1 - a0) * f;
        // Both fingers move in each step, one event each, as a host reports them.
        app->handleTouch(kFinger, TouchPhase::Moved, at(r, a, -1));
        app->handleTouch(kFinger + 1, TouchPhase::Moved, at(r, a, 1));
    }
    app->handleTouch(kFinger, TouchPhase::Ended, at(r1, a1, -1));
    app->handleTouch(kFinger + 1, TouchPhase::Ended, at(r1, a1, 1));
    runLoopTurn();
    return second;
}

}  // namespace testing_detail

TouchPtr pinch(const View& view, double fromDistance, double toDistance, double duration, int steps) {
    return testing_detail::twoFingers(view, fromDistance / 2, toDistance / 2, 0, 0, duration, steps);
}

TouchPtr rotate(const View& view, double angle, double distance, double duration, int steps) {
    return testing_detail::twoFingers(view, distance / 2, distance / 2, 0, angle, duration, steps);
}

TouchPtr twoFingerDrag(cg::Point from, cg::Point to, double duration, int steps) {
    auto app = Application::sharedApplication();
    steps = std::max(1, steps);
    runLoopTurn();
    auto at = [](cg::Point p, int sign) { return cg::Point{p.x + sign * 20, p.y}; };
    app->handleTouch(testing_detail::kFinger, TouchPhase::Began, at(from, -1));
    auto second = app->handleTouch(testing_detail::kFinger + 1, TouchPhase::Began, at(from, 1));
    for (int i = 1; i <= steps; ++i) {
        advance(duration / steps);
        const double f = double(i) / steps;
        const cg::Point p{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
        app->handleTouch(testing_detail::kFinger, TouchPhase::Moved, at(p, -1));
        app->handleTouch(testing_detail::kFinger + 1, TouchPhase::Moved, at(p, 1));
    }
    app->handleTouch(testing_detail::kFinger, TouchPhase::Ended, at(to, -1));
    app->handleTouch(testing_detail::kFinger + 1, TouchPhase::Ended, at(to, 1));
    runLoopTurn();
    return second;
}

void shake() {
    Application::sharedApplication()->handleShake();
    runLoopTurn();
}

void turnDevice(ns::DeviceOrientation orientation) {
    ns::Device::current()->setOrientation(orientation);
    // Device and interface orientations share the numbers 1 to 4.
    const int n = static_cast<int>(orientation);
    if (n >= 1 && n <= 4)
        Application::sharedApplication()->deviceOrientationDidChange(static_cast<InterfaceOrientation>(n));
    runLoopTurn();
}

bool typeText(std::string_view text) {
    auto input = Application::sharedApplication()->textInput();
    if (!input) return false;
    for (const auto& ch : testing_detail::characters(text)) input->insertText(ch);
    runLoopTurn();
    return true;
}

bool pressReturn() {
    auto input = Application::sharedApplication()->textInput();
    if (!input) return false;
    input->returnKeyPressed();
    runLoopTurn();
    return true;
}

bool pressBackspace() {
    auto input = Application::sharedApplication()->textInput();
    if (!input) return false;
    input->deleteBackward();
    runLoopTurn();
    return true;
}

std::vector<ViewPtr> findViewsWithText(std::string_view text, const View* root) {
    return testing_detail::find(root, [&](const View& v) { return v.visibleText() == text; });
}

ViewPtr findViewWithText(std::string_view text, const View* root) {
    auto all = findViewsWithText(text, root);
    return all.empty() ? nullptr : all.front();
}

std::vector<ViewPtr> findViewsWithTag(long tag, const View* root) {
    return testing_detail::find(root, [&](const View& v) { return v.tag() == tag; });
}

std::vector<ViewPtr> findViewsOfClass(std::string_view className, const View* root) {
    const ns::Class* cls = ns::Class::named(className);
    if (!cls) return {};
    return testing_detail::find(root, [&](const View& v) { return v.isKindOfClass(*cls); });
}

ImagePtr renderImage(const View& view) {
    UpdateCycle::shared().run();
    ca::Transaction::flush();
    const double scale = Screen::mainScreen()->scale();
    if (Window* w = view.window()) {
        ca::Renderer renderer(Screen::mainScreen()->bounds().size, scale, Color::blackColor());
        // A shown window is drawn with the windows over it (alerts, the keyboard).
        if (w->isHidden())
            renderer.render(*w->layer());
        else
            renderer.render(*Application::sharedApplication()->screenLayer());
        auto shot = renderer.snapshot();
        if (&view == w || !shot) return shot;
        const cg::Rect r = w->convertRectToWindow(view.convertRectToView(view.bounds(), nullptr), nullptr);
        const cg::Rect px =
            cg::Rect(r.origin.x * scale, r.origin.y * scale, r.size.width * scale, r.size.height * scale)
                .integral()
                .intersection({0, 0, double(renderer.pixelWidth()), double(renderer.pixelHeight())});
        return px.isNull() ? nullptr : shot->imageCroppedToPixelRect(px);
    }
    const cg::Rect b = view.bounds();
    GraphicsBeginImageContextWithOptions(b.size, false, scale);
    if (cg::Context* ctx = GraphicsGetCurrentContext()) {
        ctx->translateCTM(-b.origin.x, -b.origin.y);
        view.layer()->renderInContext(*ctx);
    }
    auto image = GraphicsGetImageFromCurrentImageContext();
    GraphicsEndImageContext();
    return image;
}

bool renderToPNG(const View& view, const std::string& path, ns::Error* error) {
    auto data = ImagePNGRepresentation(renderImage(view));
    if (!data) {
        if (error) *error = ns::Error(ns::kCocoaErrorDomain, 512, "the view could not be drawn as PNG");
        return false;
    }
    return ns::FileManager::defaultManager()->writeData(*data, path, true, error);
}

}  // namespace ui::testing
