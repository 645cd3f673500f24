#pragma once
// One note of the check-in entry screen: a heading between two rules, three
// step pictures with arrows and two-line captions, and the note's text.

#include <memory>
#include <optional>
#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class CheckinNoticeCell : public ui::TableViewCell {
    ZEL_VIEW(CheckinNoticeCell, ui::TableViewCell)
public:
    static constexpr const char* kIdentifier = "CheckinCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    // Type 1: changing or cancelling a seat; any other: how to choose one.
    void setContentStringForType(const std::string& text, long type);

    // The height of a note's text at the screen's width (0 for none).
    static double textHeight(const std::string& text);

    const ui::LabelPtr& topTitleLabel() const { return topTitleLabel_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::ImageViewPtr& stepOneImageView() const { return stepImages_[0]; }
    const ui::LabelPtr& stepOneTitleLabel() const { return stepTitles_[0]; }

private:
    ui::LabelPtr topTitleLabel_, contentLabel_;
    ui::ViewPtr leftRule_, rightRule_;
    ui::ImageViewPtr stepImages_[3];
    ui::LabelPtr stepTitles_[3];
};
