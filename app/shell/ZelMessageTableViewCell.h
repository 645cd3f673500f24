#pragma once
// A row of the message centre: a grey band, the message icon with its
// new-message dot, title and time, a thin rule, then the whole text with an
// arrow. Drawn for a 375-point design and scaled by the screen's width.

#include <memory>
#include <optional>
#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

class NewMessage;

class ZelMessageTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(ZelMessageTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    // Places the parts after their texts are set.
    void relayoutSubviewsFrame();
    // Edit mode narrows the content: the right-hand parts follow its edge.
    void layoutSubviews() override;
    // Text, dot, time and title of the record, then the layout.
    void fillWithMessage(const NewMessage& message);
    // The row a record needs: its text in the scaled 15-point font within
    // the scaled width w - 110, plus 108 (scaled); w is the content view's
    // width (the screen's, less the editing indent in edit mode).
    static double heightForMessage(const NewMessage& message, std::optional<double> contentWidth = std::nullopt);
    // "yyyy-MM-dd HH:mm:ss" shown as "yyyy-MM-dd HH:mm"; "" for a time that does not read.
    static std::string shownTime(const std::string& msgTime);

    const ui::ViewPtr& sepView() const { return sepView_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::ViewPtr& lineView() const { return lineView_; }
    const ui::ImageViewPtr& messageTypeImageView() const { return messageTypeImageView_; }
    const ui::ImageViewPtr& iconImageView() const { return iconImageView_; }
    const ui::ImageViewPtr& arrowImageView() const { return arrowImageView_; }

private:
    ui::ViewPtr sepView_;
    ui::LabelPtr titleLabel_;
    ui::LabelPtr dateLabel_;
    ui::LabelPtr contentLabel_;
    ui::ViewPtr lineView_;
    ui::ImageViewPtr messageTypeImageView_;
    ui::ImageViewPtr iconImageView_;
    ui::ImageViewPtr arrowImageView_;
};
