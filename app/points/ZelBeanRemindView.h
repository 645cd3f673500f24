#pragma once
// The beans gift reminder: a dimmed sheet over the given frame with the gift
// ("旅豆提醒", the gift's title, "系统赠送您:%@旅豆") and the buttons "参   加"
// and "了解旅豆", each of which tells the delegate and removes the reminder,
// and a close button that only removes it.

#include <memory>

#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/View.h"

class ZelBeanRemindViewDelegate {
public:
    virtual ~ZelBeanRemindViewDelegate() = default;
    virtual void zelBeanAttend() {}
    virtual void zelBeanAbout() {}
};

class ZelBeanRemindView : public ui::View {
    ZEL_VIEW(ZelBeanRemindView, ui::View)
public:
    static std::shared_ptr<ZelBeanRemindView> createWithFrame(const cg::Rect& frame, const ns::Value& dic);

    void setDelegate(std::weak_ptr<ZelBeanRemindViewDelegate> d) { delegate_ = std::move(d); }
    const ui::ButtonPtr& attendButton() const { return attend_; }
    const ui::ButtonPtr& aboutButton() const { return about_; }
    const ui::ButtonPtr& closeButton() const { return close_; }

private:
    void build(const ns::Value& dic);

    std::weak_ptr<ZelBeanRemindViewDelegate> delegate_;
    ui::ButtonPtr attend_, about_, close_;
};
