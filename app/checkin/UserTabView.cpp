/*
 * Lays out a row of numbered passenger items and keeps one of them current. Each item's tag is its
 * position in aryItems_, so a touch is turned into an index through the tag, and frames, badges
 * and tags must be renewed together when the row changes. The container updates its own state
 * before it tells the delegate, which is held weakly and may be gone. In edit mode a touch removes
 * an item instead of selecting it.
 */
#include "app/checkin/UserTabView.h"

#include "app/checkin/CheckinViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(UserItemView)
ZEL_DEFINE_CLASS(UserTabView)

std::shared_ptr<UserItemView> UserItemView::createWithFrameNameIndex(const cg::Rect& frame, const std::string& name,
                                                                     long index) {
    auto v = std::make_shared<UserItemView>();
    v->initWithFrameNameIndex(frame, name, index);
    return v;
}

void UserItemView::initWithFrameNameIndex(const cg::Rect& frame, const std::string& name, long index) {
    ui::Control::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    layer()->setCornerRadius(3);
    userNameLabel = checkinViews::label({32, 0, frame.size.width - 32, 30}, 15, "#454545", name);
    // A four-character name is wider than the item at 15 points: it shrinks rather than lose its end.
    userNameLabel->setAdjustsFontSizeToFitWidth(true);
    userNameLabel->setMinimumScaleFactor(0.7);
    addSubview(userNameLabel);
    indexBgImg = ui::ImageView::createWithImage(ui::Image::imageNamed("checkinnotice_step_bg"));
    indexBgImg->setCenter({15, 15});
    addSubview(indexBgImg);
    indexLabel = checkinViews::label({0, 0, 30, 30}, 12, "#ffffff", "", ui::TextAlignment::Center);
    indexLabel->setCenter({15, 15});
    addSubview(indexLabel);
    deleteImg = ui::ImageView::createWithImage(ui::Image::imageNamed("checkin_delete"));
    cg::Rect d = deleteImg->frame();
    d.origin = {frame.size.width - d.size.width, (30 - d.size.height) / 2};
    deleteImg->setFrame(d);
    deleteImg->setHidden(true);
    addSubview(deleteImg);
    // A subview that took the touch would keep it from the control, whose touch-up action drives
    // selection and deletion. The loop must run after the last addSubview to cover the whole item.
    for (const auto& sub : subviews()) sub->setUserInteractionEnabled(false);
    updateIndex(index);
    setCurrent(false);
}

void UserItemView::setCurrent(bool current) {
    current_ = current;
    indexBgImg->setImage(ui::Image::imageNamed(current ? "checkin_dotbg_green" : "checkinnotice_step_bg"));
    userNameLabel->setTextColor(qorinColor::hexColor(current ? "#53ab3a" : "#454545"));
}

void UserItemView::showDeleteIcon(bool show) {
    deleteImg->setHidden(!show);
    setBackgroundColor(show ? ui::Color::whiteColor() : ui::Color::clearColor());
}

void UserItemView::updateIndex(long i) {
    indexLabel->setText(std::to_string(i + 1));
    setTag(i);
}

// Three items share the screen less 54 points, each giving up 8 for the gap: on a 320-point screen
// (320 - 54) / 3 - 8 is about 80.7.
double UserTabView::itemWidth() { return (ZelScreenMetrics::screenWidth() - 54) / 3 - 8; }

cg::Rect UserTabView::itemFrame(long k) const {
    const double w = itemWidth();
    return {static_cast<double>(k) * (w + 8), (bounds().size.height - 30) / 2, w, 30};
}

void UserTabView::addUserCurrent(const std::string& name, bool current) {
    const long k = userCount();
    auto item = UserItemView::createWithFrameNameIndex(itemFrame(k), name, k);
    item->addTarget(self<UserTabView>(), &UserTabView::itemClicked, ui::ControlEventTouchUpInside);
    item->setCurrent(current);
    if (current) {
        // curIndex_ starts at 0 while the row is still empty; the test against k keeps the first
        // addition from indexing an empty vector.
        if (curIndex_ >= 0 && curIndex_ < k) aryItems_[static_cast<std::size_t>(curIndex_)]->setCurrent(false);
        curIndex_ = k;
    }
    aryItems_.push_back(item);
    addSubview(item);
}

void UserTabView::setCurIndex(long k) {
    if (k < 0 || k >= userCount()) return;
    if (curIndex_ >= 0 && curIndex_ < userCount()) aryItems_[static_cast<std::size_t>(curIndex_)]->setCurrent(false);
    aryItems_[static_cast<std::size_t>(k)]->setCurrent(true);
    curIndex_ = k;
}

void UserTabView::setEdit(bool edit) {
    isEdit_ = edit;
    // The loop starts at 1 because the first item cannot be removed, which matches the t <= 0 test
    // in itemClicked.
    for (std::size_t i = 1; i < aryItems_.size(); ++i) aryItems_[i]->showDeleteIcon(edit);
}

void UserTabView::itemClicked(UserItemView& item) {
    const long t = item.tag();
    auto d = delegage();
    if (!isEdit_) {
        if (t == curIndex_) return;
        setCurIndex(t);
        if (d) d->userTabViewClickItemAtIndex(*this, t);
        return;
    }
    if (t <= 0 || t >= userCount()) return;
    // The first item becomes current before the erase, so curIndex_ cannot point at the removed
    // item or past the end.
    setCurIndex(0);
    if (d) d->userTabViewClickItemAtIndex(*this, 0);
    aryItems_[static_cast<std::size_t>(t)]->removeFromSuperview();
    aryItems_.erase(aryItems_.begin() + t);
    // Items behind the gap move one place forward: with t = 1 of three, the old item 2 gets frame
    // 1, tag 1 and badge 2.
    for (long k = t; k < userCount(); ++k) {
        aryItems_[static_cast<std::size_t>(k)]->setFrame(itemFrame(k));
        aryItems_[static_cast<std::size_t>(k)]->updateIndex(k);
    }
    if (d) d->userTabViewDeleteItemAtIndex(*this, t);
}
