#pragma once
// The first row of the status page: the status badge (word over sub-status,
// coloured by the status), the notice area beside it (a title over its text,
// one large text, the airport's queue figures, or the progress track along
// which the plane glides to the share flown) and the disclosure arrow, which
// shows when a tap opens the punctuality analysis.

#include <memory>
#include <string>

#include "ca/ShapeLayer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class FlightStatusInfoModel;

class FlightStatusSummaryTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(FlightStatusSummaryTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "FlightStatusSummaryTableViewCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    void setFlightStatus(const std::shared_ptr<FlightStatusInfoModel>& flight);
    void setFlightStatusAndSubTitle(const std::string& status, const std::string& subStatus);
    void setFlightMessage();
    void setAirportInfoView();
    // The flown share is held to 0..1: a server ratio beyond it would run the
    // plane off the track.
    void setFlightProgressView(double ratio);
    void drawLineAnimation(ca::ShapeLayer& layer);
    void drawPlaneAnimation(ca::Layer& layer, const cg::Path& path);

    std::shared_ptr<FlightStatusInfoModel> flightStatus;
    ui::ViewPtr badgeView;
    ui::LabelPtr flightStatusLabel, flightStatusSubLabel, reasonLabel, reasonSubLabel;
    ui::ImageViewPtr arrowImageView;
    ui::LabelPtr flightQueueTitleLabel, flightQueueInfoLabel, departureRateTitleLabel, departureRateInfoLabel;
    std::shared_ptr<ca::ShapeLayer> progressLayer;
    ui::ImageViewPtr planeImageView;

private:
    void largeText(double fontSize);
    void titleOverContent(const char* contentColour);
};
