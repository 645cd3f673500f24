#pragma once
// Pieces both flight search screens (and the add-flight drawer) build alike.

#include <functional>
#include <memory>

#include "cg/Geometry.h"

namespace ui {
class NavigationController;
class SegmentedControl;
class TabBarItem;
}  // namespace ui

namespace flightsearch {

// The 0.2 s linear push these screens add to the stack's view before opening the calendar.
void addPushTransition(ui::NavigationController* nav);
// The item of the flight-status tab, which either search screen may fill.
std::shared_ptr<ui::TabBarItem> flightStatusTabItem();
// The "按航班号" / "按城市名" switch of the search forms: first item
// selected, green; a change calls onChange with the selected index.
std::shared_ptr<ui::SegmentedControl> searchKindSwitch(const cg::Rect& frame, std::function<void(long)> onChange);

}  // namespace flightsearch
