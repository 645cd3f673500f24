/*
 * Plays finger gestures on scroll views and tables by feeding touches to the application and
 * moving time forward between them. dragScrollView and flick share move, and pinch runs the same
 * kind of loop with two fingers. The row helpers first scroll and lay out the table so that the
 * cell exists, then tap or swipe it.
 */
#include "ui/TestingLists.h"

#include <algorithm>
#include <cmath>

#include "ns/RunLoop.h"
#include "ui/Application.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace ui::testing {
namespace testing_lists_detail {

constexpr int kFinger = 1;
constexpr int kSecondFinger = 2;
constexpr double kMoveInterval = 1.0 / 60;
constexpr double kRest = 0.15;

// The centre of what is visible of the view, in screen points.
bool visibleCenter(const View& view, cg::Point& out) {
    Window* w = view.window();
    if (!w) return false;
    cg::Rect r = view.convertRectToView(view.bounds(), nullptr);
    // Cuts the rectangle down by each ancestor that clips, so the touch lands on a part that
    // shows. A view from y 0 to 1000 under a clip from 100 to 500 gives y 300.
    for (const View* a = view.superview(); a; a = a->superview()) {
        if (!a->clipsToBounds()) continue;
        const cg::Rect clip = r.intersection(a->convertRectToView(a->bounds(), nullptr));
        if (clip.isNull()) return false;
        r = clip;
    }
    out = w->convertPointToWindow({r.midX(), r.midY()}, nullptr);
    return true;
}

cg::Point offsetBy(cg::Point p, cg::Vector d, double t) { return {p.x + d.dx * t, p.y + d.dy * t}; }

bool move(const View& view, cg::Vector delta, double duration, bool rest) {
    cg::Point from;
    if (!visibleCenter(view, from)) return false;
    auto app = Application::sharedApplication();
    runLoopTurn();
    if (!app->handleTouch(kFinger, TouchPhase::Began, from)) return false;
    // A duration of 0.25 gives 15 steps, and 0 still gives one, so the divisions by steps stay
    // valid.
    const int steps = std::max(1, int(std::lround(duration / kMoveInterval)));
    for (int i = 1; i <= steps; ++i) {
        advanceInCurrentMode(duration / steps);
        app->handleTouch(kFinger, TouchPhase::Moved, offsetBy(from, delta, double(i) / steps));
    }
    // Holding still before the lift lets the finger's speed die away; a flick skips this and ends
    // while moving.
    if (rest) advanceInCurrentMode(kRest);
    app->handleTouch(kFinger, TouchPhase::Ended, offsetBy(from, delta, 1));
    runLoopTurn();
    return true;
}

}  // namespace testing_lists_detail

void advanceInCurrentMode(double seconds) {
    // The mode is read afresh on each call, so if a gesture changes the run loop's mode, the next
    // step already runs in the new one.
    const std::string mode = Application::sharedApplication()->currentRunLoopMode();
    if (mode == ns::RunLoop::kDefaultMode) {
        advance(seconds);
        return;
    }
    auto& loop = ns::RunLoop::main();
    loop.runInMode(mode, seconds, false);
    loop.runInMode(mode, 0, false);
}

bool dragScrollView(const ScrollView& scrollView, cg::Vector delta, double duration) {
    return testing_lists_detail::move(scrollView, delta, duration, true);
}

bool flick(const ScrollView& scrollView, cg::Vector delta, double duration) {
    return testing_lists_detail::move(scrollView, delta, duration, false);
}

bool pinch(const ScrollView& scrollView, double scale, double duration) {
    using namespace testing_lists_detail;
    cg::Point c;
    if (!visibleCenter(scrollView, c)) return false;
    auto app = Application::sharedApplication();
    runLoopTurn();
    const double half = 50;
    auto at = [&](double h, int sign) { return cg::Point{c.x + sign * h, c.y}; };
    if (!app->handleTouch(kFinger, TouchPhase::Began, at(half, -1))) return false;
    app->handleTouch(kSecondFinger, TouchPhase::Began, at(half, 1));
    const int steps = std::max(1, int(std::lround(duration / kMoveInterval)));
    for (int i = 1; i <= steps; ++i) {
        advanceInCurrentMode(duration / steps);
        // The fingers start 100 points apart and end at 100 times scale, around a fixed middle.
        // With scale 2, half way through, h is 50 * 1.5 = 75.
        const double h = half * (1 + (scale - 1) * double(i) / steps);
        app->handleTouch(kFinger, TouchPhase::Moved, at(h, -1));
        app->handleTouch(kSecondFinger, TouchPhase::Moved, at(h, 1));
    }
    app->handleTouch(kSecondFinger, TouchPhase::Ended, at(half * scale, 1));
    app->handleTouch(kFinger, TouchPhase::Ended, at(half * scale, -1));
    runLoopTurn();
    return true;
}

bool tapRow(TableView& tableView, const IndexPath& indexPath) {
    // Without animation the row is in place at once, and the layout pass then gives it a cell; a
    // row off screen has none to find.
    tableView.scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
    tableView.layoutIfNeeded();
    auto cell = tableView.cellForRowAtIndexPath(indexPath);
    return cell && tap(*cell) != nullptr;
}

bool swipeToDelete(TableView& tableView, const IndexPath& indexPath) {
    tableView.scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
    tableView.layoutIfNeeded();
    auto cell = tableView.cellForRowAtIndexPath(indexPath);
    if (!cell || !swipe(*cell, SwipeDirection::Left, 120)) return false;
    advance(0.5);
    auto button = cell->deleteConfirmationView();
    if (!button || button->isHidden()) return false;
    // Saved before time moves on: the result tells whether the tap landed, not whether the row is
    // gone.
    const bool tapped = tap(*button) != nullptr;
    advance(0.5);
    return tapped;
}

bool tapSectionIndexTitle(TableView& tableView, std::string_view title) {
    tableView.layoutIfNeeded();
    auto index = tableView.sectionIndexView();
    if (!index) return false;
    const auto point = tableView.sectionIndexPointForTitle(title);
    if (!point) return false;
    Window* w = tableView.window();
    if (!w) return false;
    return tapAt(w->convertPointToWindow(index->convertPointToView(*point, nullptr), nullptr)) != nullptr;
}

bool tapStatusBar() {
    auto window = Application::sharedApplication()->keyWindow();
    if (!window) return false;
    // No touch is sent here; the result is whether a scroll view was scrolled to its top.
    const bool scrolled = ScrollView::scrollToTopInWindow(*window);
    runLoopTurn();
    return scrolled;
}

}  // namespace ui::testing
