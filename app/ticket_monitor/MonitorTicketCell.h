#pragma once
// The monitor screen's summary row: a green banner with a ticket inside a
// ring, the state of the check (0 checking, 1 nothing new, 2 new hints,
// 3 load failed) and the time of the last update ("monitorListTime"). The
// ring turns while the screen's request runs. The screen sets the state.

#include <memory>

#include "app/uifoundation/ZelBaseTableCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class MonitorTicketCell : public ZelBaseTableCell {
    ZEL_VIEW(MonitorTicketCell, ZelBaseTableCell)
public:
    static constexpr const char* kRotationKey = "rotationAnimation";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateImageStatus();
    void layoutSubviews() override;
    void startAnimating();
    void stopAnimating();

    int status() const { return status_; }
    void setStatus(int v) { status_ = v; }
    const ui::ImageViewPtr& ticketView() const { return ticketView_; }
    const ui::ImageViewPtr& circleView() const { return circleView_; }
    const ui::LabelPtr& MonitorStatus() const { return monitorStatus_; }
    const ui::LabelPtr& MonitorTime() const { return monitorTime_; }

private:
    // The ring of the state; false for a state outside 0-3.
    bool setRing();
    // Places the two lines under the ring, the last-update text read afresh.
    void placeLines();

    int status_ = 0;
    ui::ViewPtr banner_;
    ui::ImageViewPtr ticketView_, circleView_;
    ui::LabelPtr monitorStatus_, monitorTime_;
};
using MonitorTicketCellPtr = std::shared_ptr<MonitorTicketCell>;
