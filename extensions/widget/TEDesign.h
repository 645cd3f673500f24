#pragma once
// The widget's sizes are given for a 320-point screen and adapt to the main
// screen (its bounds read at each call) by three rules:
//   vertical(v)   v below 667 points high, else v x width / 320 (the cells'
//                 mark H: the factor is the width ratio);
//   horizontal(v) v up to 320 points wide, else v x width / 320 (mark W);
//   font(v)       v up to 320 points wide, else v x width / 320 rounded down.

#include <cstdint>
#include <optional>
#include <string>

#include "ns/TimeZone.h"
#include "ns/Value.h"
#include "ui/Color.h"
#include "ui/Label.h"

namespace te_design {

// The widget's colours, 0xAARRGGBB.
inline constexpr std::uint32_t kGrey = 0xFF919191;
inline constexpr std::uint32_t kGreen = 0xFF76BC55;
inline constexpr std::uint32_t kRed = 0xFFEA1A14;

double vertical(double v);
double horizontal(double v);
double font(double v);
// The system version read as a number is 10 or more.
bool isSystemTenOrLater();
// The room the widget keeps between its texts and a side of its view: the
// left inset from system 10 on, the right edge's on every system.
double edgeMargin();

// A label of the widget: the system font of font(size), that colour, clear ground.
ui::LabelPtr label(const cg::Rect& frame, double size, const ui::Color& colour);
// A status word in green (计划, 到达, 起飞) or red (any other, the empty one too).
ui::Color statusColour(const std::string& word);
// A thin line of the widget: white at half alpha.
ui::ViewPtr rule(const cg::Rect& frame);
// A record's text: a string, or a number's text; "" for anything else.
std::string text(const ns::Value& value);
// "MM月dd日" of a date read with the format (in the zone, else the device's);
// "" when it does not read.
std::string monthDay(const std::string& date, const std::string& format,
                     const std::optional<ns::TimeZone>& zone = std::nullopt);

}  // namespace te_design
