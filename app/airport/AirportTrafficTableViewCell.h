#pragma once
// A traffic row of the real-time page: the gauge on the left, "未来一小时",
// the status line and up to three value lines on the right. The page fills
// them in.

#include <memory>

#include "app/airport/RateLabel.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class AirportTrafficTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(AirportTrafficTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    const std::shared_ptr<RateLabel>& rateLabel() const { return rateLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Label>& valueUpLabel() const { return valueUpLabel_; }
    const std::shared_ptr<ui::Label>& valueMiddleLabel() const { return valueMiddleLabel_; }
    const std::shared_ptr<ui::Label>& valueDownLabel() const { return valueDownLabel_; }

private:
    std::shared_ptr<RateLabel> rateLabel_;
    std::shared_ptr<ui::Label> timeLabel_, statusLabel_, valueUpLabel_, valueMiddleLabel_, valueDownLabel_;
};
