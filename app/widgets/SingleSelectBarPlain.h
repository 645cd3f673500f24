#pragma once
// A flat tappable row: an optional icon, a title, a value, a grey right
// arrow and a bottom hairline, at adjustable x positions, with a second look
// for the baggage search. A tap anywhere calls the owner's action with the
// row. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIView.h"
#include "app/widgets/WeakTargetAction.h"
#include "ui/ImageView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ns/Value.h"

class SingleSelectBarPlain : public ZelUIView {
    ZEL_OBJECT(SingleSelectBarPlain, ZelUIView)
public:
    // The offset is not used.
    static std::shared_ptr<SingleSelectBarPlain> createWithFrame(const cg::Rect& frame, float contentOffset = 0);
    void initWithFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;

    using Action = WeakTargetAction<SingleSelectBarPlain&>::Action;
    void setTarget(const std::shared_ptr<ns::Object>& target, Action action) { tap_.set(target, std::move(action)); }
    template <class T, class C>
    void setTarget(const std::shared_ptr<T>& target, void (C::*member)(SingleSelectBarPlain&)) {
        tap_.set(target, member);
    }
    std::shared_ptr<ns::Object> target() const { return tap_.target(); }
    void barClick();

    // Positions and look take effect at the next layout.
    bool isBaggageView() const { return isBaggageView_; }
    void setIsBaggageView(bool on) {
        isBaggageView_ = on;
        setNeedsLayout();
    }
    int iconX() const { return iconX_; }
    void setIconX(int x) {
        iconX_ = x;
        setNeedsLayout();
    }
    int titleX() const { return titleX_; }
    void setTitleX(int x) {
        titleX_ = x;
        setNeedsLayout();
    }
    int contentX() const { return contentX_; }
    void setContentX(int x) {
        contentX_ = x;
        setNeedsLayout();
    }

    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::ImageView>& rightArrow() const { return rightArrow_; }
    const ui::ViewPtr& line() const { return line_; }

private:
    void build();

    bool isBaggageView_ = false;
    int iconX_ = 0, titleX_ = 0, contentX_ = 0;
    std::shared_ptr<ui::Label> contentLabel_, titleLabel_;
    std::shared_ptr<ui::ImageView> icon_, rightArrow_;
    ui::ViewPtr line_;
    WeakTargetAction<SingleSelectBarPlain&> tap_;
};

// A row of equal text tabs, one marked as current. A tap on tab i calls the
// owner's action with the number i.
class TabSwitchBar : public ZelUIView {
    ZEL_OBJECT(TabSwitchBar, ZelUIView)
public:
    static std::shared_ptr<TabSwitchBar> createWithFrame(const cg::Rect& frame,
                                                         const std::vector<std::string>& buttons = {});
    using ZelUIView::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, const std::vector<std::string>& buttons);

    int index() const { return index_; }
    void setButtonIndex(int index);

    using Action = WeakTargetAction<const ns::Value&>::Action;
    void setTarget(const std::shared_ptr<ns::Object>& target, Action action) { tap_.set(target, std::move(action)); }
    template <class T, class C>
    void setTarget(const std::shared_ptr<T>& target, void (C::*member)(const ns::Value&)) {
        tap_.set(target, member);
    }
    std::shared_ptr<ns::Object> target() const { return tap_.target(); }
    const std::vector<ui::ButtonPtr>& buttons() const { return buttons_; }

private:
    void styleTab(ui::Button& tab, bool current);
    void tabTapped(ui::Button& tab);

    int index_ = 0;
    std::vector<ui::ButtonPtr> buttons_;
    WeakTargetAction<const ns::Value&> tap_;
};
