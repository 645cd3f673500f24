#pragma once
// One special-baggage charge: kind, excess baggage and fee, "--" for what
// is missing.

#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class BaggageTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(BaggageTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setCharge(const ns::Value& charge);
    // Trimmed of spaces and tabs; "--" when nothing is left.
    static std::string formatString(const ns::Value& value);

    const ui::LabelPtr& namelabel() const { return namelabel_; }
    const ui::LabelPtr& xingli() const { return xingli_; }
    const ui::LabelPtr& feiyong() const { return feiyong_; }
    const ui::ViewPtr& lineImageView() const { return lineImageView_; }

private:
    ui::LabelPtr namelabel_, xingli_, feiyong_;
    ui::ViewPtr lineImageView_;
};
