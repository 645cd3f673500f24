#pragma once
// "实时情况": an airport's current weather, its passenger traffic within the
// coming hour and its flight traffic with the queue and the last movements,
// in three rows, from the data of the airport status reply as sent.

#include <memory>
#include <string>

#include "ns/Value.h"
#include "ui/TableView.h"

class AirportRealTimeInfoView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_VIEW(AirportRealTimeInfoView, ui::View)
public:
    using ui::View::initWithFrame;
    static std::shared_ptr<AirportRealTimeInfoView> createWithFrame(const cg::Rect& frame, const ns::Value& data);
    virtual void initWithFrame(const cg::Rect& frame, const ns::Value& data);
    void reloadData(const ns::Value& data);
    static std::string getWeatherBigImage(const std::string& weather);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 3; }
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const ns::Value& data() const { return data_; }
    const std::shared_ptr<ui::TableView>& infoTableView() const { return infoTableView_; }

private:
    ns::Value data_;
    std::shared_ptr<ui::TableView> infoTableView_;
};
