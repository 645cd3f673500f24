/*
 * Shows the trend page as a table of five sections with one row each, all read from one stored
 * reply. Section 0 holds the three-day forecast; sections 1 to 4 share a cell type and differ
 * through a constant table of keys, titles, units, chart kinds and sizes. For these, configure
 * picks the values, fills the labels, makes or refills the chart and lays the column out. Two
 * stored switch positions decide which flow series is read; a switch change stores its position
 * and reloads the table, so that headers and cells follow it.
 */
#include "app/airport/AirportTrendInfoView.h"

#include <algorithm>

#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ns/String.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(AirportTrendInfoView)

namespace trend_view_detail {

double w(double v) { return v * ZelScreenMetrics::scaleX(); }
double h(double v) { return v * ZelScreenMetrics::scaleY(); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }

// One trend row: where its values come from and how it looks.
struct Row {
    // Key of the part of the reply that this row reads.
    const char* part;
    const char* topTitles[2];  // departures, arrivals (the same for one-series rows)
    const char* unit;
    const char* bottomTitles[2];
    // A LineChartView kind; kTwoSeries also marks the row as a flow, which shows the bottom block
    // and obeys a switch.
    std::int32_t kind;
    // This and columnTop are unscaled; configure passes both through h().
    double chartHeight;
    double columnTop;
};

// Takes the table section, not a zero-based index: section 1 is the first entry. Values outside 1
// to 4 are clamped, so 0 gives the temperature row and 9 the visibility row.
const Row& row(long r) {
    static const Row rows[] = {
        {"S2cAirportLiveTemp", {"当前机场温度", "当前机场温度"}, "", {"", ""}, LineChartView::kTemperature, 69, 0},
        {"s2cAirportLivePassenger",
         {"当前计划出港", "当前计划进港"},
         "人",
         {"当前实际出港", "当前实际进港"},
         LineChartView::kTwoSeries,
         126,
         19},
        {"s2cAirportLiveTraffic",
         {"当前计划出港", "当前计划进港"},
         "架",
         {"当前实际出港", "当前实际进港"},
         LineChartView::kTwoSeries,
         128,
         22},
        {"s2cAirportLiveVisi", {"当前机场能见度", "当前机场能见度"}, "米", {"", ""}, LineChartView::kVisibility, 69, 0},
    };
    return rows[std::clamp<long>(r, 1, 4) - 1];
}

// The last value of a list, or none when it has none.
std::optional<std::string> lastOf(const ns::Value& list) {
    // A missing value, a value that is no list and an empty list all give none; without the count
    // test the index below would fall outside the list.
    if (!list.isArray() || list.count() == 0) return std::nullopt;
    return airport::text(list[list.count() - 1]);
}

std::shared_ptr<ui::Label> centredLabel(const cg::Rect& frame, double size, const std::string& text) {
    auto l = ui::Label::createWithFrame(frame);
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setFont(font(size));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setText(text);
    return l;
}

}  // namespace trend_view_detail

std::shared_ptr<AirportTrendInfoView> AirportTrendInfoView::createWithFrame(const cg::Rect& frame,
                                                                            const ns::Value& data) {
    // The view must already be owned by a shared_ptr when initWithFrame runs, because that asks
    // for self to hand it to the table.
    auto v = std::make_shared<AirportTrendInfoView>();
    v->initWithFrame(frame, data);
    return v;
}

void AirportTrendInfoView::initWithFrame(const cg::Rect& frame, const ns::Value& data) {
    ui::View::initWithFrame(frame);
    // Stored before the table is made, since the table's questions are answered from it.
    data_ = data;
    setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    auto me = self<AirportTrendInfoView>();
    infoTableView_ = airport::makePlainTable(bounds(), me, me);
    addSubview(infoTableView_);
}

// Only the reply is replaced; both switch positions survive, so a refresh keeps the direction the
// user chose.
void AirportTrendInfoView::reloadData(const ns::Value& data) {
    data_ = data;
    infoTableView_->reloadData();
}

void AirportTrendInfoView::switchAction(ZelSwitch& control) {
    // The tag is the section number given in the header: 2 is passengers, and the only other
    // section with a switch is 3, flights.
    if (control.tag() == 2)
        passengerSeletedIndex_ = control.selectedIndex();
    else
        trafficSeletedIndex_ = control.selectedIndex();
    // The whole table is reloaded because titles, values and chart points of the row all depend on
    // the direction.
    infoTableView_->reloadData();
}

std::string AirportTrendInfoView::getWeatherSmallImage(const std::string& weather) {
    return airport::weatherImageName(weather, "_small");
}

