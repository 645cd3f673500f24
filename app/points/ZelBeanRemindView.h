#pragma once
// "旅豆提醒": the full-window pop-up that tells the traveller of the beans the
// system gave them (the gift status's "title" and "gainpeas"), with "参   加"
// and "了解旅豆", each of which tells the delegate and then removes the
// pop-up, and a close button on the box's corner that only removes it. The
// dimmed area around the box takes every touch and does nothing.

#include <memory>

#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class ZelBeanRemindViewDelegate {
public:
    virtual ~ZelBeanRemindViewDelegate() = default;
    virtual void zelBeanAttend() = 0;
    virtual void zelBeanAbout() = 0;
};

class ZelBeanRemindView : public ui::View {
    ZEL_VIEW(ZelBeanRemindView, ui::View)
public:
    // initWithFrame:dic: (the caller passes the key window's bounds).
    static std::shared_ptr<ZelBeanRemindView> createWithFrame(const cg::Rect& frame, const ns::Value& dic);

    std::shared_ptr<ZelBeanRemindViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelBeanRemindViewDelegate> d) { delegate_ = std::move(d); }

    void closeClicked();
    void zelBeanAttendClicked();
    void zelBeanAboutClicked();

    const ui::ViewPtr& mainView() const { return mainView_; }
    const ui::ButtonPtr& closeButton() const { return closeButton_; }
    const ui::ButtonPtr& attendButton() const { return attend_; }
    const ui::ButtonPtr& aboutButton() const { return about_; }
    const ui::LabelPtr& titleLabel() const { return title_; }
    const ui::LabelPtr& giftLabel() const { return gift_; }
    const ui::ImageViewPtr& beansImageView() const { return beans_; }

private:
    void build(const ns::Value& dic);

    std::weak_ptr<ZelBeanRemindViewDelegate> delegate_;
    ui::ViewPtr mainView_;
    ui::ButtonPtr closeButton_, attend_, about_;
    ui::LabelPtr title_, gift_;
    ui::ImageViewPtr beans_;
};
