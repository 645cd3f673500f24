#pragma once
// "趋势统计": today's trends of one airport in five rows: the forecast of
// today and the next two days, then hourly charts of temperature, passenger
// flow, flight flow and visibility beside their current values. The flow rows
// switch between departures ("出港") and arrivals ("进港") in their headers.

#include <cstdint>
#include <memory>
#include <string>

#include "app/airport/AirportTrendInfoTableViewCell.h"
#include "app/widgets/ZelSwitch.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class AirportTrendInfoView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_VIEW(AirportTrendInfoView, ui::View)
public:
    using ui::View::initWithFrame;
    static std::shared_ptr<AirportTrendInfoView> createWithFrame(const cg::Rect& frame, const ns::Value& data);
    virtual void initWithFrame(const cg::Rect& frame, const ns::Value& data);
    void reloadData(const ns::Value& data);
    void switchAction(ZelSwitch& control);

    static std::string getWeatherSmallImage(const std::string& weather);
    static std::string getWeatherBigImage(const std::string& weather);

    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return 5; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const ns::Value& data() const { return data_; }
    const std::shared_ptr<ui::TableView>& infoTableView() const { return infoTableView_; }
    std::int64_t passengerSeletedIndex() const { return passengerSeletedIndex_; }
    std::int64_t trafficSeletedIndex() const { return trafficSeletedIndex_; }

private:
    ui::TableViewCellPtr weatherCell(ui::TableView& tableView);
    void configure(AirportTrendInfoTableViewCell& cell, long row);

    ns::Value data_;
    std::shared_ptr<ui::TableView> infoTableView_;
    std::int64_t passengerSeletedIndex_ = 0, trafficSeletedIndex_ = 0;
};
