/*
 * Turns one dictionary into a page that is laid out once. viewDidLoad makes sure it holds a
 * dictionary, sorts the known keys into three row arrays, then builds a table whose header view
 * carries the rate and the week charts. Keys without text leave no row, and an array without rows
 * takes no section, so the table callbacks go through sectionAt to learn which array a section
 * number stands for. The arrays must therefore be filled before the table gets its data source,
 * and a later change to them would need a reload.
 */
#include "app/flightstatus/PunctualityViewController.h"

#include "app/flightstatus/FlightStatusLayout.h"
#include "app/flightstatus/PunctualViewController.h"
#include "app/flightstatus/PunctualityOfWeekView.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(PunctualityViewController, [](auto& c) {
    using S = PunctualityViewController;
    c.field("dataDic", &S::dataDic).input();
})

using namespace flightstatus;

namespace punctuality_page {
// Pairs a key of the dictionary with the title its row shows. The title is also what the row
// stores, so the key is gone once fill has run.
struct RowKey {
    const char* key;
    const char* title;
};
constexpr RowKey kFlightRows[] = {{"preFlightStatus", "前序航班"}, {"changeRate", "换飞机指数"}};
constexpr RowKey kDepartureRows[] = {
    {"deptQueueNumber", "机场排队情况"}, {"deptTakeoffSpeed", "出港速度"}, {"deptLatestOffFlt", "最后出港"},
    {"deptWeather", "天气实况"},         {"deptVisibility", "机场能见度"}, {"deptTraffic", "机场流量"},
};
constexpr RowKey kArrivalRows[] = {
    {"destLandonnSpeed", "进港速度"}, {"destLatestOnnFlt", "最后进港"}, {"destWeather", "天气实况"},
    {"destVisibility", "机场能见度"}, {"destTraffic", "机场流量"},
};
// Has to stay equal to the traffic titles in the two tables above: dotOf recognises the row by
// this text.
constexpr const char* kTrafficTitle = "机场流量";
// Unscaled heights, passed through ts() when the header is built. The caption's 34 counts once,
// however many charts there are.
constexpr double kRateHeight = 48, kChartHeight = 120, kChartCaption = 34;

// Some day of the week has a value (9527 is none).
bool hasValue(const ns::Value& delays) {
    // A missing or wrongly typed entry counts as a week without values, which leaves out both the
    // chart and its space.
    if (!delays.isArray()) return false;
    for (const auto& d : delays.asArray())
        if (d.doubleValue() != PunctualityOfWeekView::kNoValue) return true;
    return false;
}

// The array length N is deduced, so tables of different sizes share this code. Rows keep the order
// of the table, and a key whose text is empty is skipped instead of showing a blank row.
template <std::size_t N>
void fill(const ns::Value& data, const RowKey (&keys)[N], ns::Array& rows) {
    for (const auto& k : keys) {
        const std::string value = text(data[k.key]);
        if (!value.empty()) rows.push_back(ns::Value::dictionary({{k.title, value}}));
    }
}

struct Dot {
    const char* image;
    const char* colour;
};
// Only the traffic row shows whether the airport is delayed.
Dot dotOf(const std::string& title, const std::string& value) {
    if (title != kTrafficTitle || value.empty()) return {"punctuality_dot_gray.png", "#7a7f83"};
    // A search within the text, so a longer description that contains the word also turns the dot
    // red.
    if (value.find("延误") != std::string::npos) return {"punctuality_dot_red.png", "#e33838"};
    return {"punctuality_dot_green.png", "#50961e"};
}
}  // namespace punctuality_page

namespace pyp = punctuality_page;

void PunctualityViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // Comes before the first look-up, as the title, the rows and the header all read dataDic by
    // key.
    if (!dataDic.isDictionary()) dataDic = ns::Value::emptyDictionary();
    setTitle("准点分析  " + text(dataDic["pflycode"]));
    view()->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<PunctualityViewController>(), &PunctualityViewController::returnBack)));
    // Has to precede the table: its section and row counts are read from these arrays.
    fillRows();

    auto me = self<PunctualityViewController>();
    tableView = ui::TableView::create();
    tableView->initWithFrame({0, 0, screenW(), screenH() - 44 - 20}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(ui::Color::clearColor());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setClipsToBounds(false);
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->setTableHeaderView(makeTableHeader());
    view()->addSubview(tableView);
}

void PunctualityViewController::returnBack() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PunctualityViewController::fillRows() {
    // Emptied first, so that a second call would not double the rows.
    preData.clear(), startData.clear(), endData.clear();
    pyp::fill(dataDic, pyp::kFlightRows, preData);
    pyp::fill(dataDic, pyp::kDepartureRows, startData);
    pyp::fill(dataDic, pyp::kArrivalRows, endData);
}

