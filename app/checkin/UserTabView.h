#pragma once
// The passenger strip of the seat screen: one item per passenger of the
// check-in group, numbered, the current one in green; while editing, items
// after the first carry a delete mark and a touch removes them.

#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class UserItemView : public ui::Control {
    ZEL_VIEW(UserItemView, ui::Control)
public:
    static std::shared_ptr<UserItemView> createWithFrameNameIndex(const cg::Rect& frame, const std::string& name,
                                                                  long index);
    virtual void initWithFrameNameIndex(const cg::Rect& frame, const std::string& name, long index);

    void setCurrent(bool current);
    void showDeleteIcon(bool show);
    // The badge shows i + 1 and the tag becomes i.
    void updateIndex(long i);

    ui::LabelPtr userNameLabel, indexLabel;
    ui::ImageViewPtr indexBgImg, deleteImg;
    bool isCurrent() const { return current_; }

private:
    bool current_ = false;
};

using UserItemViewPtr = std::shared_ptr<UserItemView>;

class UserTabView;

class UserTabViewDelegate {
public:
    virtual ~UserTabViewDelegate() = default;
    virtual void userTabViewClickItemAtIndex(UserTabView& view, long index) { (void)view, (void)index; }
    virtual void userTabViewDeleteItemAtIndex(UserTabView& view, long index) { (void)view, (void)index; }
};

class UserTabView : public ui::View {
    ZEL_VIEW(UserTabView, ui::View)
public:
    // The width of one item on this screen.
    static double itemWidth();

    void addUserCurrent(const std::string& name, bool current);
    void setCurIndex(long k);
    long curIndex() const { return curIndex_; }
    long userCount() const { return static_cast<long>(aryItems_.size()); }
    bool isEdit() const { return isEdit_; }
    void setEdit(bool edit);
    void itemClicked(UserItemView& item);
    void setCurrentIndex(long) {}

    std::shared_ptr<UserTabViewDelegate> delegage() const { return delegate_.lock(); }
    void setDelegage(std::weak_ptr<UserTabViewDelegate> d) { delegate_ = std::move(d); }
    const std::vector<UserItemViewPtr>& aryItems() const { return aryItems_; }

private:
    cg::Rect itemFrame(long k) const;

    std::vector<UserItemViewPtr> aryItems_;
    long curIndex_ = 0;
    bool isEdit_ = false;
    std::weak_ptr<UserTabViewDelegate> delegate_;
};

using UserTabViewPtr = std::shared_ptr<UserTabView>;
