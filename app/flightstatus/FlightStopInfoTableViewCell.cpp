/*
 * Builds and fills one row for a leg of a stop-over. initWithStyle creates the subviews once;
 * setFlightStatusForType may then run many times on the same cell, as the table reuses it. Its
 * arrival and departure branches therefore each set the hidden state of the gate views themselves
 * and do not rely on what the last fill left.
 */
#include "app/flightstatus/FlightStopInfoTableViewCell.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(FlightStopInfoTableViewCell)

using namespace flightstatus;

// The base initialiser runs first, then the subviews go into the content view. No tap target is
// attached to gateBtn here; whoever uses the cell has to add it.
void FlightStopInfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    const auto r = flightstatus::rect;
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    lineView = ui::View::create();
    lineView->setFrame({ws(20), ts(1), screenW() - ws(40), 1});
    lineView->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    planTimeTitleLabel = makeLabel(r(20, 8, 60, 12), wsFont(12), "#999999");
    planTimeLabel = makeLabel(r(73, 8, 55, 12), wsFont(12), "474747");
    planDateLabel = makeLabel(r(115, 8, 180, 12), wsFont(12), "#999999");
    estimateOrRealTimeTitleLabel = makeLabel(r(20, 40, 80, 15), wsFont(12), "#999999");
    estimateOrRealTimeLabel = makeLabel(r(20, 60, 110, 30), wsFont(21), "#71be0d");
    gateTitleLabel = makeLabel(r(170, 43, 70, 15), wsFont(12), "#999999");
    gateLabel = makeLabel(r(155, 67, 40, 15), wsFont(15), "474747", ui::TextAlignment::Right);
    gateImageView = ui::ImageView::create();
    gateImageView->setFrame(r(200, 67, 15, 15));
    gateImageView->setImage(ui::Image::imageNamed("new_flightstatus_gate"));
    // A clear button, added last so that it lies over the gate label and icon and takes the
    // touches meant for them.
    gateBtn = ui::Button::buttonWithType(ui::ButtonType::Custom);
    gateBtn->setFrame(r(160, 67, 55, 15));
    gateBtn->setBackgroundColor(ui::Color::clearColor());
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             lineView, planTimeTitleLabel, planTimeLabel, planDateLabel, estimateOrRealTimeTitleLabel,
             estimateOrRealTimeLabel, gateTitleLabel, gateLabel, gateImageView, gateBtn})
        content->addSubview(v);
}

void FlightStopInfoTableViewCell::setFlightStatusForType(const std::shared_ptr<FlightStatusInfoModel>& stop,
                                                         long kind) {
    // Without a stop the cell keeps the texts of its previous fill.
    if (!stop) return;
    const FlightStatusInfoModel& s = *stop;
    if (kind == 1) {
        planTimeTitleLabel->setText("计划到达");
        planTimeLabel->setText(text(s.sta()));
        // Both legs show the stop's departure time zone.
        planDateLabel->setText(FlightStatusInfoModel::dateWithZone(text(s.destFlightDate()), text(s.deptTimeZone())));
        // An actual time wins over the estimate, and title and value switch together: an ata of
        // 14:05 shows as "实际到达" 14:05, an empty one shows the eta under "预计到达".
        const std::string ata = text(s.ata());
        estimateOrRealTimeTitleLabel->setText(ata.empty() ? "预计到达" : "实际到达");
        estimateOrRealTimeLabel->setText(ata.empty() ? text(s.eta()) : ata);
        gateTitleLabel->setHidden(true);
        gateLabel->setHidden(true);
        gateImageView->setHidden(true);
        // Arriving has no gate: the button of an earlier departure fill must not fire.
        gateBtn->setHidden(true);
        return;
    }
    planTimeTitleLabel->setText("计划起飞");
    planTimeLabel->setText(text(s.std()));
    planDateLabel->setText(FlightStatusInfoModel::dateWithZone(text(s.deptFlightDate()), text(s.deptTimeZone())));
    const std::string atd = text(s.atd());
    estimateOrRealTimeTitleLabel->setText(atd.empty() ? "预计起飞" : "实际起飞");
    estimateOrRealTimeLabel->setText(atd.empty() ? text(s.etd()) : atd);
    // Undoes the hiding done by an arrival fill of the same cell.
    gateTitleLabel->setHidden(false);
    gateLabel->setHidden(false);
    gateImageView->setHidden(false);
    gateTitleLabel->setText("登机口");
    const std::string gate = text(s.deptGate());
    // Empty, the literal word "NULL" and "待定" all count as no gate yet. The label then reads "待定"
    // and the button is hidden, so only a real gate can be tapped.
    const bool unknown = gate.empty() || gate == "NULL" || gate == "待定";
    gateLabel->setText(unknown ? std::string("待定") : gate);
    gateBtn->setHidden(unknown);
    gateImageView->setImage(ui::Image::imageNamed("new_flightstatus_gate"));
}
