#pragma once
// A transparent row that knows its place in its section and shows the
// matching background picture (top, middle, bottom or single).

#include <cstdint>
#include <string>

#include "ui/TableViewCell.h"

class CustomizedTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(CustomizedTableViewCell, ui::TableViewCell)
public:
    enum Position : std::int64_t { kTop = 0, kMiddle = 1, kBottom = 2, kSingle = 3 };

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    std::int64_t position() const { return position_; }
    void updateCellIndex(long index, long maxIndex);
    void updateTableViewCellBg();
    // The background picture's name for the position.
    static std::string backgroundImageName(std::int64_t position);

    bool needHighlightCell() const { return needHighlightCell_; }
    void setNeedHighlightCell(bool on) { needHighlightCell_ = on; }

    using ui::TableViewCell::setSelected;
    void setSelected(bool selected, bool animated) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::EventPtr& event) override;

private:
    std::int64_t position_ = kTop;
    bool needHighlightCell_ = true;
};
