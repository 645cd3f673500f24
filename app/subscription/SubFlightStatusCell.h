#pragma once
// A row of a followed flight with the role of the person it is followed for:
// number and date, planned times, the two airports with their terminals, and
// the role icon ("_down" icons and lighter text for type 2).

#include "app/storage/SubFlightStatus.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class SubFlightStatusCell : public ui::TableViewCell {
    ZEL_VIEW(SubFlightStatusCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void initUI(const SubFlightStatus& flight, long type);
    // The role icon of a receiver role: "0" meets, "1" sees off, any other flies.
    static std::string roleIcon(const std::string& recvrole, bool down);

    ui::ImageViewPtr roleView;
    ui::LabelPtr flightNoLabel, dateLabel, depTimeLabel, arrTimeLabel, depLabel, arrLabel;
};
