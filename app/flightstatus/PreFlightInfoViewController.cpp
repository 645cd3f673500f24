/*
 * Shows the day's flights of one aircraft as a timeline under a busy-index header. viewDidLoad
 * requests the list and builds the views with placeholder values; the reply of type 60 then fills
 * the header, finds the two row indexes and reloads the table. currentFlightIndex marks the
 * looked-up flight and arrowIndex the last arrived one, and the cell and height callbacks derive a
 * row's look from its position relative to them. A tapped row sends a second request, whose reply
 * opens a status page or shows an alert.
 */
#include "app/flightstatus/PreFlightInfoViewController.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/flightstatus/ProFlightInfoTableViewCell.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/GradientLineView.h"
#include "cg/Image.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

// Pairs each of the strings set by the opener with its name as text. Renaming a member leaves the
// text as it is, so the two must be kept in step by hand.
ZEL_DEFINE_CLASS(PreFlightInfoViewController, [](auto& c) {
    using S = PreFlightInfoViewController;
    c.field("regNo", &S::regNo);
    c.field("currentFlightNo", &S::currentFlightNo);
    c.field("deptFlightDate", &S::deptFlightDate);
    c.field("deptAirportCode", &S::deptAirportCode);
    c.field("destAirportCode", &S::destAirportCode);
    c.field("deptPlaneTime", &S::deptPlaneTime);
    c.field("preFlightNo", &S::preFlightNo);
    c.field("preDeptAirportCode", &S::preDeptAirportCode);
    c.field("preDestAirportCode", &S::preDestAirportCode);
})

using namespace flightstatus;

namespace aircraft_day_page {
double maxY(const ui::ViewPtr& v) { return v->frame().origin.y + v->frame().size.height; }
double maxX(const ui::ViewPtr& v) { return v->frame().origin.x + v->frame().size.width; }
// A label takes the bar's colour in its text, a plain view in its background. The static type of
// the pointer picks the overload, so a label passed as a ViewPtr would get its background painted.
// Without a picture the present colour stays.
void colourAt(const ui::LabelPtr& label, double at) {
    if (auto c = PreFlightInfoViewController::getPixelColorAtLocation({at, 0})) label->setTextColor(*c);
}
void colourAt(const ui::ViewPtr& view, double at) {
    if (auto c = PreFlightInfoViewController::getPixelColorAtLocation({at, 0})) view->setBackgroundColor(*c);
}
}  // namespace aircraft_day_page

namespace adp = aircraft_day_page;

