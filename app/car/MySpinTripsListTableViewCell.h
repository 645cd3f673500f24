#pragma once
// A trip on the head unit's list: inside a framed panel, the airline logo,
// airline and flight number, date, the departure and arrival airports with
// terminals and times, the ticket's status and an arrow. Frames follow the
// size the cell is made for (the list's width, half its table's height).

#include <memory>
#include <string>

#include "cg/Geometry.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

class MySpinTripsListTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(MySpinTripsListTableViewCell, ui::TableViewCell)
public:
    static std::shared_ptr<MySpinTripsListTableViewCell> createWithStyle(ui::TableViewCellStyle style,
                                                                         std::string reuseIdentifier, cg::Size size);
    virtual void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier, cg::Size size);
    using ui::TableViewCell::initWithStyle;

    // The trip's server dictionary.
    void fillWithTrip(const ns::Value& trip);

    const ui::ViewPtr& infoView() const { return infoView_; }
    const ui::ImageViewPtr& airlineImageView() const { return airlineImageView_; }
    const ui::LabelPtr& flightInofLabel() const { return flightInofLabel_; }
    const ui::LabelPtr& flightDateLabel() const { return flightDateLabel_; }
    const ui::LabelPtr& flightStatusLabel() const { return flightStatusLabel_; }
    const ui::LabelPtr& depCityLabel() const { return depCityLabel_; }
    const ui::LabelPtr& arrCityLabel() const { return arrCityLabel_; }
    const ui::LabelPtr& depTimeLabel() const { return depTimeLabel_; }
    const ui::LabelPtr& arrTimeLabel() const { return arrTimeLabel_; }
    const ui::ImageViewPtr& arrowImageView() const { return arrowImageView_; }

private:
    ui::ViewPtr infoView_;
    ui::ImageViewPtr airlineImageView_, arrowImageView_;
    ui::LabelPtr flightInofLabel_, flightDateLabel_, flightStatusLabel_, depCityLabel_, arrCityLabel_, depTimeLabel_,
        arrTimeLabel_;
};
