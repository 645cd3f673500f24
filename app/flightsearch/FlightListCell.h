#pragma once
// The route list's row: one flight in seven narrow white columns with the
// airline's logo; the status coloured by its meaning, the rest yellow for a
// followed flight (isSub, set before fillFlightData).

#include <memory>
#include <string>

#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TTTableImageItem;

class FlightListCell : public ui::TableViewCell {
    ZEL_VIEW(FlightListCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    static ui::LabelPtr getDataLabel(const cg::Rect& rect, const std::string& text);
    void fillFlightData(const ns::Value& row);
    static ui::Color statusColor(const std::string& status);

    bool isSub = false;
    std::shared_ptr<TTTableImageItem> logoImageView;
    ui::LabelPtr lblFlightNo, lblPlanStartTime, lblRealStartTime, lblStartTerm, lblPlanArriveTime, lblRealArriveTime,
        lblStatus;
};

// The times of a stop-over on the status page; its user fills the labels.
class FlightReturnTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(FlightReturnTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    ui::LabelPtr realArriveTitleLabel, realArriveLabel, realLaunchTitleLabel, realLaunchLabel;
    ui::ViewPtr lineView;
};