// The opener's fields must be set by now, since the request built from them goes out from here.
void PreFlightInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<PreFlightInfoViewController>();
    setTitle("前序航班");
    arrowIndex = -1;
    // The reply handler uses the table and header created further down, so it must not run before
    // this method has finished.
    getPreFlightList();

    const double W = screenW();
    const double C = ZelExtend::clientRect(*this).size.height;
    preFlightInfoTableView = ui::TableView::create();
    // The table starts where the header ends, at ts(126), and fills the rest of the client area.
    // The two values have to change together.
    preFlightInfoTableView->initWithFrame({0, ts(126), W, C - ts(126)}, ui::TableViewStyle::Plain);
    preFlightInfoTableView->setDataSource(me);
    preFlightInfoTableView->setDelegate(me);
    preFlightInfoTableView->setBackgroundColor(ui::Color::whiteColor());
    preFlightInfoTableView->setSeparatorColor(ui::Color::clearColor());
    preFlightInfoTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(preFlightInfoTableView);

    auto header = ui::View::create();
    header->setFrame({0, 0, W, ts(126)});
    header->setBackgroundColor(qorinColor::hexColor("#ffffff"));
    view()->addSubview(header);
    auto caption = [&](const cg::Rect& f, double font, const char* colour, const char* t) {
        auto l = makeLabel(f, wsFont(font), colour, ui::TextAlignment::Left, t);
        header->addSubview(l);
        return l;
    };
    caption(rect(33, 11, 150, 33), 12, "#484848", "飞机忙碌指数");
    auto timeCaption = caption(rect(33, 81, 150, 17), 11, "#858585", "今日计划飞行时间");
    // Placeholder text, like the flight count and the bar's half-way progress below;
    // fillBusyHeader replaces all three when the list arrives.
    flyTimeLabel = caption({ws(33), adp::maxY(timeCaption), ws(80), ts(18)}, 12, "#484848", "10小时");
    flyTimeLabel->setTextAlignment(ui::TextAlignment::Center);
    auto countCaption = caption(rect(188, 81, 150, 17), 11, "#858585", "今日计划飞行班次");
    flyFrequencyLabel = caption({countCaption->frame().origin.x, flyTimeLabel->frame().origin.y, ws(82), ts(18)}, 12,
                                "#484848", "10次");
    flyFrequencyLabel->setTextAlignment(ui::TextAlignment::Center);

    frequencyLineView =
        GradientLineView::createWithFrame(rect(33, 43, 238, 7), ui::Image::imageNamed("new_preflightstatus_line"));
    frequencyLineView->setClipsToBounds(true);
    frequencyLineView->setContentMode(ui::ViewContentMode::ScaleAspectFill);
    frequencyLineView->setBackgroundColor(qorinColor::hexColor("#d3d3d3"));
    // A radius of 3.5 is half the bar's nominal height of 7, which rounds its ends fully.
    frequencyLineView->layer()->setCornerRadius(ts(3.5));
    frequencyLineView->setProgress(0.5, true);
    header->addSubview(frequencyLineView);
    const auto B = frequencyLineView->frame();
    const double Bw = B.size.width;
    const double markerY = B.origin.y + B.size.height + ts(2);
    freeArrowView = ui::View::create();
    // Until the thresholds are known the markers stand at one third and two thirds of the bar, and
    // the three names share it in the same way.
    freeArrowView->setFrame({B.origin.x + Bw / 3 - ws(1), markerY, ws(2), ts(7)});
    busyArrowView = ui::View::create();
    busyArrowView->setFrame({B.origin.x + 2 * Bw / 3, markerY, ws(2), ts(7)});
    auto name = [&](const cg::Rect& f, const char* t) {
        return makeLabel(f, wsFont(11), "#484848", ui::TextAlignment::Center, t);
    };
    freeLabel = name({B.origin.x, ts(58), freeArrowView->frame().origin.x - B.origin.x, ts(13)}, "空闲");
    normalLabel = name({adp::maxX(freeLabel), ts(58), Bw / 3, ts(13)}, "一般");
    busyLabel = name({adp::maxX(normalLabel), ts(58), Bw / 3, ts(13)}, "忙碌");
    // Gives a view's centre as a distance from the bar's left end, the measure colourAt expects,
    // and not from the header's edge.
    auto centre = [&](const ui::ViewPtr& v) { return v->frame().origin.x + v->frame().size.width / 2 - B.origin.x; };
    for (const auto& v : {freeArrowView, busyArrowView}) {
        adp::colourAt(v, centre(v));
        header->addSubview(v);
    }
    for (const auto& l : {freeLabel, normalLabel, busyLabel}) {
        adp::colourAt(l, centre(l));
        header->addSubview(l);
    }

    // Shades where the list meets the header and the bottom edge.
    auto shade = [&](double y, bool turned) {
        auto v = ui::ImageView::create();
        v->setFrame({0, y, W, ts(49)});
        v->setImage(ui::Image::imageNamed("new_preflightstatus_mask"));
        // The shades are added last and lie over the list, so they must let touches through to the
        // rows beneath.
        v->setUserInteractionEnabled(false);
        // Half a turn lets the one mask picture serve the upper edge as well as the lower.
        if (turned) v->setTransform(cg::AffineTransform::makeRotation(M_PI));
        view()->addSubview(v);
    };
    shade(adp::maxY(header), true);
    shade(C - ts(49), false);
}

// Sends the flight's date, registration, number, airports and planned departure. The API number 60
// given here is the service type serviceDidFinishLoad looks for, so both places must agree.
void PreFlightInfoViewController::getPreFlightList() {
    ns::Value params = ns::Value::emptyDictionary();
    params.set("deptFlightDate", deptFlightDate);
    params.set("regNo", regNo);
    params.set("flightNo", currentFlightNo);
    params.set("deptAirportCode", deptAirportCode);
    params.set("destAirportCode", destAirportCode);
    params.set("std", deptPlaneTime);
    flightsearch::invoke(ns::Value::dictionary({{"API", 60}, {"APIKey", "API_FLIGHTSTATUS_GETPREFLIGHTLIST"}}), params,
                         self<PreFlightInfoViewController>(), 2);
}