std::string AirportTrendInfoView::getWeatherBigImage(const std::string& weather) {
    return airport::weatherImageName(weather, "_big");
}

std::optional<double> AirportTrendInfoView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    static const double heights[] = {70, 78, 136, 148, 74};
    // Indexed by section. The rows are a little taller than their charts: 136 for the passenger
    // chart of 126, 148 for the flight chart of 128.
    return trend_view_detail::h(heights[std::clamp<long>(ip.section, 0, 4)]);
}

std::optional<double> AirportTrendInfoView::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    // The forecast has no header; the zero height goes with the null view returned for section 0
    // below.
    return section == 0 ? 0 : trend_view_detail::h(24);
}

ui::ViewPtr AirportTrendInfoView::tableViewViewForHeaderInSection(ui::TableView& tableView, long section) {
    using namespace trend_view_detail;
    if (section < 1 || section > 4) return nullptr;
    static const char* titles[] = {"", "机场天气", "旅客流量", "航班流量", "能见度"};
    auto header = ui::View::createWithFrame({0, 0, tableView.bounds().size.width, h(24)});
    header->setBackgroundColor(tableView.backgroundColor().value_or(ZelUIStyles::controllerBackgroundColor()));
    auto label = ui::Label::createWithFrame({w(10), 0, w(70), h(24)});
    label->setFont(font(12));
    label->setTextColor(qorinColor::hexColor("#454545"));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(titles[section]);
    header->addSubview(label);
    if (section == 2 || section == 3) {
        auto control = ZelSwitch::createWithFrame({w(226), 0, w(75), h(22)});
        // switchAction reads this tag to tell which stored position to change.
        control->setTag(section);
        control->setBackgroundColor(backgroundColor().value_or(ZelUIStyles::controllerBackgroundColor()));
        control->setLeftTitle("出港");
        control->setRightTitle("进港");
        // A header is built anew each time it is asked for, so the position has to come from the
        // stored index or the switch would jump back after a reload.
        control->setSelectedIndex(section == 2 ? passengerSeletedIndex_ : trafficSeletedIndex_);
        control->setOffTitleColor(qorinColor::hexColor("#454545"));
        control->setOnTitleColor(qorinColor::hexColor("#ffffff"));
        control->setSwitchColor(qorinColor::hexColor("#4ca920"));
        control->setSwithType(0);
        control->setTitleFont(font(10));
        // Added after the stored position is set, so building reports nothing.
        control->addTarget(self<AirportTrendInfoView>(), &AirportTrendInfoView::switchAction,
                           ui::ControlEventValueChanged);
        header->addSubview(control);
    }
    return header;
}

ui::TableViewCellPtr AirportTrendInfoView::weatherCell(ui::TableView& tableView) {
    using namespace trend_view_detail;
    if (auto cell = tableView.dequeueReusableCellWithIdentifier("WeatherCellIdentifier")) return cell;
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "WeatherCellIdentifier");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(backgroundColor().value_or(ZelUIStyles::controllerBackgroundColor()));
    const ns::Value& days = data_["S2cAirportLiveTemp"]["futureWeathers"];
    // The row has exactly three columns, matching the three day names; any other count leaves the
    // cell empty instead of indexing past either list.
    if (!days.isArray() || days.count() != 3) return cell;
    static const char* names[] = {"今天", "明天", "后天"};
    for (std::size_t i = 0; i < 3; ++i) {
        const ns::Value& day = days[i];
        const std::string date = airport::text(day["date"]);
        // Drops the first five characters, so a date in the form yyyy-mm-dd keeps mm-dd. A text of
        // five characters or fewer leaves the brackets empty, and the length test keeps the cut
        // within the text.
        const std::string monthDay = ns::utf16Length(date) > 5 ? ns::substringFromIndex(date, 5) : "";
        // The columns lie side by side, starting at 2, 111 and 220 before scaling.
        auto view = ui::View::createWithFrame({w(2 + 109 * double(i)), 0, w(109), h(70)});
        view->setBackgroundColor(ui::Color::clearColor());
        const double width = view->bounds().size.width;
        auto dateLabel = centredLabel({0, 0, width, h(13)}, 11, std::string(names[i]) + "（" + monthDay + "）");
        view->addSubview(dateLabel);
        auto image =
            ui::ImageView::createWithImage(ui::Image::imageNamed(getWeatherSmallImage(airport::text(day["type"]))));
        image->setFrame({width / 2 - w(13), dateLabel->frame().maxY() + h(4), w(27), h(26)});
        view->addSubview(image);
        view->addSubview(centredLabel({0, dateLabel->frame().maxY() + h(33), width, h(10)}, 9,
                                      airport::text(day["lowTemp"]) + "°-" + airport::text(day["highTemp"]) + "°"));
        cell->contentView()->addSubview(view);
    }
    return cell;
}

