#include "app/flightsearch/MultistageFlightListViewController.h"

#include <cstdio>
#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"

#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(MultistageFlightListTableViewCell)
ZEL_DEFINE_CLASS(MultistageFlightListViewController)

namespace multistage {
double W() { return ZelScreenMetrics::screenWidth(); }
double legTall(double v) { return v * ZelScreenMetrics::scaleY(); }
double legWide(double v) { return v * ZelScreenMetrics::scaleX(); }
ui::FontPtr f(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
// "当地时间%@日" when the day is worth telling.
std::string localDay(const std::string& date, const std::string& zone, const std::string& searchDate) {
    if (date.size() > 8 && (!zone.empty() || date != searchDate)) return "当地时间" + date.substr(8) + "日";
    return "";
}
}  // namespace multistage

using flightsearch::str;
using multistage::legTall;
using multistage::legWide;

void MultistageFlightListTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using multistage::f;
    const double W = multistage::W();
    setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto label = [this](const cg::Rect& r, ui::FontPtr font, const char* colour, ui::TextAlignment align) {
        auto l = ui::Label::create();
        l->setFrame(r);
        l->setFont(std::move(font));
        if (colour) l->setTextColor(qorinColor::hexColor(colour));
        l->setTextAlignment(align);
        l->setBackgroundColor(ui::Color::clearColor());
        contentView()->addSubview(l);
        return l;
    };
    flightStatusLabel = label({0, legTall(73), W, legTall(16)}, f(15), nullptr, ui::TextAlignment::Center);
    flightNoLabel = label({0, 0, legWide(156), legTall(43)}, f(16), "#1c1c1c", ui::TextAlignment::Right);
    const auto no = flightNoLabel->frame();
    airlineLabel = label({no.origin.x + no.size.width + legWide(6), no.origin.y, legWide(180), no.size.height}, f(13),
                         "#858585", ui::TextAlignment::Natural);
    deptAirportLabel = label({legWide(15), no.origin.y + no.size.height, legWide(117), legTall(24)}, f(15), "#666666",
                             ui::TextAlignment::Center);
    const auto dep = deptAirportLabel->frame();
    destAirportLabel = label({W - dep.size.width - legWide(15), dep.origin.y, dep.size.width, dep.size.height}, f(15),
                             "#666666", ui::TextAlignment::Center);
    const auto dest = destAirportLabel->frame();
    deptTimeLabel = label({dep.origin.x, dep.origin.y + dep.size.height, dep.size.width, legTall(28)}, f(21), "#1c1c1c",
                          ui::TextAlignment::Center);
    destTimeLabel = label({dest.origin.x, dep.origin.y + dep.size.height, dest.size.width, legTall(28)}, f(21),
                          "#1c1c1c", ui::TextAlignment::Center);
    destDateLabel =
        label({dest.origin.x, legTall(92), dest.size.width, legTall(12)}, f(11), "#666666", ui::TextAlignment::Center);
    deptDateLabel =
        label({dep.origin.x, legTall(92), dep.size.width, legTall(12)}, f(11), "#666666", ui::TextAlignment::Center);
    auto plane = ui::ImageView::create();
    plane->setFrame({0, legTall(47), W, legTall(19)});
    plane->setBackgroundColor(ui::Color::clearColor());
    plane->setContentMode(ui::ViewContentMode::Center);
    plane->setImage(ui::Image::imageNamed("new_preflightstatus_grayplane"));
    contentView()->addSubview(plane);
    bottomButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    bottomButton->setFrame({0, legTall(111), W, legTall(58)});
    bottomButton->titleLabel()->setFont(f(14));
    bottomButton->setTitleColor(qorinColor::hexColor("858585"), ui::ControlStateNormal);
    bottomButton->setBackgroundColor(ui::Color::whiteColor());
    bottomButton->setImage(ui::Image::imageNamed("multistagelist_arrow"), ui::ControlStateNormal);
    bottomButton->setImageEdgeInsets({0, -legWide(10), 0, 0});
    auto rule = ui::View::create();
    rule->setFrame({0, 0, W, 1});
    rule->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    bottomButton->addSubview(rule);
    contentView()->addSubview(bottomButton);
    lineView = ui::View::create();
    lineView->setFrame({0, legTall(111), W, legTall(4)});
    lineView->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    contentView()->addSubview(lineView);
}