// The loading view goes away for any finished service, before the reply is handed on by its type;
// other types end there.
void PreFlightInfoViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    if (service->serviceType() == 60) getPreFlightListSuccess(service->data());
    if (service->serviceType() == 59) searchByCodeSuccess(service->data());
}

// Takes over a new list. The indexes are worked out before the reload because the cell and height
// callbacks read them.
void PreFlightInfoViewController::getPreFlightListSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // On failure nothing below runs, so header and rows stay as they were.
    if (failedWithAlert(r, "前序航班获取失败")) return;
    const ns::Value& data = r.success();
    // Anything but an array becomes an empty one, which keeps the asArray call below valid.
    flightInfoArray = data["flightInfo"].isArray() ? data["flightInfo"] : ns::Value::emptyArray();
    flightBusyInfo = data["flightBusyInfo"];
    fillBusyHeader();
    arrowIndex = -1;
    const auto& rows = flightInfoArray.asArray();
    for (long k = 0; k < static_cast<long>(rows.size()); ++k) {
        const ns::Value& f = rows[k];
        // The loop does not stop at a match, so the last arrived row wins: with rows 0, 1 and 2
        // arrived and row 3 not, arrowIndex ends at 2. With no arrival it stays -1.
        if (text(f["flightStatusDesc"]) == "到达") arrowIndex = k;
        // Number and departure airport must match, and then either the destination or the planned
        // departure time, so a difference in just one of these two does not lose the flight.
        if (text(f["flightNo"]) == currentFlightNo && text(f["deptAirportCode"]) == deptAirportCode &&
            (text(f["destAirportCode"]) == destAirportCode || text(f["std"]) == deptPlaneTime))
            currentFlightIndex = k;
    }
    preFlightInfoTableView->reloadData();
    // Puts the flight before the looked-up one at the top, so that both can be seen: for row 3 the
    // list scrolls to row 2. Row 0 has no predecessor, and the index would be -1. The reload has
    // to come first, so that the table knows the rows.
    if (currentFlightIndex != 0)
        preFlightInfoTableView->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(currentFlightIndex - 1, 0),
                                                       ui::TableViewScrollPosition::Top, true);
}

void PreFlightInfoViewController::fillBusyHeader() {
    const double i = flightBusyInfo["idleThreshold"].doubleValue();
    const double b = flightBusyInfo["busyThreshold"].doubleValue();
    frequencyLineView->setSections({i, b});
    frequencyLineView->setProgress(flightBusyInfo["busyRatio"].doubleValue(), true);
    flyFrequencyLabel->setText(std::to_string(flightBusyInfo["scheduleFlyTime"].integerValue()) + "次");
    flyTimeLabel->setText(std::to_string(flightBusyInfo["scheduleFlyHour"].integerValue()) + "分钟");
    const auto B = frequencyLineView->frame();
    const double x0 = B.origin.x, Bw = B.size.width;
    // Changes only the horizontal position and the width; the row and height given in viewDidLoad
    // stay.
    auto place = [](const ui::ViewPtr& v, double x, double w) {
        auto f = v->frame();
        f.origin.x = x;
        f.size.width = w;
        v->setFrame(f);
    };
    // The order matters: normalLabel starts at the new right edge of freeLabel, and busyLabel at
    // that of normalLabel.
    place(freeLabel, x0, i * Bw);
    place(freeArrowView, x0 + i * Bw - freeArrowView->frame().size.width / 2, freeArrowView->frame().size.width);
    place(normalLabel, adp::maxX(freeLabel), (b - i) * Bw);
    place(busyLabel, adp::maxX(normalLabel), (1 - b) * Bw);
    place(busyArrowView, x0 + b * Bw - busyArrowView->frame().size.width / 2, busyArrowView->frame().size.width);
    // Each name is coloured from the bar at the middle of its section and each marker at its
    // threshold. With 0.3 and 0.7 on a width of 240 the samples lie at 36, 72, 120, 168 and 204.
    adp::colourAt(freeLabel, i * Bw / 2);
    adp::colourAt(freeArrowView, i * Bw);
    adp::colourAt(normalLabel, i * Bw + (b - i) * Bw / 2);
    adp::colourAt(busyLabel, b * Bw + (1 - b) * Bw / 2);
    adp::colourAt(busyArrowView, b * Bw);
}

