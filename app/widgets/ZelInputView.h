#pragma once
// A form row: a title on the left, a text field on the right and a 1-point
// line at the bottom; optionally a full-row button with a grey arrow for rows
// that open a picker. While its field is edited the row lifts its superview
// out of the keyboard's way. The two-line variant shows a right-aligned title
// over a value label beside a read-only field. Main thread.

#include <memory>

#include "app/uifoundation/ZelUIView.h"
#include "ns/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class ZelInputView : public ZelUIView, public ui::TextFieldDelegate {
    ZEL_VIEW(ZelInputView, ZelUIView)
public:
    ~ZelInputView() override;

    // The one-line row: titlePos 11, textPos 94.
    void initWithFrame(const cg::Rect& frame) override;
    // The two-line row on white: titlePos 45, textPos 160.
    virtual void initMultiVieWithFrame(const cg::Rect& frame);
    // The two-line row on the given background: titlePos 20, textPos 160.
    virtual void initMultiVieWithFrame(const cg::Rect& frame, const ui::Color& backColor);
    template <class Self_ = ZelInputView>
    static std::shared_ptr<Self_> createMultiVieWithFrame(const cg::Rect& frame) {
        auto v = std::make_shared<Self_>();
        v->initMultiVieWithFrame(frame);
        return v;
    }
    template <class Self_ = ZelInputView>
    static std::shared_ptr<Self_> createMultiVieWithFrame(const cg::Rect& frame, const ui::Color& backColor) {
        auto v = std::make_shared<Self_>();
        v->initMultiVieWithFrame(frame, backColor);
        return v;
    }

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    void setTextField(std::shared_ptr<ui::TextField> f) { textField_ = std::move(f); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<ui::Label> l) { titleLabel_ = std::move(l); }
    // nullptr in the one-line row.
    const std::shared_ptr<ui::Label>& subLabel() const { return subLabel_; }
    void setSubLabel(std::shared_ptr<ui::Label> l) { subLabel_ = std::move(l); }
    const std::shared_ptr<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    void setArrowImageView(std::shared_ptr<ui::ImageView> v) { arrowImageView_ = std::move(v); }
    const ui::ViewPtr& lineView() const { return lineView_; }
    void setLineView(ui::ViewPtr v) { lineView_ = std::move(v); }
    const ui::ButtonPtr& iconButton() const { return iconButton_; }
    void setIconButton(ui::ButtonPtr b) { iconButton_ = std::move(b); }
    // How far the superview is lifted for the keyboard; 0 when not.
    float offset() const { return offset_; }

    int iconPos() const { return iconPos_; }
    void setIconPos(int p);
    int textPos() const { return textPos_; }
    void setTextPos(int p);
    int titlePos() const { return titlePos_; }
    void setTitlePos(int p);

    void registerForKeyboardNotifications();
    void deRegisterForKeyboardNotifications();
    void keyboardWasShown(const ns::Notification& notification);
    void keyboardWillBeHidden(const ns::Notification& notification);

    // ui::TextFieldDelegate.
    std::optional<bool> textFieldShouldBeginEditing(ui::TextField& textField) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;

private:
    void buildOneLine();
    void buildTwoLine(const ui::Color& background);
    void makeTextField(const cg::Rect& bounds);

    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> subLabel_;
    std::shared_ptr<ui::ImageView> arrowImageView_;
    ui::ViewPtr lineView_;
    ui::ButtonPtr iconButton_;
    float offset_ = 0;
    int iconPos_ = 0;
    int textPos_ = 0;
    int titlePos_ = 0;
    bool observing_ = false;
    bool stopAfterHide_ = false;
};

using ZelInputViewPtr = std::shared_ptr<ZelInputView>;
