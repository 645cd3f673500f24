#pragma once
// Form rows of the search forms: an icon on the left, a title and a right
// arrow; the caller puts its own input into the row. SearchTicketCell keeps
// the standard title font on the transparent positioned row,
// SearchTicketPlainCell a larger title on a plain row.

#include "app/uifoundation/CustomizedTableViewCell.h"
#include "ui/ImageView.h"
#include "ui/TableViewCell.h"

class SearchTicketCell : public CustomizedTableViewCell {
    ZEL_VIEW(SearchTicketCell, CustomizedTableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateIconImage(const std::string& imageName);
    // The icon moves for good; the title returns to its place at the next layout.
    void changeIconFrame();
    void layoutSubviews() override;
    const ui::ImageViewPtr& iconView() const { return icon_; }

private:
    ui::ImageViewPtr icon_;
};

class SearchTicketPlainCell : public ui::TableViewCell {
    ZEL_VIEW(SearchTicketPlainCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateIconImage(const std::string& imageName);
    void changeIconFrame();
    void layoutSubviews() override;
    const ui::ImageViewPtr& iconView() const { return icon_; }

private:
    ui::ImageViewPtr icon_;
};