std::optional<ui::Color> PreFlightInfoViewController::getPixelColorAtLocation(cg::Point point) {
    auto image = ui::Image::imageNamed("new_preflightstatus_line");
    if (!image || !image->CGImage()) return std::nullopt;
    const auto& bitmap = *image->CGImage();
    // An empty bitmap has no nearest pixel, and size - 1 in the clamp below would wrap round for a
    // size of 0.
    if (bitmap.width() == 0 || bitmap.height() == 0) return std::nullopt;
    // Thresholds come from the server: a position off the picture reads its nearest pixel.
    auto clamp = [](double v, std::size_t size) {
        const double r = std::round(v);
        // Written as a negated test so that NaN, which fails every comparison, also ends at pixel
        // 0 together with zero and negative positions.
        if (!(r > 0)) return std::size_t{0};
        return std::min(static_cast<std::size_t>(r), size - 1);
    };
    // Positions are points along the bar; the picture may hold more pixels a point.
    const double scale = image->scale() > 0 ? image->scale() : 1;
    // For a picture 476 pixels wide at scale 2, point 119 reads column 238, while point 300 would
    // be column 600 and is held to 475.
    const auto p = bitmap.pixelAt(clamp(point.x * scale, bitmap.width()), clamp(point.y * scale, bitmap.height()));
    return ui::Color::colorWithRed(p.r / 255.0, p.g / 255.0, p.b / 255.0, p.a / 255.0);
}

// Returns a reference into flightInfoArray, good only until the next list replaces it. A row
// outside the list gets a static empty value, which outlives the call.
const ns::Value& PreFlightInfoViewController::flightAt(long row) const {
    static const ns::Value none;
    if (!flightInfoArray.isArray() || row < 0 || row >= static_cast<long>(flightInfoArray.asArray().size()))
        return none;
    return flightInfoArray.asArray()[row];
}

long PreFlightInfoViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return flightInfoArray.isArray() ? static_cast<long>(flightInfoArray.asArray().size()) : 0;
}

// A reused cell still carries the look of its former row. The neutral colours, images and hidden
// states are therefore set first for every row, and the branches below override them; a property
// changed in one branch needs its default here too.
ui::TableViewCellPtr PreFlightInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<ProFlightInfoTableViewCell>(
        table.dequeueReusableCellWithIdentifier(ProFlightInfoTableViewCell::kReuseIdentifier));
    if (!cell) {
        cell = ProFlightInfoTableViewCell::create();
        cell->initWithStyle(ui::TableViewCellStyle::Default, ProFlightInfoTableViewCell::kReuseIdentifier);
    }
    const long k = ip.row, c = currentFlightIndex, a = arrowIndex;
    const ns::Value& f = flightAt(k);
    const std::string status = text(f["flightStatusDesc"]);
    auto hex = [](const char* h) { return qorinColor::hexColor(h); };
    cell->deptCityLabel->setText(text(f["deptCity"]));
    cell->deptCityLabel->setBackgroundColor(hex("#b4b7bb"));
    // Rows after the looked-up flight are compact: no flight number.
    cell->flightNumberLabel->setText(k > c ? std::string() : text(f["flightNo"]));
    cell->flightNumberLabel->setTextColor(hex("#1c1c1c"));
    cell->airlineLabel->setText(text(f["airlineName"]));
    cell->airlineLabel->setTextColor(hex("#858585"));
    cell->startAirportLabel->setText(text(f["deptAirportName"]));
    cell->endAirportLabel->setText(text(f["destAirportName"]));
    // A filled actual time decides both the value and its title; otherwise the estimate is shown.
    // Departure and arrival are judged apart, so a plane in the air shows an actual start and an
    // estimated end.
    const bool departed = !text(f["atd"]).empty(), arrived = !text(f["ata"]).empty();
    cell->realStartTimeLabel->setText(text(f[departed ? "atd" : "etd"]));
    cell->realStartTimeTitleLabel->setText(departed ? "实际起飞" : "预计起飞");
    cell->realEndTimeLabel->setText(text(f[arrived ? "ata" : "eta"]));
    cell->realEndTimeTitleLabel->setText(arrived ? "实际到达" : "预计到达");
    cell->planStartTimeLabel->setText(text(f["std"]));
    cell->planEndTimeLabel->setText(text(f["sta"]));
    cell->deptTimeZoneLabel->setText(FlightStatusInfoModel::zoneText(text(f["deptTimeZone"])));
    cell->destTimeZoneLabel->setText(FlightStatusInfoModel::zoneText(text(f["destTimeZone"])));
    cell->planeImageView->setImage(ui::Image::imageNamed("new_preflightstatus_grayplane"));
    cell->infoView->setBackgroundColor(hex("#e1e3e6"));
    cell->arrowImageView->setHidden(true);
    // Rows after the looked-up flight keep only the planned times.
    for (const auto& l : {cell->realStartTimeLabel, cell->realStartTimeTitleLabel, cell->realEndTimeLabel,
                          cell->realEndTimeTitleLabel})
        l->setHidden(k > c);

    const char* green = "#76bc55";
    const char* grey = "#b4b7bb";
    // The timeline is green up to the row after the last arrival, which also carries the arrow.
    // With arrowIndex 1, rows 0 and 1 are all green, row 2 has a green dot but a grey lower line,
    // and row 3 on is grey. With -1 the arrow stands at row 0.
    if (k > a + 1) {
        cell->dotImageView->setImage(ui::Image::imageNamed("new_preflightstatus_graydot"));
        for (const auto& l : {cell->upLineView, cell->middleLineView, cell->downLineView})
            l->setBackgroundColor(hex(grey));
    } else {
        cell->dotImageView->setImage(ui::Image::imageNamed("new_preflightstatus_greendot"));
        cell->upLineView->setBackgroundColor(hex(green));
        cell->middleLineView->setBackgroundColor(hex(green));
        cell->downLineView->setBackgroundColor(hex(k == a + 1 ? grey : green));
        cell->arrowImageView->setHidden(k != a + 1);
    }

    // The looked-up flight gets the highlight and a caption, the one just before it only a
    // caption. All three branches set myFlightLabel, so no caption is left over from reuse.
    if (k == c) {
        cell->infoView->setBackgroundColor(hex("#76bc55"));
        cell->flightNumberLabel->setTextColor(ui::Color::whiteColor());
        cell->airlineLabel->setTextColor(hex("#d4ffbf"));
        cell->myFlightLabel->setText("您所查询的航班\n" + status);
        cell->planeImageView->setImage(ui::Image::imageNamed("new_preflightstatus_whiteplane"));
    } else if (k == c - 1) {
        cell->myFlightLabel->setText("前序航班\n" + status);
    } else {
        cell->myFlightLabel->setText(status);
    }
    cell->setNeedsLayout();
    return cell;
}

