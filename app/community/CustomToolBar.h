#pragma once
// The pieces of the tool bar that rides on the keyboard of the forward and
// private-letter editors: a bar painted white, a separator with a grey line
// through its middle, a button with an on/off flag, a bar item that keeps
// its button, and the forward-to-weibo toggle with its account icon.

#include <functional>
#include <memory>

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Toolbar.h"
#include "ui/View.h"

class CustomToolBar : public ui::Toolbar {
    ZEL_VIEW(CustomToolBar, ui::Toolbar)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void drawRect(const cg::Rect& rect) override;
};

class SeperatedView : public ui::View {
    ZEL_VIEW(SeperatedView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void drawRect(const cg::Rect& rect) override;
};

class ToggleBtn : public ui::Button {
    ZEL_VIEW(ToggleBtn, ui::Button)
public:
    bool isToggleOn() const { return toggleOn_; }
    void setToggleOn(bool on) { toggleOn_ = on; }

private:
    bool toggleOn_ = false;
};

class CustomUIBarButtonItem : public ui::BarButtonItem {
    ZEL_OBJECT(CustomUIBarButtonItem, ui::BarButtonItem)
public:
    static std::shared_ptr<CustomUIBarButtonItem> createWithButton(const ui::ButtonPtr& button);
    // Not retained: the item's view holds it.
    ui::ButtonPtr btn() const { return btn_.lock(); }

private:
    std::weak_ptr<ui::Button> btn_;
};

class CustomImageButton : public ui::View {
    ZEL_VIEW(CustomImageButton, ui::View)
public:
    using Action = std::function<void(ui::Button& sender)>;
    // The toggle ("send_webo.png", selected "send_webo_clicked.png") and,
    // 5 points to its right, the account icon; both send action.
    static std::shared_ptr<CustomImageButton> createWithState(bool selected, Action action);
    const ui::ButtonPtr& toggle() const { return toggle_; }
    const ui::ButtonPtr& accountButton() const { return accountButton_; }

private:
    ui::ButtonPtr toggle_, accountButton_;
};
