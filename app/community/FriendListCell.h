#pragma once
// The contact list's row of a friend: name and number, the program's logo
// (bright for a friend who uses the program) and an arrow to the profile.

#include <string>

#include "app/community/S2cFriendsStub.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class FriendListCell : public ui::TableViewCell {
    ZEL_VIEW(FriendListCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateWithFriend(const S2cFriendsStub& person);

    const ui::ImageViewPtr& logoView() const { return logoView_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& phoneLabel() const { return phoneLabel_; }
    const ui::ImageViewPtr& arrowView() const { return arrowView_; }

private:
    ui::ImageViewPtr logoView_, arrowView_;
    ui::LabelPtr nameLabel_, phoneLabel_;
};