ui::ViewPtr PunctualityViewController::makeTableHeader() {
    const double W = screenW();
    const bool departure = pyp::hasValue(dataDic["deptDelay"]), arrival = pyp::hasValue(dataDic["arrDelay"]);
    const ns::Value& rate = dataDic["punctualityRate"];
    // A rate sent as a number, or an empty text, gives no panel; r is then 0 and what follows
    // moves up by 48.
    const double r = rate.isString() && !rate.stringValue().empty() ? pyp::kRateHeight : 0;
    // The two flags add up as 0 or 1. Both charts take 240 + 34 = 274, one takes 154, none 0; with
    // the rate panel, two charts make 322.
    const double charts = pyp::kChartHeight * (departure + arrival) + (departure || arrival ? pyp::kChartCaption : 0);
    const std::string date = text(dataDic["pdate1"]);
    auto header = ui::View::createWithFrame({0, 0, W, ts(r + charts)});
    if (r > 0) {
        auto panel = ui::View::createWithFrame({0, 0, W, ts(pyp::kRateHeight)});
        const double h = panel->frame().size.height;
        const bool today = date.empty() || date == PunctualViewController::referenceDate();
        auto caption = makeLabel({ws(75), 0, ws(120), h}, 0, "#454545", ui::TextAlignment::Left,
                                 today ? "今日准点率:" : "预计准点率:");
        // Stays null on a page without a rate, so a user of this field has to check it.
        punctualityLabel = makeLabel({ws(185), 0, ws(100), h}, 0, "#50961e", ui::TextAlignment::Left,
                                     rate.stringValue());
        for (const auto& l : {caption, punctualityLabel}) {
            l->setFont(ui::Font::boldSystemFontOfSize(wsFont(20)));
            panel->addSubview(l);
        }
        header->addSubview(panel);
    }
    if (departure || arrival)
        header->addSubview(makeLabel(rect(8, r + 10, 100, 20), wsFont(14), "#454545", ui::TextAlignment::Left,
                                     "一周准点情况"));
    if (departure)
        header->addSubview(
            PunctualityOfWeekView::createWithFrame({0, ts(r + 29), W, ts(120)}, 0, dataDic["deptDelay"], date));
    // Without a departure chart this one moves up by 120: with the rate panel it starts at 207
    // below the other chart, or at 87 alone.
    if (arrival)
        header->addSubview(PunctualityOfWeekView::createWithFrame(
            {0, ts((departure ? pyp::kChartHeight : 0) + r + 39), W, ts(120)}, 1, dataDic["arrDelay"], date));
    return header;
}

// Counts down over the non-empty arrays; the && keeps an empty one from using up a number. With no
// previous flight, section 1 skips Flight, drops to 0 at Departure and matches Arrival. Negative
// numbers and those past the end give nullopt.
std::optional<PunctualityViewController::Section> PunctualityViewController::sectionAt(long section) const {
    for (Section s : {Section::Flight, Section::Departure, Section::Arrival})
        if (!rowsOf(s).empty() && section-- == 0) return s;
    return std::nullopt;
}

const ns::Array& PunctualityViewController::rowsOf(Section s) const {
    return s == Section::Flight ? preData : s == Section::Departure ? startData : endData;
}

std::optional<long> PunctualityViewController::numberOfSectionsInTableView(ui::TableView&) {
    // Adds three flags, giving 0 to 3, by the same emptiness test as sectionAt, so the two agree
    // on the numbering.
    return !preData.empty() + !startData.empty() + !endData.empty();
}

long PunctualityViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    const auto s = sectionAt(section);
    return s ? static_cast<long>(rowsOf(*s).size()) : 0;
}

ui::TableViewCellPtr PunctualityViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPath& ip) {
    // A new cell for each request, because the value label is added as a further subview and would
    // pile up on a reused one.
    auto cell = ui::TableViewCell::create();
    cell->initWithStyle(ui::TableViewCellStyle::Default, std::string());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clearColor());
    const auto s = sectionAt(ip.section);
    // An index outside the arrays gets the blank cell instead of a read past the end.
    if (!s || ip.row < 0 || ip.row >= static_cast<long>(rowsOf(*s).size())) return cell;
    const ns::Array& rows = rowsOf(*s);
    const ns::Value& row = rows[static_cast<std::size_t>(ip.row)];
    std::string title, value;
    if (row.isDictionary() && !row.asDictionary().empty()) {
        // fill stores one entry per row, so the first entry is the whole row.
        const auto& [k, v] = *row.asDictionary().begin();
        title = k, value = text(v);
    }
    const pyp::Dot dot = pyp::dotOf(title, value);
    cell->imageView()->setImage(ui::Image::imageNamed(dot.image));
    cell->textLabel()->setText(title);
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(wsFont(16)));
    cell->textLabel()->setTextColor(qorinColor::hexColor("#7a7f83"));
    auto valueLabel = makeLabel(rect(120, 10, 185, 20), wsFont(16), dot.colour, ui::TextAlignment::Right, value);
    cell->contentView()->addSubview(valueLabel);
    return cell;
}

ui::ViewPtr PunctualityViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    const auto s = sectionAt(section);
    if (!s || *s == Section::Flight) return nullptr;
    const bool departure = *s == Section::Departure;
    const std::string code = text(dataDic[departure ? "pairport1" : "pairport2"]);
    std::string name = LocalDataManager::getAirportNameByCode(code).value_or(std::string());
    // Falls back from the airport's name to its code, and without a code to a general word for the
    // departure or arrival airport.
    if (name.empty()) name = !code.empty() ? code : departure ? "起飞机场" : "到达机场";
    auto holder = ui::ImageView::create();
    holder->setFrame(rect(0, 0, 320, 29));
    holder->setBackgroundColor(ui::Color::clearColor());
    auto label = makeLabel(rect(12, 0, 200, 29), 0, "#808080", ui::TextAlignment::Left, name);
    label->setFont(ui::Font::boldSystemFontOfSize(wsFont(18)));
    holder->addSubview(label);
    return holder;
}

std::optional<double> PunctualityViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    const auto s = sectionAt(section);
    // Uses the same condition as the header view above: the flight section has neither view nor
    // height.
    return s && *s != Section::Flight ? ts(29) : 0;
}
