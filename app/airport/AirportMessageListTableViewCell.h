#pragma once
// A row of the airport notices: date and time under a small bubble icon on
// the left, title and text in a bubble on the right, sized to the texts.

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ns/Value.h"

class AirportMessageListTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(AirportMessageListTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setMessageData(const ns::Value& record);
    void refreshUI() {}

    // The title as shown and measured: without white space and line ends at both ends.
    static std::string trimmedTitle(const ns::Value& record);
    // Height of a text within the bubble's width (221, scaled), at most 1000.
    static double textHeight(const std::string& text, double fontSize);

    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const ui::LabelPtr& messageTitleLabel() const { return messageTitleLabel_; }
    const ui::LabelPtr& messageLabel() const { return messageLabel_; }
    const ui::ImageViewPtr& bubble() const { return bubble_; }

private:
    ui::ImageViewPtr icon_, bubble_;
    ui::LabelPtr dateLabel_, timeLabel_, messageTitleLabel_, messageLabel_;
};
