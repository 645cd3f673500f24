#pragma once
// A tappable form row that shows a title and, from a content offset on, a
// boxed field with the chosen value, an optional second value and a right
// arrow. A tap on the box calls the owner's action with the bar; the owner
// opens its picker and writes the choice back. Frames follow the 320-point
// design. Main thread.

#include <memory>
#include <string>

#include "app/uifoundation/ZelUIView.h"
#include "app/widgets/WeakTargetAction.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class SingleSelectBar : public ZelUIView {
    ZEL_OBJECT(SingleSelectBar, ZelUIView)
public:
    template <class Self_ = SingleSelectBar>
    static std::shared_ptr<Self_> createWithFrame(const cg::Rect& frame, float contentOffset) {
        auto v = std::make_shared<Self_>();
        v->initWithFrame(frame, contentOffset);
        return v;
    }
    using ZelUIView::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, float contentOffset);
    void layoutSubviews() override;

    // The same text again does nothing; another one relayouts.
    void setTitle(const std::string& title);
    void setContent(const std::string& content);
    void setSubContent(const std::string& subContent);
    const std::string& title() const { return title_; }
    const std::string& content() const { return content_; }
    const std::string& subContent() const { return subContent_; }

    // The action gets the bar.
    using Action = WeakTargetAction<SingleSelectBar&>::Action;
    void setTarget(const std::shared_ptr<ns::Object>& target, Action action) { tap_.set(target, std::move(action)); }
    template <class T, class C>
    void setTarget(const std::shared_ptr<T>& target, void (C::*member)(SingleSelectBar&)) {
        tap_.set(target, member);
    }
    std::shared_ptr<ns::Object> target() const { return tap_.target(); }
    void barClick();

    float offset() const { return offset_; }
    void setOffset(float offset) { offset_ = offset; }
    bool hideBgImage() const { return hideBgImage_; }
    // Takes effect at the next layout.
    void setHideBgImage(bool hide) {
        hideBgImage_ = hide;
        setNeedsLayout();
    }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& mainContentLabel() const { return mainContentLabel_; }
    // Made on first use.
    const std::shared_ptr<ui::Label>& subContentLabel();
    const std::shared_ptr<ui::ImageView>& bgImage() const { return bgImage_; }
    const std::shared_ptr<ui::ImageView>& rightArrow() const { return rightArrow_; }

protected:
    // The frames of the layout pass: through AdaptiveRectMake here.
    virtual cg::Rect placed(const cg::Rect& r) const;

private:
    float offset_ = 0;
    bool hideBgImage_ = false;
    std::string title_, content_, subContent_;
    std::shared_ptr<ui::Label> titleLabel_, mainContentLabel_, subContentLabel_;
    std::shared_ptr<ui::ImageView> bgImage_, rightArrow_;
    WeakTargetAction<SingleSelectBar&> tap_;
};

// The same row laid out in plain points.
class RefineSingleSelectBar : public SingleSelectBar {
    ZEL_OBJECT(RefineSingleSelectBar, SingleSelectBar)
public:
    template <class Self_ = RefineSingleSelectBar>
    static std::shared_ptr<Self_> createWithFrame(const cg::Rect& frame, float contentOffset) {
        return SingleSelectBar::createWithFrame<Self_>(frame, contentOffset);
    }

protected:
    cg::Rect placed(const cg::Rect& r) const override { return r; }
};

using SingleSelectBarPtr = std::shared_ptr<SingleSelectBar>;
