#include "extensions/widget/TEDesign.h"

#include <cmath>

#include "extensions/common/UIColorUtil.h"
#include "ns/DateFormatter.h"
#include "ns/Device.h"
#include "ui/Font.h"
#include "ui/Screen.h"

namespace te_design {

double vertical(double v) {
    const cg::Size screen = ui::Screen::mainScreen()->bounds().size;
    return screen.height < 667 ? v : v * screen.width / 320;
}

double horizontal(double v) {
    const double width = ui::Screen::mainScreen()->bounds().size.width;
    return width <= 320 ? v : v * width / 320;
}

double font(double v) {
    const double width = ui::Screen::mainScreen()->bounds().size.width;
    return width <= 320 ? v : std::floor(v * width / 320);
}

bool isSystemTenOrLater() { return ns::Device::current()->systemVersionFloat() >= 10; }

double edgeMargin() { return horizontal(10); }

ui::LabelPtr label(const cg::Rect& frame, double size, const ui::Color& colour) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(font(size)));
    l->setTextColor(colour);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

ui::Color statusColour(const std::string& word) {
    return UIColorUtil::colorFromHexNumber(word == "计划" || word == "到达" || word == "起飞" ? kGreen : kRed);
}

ui::ViewPtr rule(const cg::Rect& frame) {
    auto line = ui::View::createWithFrame(frame);
    line->setBackgroundColor(UIColorUtil::colorFromHexNumber(0xFFFFFFFF));
    line->setAlpha(0.5);
    return line;
}

std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

std::string monthDay(const std::string& date, const std::string& format, const std::optional<ns::TimeZone>& zone) {
    ns::DateFormatter formatter(format);
    if (zone) formatter.setTimeZone(*zone);
    const auto parsed = formatter.dateFromString(date);
    if (!parsed) return {};
    formatter.setDateFormat("MM月dd日");
    return formatter.stringFromDate(*parsed);
}

}  // namespace te_design
