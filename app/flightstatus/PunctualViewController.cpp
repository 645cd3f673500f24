/*
 * Turns one dictionary of punctuality data into a page of stacked blocks. viewDidLoad either uses
 * the dictionary it was given or requests one; the reply passes through serviceDidFinishLoad and
 * getNewPunctualitySuccess, and both ways meet in loadDataDic, which splits the data into three
 * arrays and calls initUI. The page is laid out by hand: a running y places each block and finally
 * gives the scroll view its content height. The row buttons carry indexes into startData and
 * endData, so those arrays must stay as they were when the rows were built.
 */
#include "app/flightstatus/PunctualViewController.h"

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/flightstatus/PunctualityOfWeekView.h"
#include "app/flightstatus/PunctualityTableCell.h"
#include "app/services/ProductHosts.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

// Registers by name the three inputs, which have to be filled in before viewDidLoad reads them.
ZEL_DEFINE_CLASS(PunctualViewController, [](auto& c) {
    using S = PunctualViewController;
    c.field("dataDic", &S::dataDic);
    c.field("flightModel", &S::flightModel);
    c.field("statusInfo", &S::statusInfo);
})

using namespace flightstatus;

namespace punctual_page {
bool empty(const ns::Value& v) { return text(v).empty(); }
// Missing and empty values look the same here, so an empty string from the server also shows the
// fallback.
std::string orDefault(const ns::Value& v, const char* fallback) { return empty(v) ? fallback : text(v); }
// Level 0 is green, -2 red and every other value orange, including levels not known here.
const char* levelColour(long level) { return level == 0 ? "#53ab3a" : level == -2 ? "#f35050" : "#ef7910"; }
ui::ViewPtr box(const cg::Rect& f) {
    auto v = ui::View::create();
    v->setFrame(f);
    v->setBackgroundColor(ui::Color::whiteColor());
    return v;
}
}  // namespace punctual_page

namespace pp = punctual_page;

// The format is fixed by PunctualityOfWeekView::daysBefore, which parses year, month and day in
// this order and returns no days for anything else.
std::string PunctualViewController::referenceDate() { return private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd"); }

// Has two states only, so -2 gets the same warning icon as any other level that is not 0.
const char* PunctualViewController::imageString(long level) {
    return level != 0 ? "new_flightstatus_warning.png" : "new_flightstatus_normal.png";
}

void PunctualViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("准点分析");
    // loadDataDic appends to these arrays, so they must be empty before it runs.
    preData.clear(), startData.clear(), endData.clear();
    if (dataDic.isDictionary())
        loadDataDic(false);
    else
        getPunctuality();
}

void PunctualViewController::getPunctuality() {
    ns::Value params = ns::Value::emptyDictionary();
    if (flightModel)
        for (const char* key : {"flightNo", "deptAirportCode", "destAirportCode", "deptFlightDate"}) {
            // Absent and null fields are left out of the request instead of being sent as nulls.
            // Without a flightModel the request goes out with no parameters at all.
            const ns::Value v = flightModel->valueForKey(key);
            if (!v.isNil() && !v.isNull()) params.set(key, v);
        }
    flightsearch::invoke(flightsearch::punctualityApi(), params, self<PunctualViewController>(), 2);
}

void PunctualViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The loading view is taken down for whatever service has finished; only type 72 is then read
    // as punctuality data.
    LoadingView::getInstance()->hiddenLoading(service);
    if (service->serviceType() == 72) getNewPunctualitySuccess(service->data());
}

void PunctualViewController::getNewPunctualitySuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A second reply would append its reasons to the arrays and lay another page over the first.
    // The flag is set in initUI, so a failed reply leaves the way open for a later one.
    if (built) return;
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string(), r.message("准点率获取失败"), {}, std::string("好的"));
        return;
    }
    const ns::Value& data = r.success();
    // A reply can succeed as a whole and still carry an error text in its data. That text is shown
    // and nothing is built.
    if (!pp::empty(data["error"])) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string(), text(data["error"]), {}, std::string("取消"), {"好的"});
        return;
    }
    // The known flight status goes in first and the reply's entries after it, so a
    // flightStatusData from the server takes precedence, and otherwise the existing one survives.
    ns::Value d = ns::Value::emptyDictionary();
    if (statusInfo) d.set("flightStatusData", ns::Value(std::static_pointer_cast<ns::Object>(statusInfo)));
    if (data.isDictionary())
        for (const auto& [k, v] : data.asDictionary()) d.set(k, v);
    dataDic = d;
    loadDataDic(true);
}

