#pragma once
// A followed-flight row marked with the receiver's role: a coloured corner,
// the role icon and a passenger count.

#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class SubFlightInfoCell : public ui::TableViewCell {
    ZEL_VIEW(SubFlightInfoCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void initUI(const std::string& recvrole);

    ui::ImageViewPtr cornerView, roleView;
    ui::LabelPtr countLabel;
};
