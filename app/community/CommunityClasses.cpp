/*
 * Registers by name the classes of the community screens, their cells and controls, and the
 * records of the address-book friends. One function calls classObject() on each class in turn and
 * keeps nothing itself. The social screens come first, then the review classes through a function
 * of their own, then the friends part. It has to run before code looks one of these classes up by
 * name.
 */
#include "app/community/CommunityClasses.h"

#include "app/community/AddressDeniedViewController.h"
#include "app/community/AddressStatisticsViewController.h"
#include "app/community/CardInfoViewController.h"
#include "app/community/ContactDataSource.h"
#include "app/community/ContactStub.h"
#include "app/community/ContactView.h"
#include "app/community/FriendListCell.h"
#include "app/community/FriendsList.h"
#include "app/community/NewContactViewController.h"
#include "app/community/NewViewController.h"
#include "app/community/NoneFriendsCell.h"
#include "app/community/RollingCountLabel.h"
#include "app/community/S2cFriendsStub.h"
#include "app/community/SameTripFriend.h"
#include "app/community/AirportCommunityHomeViewController.h"
#include "app/community/AirportCommunityWaterFlowCell.h"
#include "app/community/CustomToolBar.h"
#include "app/community/DetailImageViewController.h"
#include "app/community/FriendList.h"
#include "app/community/InputController.h"
#include "app/community/MessageListCell.h"
#include "app/community/PhotoBrowserViewController.h"
#include "app/community/ReviewPhotoGalleryController.h"
#include "app/community/ReviewClasses.h"
#include "app/community/SessionList.h"
#include "app/community/SocialSysMsgCell.h"
#include "app/community/TopicDetailCell.h"
#include "app/community/TopicDetailInfoCell.h"
#include "app/community/TopicDetailViewController.h"
#include "app/community/TopicReplyCell.h"
#include "app/community/ZELCustomWaterFlowView.h"

// The list is kept by hand, so a new class that must be found by name needs its own line here and
// its header above. CustomTextView, SeperatedView, ToggleBtn, CustomUIBarButtonItem and
// CustomImageButton have no include of their own name; they reach this file through the other
// headers, and dropping an include that looks unrelated can break these lines.
void appCommunityRegisterClasses() {
    SessionList::classObject();
    FriendList::classObject();
    AirportCommunityHomeViewController::classObject();
    AirportCommunityWaterFlowCell::classObject();
    ZELCustomWaterFlowView::classObject();
    TopicDetailViewController::classObject();
    TopicDetailCell::classObject();
    TopicDetailInfoCell::classObject();
    TopicReplyCell::classObject();
    InputController::classObject();
    CustomTextView::classObject();
    CustomToolBar::classObject();
    SeperatedView::classObject();
    ToggleBtn::classObject();
    CustomUIBarButtonItem::classObject();
    CustomImageButton::classObject();
    DetailImageViewController::classObject();
    PhotoBrowserViewController::classObject();
    ReviewPhotoGalleryController::classObject();
    SocialSysMsgCell::classObject();
    MessageListCell::classObject();
    appCommunityRegisterReviewClasses();

    // Friends from the address book.
    ContactStub::classObject();
    // ContactDataSource stores objects of ContactStub and of this class in its archive files and
    // takes them back as typed objects.
    S2cFriendsStub::classObject();
    ContactDataSource::classObject();
    NoneFriendsCell::classObject();
    FriendListCell::classObject();
    ContactView::classObject();
    NewContactViewController::classObject();
    NewViewController::classObject();
    AddressStatisticsViewController::classObject();
    AddressDeniedViewController::classObject();
    RollingCountLabel::classObject();
    SameTripFriend::classObject();
    FriendsList::classObject();
    CardInfoViewController::classObject();
}