void PunctualViewController::loadDataDic(bool fromReply) {
    commonDelayReasons = dataDic["commonDelayReasons"];
    deptAirportDelayReasons = dataDic["deptAirportDelayReasons"];
    destAirportDelayReasons = dataDic["destAirportDelayReasons"];
    const ns::Value& status = dataDic["flightStatusData"];
    // For data from the opener the dictionary decides: without a status object in it, statusInfo
    // becomes null and the airport headers have no name. After a reply that has no status, the
    // present statusInfo is kept.
    if (!fromReply || !status.isNil())
        statusInfo = status.isObject() ? std::dynamic_pointer_cast<FlightStatusInfoModel>(status.asObject()) : nullptr;
    // Anything that is not an array adds nothing, and an empty array makes initUI leave that block
    // out.
    auto copy = [](const ns::Value& from, ns::Array& to) {
        if (from.isArray()) to.insert(to.end(), from.asArray().begin(), from.asArray().end());
    };
    copy(commonDelayReasons, preData);
    copy(deptAirportDelayReasons, startData);
    copy(destAirportDelayReasons, endData);
    initUI();
}

void PunctualViewController::initUI() {
    // Set before the views are made, so from here on getNewPunctualitySuccess ignores further
    // replies.
    built = true;
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double W = screenW(), H = screenH();
    auto band = ui::View::create();
    band->setFrame({0, 0, view()->frame().size.width, ts(73)});
    band->setBackgroundColor(qorinColor::hexColor("#5aa337"));
    band->addSubview(makeLabel({0, ts(11), W, 13}, 13, "#b9d4ae", ui::TextAlignment::Center,
                               pp::orDefault(dataDic["timeDesc"], "预计起飞时间")));
    auto clock = ui::ImageView::create();
    clock->setFrame(rect(109, 29, 10, 10));
    clock->setImage(ui::Image::imageNamed("timeclock"));
    band->addSubview(clock);
    band->addSubview(makeLabel({0, ts(36), W, ts(24)}, wsFont(24), "#ffffff", ui::TextAlignment::Center,
                               pp::orDefault(dataDic["time"], "-- ：--")));
    view()->addSubview(band);

    // The scroll view starts ts(5) under the green band, which stays in place because it belongs
    // to the page's view and not to the scroll view.
    const double top = ts(73) + ts(5);
    scrollView = ui::ScrollView::create();
    scrollView->setFrame({0, top, W, H - 44 - top - 20});
    scrollView->setDelegate(self<PunctualViewController>());
    // Top of the next block. Each block that is shown adds its height, and a missing one takes no
    // space.
    double y = 0;

    if (!preData.empty()) {
        // Rows are 56 high, so three reasons make a block of 168, and y must advance by the same
        // amount.
        auto block = pp::box({0, y, W, 56.0 * preData.size()});
        for (std::size_t i = 0; i < preData.size(); ++i) {
            const ns::Value& item = preData[i];
            auto cell = PunctualityTableCell::createWithStyle(ui::TableViewCellStyle::Default,
                                                              PunctualityTableCell::kIdentifier,
                                                              {0, 56.0 * i, W, 56}, ui::Color::whiteColor());
            const auto& row = cell->zelInputView;
            row->subLabel()->setText(text(item["key"]));
            row->textField()->setText(pp::orDefault(item["value"], "--"));
            row->arrowImageView()->setHidden(true);
            // In this block every level other than 0 is red; the airport rows below tell -2 from
            // the rest.
            if (item["delayLevel"].integerValue() != 0) {
                row->subLabel()->setTextColor(qorinColor::hexColor("#f35050"));
                row->textField()->setTextColor(qorinColor::hexColor("#f35050"));
            }
            block->addSubview(cell);
        }
        scrollView->addSubview(block);
        y += 56.0 * preData.size();
    }

    // Builds one airport's block and moves y on through the reference capture, so the order of the
    // two calls is their order on the page. level is the airport's own and colours the timeline;
    // each item's delayLevel colours only its texts.
    auto airportBlock = [&](const ns::Array& items, long level, const std::string& name, bool departure) {
        if (items.empty()) return;
        // The 120 is the header's 64 plus 56, the extra 28 each of two tall rows. With three rows
        // of which two are tall, 64 + 79 + 79 + 51 gives 273, the same as 51 * 3 + 120. A change
        // to the row heights below has to be made here too.
        const double height = 51.0 * items.size() + 120;
        auto block = pp::box({0, y, W, height});
        auto header = pp::box({0, 0, W, 64});
        auto status = ui::ImageView::create();
        status->setFrame({19, 34, 27, 27});
        status->setImage(ui::Image::imageNamed(imageString(level)));
        header->addSubview(status);
        header->addSubview(makeLabel({56, 38, 200, 15}, 15, "#000000", ui::TextAlignment::Left, name));
        // Bridges the 3 points from the icon's lower edge at 34 + 27 = 61 to the first row at 64,
        // where the line goes on at the same x of 31.
        auto stub = ui::View::create();
        stub->setFrame({31, 61, 2, 3});
        stub->setBackgroundColor(qorinColor::hexColor(level != 0 ? "#ef7910" : "#53ab3a"));
        header->addSubview(stub);
        block->addSubview(header);
        double rowY = 64;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ns::Value& item = items[i];
            const std::string key = text(item["key"]);
            const bool forecast = !pp::empty(item["forcastValue"]);
            // Weather and visibility rows are always tall, even without a forecast; other rows
            // grow only when they have one to show.
            const double h = key == "机场天气" || key == "能见度" || forecast ? 79 : 51;
            auto row = pp::box({0, rowY, W, h});
            auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
            button->setFrame({0, 0, W, h});
            // The tag is the item's index in startData or endData, and the handler chosen by
            // departure looks it up in the matching array.
            button->setTag(static_cast<long>(i));
            button->addTarget(self<PunctualViewController>(),
                              departure ? &PunctualViewController::departHandler : &PunctualViewController::desHandler,
                              ui::ControlEventTouchUpInside);
            row->addSubview(button);
            // The order counts: entries 0 to 2 are the name and the current value, 3 to 5 the
            // forecast, and the loop below hides labels from index 3 on.
            std::vector<ui::LabelPtr> labels{
                makeLabel({20, 3, 95, 46}, 12, "#454545", ui::TextAlignment::Right, key),
                makeLabel({133, 3, 180, 46}, 12, "#7a7f83", ui::TextAlignment::Left, "当前"),
                makeLabel({163, 3, 180, 46}, 16, "#454545", ui::TextAlignment::Left, pp::orDefault(item["value"], "--")),
                makeLabel({133, 41, 180, 12}, 12, "#7a7f83", ui::TextAlignment::Left, "预计"),
                makeLabel({163, 41, 180, 10}, 10, "#7a7f83", ui::TextAlignment::Left,
                          text(item["beginTime"]) + "-" + text(item["endTime"])),
                makeLabel({163, 55, 180, 16}, 16, "#454545", ui::TextAlignment::Left,
                          pp::orDefault(item["forcastValue"], "--")),
            };
            const long itemLevel = item["delayLevel"].integerValue();
            for (std::size_t l = 0; l < labels.size(); ++l) {
                // The labels lie above the button that fills the row, so they must let touches
                // through to it.
                labels[l]->setUserInteractionEnabled(false);
                if (l >= 3) labels[l]->setHidden(!forecast);
                if (itemLevel != 0) labels[l]->setTextColor(qorinColor::hexColor(itemLevel == -2 ? "#f35050" : "#ef7910"));
                row->addSubview(labels[l]);
            }
            auto separator = ui::View::create();
            separator->setFrame({58, h - 1, W - 58, 1});
            separator->setBackgroundColor(qorinColor::hexColor("#cdcdce"));
            separator->setAlpha(0.9);
            row->addSubview(separator);
            auto segment = ui::View::create();
            // The last row's line stops at half height, at the dot's centre: 25.5 in a row of 51.
            // The other rows run it through to meet the next one.
            segment->setFrame({31, 0, 2, i + 1 == items.size() ? h / 2 : h});
            segment->setBackgroundColor(qorinColor::hexColor(pp::levelColour(level)));
            row->addSubview(segment);
            auto dot = ui::View::create();
            dot->setFrame({30, h / 2 - 2, 4, 4});
            dot->layer()->setCornerRadius(3);
            dot->setBackgroundColor(qorinColor::hexColor(pp::levelColour(level)));
            row->addSubview(dot);
            // The arrow marks rows that have a link. Rows without one still have a button, but
            // goToWebViewController returns on their empty address.
            if (!pp::empty(item["url"])) {
                auto arrow = ui::ImageView::create();
                arrow->setFrame({W - 20, (h - 14) / 2, 7, 14});
                arrow->setImage(ui::Image::imageNamed("right_arrow_gray.png"));
                row->addSubview(arrow);
            }
            block->addSubview(row);
            rowY += h;
        }
        scrollView->addSubview(block);
        y += height;
    };
    const std::string deptName = statusInfo ? text(statusInfo->deptAirportName()) : "";
    const std::string destName = statusInfo ? text(statusInfo->destAirportName()) : "";
    airportBlock(startData, dataDic["deptDelayLevel"].integerValue(), deptName, true);
    airportBlock(endData, dataDic["destDelayLevel"].integerValue(), destName, false);

    const ns::Value& weekDept = dataDic["weekDeptDelay"];
    const ns::Value& weekDest = dataDic["weekDestDelay"];
    // One week's data is enough to show both panels; the side without any gets a chart with its
    // axis and days but no points.
    if (!weekDept.isNil() || !weekDest.isNil()) {
        auto block = pp::box({0, y, W, 406});
        // Taken once for both charts, so they show the same seven days even if midnight passes
        // while the page is built.
        const std::string date = referenceDate();
        auto panel = [&](double panelY, const char* caption, const char* colour, int kind, const ns::Value& values,
                         bool heading) {
            auto p = pp::box({0, panelY, W, 198});
            if (heading) p->addSubview(makeLabel({30, 7, 100, 10}, 10, "#454545", ui::TextAlignment::Left, "一周延误情况"));
            p->addSubview(makeLabel({30, 24, 100, 11}, 11, colour, ui::TextAlignment::Left, caption));
            p->addSubview(PunctualityOfWeekView::createWithFrame({0, ts(50), W, ts(100)}, kind, values, date));
            block->addSubview(p);
        };
        // The second panel starts where the first ends, 28 + 198 = 226. Kinds 2 and 3 are the
        // chart styles without a legend of their own, which the caption here replaces.
        panel(28, "起飞时间", "#379be8", 2, weekDept, true);
        panel(226, "降落时间", "#ef7910", 3, weekDest, false);
        scrollView->addSubview(block);
        y += 406;
    }
    // Has to come after all blocks, when y is the full height of the content.
    scrollView->setContentSize({W, y});
    view()->addSubview(scrollView);
}

