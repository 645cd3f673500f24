/*
 * Turns a drive script's text into a list of steps and walks the running program through them,
 * touching its screen by way of the UI test driver. Parsing and running are separate: the parser
 * reports the first bad line and returns no steps, so nothing runs from a half-good script, and
 * the runner stops at the first step that fails. A step that names a text looks it up among the
 * texts of the visible views and acts on the centre of the frame found. Waits turn the main run
 * loop on the program's own clock, and most steps that touch the screen then wait for animations
 * and scrolling to end. An interrupting signal is kept in one shared flag, which the waits and the
 * runner check, so a walk ends early without reporting a failed step.
 */
#include "DriveScript.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ns/Clock.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/FileManager.h"
#include "ns/RunLoop.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/URLOpener.h"
#include "ns/Value.h"
#include "ui/Accessibility.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/TabBar.h"
#include "ui/Testing.h"
#include "ui/TextInput.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace drive {
namespace drive_detail {

// The stack of the topmost presented screen, or of the key window's root.
ui::NavigationController* frontmostStack() {
    // Follows the chain of presented screens to its end, because a presented screen covers the one
    // that presented it. The last one may be a navigation controller itself or sit inside one. The
    // result is null without a key window, a root screen or a stack around the top screen, and the
    // open step reports that.
    auto window = ui::Application::sharedApplication()->keyWindow();
    ui::ViewControllerPtr top = window ? ui::rootViewController(*window) : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    if (!top) return nullptr;
    if (auto* nav = dynamic_cast<ui::NavigationController*>(top.get())) return nav;
    return top->navigationController();
}

std::string lineError(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

// Searches the layer tree depth first and stops at the first layer that holds an animation, so a
// single animating sublayer anywhere keeps settle waiting.
bool animates(const ca::Layer& layer) {
    if (!layer.animationKeys().empty()) return true;
    for (const auto& s : layer.sublayers())
        if (animates(*s)) return true;
    return false;
}

// A scroll view that still moves by itself.
bool scrolling() {
    // Asked by settle next to animates, which looks at layer animations alone; a list that is
    // still coasting would move its rows away from the point a following tap computes.
    for (const auto& v : ui::testing::findViewsOfClass("UIScrollView"))
        if (auto* sv = dynamic_cast<ui::ScrollView*>(v.get()); sv && (sv->isDecelerating() || sv->isDragging()))
            return true;
    return false;
}

// Shown as a person sees it: every ancestor shown and not transparent, in a
// shown window, its centre on the screen.
bool isVisible(const ui::View& view) {
    const ui::View* v = &view;
    // The walk starts with the view itself and goes up to its window, so one hidden or transparent
    // ancestor is enough to rule the view out.
    for (; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
        // A chain that ends in something other than a window belongs to a detached tree, which is
        // not on the screen whatever its own flags say.
        if (!v->superview() && !dynamic_cast<const ui::Window*>(v)) return false;
    }
    if (!view.window()) return false;
    // The bounds go through the window into the screen's coordinates, since they are compared with
    // the screen's bounds below.
    const cg::Rect r = view.window()->convertRectToWindow(view.convertRectToView(view.bounds(), nullptr), nullptr);
    // The centre decides because that is where a tap lands. On a screen 320 points wide, a view
    // from x 300 to 400 has its centre at 350 and does not count as visible, though its left edge
    // shows.
    return ui::Screen::mainScreen()->bounds().contains({r.midX(), r.midY()});
}

// Full-width letters, digits and signs (and the ideographic space) as their
// ASCII forms, so "3-4" finds a placeholder that shows "3－4".
std::string halfWidth(std::string_view text) {
    // Walks the UTF-8 text byte by byte and replaces the three-byte sequences it knows with one
    // ASCII character each. The lead bytes tested for cannot occur inside another character, as
    // continuation bytes lie in 80..BF.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // E3 80 80 is U+3000, the ideographic space. The length test keeps a sequence cut off at
        // the end of the text from being read past it.
        if (c == 0xE3 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            static_cast<unsigned char>(text[i + 2]) == 0x80) {
            out += ' ';
            i += 3;
            continue;
        }
        if (c == 0xEF && i + 2 < text.size()) {
            // U+FF01..U+FF5E: EF BC 81..BF and EF BD 80..9E.
            const auto b1 = static_cast<unsigned char>(text[i + 1]), b2 = static_cast<unsigned char>(text[i + 2]);
            // Puts the code point together from the 4, 6 and 6 payload bits of a three-byte
            // sequence. The full-width minus EF BC 8D gives F000 + F00 + D = U+FF0D, and FF0D -
            // FF01 + 21 is 2D, the ASCII "-".
            const unsigned cp = ((c & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                out += static_cast<char>(cp - 0xFF01 + 0x21);
                i += 3;
                continue;
            }
        }
        // Every other byte is copied as it is, so characters outside the range, Chinese ones for
        // instance, come through whole, one byte per turn.
        out += text[i++];
    }
    return out;
}

}  // namespace drive_detail

// Gathers the texts in four lists and joins them at the end. A text shown by a view therefore wins
// over the same text as a tab title, a segment title or an accessibility label, even when the
// latter lies further in front.
std::vector<TappableText> tappableTexts() {
    using drive_detail::isVisible;
    // Takes a rectangle in the view's own coordinates. It uses the view's window without a check,
    // so it may be called only for views that have passed isVisible.
    auto inWindow = [](const ui::View& v, const cg::Rect& r) {
        return v.window()->convertRectToWindow(v.convertRectToView(r, nullptr), nullptr);
    };
    // Every view, frontmost window and subview first.
    std::vector<ui::ViewPtr> views;
    // Lists a view before its subviews, and the subviews from last to first, because a later
    // subview is drawn over an earlier one. A window with subviews A and B gives the window, B
    // with all below it, then A.
    std::function<void(const ui::ViewPtr&)> visit = [&](const ui::ViewPtr& v) {
        views.push_back(v);
        const auto& subs = v->subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) visit(*it);
    };
    const auto windows = ui::Application::sharedApplication()->windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) visit(*it);

    std::vector<TappableText> shown, tabs, segments, labelled;
    for (const auto& v : views) {
        // Hidden views are still walked above; isVisible looks at the ancestors too, so the
        // children of a hidden view drop out here one by one.
        if (!isVisible(*v)) continue;
        if (auto* bar = dynamic_cast<ui::TabBar*>(v.get())) {
            // Each title gets the frame of its own item. With the bar's frame instead, a tap on
            // any title would land in the middle of the bar.
            for (std::size_t i = 0; i < bar->items().size(); ++i)
                if (!bar->items()[i]->title().empty())
                    tabs.push_back({bar->items()[i]->title(), inWindow(*bar, bar->frameForItemAtIndex(i)), v});
        } else if (auto* control = dynamic_cast<ui::SegmentedControl*>(v.get())) {
            for (std::size_t i = 0; i < control->numberOfSegments(); ++i)
                if (auto title = control->titleForSegmentAtIndex(i); title && !title->empty())
                    segments.push_back({*title, inWindow(*control, control->rectForSegmentAtIndex(i)), v});
        } else if (std::string text = v->visibleText(); !text.empty()) {
            shown.push_back({std::move(text), inWindow(*v, v->bounds()), v});
        }
        // Stands outside the chain above, so a view can be listed both by the text it shows and by
        // its label, and a script can use either.
        if (auto label = ui::accessibilityLabel(*v); label && !label->empty())
            labelled.push_back({*label, inWindow(*v, v->bounds()), v});
        // Labelled parts are drawn by the view and have no view of their own, so each is listed
        // with its own frame but with the drawing view as its view.
        for (const auto& part : ui::accessibilityElements(*v))
            if (!part.label.empty()) labelled.push_back({part.label, inWindow(*v, part.frame), v});
    }
    // Views showing the text come first, as before segments and labels were looked at.
    for (auto* more : {&tabs, &segments, &labelled}) shown.insert(shown.end(), more->begin(), more->end());
    return shown;
}

