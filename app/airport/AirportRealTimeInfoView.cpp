/*
 * Shows the current state of an airport as table rows drawn from one value, data_. Row 0 becomes a
 * weather cell; row 1 and any later row share one traffic cell class, which fillTraffic fills for
 * passengers or for flights. Cells read data_ each time the table asks for them, so new data needs
 * just a swap of the value and a reload.
 */
#include "app/airport/AirportRealTimeInfoView.h"

#include "app/airport/AirportCalls.h"
#include "app/airport/AirportTrafficTableViewCell.h"
#include "app/airport/AirportWeatherInfoTableViewCell.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(AirportRealTimeInfoView)

namespace real_time_detail {

// "caption：value", "--" for a missing value.
std::string line(const char* caption, const ns::Value& value) {
    // The placeholder depends on the value being absent; a value that is present goes through
    // airport::text, whatever it holds.
    return std::string(caption) + "：" + (value.isAbsent() ? std::string("--") : airport::text(value));
}

// Ties a status text of the reply to the shorter word written in the ring and to the rate the ring
// is set to.
struct Ring {
    const char* status;
    const char* word;
    double level;
};

void fillTraffic(AirportTrafficTableViewCell& cell, const ns::Value& data, bool passengers) {
    if (passengers) {
        // Has to be set in both branches: passenger and flight rows share one reuse identifier, so
        // a cell may come back with this label in the other state.
        cell.valueDownLabel()->setHidden(true);
        cell.valueUpLabel()->setText(line("进港人数", data["arrPassengerWithinanhour"]));
        cell.valueMiddleLabel()->setText(line("出港人数", data["deptPassengerWithinanhour"]));
    } else {
        cell.valueDownLabel()->setHidden(false);
        cell.valueUpLabel()->setText(line("正在排队", data["queueNumber"]));
        cell.valueMiddleLabel()->setText(line("最后出港", data["latestOffTime"]));
        cell.valueDownLabel()->setText(line("最后进港", data["latestOnnTime"]));
    }
    // A missing status is turned into the no-data text, so it takes the same early return as a
    // reply that says so itself.
    const std::string status = data.contains("traffic") ? airport::text(data["traffic"]) : "暂无数据";
    if (status == "暂无数据") {
        cell.rateLabel()->setRateWithAnimation(0, false);
        cell.statusLabel()->setText("暂无数据");
        return;
    }
    // The prefix is added for the label only; the ring lookup below compares the bare status.
    // "流量正常" on the passenger row reads "旅客流量正常" and sets the ring to 0.4.
    cell.statusLabel()->setText(std::string(passengers ? "旅客" : "航班") + status);
    static const Ring rings[] = {
        {"流量正常", "正常", 0.4}, {"小面积延误", "小面积\n延误", 0.6}, {"大面积延误", "大面积\n延误", 0.8}};
    // Remains 0 for a status that is not in the table, while the label above still shows its text.
    double level = 0;
    for (const auto& r : rings)
        if (status == r.status) {
            cell.rateLabel()->textLabel()->setText(r.word);
            level = r.level;
        }
    cell.rateLabel()->setRateWithAnimation(level, true);
}

}  // namespace real_time_detail

std::shared_ptr<AirportRealTimeInfoView> AirportRealTimeInfoView::createWithFrame(const cg::Rect& frame,
                                                                                  const ns::Value& data) {
    auto v = std::make_shared<AirportRealTimeInfoView>();
    v->initWithFrame(frame, data);
    return v;
}

void AirportRealTimeInfoView::initWithFrame(const cg::Rect& frame, const ns::Value& data) {
    ui::View::initWithFrame(frame);
    // Stored before the table exists, because the table reads it through this view as soon as it
    // asks for cells.
    data_ = data;
    auto me = self<AirportRealTimeInfoView>();
    infoTableView_ = airport::makePlainTable(bounds(), me, me);
    addSubview(infoTableView_);
}

// Needs initWithFrame to have run, as the table is used without a check.
void AirportRealTimeInfoView::reloadData(const ns::Value& data) {
    data_ = data;
    infoTableView_->reloadData();
}

std::string AirportRealTimeInfoView::getWeatherBigImage(const std::string& weather) {
    return airport::weatherImageName(weather, "_big");
}

std::optional<double> AirportRealTimeInfoView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& ip) {
    const double height = ip.row == 0 ? 125 : 140;
    // Rows grow with the width on screens at least 667 high: at a width of 375 the weather row is
    // 125 * 375 / 320, about 146.5, and a traffic row about 164. Shorter screens keep 125 and 140.
    return ZelScreenMetrics::screenHeight() >= 667 ? height * ZelScreenMetrics::screenWidth() / 320 : height;
}

ui::TableViewCellPtr AirportRealTimeInfoView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& ip) {
    using namespace real_time_detail;
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<AirportWeatherInfoTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier("WeatherCellIdentifier"));
        if (!cell) {
            cell = AirportWeatherInfoTableViewCell::createWithStyle<AirportWeatherInfoTableViewCell>(
                ui::TableViewCellStyle::Default, "WeatherCellIdentifier");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        const std::string type = airport::text(data_["type"]);
        cell->windLabel()->setText(line("风力", data_["wind"]));
        // The no-data text needs both ends to be missing; with one of them present the range is
        // still written.
        if (!data_.contains("lowTemp") && !data_.contains("highTemp"))
            cell->temperatureLabel()->setText("暂无数据");
        else
            cell->temperatureLabel()->setText(airport::text(data_["lowTemp"]) + "~" + airport::text(data_["highTemp"]));
        cell->weatherLabel()->setText(type);
        // Comes after the text is set, since it fits the label to what it now holds.
        cell->fitWeatherText();
        cell->visibilityLabel()->setText(line("能见度", data_["visibility"]));
        cell->weatherImageView()->setImage(ui::Image::imageNamed(getWeatherBigImage(type)));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<AirportTrafficTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier("TrafficCellIdentifier"));
    if (!cell) {
        cell = AirportTrafficTableViewCell::createWithStyle<AirportTrafficTableViewCell>(
            ui::TableViewCellStyle::Default, "TrafficCellIdentifier");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // Row 1 is the passenger row. All fields are written again here, because a dequeued cell still
    // carries those of its last row.
    fillTraffic(*cell, data_, ip.row == 1);
    return cell;
}
