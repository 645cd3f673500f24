#pragma once
// The standard settings-style row: a grey title on the left, a grey right
// arrow, a thin bottom separator and a hidden notice dot. The cell lays out
// everything itself. Subclasses override initUI, calling the base first.
// Sizes follow the 320-point design (AdaptiveRectMake's factors).

#include <memory>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class ZelBaseTableCell : public ui::TableViewCell {
    ZEL_VIEW(ZelBaseTableCell, ui::TableViewCell)
public:
    // The arrow is also the content view's subview with this tag.
    static constexpr long kArrowTag = 10023;

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    virtual void initUI();
    // A separator at y, added to the cell itself; the newest one is `line`.
    void addLineWithHeight(double y);

    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::ImageViewPtr& arrowImg() const { return arrowImg_; }
    const ui::ViewPtr& line() const { return line_; }
    void setLine(ui::ViewPtr line) { line_ = std::move(line); }
    const ui::ImageViewPtr& iconImageView() const { return iconImageView_; }
    // Set once a screen has placed the arrow itself: layout keeps its frame.
    bool isConfig() const { return isConfig_; }
    void setIsConfig(bool on) { isConfig_ = on; }

    void layoutSubviews() override;

private:
    ui::LabelPtr titleLabel_;
    ui::ImageViewPtr arrowImg_;
    ui::ViewPtr line_;
    ui::ImageViewPtr iconImageView_;
    bool isConfig_ = false;
};