void PunctualViewController::departHandler(ui::Control& sender) {
    // A negative tag turns into a very large number in this cast, so the one comparison below
    // rejects both ends of the range.
    const auto i = static_cast<std::size_t>(sender.tag());
    if (i >= startData.size()) return;
    const ns::Value& item = startData[i];
    goToWebViewController(text(item["url"]), text(item["key"]) == "机场路况" ? "机场路况" : "机场信息");
}

void PunctualViewController::desHandler(ui::Control& sender) {
    const auto i = static_cast<std::size_t>(sender.tag());
    if (i >= endData.size()) return;
    const ns::Value& item = endData[i];
    goToWebViewController(text(item["url"]), text(item["key"]) == "机场路况" ? "机场路况" : "机场信息");
}

void PunctualViewController::goToWebViewController(const std::string& url, const std::string& title) {
    // The address is the server's: only an allowed one opens in the web page.
    auto nav = navigationController();
    if (url.empty() || !nav || !productHosts::isAllowedWebURL(url)) return;
    nav->pushViewController(flightsearch::makeScreen("ActivitiesWebViewController",
                                                     ns::Value::dictionary({{"url", url}, {"title", title}}), title),
                            true);
}

void PunctualViewController::scrollViewDidScroll(ui::ScrollView& s) {
    const double y = s.contentOffset().y;
    if (y < 0) return;
    // The top inset follows the offset down to -60 and stays there: an offset of 30 gives -30, one
    // of 200 gives -60. Offsets below 0, from pulling down, leave the inset as it was.
    s.setContentInset({y <= 60 ? -y : -60, 0, 0, 0});
}
