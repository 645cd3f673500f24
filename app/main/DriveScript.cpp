#include "DriveScript.h"

#include <chrono>
#include <thread>

#include <cmath>
#include <cstdlib>

#include "app/car/MySpinRemoteScreen.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/shell/FunctionProxy.h"
#include "av/CameraFeed.h"
#include "services/MySpinServerSDK.h"
#include "ns/Clock.h"
#include "ns/RunLoop.h"
#include "ns/URLOpener.h"
#include "ns/Value.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TabBar.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace drive {
namespace drive_detail {

// The stack of the topmost presented screen, or of the key window's root.
ui::NavigationController* frontmostStack() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    ui::ViewControllerPtr top = window ? ui::rootViewController(*window) : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    if (!top) return nullptr;
    if (auto* nav = dynamic_cast<ui::NavigationController*>(top.get())) return nav;
    return top->navigationController();
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A positive finite number, or nullopt.
std::optional<double> number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const std::string text(s);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

std::string lineError(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

bool animates(const ca::Layer& layer) {
    if (!layer.animationKeys().empty()) return true;
    for (const auto& s : layer.sublayers())
        if (animates(*s)) return true;
    return false;
}

// A scroll view that still moves by itself.
bool scrolling() {
    for (const auto& v : ui::testing::findViewsOfClass("UIScrollView"))
        if (auto* sv = dynamic_cast<ui::ScrollView*>(v.get()); sv && (sv->isDecelerating() || sv->isDragging()))
            return true;
    return false;
}

void runFor(double seconds) { ns::RunLoop::main().runUntilDate(ns::Date::now().dateByAddingTimeInterval(seconds)); }

// Shown as a person sees it: every ancestor shown and not transparent, in a
// shown window, its centre on the screen.
bool isVisible(const ui::View& view) {
    const ui::View* v = &view;
    for (; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
        if (!v->superview() && !dynamic_cast<const ui::Window*>(v)) return false;
    }
    if (!view.window()) return false;
    const cg::Rect r = view.window()->convertRectToWindow(view.convertRectToView(view.bounds(), nullptr), nullptr);
    return ui::Screen::mainScreen()->bounds().contains({r.midX(), r.midY()});
}

// The point to tap for the text: a visible view showing it, or a tab titled so.
std::optional<cg::Point> pointForText(std::string_view text, ui::ViewPtr* viewOut = nullptr) {
    for (const auto& v : ui::testing::findViewsWithText(text))
        if (isVisible(*v)) {
            if (viewOut) *viewOut = v;
            const cg::Rect r = v->window()->convertRectToWindow(v->convertRectToView(v->bounds(), nullptr), nullptr);
            return cg::Point{r.midX(), r.midY()};
        }
    for (const auto& v : ui::testing::findViewsOfClass("UITabBar")) {
        auto* bar = dynamic_cast<ui::TabBar*>(v.get());
        if (!bar || !isVisible(*bar)) continue;
        for (std::size_t i = 0; i < bar->items().size(); ++i)
            if (bar->items()[i]->title() == text) {
                const cg::Rect f = bar->frameForItemAtIndex(i);
                const cg::Rect r = bar->window()->convertRectToWindow(bar->convertRectToView(f, nullptr), nullptr);
                return cg::Point{r.midX(), r.midY()};
            }
    }
    return std::nullopt;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "X Y" as two numbers.
bool twoNumbers(std::string_view rest, double& x, double& y) {
    const std::size_t gap = rest.find_first_of(" \t");
    auto a = number(rest.substr(0, gap));
    auto b = gap == std::string_view::npos ? std::nullopt : number(trim(rest.substr(gap)));
    if (!a || !b) return false;
    x = *a;
    y = *b;
    return true;
}

// The head unit's screen settled and its calls answered.
void settleCar() {
    auto remote = MySpinRemoteScreen::shared();
    remote->settle();
    ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
    remote->settle();
    settle();
}

}  // namespace drive_detail

Script parse(std::string_view text) {
    using namespace drive_detail;
    Script script;
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        const std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#') {
            if (text.empty()) break;
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
        Step step;
        step.line = lineNo;
        auto fail = [&](const std::string& message) {
            script.error = lineError(lineNo, message);
            script.steps.clear();
            return script;
        };
        if (word == "tap" || word == "type" || word == "shot" || word == "open" || word == "open-url") {
            if (rest.empty()) return fail(std::string(word) + " needs a text");
            step.kind = word == "tap"        ? StepKind::Tap
                        : word == "type"     ? StepKind::Type
                        : word == "open"     ? StepKind::Open
                        : word == "open-url" ? StepKind::OpenUrl
                                             : StepKind::Shot;
            step.text = rest;
            if (step.kind == StepKind::Shot && step.text.find('/') != std::string::npos)
                return fail("a shot's name cannot hold \"/\"");
        } else if (word == "tap-at" || word == "car-tap") {
            if (!twoNumbers(rest, step.x, step.y)) return fail(std::string(word) + " needs two numbers, X and Y");
            step.kind = word == "tap-at" ? StepKind::TapAt : StepKind::CarTap;
        } else if (word == "car-connect") {
            const std::size_t by = rest.find('x');
            auto w = by == std::string_view::npos ? std::nullopt : number(rest.substr(0, by));
            auto h = by == std::string_view::npos ? std::nullopt : number(rest.substr(by + 1));
            if (!w || !h || *w < 1 || *h < 1) return fail("car-connect needs a screen size, WxH");
            step.kind = StepKind::CarConnect;
            step.x = *w;
            step.y = *h;
        } else if (word == "car-shot") {
            if (rest.empty()) return fail("car-shot needs a text");
            if (rest.find('/') != std::string_view::npos) return fail("a shot's name cannot hold \"/\"");
            step.kind = StepKind::CarShot;
            step.text = rest;
        } else if (word == "car-alert-button") {
            auto n = number(rest);
            if (!n || *n != std::floor(*n)) return fail("car-alert-button needs a button number");
            step.kind = StepKind::CarAlertButton;
            step.code = static_cast<long>(*n);
        } else if (word == "camera" || word == "album-add") {
            if (rest.empty()) return fail(std::string(word) + " needs a file");
            step.kind = word == "camera" ? StepKind::Camera : StepKind::AlbumAdd;
            step.text = rest;
        } else if (word == "car-disconnect") {
            if (!rest.empty()) return fail("car-disconnect takes nothing after it");
            step.kind = StepKind::CarDisconnect;
        } else if (word == "drag") {
            std::vector<double> xy;
            for (std::string_view r = rest; !r.empty();) {
                const std::size_t gap = r.find_first_of(" \t");
                auto n = number(r.substr(0, gap));
                if (!n) break;
                xy.push_back(*n);
                r = gap == std::string_view::npos ? std::string_view() : trim(r.substr(gap));
            }
            if (xy.size() != 4) return fail("drag needs four numbers, X Y X2 Y2");
            step.kind = StepKind::Drag;
            step.x = xy[0];
            step.y = xy[1];
            step.x2 = xy[2];
            step.y2 = xy[3];
        } else if (word == "swipe") {
            const std::size_t gap = rest.find_first_of(" \t");
            step.direction = std::string(rest.substr(0, gap));
            if (step.direction != "left" && step.direction != "right" && step.direction != "up" &&
                step.direction != "down")
                return fail("swipe needs left, right, up or down");
            step.kind = StepKind::Swipe;
            if (gap != std::string_view::npos) step.text = trim(rest.substr(gap));
        } else if (word == "pull") {
            const std::size_t gap = rest.find_first_of(" \t");
            step.direction = std::string(rest.substr(0, gap));
            const std::string_view after = gap == std::string_view::npos ? std::string_view() : trim(rest.substr(gap));
            const std::size_t gap2 = after.find_first_of(" \t");
            auto distance = number(after.substr(0, gap2));
            if ((step.direction != "down" && step.direction != "up") || !distance || *distance <= 0)
                return fail("pull needs down or up and a distance in points");
            step.kind = StepKind::Pull;
            step.distance = *distance;
            if (gap2 != std::string_view::npos) step.text = trim(after.substr(gap2));
        } else if (word == "back" || word == "quit") {
            if (!rest.empty()) return fail(std::string(word) + " takes nothing after it");
            step.kind = word == "back" ? StepKind::Back : StepKind::Quit;
        } else if (word == "function") {
            auto n = number(rest);
            if (!n || *n != std::floor(*n)) return fail("function needs a function code");
            step.kind = StepKind::Function;
            step.code = static_cast<long>(*n);
        } else if (word == "wait") {
            auto s = number(rest);
            if (!s) return fail("wait needs a number of seconds");
            step.kind = StepKind::Wait;
            step.seconds = *s;
        } else if (word == "wait-text") {
            if (rest.empty()) return fail("wait-text needs a text");
            step.kind = StepKind::WaitText;
            step.seconds = 10;
            step.text = rest;
            const std::size_t gap = rest.find_last_of(" \t");
            if (gap != std::string_view::npos)
                if (auto s = number(rest.substr(gap + 1))) {
                    step.seconds = *s;
                    step.text = trim(rest.substr(0, gap));
                }
        } else {
            return fail("unknown step \"" + std::string(word) + "\"");
        }
        script.steps.push_back(std::move(step));
        if (text.empty()) break;
    }
    return script;
}

bool isAnimating() { return drive_detail::animates(*ui::Application::sharedApplication()->screenLayer()); }

void settle(double maxSeconds) {
    const double limit = ns::Clock::mediaTime() + maxSeconds;
    ui::testing::runLoopTurn();
    auto app = ui::Application::sharedApplication();
    while ((drive_detail::animates(*app->screenLayer()) || drive_detail::scrolling()) && ns::Clock::mediaTime() < limit)
        drive_detail::runFor(0.05);
    drive_detail::runFor(0.05);
}

std::optional<std::string> run(const std::vector<Step>& steps, const std::string& shotsDir,
                               const std::function<bool(const std::string& path)>& shot) {
    using namespace drive_detail;
    using ui::testing::SwipeDirection;
    for (const Step& step : steps) {
        switch (step.kind) {
            case StepKind::Tap: {
                auto p = pointForText(step.text);
                if (!p) return lineError(step.line, "no visible view shows " + quoted(step.text));
                if (!ui::testing::tapAt(*p))
                    return lineError(step.line, "nothing took the tap on " + quoted(step.text));
                settle();
                break;
            }
            case StepKind::TapAt:
                if (!ui::testing::tapAt({step.x, step.y}))
                    return lineError(step.line, "nothing took the tap at that point");
                settle();
                break;
            case StepKind::Type:
                if (!ui::testing::typeText(step.text)) return lineError(step.line, "no text input has the focus");
                settle();
                break;
            case StepKind::Swipe:
            case StepKind::Pull: {
                const cg::Rect screen = ui::Screen::mainScreen()->bounds();
                cg::Point from{screen.midX(), screen.midY()};
                if (!step.text.empty()) {
                    auto p = pointForText(step.text);
                    if (!p) return lineError(step.line, "no visible view shows " + quoted(step.text));
                    from = *p;
                }
                const bool pull = step.kind == StepKind::Pull;
                const double distance = pull ? step.distance : 120;
                cg::Point to = from;
                if (step.direction == "left") to.x -= distance;
                if (step.direction == "right") to.x += distance;
                if (step.direction == "up") to.y -= distance;
                if (step.direction == "down") to.y += distance;
                ui::testing::drag(from, to, pull ? 1.0 : 0.1, pull ? 20 : 4);
                settle();
                break;
            }
            case StepKind::Drag:
                ui::testing::drag({step.x, step.y}, {step.x2, step.y2}, 0.5, 10);
                settle();
                break;
            case StepKind::Function:
                FunctionProxy::show(step.code);
                settle();
                break;
            case StepKind::Back: {
                bool tapped = false;
                for (const auto& v : ui::testing::findViewsOfClass("UINavigationBar")) {
                    auto* bar = dynamic_cast<ui::NavigationBar*>(v.get());
                    if (bar && isVisible(*bar) && bar->backButton() && isVisible(*bar->backButton())) {
                        tapped = static_cast<bool>(ui::testing::tap(*bar->backButton()));
                        break;
                    }
                }
                if (!tapped) return lineError(step.line, "no back button shows");
                settle();
                break;
            }
            case StepKind::WaitText: {
                const double limit = ns::Clock::mediaTime() + step.seconds;
                while (!pointForText(step.text)) {
                    if (ns::Clock::mediaTime() >= limit)
                        return lineError(step.line, quoted(step.text) + " did not appear within " +
                                                        ns::Value(step.seconds).stringValue() + " s");
                    runFor(0.1);
                    // Also a little real time, for what comes from other programs (a push).
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                settle();
                break;
            }
            case StepKind::Wait:
                runFor(step.seconds);
                break;
            case StepKind::Shot:
            case StepKind::CarShot: {
                const std::string dir = shotsDir.empty() ? std::string(".") : shotsDir;
                std::string name = step.text;
                if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) name += ".png";
                if (step.kind == StepKind::CarShot) {
                    auto remote = MySpinRemoteScreen::shared();
                    if (!remote->isConnected()) return lineError(step.line, "no head unit is connected");
                    if (!remote->renderToPNG(dir + "/" + name))
                        return lineError(step.line, "the head unit's screen could not be written to " + dir);
                } else if (!shot(dir + "/" + name)) {
                    return lineError(step.line, "the screen could not be written to " + dir);
                }
                break;
            }
            case StepKind::CarConnect:
                if (!MySpinRemoteScreen::shared()->connect(step.x, step.y))
                    return lineError(step.line, "the car kit got no screen for the head unit");
                settleCar();
                break;
            case StepKind::CarTap:
                if (!MySpinRemoteScreen::shared()->isConnected())
                    return lineError(step.line, "no head unit is connected");
                if (!MySpinRemoteScreen::shared()->tapAt({step.x, step.y}))
                    return lineError(step.line, "nothing on the head unit's screen took the tap");
                settleCar();
                break;
            case StepKind::CarAlertButton:
                if (!myspin::ServerSDK::sharedInstance()->pressAlertButtonForTesting(step.code))
                    return lineError(step.line, "the car kit shows no alert with button " + std::to_string(step.code));
                settleCar();
                break;
            case StepKind::CarDisconnect:
                MySpinRemoteScreen::shared()->disconnect();
                settle();
                break;
            case StepKind::Open: {
                const ns::Class* cls = ns::Class::named(step.text);
                auto screen = cls ? std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance()) : nullptr;
                ui::NavigationController* nav = frontmostStack();
                if (!screen) return lineError(step.line, "no screen class " + quoted(step.text));
                if (!nav) return lineError(step.line, "no navigation stack shows");
                nav->pushViewController(screen, true);
                settle();
                break;
            }
            case StepKind::OpenUrl:
                // The way "zelvane --open-url URL" reaches a running program.
                if (!ns::URLOpener::handToRunningProgram(step.text))
                    return lineError(step.line, "the running program did not take the URL");
                settle();
                break;
            case StepKind::Camera: {
                if (step.text == "none") {
                    av::CameraFeed::showNothing();
                } else if (ns::Error error; !av::CameraFeed::showImageFile(step.text, &error)) {
                    return lineError(step.line, error.localizedDescription());
                }
                break;
            }
            case StepKind::AlbumAdd: {
                ns::Error error;
                if (ui::SavedPhotosAlbum::addFile(av::CameraFeed::resolvePath(step.text), &error).empty())
                    return lineError(step.line, step.text + ": " + error.localizedDescription());
                break;
            }
            case StepKind::Quit:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace drive
