#pragma once
// A row for a system message of the social side: an icon in its frame, a
// title, a content line and a time, shown as given. No list uses it yet.

#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class SocialSysMsgCell : public ui::TableViewCell {
    ZEL_VIEW(SocialSysMsgCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setIconImage(const ui::ImagePtr& icon, const std::string& name, const std::string& content,
                      const std::string& lastDate);

    const ui::ImageViewPtr& iconView() const { return iconView_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }

private:
    ui::ImageViewPtr frameView_, iconView_;
    ui::LabelPtr nameLabel_, contentLabel_, timeLabel_;
};
