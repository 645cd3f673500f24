#pragma once
// A row of the punctuality page's common block: one two-line input view
// (title 20, text 160) on the given background. The page places the cell
// itself, outside any table, and fills the input view's texts.

#include <memory>
#include <string>

#include "app/widgets/ZelInputView.h"
#include "ui/TableViewCell.h"

class PunctualityTableCell : public ui::TableViewCell {
    ZEL_VIEW(PunctualityTableCell, ui::TableViewCell)
public:
    static constexpr const char* kIdentifier = "PunctualTableSingleCell";
    static constexpr double kRowHeight = 56;

    // initWithStyle:reuseIdentifier:frame:backColor:.
    static std::shared_ptr<PunctualityTableCell> createWithStyle(ui::TableViewCellStyle style,
                                                                 std::string reuseIdentifier, const cg::Rect& frame,
                                                                 const ui::Color& backColor);
    using ui::TableViewCell::initWithStyle;
    // A cell made by class (no frame given): the default cell size on white.
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    virtual void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier, const cg::Rect& frame,
                               const ui::Color& backColor);

    std::shared_ptr<ZelInputView> zelInputView;
};
