#pragma once
// A pull-down drawer with the stored messages of one flight (type 1) or of
// one trip (any other type) as speech bubbles on a time line. Closed, only
// its lowest 24 points show; a tap on that strip or a vertical swipe opens or
// closes it. It refreshes itself when new messages are announced.

#include <memory>
#include <string>
#include <vector>

#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/View.h"

class FlightMessageDrawerView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_VIEW(FlightMessageDrawerView, ui::View)
public:
    static constexpr double kStrip = 24;
    // params: "flightNo", "flightDep", "flightArr", "flightDate", "corpName"
    // for flights; "tripId", "corpName", "flightNo" for trips.
    static std::shared_ptr<FlightMessageDrawerView> createWithFrame(const cg::Rect& frame, ns::Value params, long type);
    ~FlightMessageDrawerView() override;

    void messageListRefresh();
    void pullMessageList();
    bool isOpen() const;

    // One bubble: the heading, "更新于" the update time, the text wrapped
    // character by character.
    ui::ViewPtr messageView(const std::string& content, const std::string& airCorp, long long updateTime) const;
    // The text cut into lines no wider than the bubble's text width.
    static std::vector<std::string> assembleMessage(const std::string& content);
    // The heading of the bubbles.
    std::string heading() const;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(bubbles.size()); }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    ns::Value paramsDic;
    long type = 1;
    std::vector<ui::ViewPtr> bubbles;
    ui::TableViewPtr tableView;
    ui::LabelPtr titleLabel;
    ui::ImageViewPtr arrowView;
    ui::ButtonPtr pullButton;

private:
    void build(const cg::Rect& frame);
    void showArrow(bool up);
    cg::Rect closedFrame() const;
};
