#pragma once
// Three facts of a flight trip side by side, each a title over a value; the
// flight trip page fills every text and the colours. 320-point design.

#include <memory>
#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class MyFlightCell : public ui::TableViewCell {
    ZEL_OBJECT(MyFlightCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    // No view shows it: the cell keeps whatever icon it is given.
    const ui::ImageViewPtr& logoImage() const { return logoImage_; }
    void setLogoImage(ui::ImageViewPtr v) { logoImage_ = std::move(v); }
    const ui::LabelPtr& firstLabel() const { return firstLabel_; }
    void setFirstLabel(ui::LabelPtr v) { firstLabel_ = std::move(v); }
    const ui::LabelPtr& middleLabel() const { return middleLabel_; }
    void setMiddleLabel(ui::LabelPtr v) { middleLabel_ = std::move(v); }
    const ui::LabelPtr& lastLabel() const { return lastLabel_; }
    void setLastLabel(ui::LabelPtr v) { lastLabel_ = std::move(v); }
    const ui::LabelPtr& firstAssignLabel() const { return firstAssignLabel_; }
    void setFirstAssignLabel(ui::LabelPtr v) { firstAssignLabel_ = std::move(v); }
    const ui::LabelPtr& middleAssignLabel() const { return middleAssignLabel_; }
    void setMiddleAssignLabel(ui::LabelPtr v) { middleAssignLabel_ = std::move(v); }
    const ui::LabelPtr& lastAssignLabel() const { return lastAssignLabel_; }
    void setLastAssignLabel(ui::LabelPtr v) { lastAssignLabel_ = std::move(v); }

    // The six texts in reading order: titles, then values.
    void setTitles(const std::string& first, const std::string& middle, const std::string& last);
    void setValues(const std::string& first, const std::string& middle, const std::string& last);

private:
    ui::ImageViewPtr logoImage_;
    ui::LabelPtr firstLabel_, middleLabel_, lastLabel_;
    ui::LabelPtr firstAssignLabel_, middleAssignLabel_, lastAssignLabel_;
};