namespace drive_detail {

// The point to tap for the text: the frontmost visible view showing it, a tab
// or segment titled so, or a control labelled so; the same text in
// half-width forms when nothing shows it exactly.
std::optional<cg::Point> pointForText(std::string_view text, ui::ViewPtr* viewOut = nullptr) {
    // The list must stay alive until the end of the function, since the pointer below refers to
    // one of its entries.
    const auto all = tappableTexts();
    const TappableText* found = nullptr;
    for (const auto& t : all)
        if (t.text == text) {
            found = &t;
            break;
        }
    if (!found) {
        // Tried only after the whole list held no exact match, so an exact text far back beats a
        // full-width look-alike in front. Both sides are converted, so the script may use either
        // form.
        const std::string wanted = halfWidth(text);
        for (const auto& t : all)
            if (halfWidth(t.text) == wanted) {
                found = &t;
                break;
            }
    }
    if (!found) return std::nullopt;
    if (viewOut) *viewOut = found->view;
    return cg::Point{found->frame.midX(), found->frame.midY()};
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Where signals leave their mark, for a program that starts waiting later.
std::string signalMark(const std::string& name) {
    const std::string group = ns::appGroupDirectory(ns::Settings::shared()->string("appGroup", "group.ZelvanePro"));
    // The name becomes a file name here. The parser refuses a signal name with "/" in it, which
    // keeps the mark directly inside this folder.
    return ns::pathByAppending(group, "Library/Caches/WalkSignals/" + name);
}

std::string signalNotification(const std::string& name) { return "zelvane.walk." + name; }

// Tells others in two ways: the notification reaches programs that are already listening, and the
// mark file is found by one that starts waiting afterwards. waitSignal leaves the mark in place,
// so a second wait for the same name returns at once.
void signal(const std::string& name) {
    auto files = ns::FileManager::defaultManager();
    const std::string mark = signalMark(name);
    files->createDirectoryAtPath(mark.substr(0, mark.rfind('/')), true);
    files->writeString("", mark, true);
    ns::DarwinNotificationCenter::defaultCenter()->postNotification(signalNotification(name));
}

// Starts to listen before it first looks for the mark, so a signal sent between the two steps is
// not missed. The notification can arrive during the wait because waitWithRealTime keeps turning
// the run loop.
bool waitSignal(const std::string& name, double realSeconds) {
    bool heard = false;
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    const auto token = center->addObserver(signalNotification(name), [&heard](const std::string&) { heard = true; });
    const std::string mark = signalMark(name);
    const bool done = waitWithRealTime(
        [&] { return heard || ns::FileManager::defaultManager()->fileExistsAtPath(mark); }, realSeconds);
    // The observer writes to a local variable, so it has to be removed before this function
    // returns.
    center->removeObserver(token);
    return done;
}

// The pointer refers into the given list and is good only as long as that list is unchanged. When
// two steps share a word, the first one is taken.
const ProgramStep* programStep(const ProgramSteps& steps, std::string_view word) {
    for (const auto& s : steps)
        if (s.word == word) return &s;
    return nullptr;
}

}  // namespace drive_detail

// Dropping "\r" as well lets a script with Windows line ends parse like any other. The result
// points into the caller's text, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<double> number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // strtod needs a terminated string and a string_view need not be one, hence the copy.
    const std::string text(s);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must have been used, so "10s" is refused. "inf", "nan" and an overflowing
    // "1e999" fail the finite test, and "1e3" passes as 1000.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

bool twoNumbers(std::string_view rest, double& x, double& y) {
    const std::size_t gap = rest.find_first_of(" \t");
    auto a = number(rest.substr(0, gap));
    // Everything after the first gap goes to number as one piece, so "10 20 30" fails on "20 30".
    // The outputs are written only when both numbers are good.
    auto b = gap == std::string_view::npos ? std::nullopt : number(trim(rest.substr(gap)));
    if (!a || !b) return false;
    x = *a;
    y = *b;
    return true;
}

std::optional<std::string> shotPath(const std::string& shotsDir, const std::string& text) {
    if (text.find('/') != std::string::npos) return std::nullopt;
    const std::string dir = shotsDir.empty() ? std::string(".") : shotsDir;
    std::string name = text;
    // The length test comes first because a name shorter than four characters would make the
    // offset wrap around. "home" becomes "home.png", "home.png" stays, and with an empty folder
    // the path is "./home.png".
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) name += ".png";
    return dir + "/" + name;
}