// Must follow the same split as the cell: rows after the looked-up flight are compact, and taller
// once arrived. The others need 198 instead of 186 when either airport has a time zone to show.
std::optional<double> PreFlightInfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath& ip) {
    const ns::Value& f = flightAt(ip.row);
    if (ip.row > currentFlightIndex) return ts(text(f["flightStatusDesc"]) == "到达" ? 157 : 135);
    const bool zones = !text(f["deptTimeZone"]).empty() || !text(f["destTimeZone"]).empty();
    return ts(zones ? 198 : 186);
}

void PreFlightInfoViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    getFlightStatusDetail(ip.row);
}

// Identifies the flight by the row's own number, date and airports, not by the opener's fields,
// which describe the looked-up flight.
void PreFlightInfoViewController::getFlightStatusDetail(long row) {
    const ns::Value& f = flightAt(row);
    auto params = ns::Value::dictionary({{"flightNo", text(f["flightNo"])},
                                         {"deptFlightDate", text(f["deptFlightDate"])},
                                         {"deptAirportCode", text(f["deptAirportCode"])},
                                         {"destAirportCode", text(f["destAirportCode"])}});
    flightsearch::invoke(flightsearch::byNumberApi(), params, self<PreFlightInfoViewController>(), 2);
}

// Opens the status page for the first flight of the reply. A failed request and a reply without a
// flight each end in an alert, and the list stays on screen.
void PreFlightInfoViewController::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string("航班动态"), r.message("未查询到该航班"), {},
                                                std::string("确定"));
        return;
    }
    const ns::Value& data = r.success();
    const ns::Value& list = data["flightStatusList"];
    // An empty look-up is as good as not found: no status page without a flight.
    if (!data["isSuccess"].boolValue() || !list.isArray() || list.asArray().empty()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, "未查询到该航班", {}, std::string("确定"));
        return;
    }
    flightsearch::pushStatusPage(navigationController(),
                                 FlightStatusInfoModel::createWithData(list.asArray()[0]));
}
