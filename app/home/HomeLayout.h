#pragma once
// Small helpers of the home cells: the 375-point design scale, the template
// data ("tdata") reads and the labels the cells make.

#include <optional>
#include <string>
#include <string_view>

#include "cg/Geometry.h"
#include "ns/Value.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

// A read-only view field of a cell: name() and the member name_.
#define ZEL_HOME_VIEW(Type, name)                \
public:                                          \
    const Type& name() const { return name##_; } \
                                                 \
private:                                         \
    Type name##_;

namespace home_layout {

// W / 375 (exactly 1 on a 375-point screen).
double k();
// A design length: v * k.
inline double len(double v) { return v * k(); }
// A design rectangle, every part scaled.
cg::Rect rect(double x, double y, double w, double h);
// The system font of floor(size * k).
ui::FontPtr font(double size);

// The text of a value, "" when it is neither text nor a number.
std::string textOf(const ns::Value& v);
// The text under key, "" when absent or not text.
std::string text(const ns::Value& tdata, std::string_view key);
bool has(const ns::Value& tdata, std::string_view key);
// The object that the text "pm" holds, or nullopt when it holds none.
std::optional<ns::Value> pmObject(const ns::Value& tdata);
// pm's member of that name; null when absent.
ns::Value pmMember(const ns::Value& tdata, std::string_view key);

// A one-line label with a clear background.
ui::LabelPtr label(const cg::Rect& frame, const ui::FontPtr& font, std::string_view hex,
                   ui::TextAlignment alignment = ui::TextAlignment::Left);
// Sizes the label to its text on one line, keeping its origin.
void fit(ui::Label& label);

// The part of a tab's view that the root bar above it and the tab bar below it
// leave visible, in the view's coordinates (the tabs may lie under both).
cg::Rect visibleArea(ui::ViewController& screen);

}  // namespace home_layout
