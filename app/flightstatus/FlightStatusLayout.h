#pragma once
// The scaled lengths of the status page and its rows (W, H: the main
// screen's size): ws for the 320-point design's x and widths, ts for its
// y and heights (the screen width also scales heights on tall screens),
// m for the 375-point design.

#include <cmath>

#include "app/uifoundation/ZelScreenMetrics.h"

namespace flightstatus {

inline double ws(double v) { return ZelScreenMetrics::length320(v); }
inline double ts(double v) {
    return ZelScreenMetrics::screenHeight() < 667 ? v : ZelScreenMetrics::screenWidth() * v / 320;
}
inline double m(double v) { return ZelScreenMetrics::length375(v); }
inline double wsFont(double size) { return ZelScreenMetrics::fontSize320(size); }
inline double mFont(double size) { return ZelScreenMetrics::fontSize375(size); }
inline double screenW() { return ZelScreenMetrics::screenWidth(); }
inline double screenH() { return ZelScreenMetrics::screenHeight(); }

}  // namespace flightstatus

#include <string_view>

#include "cg/Geometry.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class ServerReply;

namespace flightstatus {
// A label with a clear background in the system font of the given point size.
ui::LabelPtr makeLabel(const cg::Rect& frame, double fontSize, std::string_view colour,
                       ui::TextAlignment alignment = ui::TextAlignment::Left, const std::string& text = {});
ui::ImageViewPtr makeArrow(const cg::Rect& frame);
// An empty image view with a clear background, for the weather icons.
ui::ImageViewPtr makeIcon(const cg::Rect& frame);
// A frame of the 320-point design: x and width by ws, y and height by ts.
inline cg::Rect rect(double x, double y, double w, double h) { return {ws(x), ts(y), ws(w), ts(h)}; }
// The record's text field as a string ("" for nil).
std::string text(const ns::Value& v);
// A list reply the page cannot use: no success (the server's message, else
// failure, with "好的") or an "error" text in its data ("取消" and "好的").
// True when the page cannot use it.
bool failedWithAlert(const ServerReply& reply, const std::string& failure);
}  // namespace flightstatus
