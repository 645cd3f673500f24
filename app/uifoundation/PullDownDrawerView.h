#pragma once
// A drawer that slides down from under the navigation bar over a screen's
// content. Open: (0, 0, w, h); closed: (0, -h - 64, w, h), clear of the bar.
// Subclasses place the handle, arrow and caption; the base works without
// them. Main thread.

#include <memory>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class PullDownDrawerView : public ui::View {
    ZEL_VIEW(PullDownDrawerView, ui::View)
public:
    const ui::ButtonPtr& drawerButton() const { return drawerButton_; }
    void setDrawerButton(ui::ButtonPtr button) { drawerButton_ = std::move(button); }
    const std::shared_ptr<ui::ImageView>& drawerArrow() const { return drawerArrow_; }
    void setDrawerArrow(std::shared_ptr<ui::ImageView> arrow) { drawerArrow_ = std::move(arrow); }
    const ui::LabelPtr& drawerTitle() const { return drawerTitle_; }
    void setDrawerTitle(ui::LabelPtr title) { drawerTitle_ = std::move(title); }

    // Open while the frame's y is not negative.
    bool isExpand() const;
    // Open (arrow up) or closed (arrow down), at once.
    void zoom(bool expand);
    // Toggles in a 0.5 s animation.
    void pullMessageList();
    // true: drops in from just above; false: a peek that shows the lowest
    // 24 points, opens, and goes back up 0.4 s later.
    void setFrameIsExpand(bool expand);

private:
    void showArrow(bool up);
    cg::Rect openFrame() const;
    cg::Rect closedFrame() const;

    ui::ButtonPtr drawerButton_;
    std::shared_ptr<ui::ImageView> drawerArrow_;
    ui::LabelPtr drawerTitle_;
};