void MultistageFlightListTableViewCell::setBottomButtonHiden(bool hidden) {
    bottomButton->setHidden(hidden);
    lineView->setFrame({0, hidden ? legTall(111) : legTall(169), multistage::W(), legTall(4)});
}

void MultistageFlightListViewController::setFlightInfoArray(Legs legs) {
    flightInfoArray = std::move(legs);
    if (flightInfoArray.empty()) return;
    const std::string key = str(flightInfoArray[0]->deptFlightDate());
    Legs first, rest;
    for (const auto& leg : flightInfoArray) (str(leg->deptFlightDate()) == key ? first : rest).push_back(leg);
    flightInfoGroupedByDateArray.clear();
    flightInfoGroupedByDateArray.push_back(first);
    if (!rest.empty()) flightInfoGroupedByDateArray.push_back(rest);
}

std::string MultistageFlightListViewController::dayBefore(const std::string& date, const char* format) {
    auto d = private_::dateWithString(date, "yyyy-MM-dd");
    if (!d) return "";
    return private_::stringWithDate(d->dateByAddingTimeInterval(-86400), format);
}

void MultistageFlightListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("查询结果");
    view()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    auto me = self<MultistageFlightListViewController>();
    const auto client = ZelExtend::clientRect(*this);
    tableView = ui::TableView::create();
    tableView->initWithFrame({0, client.origin.y, multistage::W(), client.size.height}, ui::TableViewStyle::Plain);
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setSeparatorColor(ui::Color::clearColor());
    tableView->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    view()->addSubview(tableView);
}

std::optional<long> MultistageFlightListViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(flightInfoGroupedByDateArray.size());
}

long MultistageFlightListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(flightInfoGroupedByDateArray.size())) return 0;
    return static_cast<long>(flightInfoGroupedByDateArray[static_cast<std::size_t>(section)].size());
}

std::optional<double> MultistageFlightListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                           const ui::IndexPath& ip) {
    return ip.section == 0 ? legTall(115) : legTall(173);
}

std::optional<double> MultistageFlightListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return legTall(36);
}

ui::ViewPtr MultistageFlightListViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    const double W = multistage::W();
    auto header = ui::View::create();
    header->setFrame({0, 0, W, legTall(36)});
    auto label = ui::Label::create();
    label->setFrame({0, 0, W, legTall(32)});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(multistage::f(13));
    label->setBackgroundColor(ui::Color::whiteColor());
    label->setTextColor(qorinColor::hexColor("#53ab3a"));
    const auto& group = flightInfoGroupedByDateArray[static_cast<std::size_t>(section)];
    if (!group.empty()) label->setText(str(group[0]->deptFlightDate()));
    header->addSubview(label);
    auto strip = ui::View::create();
    strip->setFrame({0, legTall(32), W, legTall(4)});
    strip->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    header->addSubview(strip);
    return header;
}

ui::TableViewCellPtr MultistageFlightListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<MultistageFlightListTableViewCell>(
        table.dequeueReusableCellWithIdentifier("MultistageTableViewCellIdentifier"));
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle<MultistageFlightListTableViewCell>(
            ui::TableViewCellStyle::Default, "MultistageTableViewCellIdentifier");
        cell->bottomButton->addTarget(self<MultistageFlightListViewController>(),
                                      &MultistageFlightListViewController::searchFlightStatus,
                                      ui::ControlEventTouchUpInside);
    }
    const auto& leg =
        flightInfoGroupedByDateArray[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)];
    const std::string status = str(leg->flightStatus());
    cell->flightStatusLabel->setText(status);
    cell->flightStatusLabel->setTextColor(
        qorinColor::hexColor(status == "计划" || status == "起飞" || status == "到达" ? "#53ab3a" : "#f65e0c"));
    cell->flightNoLabel->setText(str(leg->flightNo()));
    cell->airlineLabel->setText(str(leg->airlineName()));
    cell->deptAirportLabel->setText(str(leg->deptAirportName()));
    cell->destAirportLabel->setText(str(leg->destAirportName()));
    cell->deptTimeLabel->setText(str(leg->std()));
    cell->destTimeLabel->setText(str(leg->sta()));
    cell->deptDateLabel->setText(
        multistage::localDay(str(leg->deptFlightDate()), str(leg->deptTimeZone()), searchDate));
    cell->destDateLabel->setText(
        multistage::localDay(str(leg->destFlightDate()), str(leg->destTimeZone()), searchDate));
    cell->bottomButton->setTag(ip.row);
    if (ip.section == 0) {
        cell->setBottomButtonHiden(true);
    } else {
        cell->setBottomButtonHiden(false);
        cell->bottomButton->setTitle(
            "想查询" + dayBefore(str(leg->deptFlightDate()), "MM月dd日") + "航班？点击此处查看",
            ui::ControlStateNormal);
    }
    return cell;
}

void MultistageFlightListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const auto& leg =
        flightInfoGroupedByDateArray[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)];
    if (viewType == 1) return verfierJourney(leg);
    flightsearch::pushStatusPage(navigationController(), leg);
}

void MultistageFlightListViewController::verfierJourney(const std::shared_ptr<FlightStatusInfoModel>& leg) {
    selectedFlightInfoModel = leg;
    auto params = ns::Value::dictionary({{"adept", str(leg->deptCityCode())},
                                         {"adest", str(leg->destCityCode())},
                                         {"flightNo", str(leg->flightNo())},
                                         {"flightDate", str(leg->deptFlightDate())}});
    flightsearch::invoke(flightsearch::validateTripApi(), params, self<MultistageFlightListViewController>(), 2);
}

void MultistageFlightListViewController::searchFlightStatus(ui::Button& sender) {
    if (flightInfoGroupedByDateArray.size() < 2) return;
    const auto& second = flightInfoGroupedByDateArray[1];
    const long row = sender.tag();
    if (row < 0 || row >= static_cast<long>(second.size())) return;
    selectedFlightInfoModel = second[static_cast<std::size_t>(row)];
    const auto& leg = *selectedFlightInfoModel;
    auto params = ns::Value::dictionary({{"flightNo", str(leg.flightNo())},
                                         {"deptFlightDate", dayBefore(str(leg.deptFlightDate()), "yyyy-MM-dd")},
                                         {"deptAirportCode", str(leg.deptCityCode())},
                                         {"destAirportCode", str(leg.destCityCode())}});
    flightsearch::invoke(flightsearch::byNumberApi(), params, self<MultistageFlightListViewController>(), 2);
}

void MultistageFlightListViewController::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const auto& pdata = r.success();
    if (!r.succeeded() || !pdata["isSuccess"].boolValue())
        return flightsearch::alert("航班动态", r.message("未查询到该航班"), "确定");
    ns::Value result;
    const auto& list = pdata["flightStatusList"];
    if (list.isArray() && list.asArray().size() == 1) {
        result = list[0];
    } else if (list.isArray() && selectedFlightInfoModel) {
        for (const auto& entry : list.asArray())
            if (str(entry["deptCityCode"]) == str(selectedFlightInfoModel->deptCityCode()) &&
                str(entry["destCityCode"]) == str(selectedFlightInfoModel->destCityCode()))
                result = entry;
    }
    if (!result.isDictionary()) return flightsearch::alert("航班动态", "未查询到该航班", "确定");
    flightsearch::pushStatusPage(navigationController(), FlightStatusInfoModel::createWithData(result));
}

void MultistageFlightListViewController::validTripSuccess(const ns::Value& reply) {
    // The result screen reads the whole reply, its data part included.
    if (const ServerReply r(reply); !r.succeeded()) return flightsearch::alert("提示", r.message("行程验真失败"), "确定");
    ns::Value inputs = ns::Value::dictionary({{"dataValidTrip", reply}});
    if (selectedFlightInfoModel)
        inputs.set("flightInfoModel", ns::Value(std::static_pointer_cast<ns::Object>(selectedFlightInfoModel)));
    if (auto nav = navigationController())
        nav->pushViewController(flightsearch::makeScreen("VerifierJourneyResultController", inputs, "行程验真"), true);
}

void MultistageFlightListViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void MultistageFlightListViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading();
    if (service->serviceType() == 95)
        validTripSuccess(service->data());
    else if (service->serviceType() == 59)
        searchByCodeSuccess(service->data());
}

void MultistageFlightListViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                     const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading();
    if (service->serviceType() == 59) ns::logDebug("searchByCode failture\n");
}
