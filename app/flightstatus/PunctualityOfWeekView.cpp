/*
 * Plots a week of delays in minutes, early or late, around a zero line in the middle.
 * createWithFrame only stores the data and adds the legend; the rest waits for drawRect, which
 * knows the final bounds. The first drawRect adds the axis texts, day names and markers as
 * subviews, and every pass strokes the connecting line anew. Both use the same plotX, scale and
 * zero line, so the line runs through the markers. Data and date must be in place before the first
 * draw, as the subviews are not built again.
 */
#include "app/flightstatus/PunctualityOfWeekView.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/flightstatus/FlightStatusLayout.h"
#include "app/services/NSString+qorinString.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "cg/Context.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(PunctualityOfWeekView)

using namespace flightstatus;

namespace week_chart {
struct Kind {
    const char* colour;
    const char* marker;
    double axisX, plotX;
    const char* legendImage;
    const char* legendText;
};
// Indexed by type. Kinds 0 and 1 have a legend at the left; 2 and 3 have none and shift axis and
// plot 28 points left into that space.
const Kind kinds[4] = {
    {"#169aff", "blueball_small.png", 38, 81, "blueball.png", "起飞时间"},
    {"#fab300", "yellowball_small.png", 38, 81, "yellowball.png", "降落时间"},
    {"#169aff", "blueball_small.png", 10, 53, nullptr, ""},
    {"#fab300", "yellowball_small.png", 10, 53, nullptr, ""},
};
// A type outside 0 to 3 falls back to the first entry, so the table is never read out of range.
const Kind& kind(int type) { return kinds[type < 0 || type > 3 ? 0 : type]; }
std::vector<double> values(const ns::Value& numbers) {
    std::vector<double> out;
    if (numbers.isArray())
        for (const auto& n : numbers.asArray()) out.push_back(n.doubleValue());
    return out;
}
}  // namespace week_chart

namespace weekly = week_chart;

std::shared_ptr<PunctualityOfWeekView> PunctualityOfWeekView::createWithFrame(const cg::Rect& frame, int type,
                                                                              const ns::Value& data,
                                                                              const std::string& date) {
    auto v = create();
    v->initWithFrame(frame);
    v->type_ = type;
    v->points_ = data;
    v->dateStr_ = date;
    v->setBackgroundColor(ui::Color::clearColor());
    const auto& k = weekly::kind(type);
    auto legend = ui::ImageView::create();
    legend->setFrame(rect(26, 12, 7, 7));
    if (k.legendImage) legend->setImage(ui::Image::imageNamed(k.legendImage));
    v->addSubview(legend);
    v->addSubview(makeLabel({ws(9), legend->frame().origin.y + 12, ws(50), ts(14)}, wsFont(10), "#505050",
                            ui::TextAlignment::Left, k.legendText));
    return v;
}

double PunctualityOfWeekView::maxAbsValueOfNumbers(const ns::Value& numbers) {
    double m = 0;
    // Days without a value are passed over so that the placeholder cannot stretch the scale.
    for (double v : weekly::values(numbers))
        if (v != kNoValue) m = std::max(m, std::fabs(v));
    return m;
}

long PunctualityOfWeekView::hoursOfScale(double maxAbs) {
    if (maxAbs <= 60) return 1;
    // Rounded up to an even number of hours so that the half-way axis text is a whole hour. 61
    // minutes give 2, and 130 give 3 and then 4.
    long h = static_cast<long>(std::ceil(maxAbs / 60));
    return h % 2 ? h + 1 : h;
}

std::vector<std::string> PunctualityOfWeekView::axisTexts(double maxAbs) {
    if (maxAbs <= 60) return {"60min", "30min", "0", "-30min", "-60min"};
    const long h = hoursOfScale(maxAbs);
    auto hours = [](const char* sign, long n) {
        std::string s = sign;
        s += std::to_string(n);
        s += 'h';
        return s;
    };
    // Five texts from top to bottom, matching the five positions in drawRect. For 130 minutes they
    // read 4h, 2h, 0, -2h and -4h.
    return {hours("", h), hours("", h / 2), "0", hours("-", h / 2), hours("-", h)};
}