ui::TableViewCellPtr AirportTrendInfoView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                          const ui::IndexPath& ip) {
    if (ip.section == 0) return weatherCell(tableView);
    // A cell of its own per row: charts differ in kind and height.
    const std::string identifier = "TrendCellIdentifier" + std::to_string(ip.section);
    // The cast gives null both when nothing is queued and when the queued cell is of another type;
    // a new cell is made in either case.
    auto cell = std::dynamic_pointer_cast<AirportTrendInfoTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = AirportTrendInfoTableViewCell::createWithStyle<AirportTrendInfoTableViewCell>(
            ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(backgroundColor().value_or(ZelUIStyles::controllerBackgroundColor()));
    }
    // Runs for new and reused cells alike, so a reused one takes on the present data and switch
    // position.
    configure(*cell, ip.section);
    return cell;
}

void AirportTrendInfoView::configure(AirportTrendInfoTableViewCell& cell, long r) {
    using namespace trend_view_detail;
    const Row& spec = row(r);
    const ns::Value& part = data_[spec.part];
    const bool flows = spec.kind == LineChartView::kTwoSeries;
    const std::int64_t direction = r == 2 ? passengerSeletedIndex_ : trafficSeletedIndex_;
    // One-series rows always count as departures, so the switch position read above has no effect
    // on them and d is 0. For flows, 0 means departures and any other position arrivals; d then
    // picks the column in the titles and the key table.
    const bool departures = !flows || direction == 0;
    const int d = departures ? 0 : 1;
    ns::Value points;
    std::optional<ns::Value> reserve;
    cell.topTitleLabel()->setText(spec.topTitles[d]);
    cell.topUnitLabel()->setText(spec.unit);
    cell.topUnitLabel()->setHidden(r == 1);
    for (const auto& l : {cell.bottomTitleLabel(), cell.bottomValueLabel(), cell.bottomUnitLabel()})
        l->setHidden(!flows);
    if (r == 1) {
        cell.topValueLabel()->setText(part.contains("liveTemp") ? airport::text(part["liveTemp"]) : "--");
        points = part["tempThrend"]["tempList"];
    } else if (r == 4) {
        points = part["visis"];
        if (auto v = lastOf(points)) cell.topValueLabel()->setText(*v);
    } else {
        // Indexed by flow, direction, then actual before planned. Section 3 with arrivals reads
        // lists[1][1], that is aonTraffic as actual and ponTraffic as planned.
        static const char* lists[2][2][2] = {
            {{"actualDeptPassenger", "planDeptPassenger"}, {"actualArrPassenger", "planArrPassenger"}},
            {{"aoffTraffic", "poffTraffic"}, {"aonTraffic", "ponTraffic"}}};
        const char* actualKey = lists[r - 2][d][0];
        const char* plannedKey = lists[r - 2][d][1];
        // The chart gets the actual series as its main points and the planned one as reserve,
        // while in the labels the planned value stands on top and the actual one below.
        points = part[actualKey];
        reserve = part[plannedKey];
        if (auto v = lastOf(*reserve)) cell.topValueLabel()->setText(*v);
        cell.bottomTitleLabel()->setText(spec.bottomTitles[d]);
        if (auto v = lastOf(points)) cell.bottomValueLabel()->setText(*v);
        cell.bottomUnitLabel()->setText(spec.unit);
    }
    // A part without the list still yields an empty chart, since the chart and the count below
    // need a list.
    if (!points.isArray()) points = ns::Value::emptyArray();
    // The chart is made once per cell and only refilled later. Its kind and height are fixed at
    // creation, which holds because the reuse identifier carries the section, so a cell never
    // moves to another row.
    if (!cell.lineChartView())
        cell.setLineChartView(
            LineChartView::createWithFrame({0, 0, w(210), h(spec.chartHeight)}, points, reserve, spec.kind));
    else
        cell.lineChartView()->resetPointArray(points, reserve);
    if (flows) cell.lineChartView()->setAirportType(departures);
    const std::size_t n = points.count();
    // Scrolls to the newest points, after the points are set. With 24 points the offset is 21
    // steps; with fewer than four the chart stays at its start.
    cell.lineChartView()->contentView()->setContentOffset({n >= 4 ? LineChartView::step() * double(n - 3) : 0, 0});
    cell.setOriginY(h(spec.columnTop));
}
