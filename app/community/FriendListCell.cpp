/*
 * Builds the row's pictures and labels once, then refills them for each friend; initWithStyle has
 * to run before updateWithFriend, which uses those views unchecked.
 */
#include "app/community/FriendListCell.h"

#include <tuple>

#include "app/community/NoneFriendsCell.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(FriendListCell)

void FriendListCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    logoView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(262, 9, 26, 27));
    contentView()->addSubview(logoView_);
    std::tie(nameLabel_, phoneLabel_) = NoneFriendsCell::addNameAndPhoneLabels(*contentView());
    arrowView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(297, 15, 10, 15));
    arrowView_->setImage(ui::Image::imageNamed("left_arrow.png"));
    contentView()->addSubview(arrowView_);
}

// Both pictures are the same size and place, so a reused row needs no new layout. Only an isuser()
// of exactly 1 gives contact_logo.png.
void FriendListCell::updateWithFriend(const S2cFriendsStub& person) {
    logoView_->setImage(ui::Image::imageNamed(person.isuser() == 1 ? "contact_logo.png" : "contact_logo_down.png"));
    nameLabel_->setText(person.name());
    phoneLabel_->setText(person.mobile());
}
