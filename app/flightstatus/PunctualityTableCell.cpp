#include "app/flightstatus/PunctualityTableCell.h"

ZEL_DEFINE_CLASS(PunctualityTableCell)

std::shared_ptr<PunctualityTableCell> PunctualityTableCell::createWithStyle(ui::TableViewCellStyle style,
                                                                            std::string reuseIdentifier,
                                                                            const cg::Rect& frame,
                                                                            const ui::Color& backColor) {
    auto cell = std::make_shared<PunctualityTableCell>();
    cell->initWithStyle(style, std::move(reuseIdentifier), frame, backColor);
    return cell;
}

void PunctualityTableCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    initWithStyle(style, std::move(reuseIdentifier), {0, 0, kDefaultWidth, kDefaultHeight}, ui::Color::whiteColor());
}

void PunctualityTableCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                         const cg::Rect& frame, const ui::Color& backColor) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setFrame(frame);
    setBackgroundColor(backColor);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The frame places the cell in its block; inside the cell the input view
    // starts at the top left, or every row after the first would sit twice
    // as low as its cell.
    zelInputView = ZelInputView::createMultiVieWithFrame({0, 0, frame.size.width, frame.size.height}, backColor);
    contentView()->addSubview(zelInputView);
    // No table draws this cell: the input view's own line is its separator.
    setSeparatorInset(ui::EdgeInsets{0, frame.size.width, 0, 0});
}