namespace drive_detail {
// Zero means no interruption. The value is not reset here, so after an interruption a new run
// returns before its first step.
std::atomic<int> interruptedBy{0};
bool walking = false;
}  // namespace drive_detail

void interrupt(int signal) {
    // Stored before the loop is stopped, so whoever the stopped loop returns to already finds the
    // flag set.
    drive_detail::interruptedBy.store(signal);
    // The innermost wait returns; the drive's own waits see the flag.
    ns::RunLoop::main().stop();
}

int interruption() { return drive_detail::interruptedBy.load(); }

bool running() { return drive_detail::walking; }

void runFor(double seconds) {
    // Without this test, a loop of short waits would start the run loop again after a signal had
    // stopped it.
    if (interruption()) return;
    ns::RunLoop::main().runUntilDate(ns::Date::now().dateByAddingTimeInterval(seconds));
}

bool waitWithRealTime(const std::function<bool()>& done, double realSeconds) {
    // Measured on the steady real clock and not on the program's, because what is awaited happens
    // in other programs.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is tested before the limit, so something already true succeeds even with a
    // limit of 0 seconds.
    while (!done()) {
        if (interruption() || std::chrono::steady_clock::now() >= limit) return false;
        // Each round gives the program 0.1 s of its clock for at least 10 ms of real time. A limit
        // of 120 s thus allows at most 12,000 rounds, or about 1,200 s of the program's time.
        runFor(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

Script parse(std::string_view text, const ProgramSteps& programSteps) {
    using namespace drive_detail;
    Script script;
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        const std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // the file.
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
        step.source = std::string(line);
        step.word = std::string(word);
        // Drops the steps read so far together with setting the error, so a caller gets either a
        // whole script or a message.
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
            // shotPath refuses the same names, but testing here reports the line before any step
            // has run.
            if (step.kind == StepKind::Shot && step.text.find('/') != std::string::npos)
                return fail("a shot's name cannot hold \"/\"");
        } else if (word == "tap-at") {
            if (!twoNumbers(rest, step.x, step.y)) return fail(std::string(word) + " needs two numbers, X and Y");
            step.kind = StepKind::TapAt;
        } else if (word == "signal" || word == "wait-signal") {
            const std::size_t gap = rest.find_first_of(" \t");
            step.text = std::string(rest.substr(0, gap));
            step.seconds = 120;
            const bool waits = word == "wait-signal";
            // "wait-signal ready 30" waits 30 s and "wait-signal ready" waits 120 s. A second word
            // that is no number is refused, so a name cannot hold spaces; signal takes no second
            // word at all.
            auto seconds = gap == std::string_view::npos ? std::optional<double>(120) : number(trim(rest.substr(gap)));
            if (step.text.empty() || step.text.find('/') != std::string::npos || !seconds ||
                (!waits && gap != std::string_view::npos))
                return fail(waits ? "wait-signal needs a name and maybe seconds" : "signal needs one name");
            step.kind = waits ? StepKind::WaitSignal : StepKind::Signal;
            step.seconds = *seconds;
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
            // "pull down 200 Inbox" splits into the direction, the distance 200 and the text
            // "Inbox", which may itself hold spaces. A missing distance reaches number as an empty
            // text and is refused, as is 0.
            auto distance = number(after.substr(0, gap2));
            if ((step.direction != "down" && step.direction != "up") || !distance || *distance <= 0)
                return fail("pull needs down or up and a distance in points");
            step.kind = StepKind::Pull;
            step.distance = *distance;
            if (gap2 != std::string_view::npos) step.text = trim(after.substr(gap2));
        } else if (word == "back" || word == "quit" || word == "return" || word == "clear" || word == "texts") {
            if (!rest.empty()) return fail(std::string(word) + " takes nothing after it");
            step.kind = word == "back"     ? StepKind::Back
                        : word == "return" ? StepKind::Return
                        : word == "clear"  ? StepKind::Clear
                        : word == "texts"  ? StepKind::Texts
                                           : StepKind::Quit;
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
            // A last word that reads as a number is taken as the seconds: "wait-text Room 12"
            // waits 12 s for "Room". To wait for "Room 12", write the seconds as well, "wait-text
            // Room 12 10". A lone "wait-text 5" has no gap and waits for the text "5".
            const std::size_t gap = rest.find_last_of(" \t");
            if (gap != std::string_view::npos)
                if (auto s = number(rest.substr(gap + 1))) {
                    step.seconds = *s;
                    step.text = trim(rest.substr(0, gap));
                }
        } else if (const ProgramStep* own = programStep(programSteps, word)) {
            // Reached only when no built-in word matched, so a program's own step cannot replace
            // one of the common steps. Its reader fills in the step, and its message gets the line
            // number like the others.
            step.kind = StepKind::Program;
            if (const std::string fault = own->read(rest, step); !fault.empty()) return fail(fault);
        } else {
            return fail("unknown step \"" + std::string(word) + "\"");
        }
        script.steps.push_back(std::move(step));
        if (text.empty()) break;
    }
    return script;
}

Script parseFile(const std::string& path, const ProgramSteps& programSteps) {
    // Read as a stream: a script may come through a pipe (<(...), or "-").
    std::stringstream text;
    bool read = false;
    if (path == "-") {
        text << std::cin.rdbuf();
        read = !std::cin.bad();
    } else {
        std::ifstream in(path, std::ios::binary);
        // An empty file counts as read: the stream stays good and the text is empty, which parses
        // to a script without steps.
        if (in) text << in.rdbuf();
        read = in && !in.bad();
    }
    if (!read) {
        Script script;
        script.error = "cannot be read";
        return script;
    }
    return parse(text.str(), programSteps);
}

std::string scriptName(const std::string& path) { return path == "-" ? "(standard input)" : path; }

int refuseScript(const std::string& program, const std::string& path, const std::string& error) {
    std::fprintf(stderr, "%s: drive %s %s\n", program.c_str(), scriptName(path).c_str(), error.c_str());
    return 2;
}

bool isAnimating() { return drive_detail::animates(*ui::Application::sharedApplication()->screenLayer()); }

void settle(double maxSeconds) {
    const double limit = ns::Clock::mediaTime() + maxSeconds;
    // One turn of the loop comes before the first check, so work that the step has just queued can
    // start its animations and be seen.
    ui::testing::runLoopTurn();
    auto app = ui::Application::sharedApplication();
    // The limit is on the program's clock and keeps an animation that repeats forever from holding
    // the walk: with the default 3 s there are about 60 rounds.
    while ((drive_detail::animates(*app->screenLayer()) || drive_detail::scrolling()) && ns::Clock::mediaTime() < limit &&
           !interruption())
        runFor(0.05);
    // One more slice runs even when nothing moved, which gives work set off by the end of an
    // animation a chance to run.
    runFor(0.05);
}

namespace drive_detail {

// Enough for any field's text; an input whose delegate refuses the
// deletions ends the step there.
constexpr int kMostDeletions = 10000;

// One step; the message of a step that could not be done.
std::optional<std::string> runStep(const Step& step, const std::string& shotsDir,
                                   const std::function<bool(const std::string& path)>& shot,
                                   const ProgramSteps& programSteps) {
    using ui::testing::SwipeDirection;
    {
        // A case that returns a text has failed, and one that breaks has succeeded. Wait, texts,
        // shot, signal and a program's own step do not settle here, so the step after them may
        // meet a screen still in motion.
        switch (step.kind) {
            case StepKind::Tap: {
                auto p = pointForText(step.text);
                if (!p) return "no visible view shows " + quoted(step.text);
                if (!ui::testing::tapAt(*p)) return "nothing took the tap on " + quoted(step.text);
                settle();
                break;
            }
            case StepKind::TapAt:
                if (!ui::testing::tapAt({step.x, step.y})) return "nothing took the tap at that point";
                settle();
                break;
            case StepKind::Type:
                if (!ui::testing::typeText(step.text)) return "no text input has the focus";
                settle();
                break;
            case StepKind::Return:
                if (!ui::testing::pressReturn()) return "no text input has the focus";
                settle();
                break;
            case StepKind::Clear: {
                auto input = ui::Application::sharedApplication()->textInput();
                if (!input) return "no text input has the focus";
                // The delete key held from the end: the input's delegate is
                // asked at each character, as it is for a person's keys.
                input->moveInsertionPoint(ui::TextDirection::Down);
                for (int i = 0; i < kMostDeletions && input->hasText(); ++i) input->deleteBackward();
                settle();
                // Checked after settling, so text put back in the meantime fails the step just as
                // refused deletions do.
                if (input->hasText()) return "the text input kept its text";
                break;
            }
            case StepKind::Swipe:
            case StepKind::Pull: {
                const cg::Rect screen = ui::Screen::mainScreen()->bounds();
                // Without a text the gesture starts at the screen's centre. On a 320x568 screen
                // "swipe up" goes from (160, 284) to (160, 164), the way the finger moves and not
                // the content.
                cg::Point from{screen.midX(), screen.midY()};
                if (!step.text.empty()) {
                    auto p = pointForText(step.text);
                    if (!p) return "no visible view shows " + quoted(step.text);
                    from = *p;
                }
                const bool pull = step.kind == StepKind::Pull;
                const double distance = pull ? step.distance : 120;
                cg::Point to = from;
                if (step.direction == "left") to.x -= distance;
                if (step.direction == "right") to.x += distance;
                if (step.direction == "up") to.y -= distance;
                if (step.direction == "down") to.y += distance;
                // The time makes the difference between the two: a swipe covers 120 points in 0.1
                // s, or 1,200 points a second, while a pull of 200 points takes a full second.
                ui::testing::drag(from, to, pull ? 1.0 : 0.1, pull ? 20 : 4);
                settle();
                break;
            }
            case StepKind::Drag:
                ui::testing::drag({step.x, step.y}, {step.x2, step.y2}, 0.5, 10);
                settle();
                break;
            case StepKind::Back: {
                // Looks for a navigation bar first and takes the first one that shows together
                // with its back button. If there is none, or the tap on it is not taken, a view
                // whose accessibility label is the back label is tried; merely showing that text
                // is not enough.
                bool tapped = false;
                for (const auto& v : ui::testing::findViewsOfClass("UINavigationBar")) {
                    auto* bar = dynamic_cast<ui::NavigationBar*>(v.get());
                    if (bar && isVisible(*bar) && bar->backButton() && isVisible(*bar->backButton())) {
                        tapped = static_cast<bool>(ui::testing::tap(*bar->backButton()));
                        break;
                    }
                }
                // A screen's own back arrow says so by its label.
                if (!tapped)
                    for (const auto& t : tappableTexts())
                        if (t.text == kBackLabel && ui::accessibilityLabel(*t.view) == kBackLabel) {
                            tapped = static_cast<bool>(ui::testing::tapAt({t.frame.midX(), t.frame.midY()}));
                            break;
                        }
                if (!tapped) return "no back button shows";
                settle();
                break;
            }
            case StepKind::WaitText: {
                const double limit = ns::Clock::mediaTime() + step.seconds;
                // The text is looked for before the time is checked, so "wait-text Done 0" still
                // looks once. The default 10 s of program time is about 100 rounds, which cost
                // about 1 s of real time in pauses.
                while (!pointForText(step.text)) {
                    if (interruption()) return std::nullopt;
                    if (ns::Clock::mediaTime() >= limit)
                        return quoted(step.text) + " did not appear within " + ns::Value(step.seconds).stringValue() +
                               " s";
                    runFor(0.1);
                    // Also a little real time, for what comes from other programs (a push).
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                // The text may turn up while its screen is still sliding in; settling lets a
                // following tap meet it where it comes to rest.
                settle();
                break;
            }
            case StepKind::Wait:
                runFor(step.seconds);
                break;
            case StepKind::Texts:
                std::printf("line %d: the texts a tap finds, with their frames (x y width height):\n", step.line);
                for (const auto& t : tappableTexts())
                    std::printf("  %s\t%g %g %g %g\n", t.text.c_str(), t.frame.origin.x, t.frame.origin.y,
                                t.frame.size.width, t.frame.size.height);
                // Standard output is buffered in blocks when it goes to a pipe or a file, so the
                // flush lets a reader see the list while the walk goes on.
                std::fflush(stdout);
                break;
            case StepKind::Shot: {
                const auto path = shotPath(shotsDir, step.text);
                if (!path || !shot(*path))
                    return "the screen could not be written to " + (shotsDir.empty() ? std::string(".") : shotsDir);
                break;
            }
            case StepKind::Signal:
                signal(step.text);
                break;
            case StepKind::WaitSignal:
                // The wait also gives false when a signal interrupted it; the message made here is
                // then dropped by run.
                if (!waitSignal(step.text, step.seconds))
                    return "no program signalled " + quoted(step.text) + " within " +
                           ns::Value(step.seconds).stringValue() + " s";
                settle();
                break;
            case StepKind::Program: {
                // The step holds just the word, so its action is looked up again. run therefore
                // needs the same program steps that parse was given.
                const ProgramStep* own = programStep(programSteps, step.word);
                if (!own) return "unknown step " + quoted(step.word);
                if (auto fault = own->run(step)) return *fault;
                break;
            }
            case StepKind::Open: {
                const ns::Class* cls = ns::Class::named(step.text);
                // An unknown name and a class that is no view controller both end as null and give
                // the same message.
                auto screen = cls ? std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance()) : nullptr;
                ui::NavigationController* nav = frontmostStack();
                if (!screen) return "no screen class " + quoted(step.text);
                if (!nav) return "no navigation stack shows";
                nav->pushViewController(screen, true);
                settle();
                break;
            }
            case StepKind::OpenUrl:
                // The way "zelvane --open-url URL" reaches a running program.
                if (!ns::URLOpener::handToRunningProgram(step.text)) return "the running program did not take the URL";
                settle();
                break;
            case StepKind::Quit:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace drive_detail

std::optional<std::string> run(const std::vector<Step>& steps, const std::string& shotsDir,
                               const std::function<bool(const std::string& path)>& shot,
                               const ProgramSteps& programSteps) {
    using namespace drive_detail;
    walking = true;
    // Clears the flag however the function is left, so running() does not stay true after a
    // failure or an early return.
    struct Done {
        ~Done() { walking = false; }
    } done;
    for (const Step& step : steps) {
        // A signal ends the walk between steps; a step it cut short reports nothing.
        if (interruption()) return std::nullopt;
        auto failure = runStep(step, shotsDir, shot, programSteps);
        // Tested before the failure is looked at, because a wait cut short by a signal can return
        // a message that says its time ran out.
        if (interruption()) return std::nullopt;
        if (failure) return lineError(step.line, step.source + ": " + *failure);
        if (step.kind == StepKind::Quit) break;
    }
    return std::nullopt;
}

}  // namespace drive
