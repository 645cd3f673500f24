#pragma once
// One row of the user card's medals: three slots, each a button whose
// normal-state image is the medal's icon and whose tag is the medal's index,
// with the medal's name in a label under the icon. The card fills, hides and
// targets the slots itself.

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class UserMedalTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(UserMedalTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kIdentifier = "UserMedalCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // 127 on the 320-point design, the buttons' height.
    static double rowHeight();

    const ui::ButtonPtr& leftMedalButton() const { return left_; }
    const ui::ButtonPtr& middleMedalButton() const { return middle_; }
    const ui::ButtonPtr& rightMedalButton() const { return right_; }
    const ui::LabelPtr& leftMedalTitleLabel() const { return leftTitle_; }
    const ui::LabelPtr& middleMedalTitleLabel() const { return middleTitle_; }
    const ui::LabelPtr& rightMedalTitleLabel() const { return rightTitle_; }

private:
    ui::ButtonPtr left_, middle_, right_;
    ui::LabelPtr leftTitle_, middleTitle_, rightTitle_;
};
