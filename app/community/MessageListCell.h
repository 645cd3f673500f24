#pragma once
// A row of a letter conversation: the friend's picture, name, the last
// letter and its time, and a badge with the unread count (hidden until a
// list shows one). No screen lists conversations yet.

#include <string>

#include "app/community/SessionList.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class MessageListCell : public ui::TableViewCell {
    ZEL_VIEW(MessageListCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateWithSession(const SessionList& session, const std::string& timeText);

    const ui::ImageViewPtr& pictureView() const { return pictureView_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& messageLabel() const { return messageLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const ui::ImageViewPtr& badge() const { return badge_; }
    const ui::LabelPtr& badgeLabel() const { return badgeLabel_; }

private:
    ui::ImageViewPtr pictureView_, badge_;
    ui::LabelPtr nameLabel_, messageLabel_, timeLabel_, badgeLabel_;
};
