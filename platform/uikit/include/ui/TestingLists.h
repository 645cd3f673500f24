#pragma once
// The test driver for scroll, table and collection views: drags, flicks and
// pinches as a person's fingers make them, in virtual time (ns::Clock),
// through Application::handleTouch like every other input.
//
// Moves come 60 times a second. Time between them passes in the
// application's run-loop mode (Application::currentRunLoopMode), so while a
// scroll view is dragged only timers of the tracking and common modes fire.
// Points are the screen's; a drag starts at the centre of what is visible of
// the view.

#include <string_view>

#include "cg/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {
class ScrollView;
class TableView;
}  // namespace ui

namespace ui::testing {

// The finger moves by delta over duration, rests 0.15 s and lifts, so the
// release leaves no velocity. False when the view is in no window or
// nothing took the touch.
bool dragScrollView(const ScrollView& scrollView, cg::Vector delta, double duration = 0.5);
// The same move lifted at once: the release keeps the velocity delta / duration.
bool flick(const ScrollView& scrollView, cg::Vector delta, double duration = 0.1);
// Two fingers 100 points apart about the centre, moved apart or together
// until their distance is scale times what it was.
bool pinch(const ScrollView& scrollView, double scale, double duration = 0.3);

// Scrolls the row into view (no animation) and taps its cell.
bool tapRow(TableView& tableView, const IndexPath& indexPath);
// Scrolls the row into view, swipes it to the left and taps the delete
// button that shows. False when no button showed.
bool swipeToDelete(TableView& tableView, const IndexPath& indexPath);
// Taps the title in the table's section index. False without such a title.
bool tapSectionIndexTitle(TableView& tableView, std::string_view title);
// A tap on the status bar of the key window (see ScrollView::scrollToTopInWindow).
bool tapStatusBar();

// Moves the clock and turns the main run loop in the application's run-loop mode.
void advanceInCurrentMode(double seconds);

}  // namespace ui::testing