std::vector<std::string> PunctualityOfWeekView::daysBefore(const std::string& date) {
    int y = 0;
    unsigned m = 0, d = 0;
    // A date that cannot be parsed or does not exist yields no days. The chart then lacks its day
    // names, but the points are still drawn.
    if (std::sscanf(date.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return {};
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!ymd.ok()) return {};
    // Calendar days, so a change of summer time cannot skip or repeat one.
    const std::chrono::sys_days day{ymd};
    std::vector<std::string> out;
    // Oldest first and without the date itself: 2024-03-03 gives 2024-02-25 up to 2024-03-02.
    for (int back = 7; back >= 1; --back) {
        const std::chrono::year_month_day p{day - std::chrono::days{back}};
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(p.year()), static_cast<unsigned>(p.month()),
                      static_cast<unsigned>(p.day()));
        out.emplace_back(buf);
    }
    return out;
}

void PunctualityOfWeekView::drawRect(const cg::Rect&) {
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (ctx) ctx->clearRect(bounds());
    const auto& k = weekly::kind(type_);
    // t is the height of the plot, which begins at 18, and P is the y of zero. With H = 145, t is
    // 100, P is 68 and the plot ends at 118.
    const double H = bounds().size.height, t = H - 45, P = 18 + t / 2;
    const double maxAbs = maxAbsValueOfNumbers(points_);
    // Points per minute, so that the full scale fills half the plot. In that example a 4-hour
    // scale gives 50 / 240, and a delay of 240 minutes lands 50 above P, at 18. Even with no
    // values the scale is one hour, so there is no division by zero.
    const double s = (t / 2) / (60.0 * hoursOfScale(maxAbs));
    auto plotX = [&](std::size_t i) { return k.plotX + ws(32.5 * static_cast<double>(i) + 25); };
    const auto vals = weekly::values(points_);
    // drawRect may run many times, and adding the subviews in each pass would pile up copies.
    if (!built_) {
        built_ = true;
        const auto texts = axisTexts(maxAbs);
        for (int i = 0; i < 5; ++i) {
            auto l = makeLabel({k.axisX, 13.0 * i + 15, 40, 12}, wsFont(9), "#989898", ui::TextAlignment::Right,
                               texts[i]);
            // Replaces the y from the frame above; with t = 100 the centres are 18, 43, 68, 93 and
            // 118.
            l->setCenter({l->center().x, 18 + i * t / 4});
            addSubview(l);
        }
        const auto days = daysBefore(dateStr_);
        // Day names and values meet only by index, so the first value belongs to the day seven
        // days back.
        for (std::size_t n = 0; n < days.size(); ++n) {
            auto l = makeLabel({0, t + 18, ws(30), ts(14)}, wsFont(10), "#989898", ui::TextAlignment::Center,
                               qorinString::weekFromDate(days[n]).value_or(""));
            l->setCenter({plotX(n), t + 28});
            addSubview(l);
        }
        for (std::size_t i = 0; i < vals.size(); ++i) {
            // Skipped without closing the gap: later values keep their own columns.
            if (vals[i] == kNoValue) continue;
            auto marker = ui::ImageView::create();
            marker->setFrame(rect(0, 0, 6, 6));
            marker->setImage(ui::Image::imageNamed(k.marker));
            // The value's label is a child of the marker and much wider than it, so clipping would
            // cut the text off.
            marker->setClipsToBounds(false);
            marker->setCenter({plotX(i), P - s * vals[i]});
            const double mw = marker->frame().size.width, mh = marker->frame().size.height;
            // Below the marker when the line climbs to the next day (or that day has no value).
            const bool below = i + 1 < vals.size() && vals[i + 1] > vals[i];
            char value[32];
            std::snprintf(value, sizeof value, "%.0fmin", vals[i]);
            marker->addSubview(makeLabel({mw / 2 - m(50), below ? mh + m(5) : -m(15), m(100), m(10)}, mFont(10),
                                         k.colour, ui::TextAlignment::Center, value));
            addSubview(marker);
        }
    }
    // Without a context the subviews above are still built; only the line is left out.
    if (!ctx) return;
    ctx->setStrokeColor(qorinColor::hexColor(k.colour));
    ctx->setLineWidth(1);
    bool started = false;
    for (std::size_t i = 0; i < vals.size(); ++i) {
        if (vals[i] == kNoValue) continue;
        // The first day with a value starts the path. A missing day in between is bridged by a
        // straight line from its neighbours.
        if (!started) ctx->moveToPoint(plotX(i), P - s * vals[i]);
        else ctx->addLineToPoint(plotX(i), P - s * vals[i]);
        started = true;
    }
    ctx->strokePath();
}
