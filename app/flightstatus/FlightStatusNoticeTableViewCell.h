#pragma once
// A one-line strip of the status page: icon, title line, a clipping box with
// the text line and a disclosure arrow. The page configures it as the notice
// row (a marquee of the flight's message) or as the codeshare note.

#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class FlightStatusNoticeTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(FlightStatusNoticeTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kNoticeIdentifier = "FlightStatusMessageTableViewCellIdentifier";
    static constexpr const char* kCodeshareIdentifier = "ShareFlightInfoCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    // Applied once, when the page makes the row.
    void configureAsNotice();
    void configureAsCodeshare();
    // Every fill: the text back in its box, then the marquee.
    void fillNotice(const std::string& message);

    ui::ImageViewPtr iconImageView, arrowImageView;
    ui::LabelPtr flightMessageLabel, flightMessageSubLabel;
    ui::ViewPtr flightMessageSubView, lineView;
};
