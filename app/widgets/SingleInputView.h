#pragma once
// The row of the login screen and the card editor: an optional icon, a title
// sized to its text at the row's left edge and a text field 22 points after
// it, over a thin separator. Measures follow the 375-point design. The icon
// view is made on first access, so only rows whose owner asks show one.
// Main thread.

#include <memory>

#include "app/uifoundation/ZelUIView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

class SingleInputView : public ZelUIView {
    ZEL_VIEW(SingleInputView, ZelUIView)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    void setTextField(std::shared_ptr<ui::TextField> f) { textField_ = std::move(f); }
    const std::shared_ptr<ui::Label>& titleField() const { return titleField_; }
    void setTitleField(std::shared_ptr<ui::Label> l) { titleField_ = std::move(l); }
    // Made and added on first access.
    const std::shared_ptr<ui::ImageView>& iconView();
    void setIconView(std::shared_ptr<ui::ImageView> v) { iconView_ = std::move(v); }
    bool hasIconView() const { return iconView_ != nullptr; }
    // Kept for the owner; the row never shows it.
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<ui::Label> l) { titleLabel_ = std::move(l); }
    const ui::ViewPtr& line() const { return line_; }

    int iconPos() const { return iconPos_; }
    void setIconPos(int p) { iconPos_ = p; }
    // Decides the text field's width only.
    int textPos() const { return textPos_; }
    void setTextPos(int p) { textPos_ = p; }
    int titlePos() const { return titlePos_; }
    void setTitlePos(int p) { titlePos_ = p; }

private:
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Label> titleField_;
    std::shared_ptr<ui::ImageView> iconView_;
    ui::ViewPtr line_;
    int iconPos_ = 0;
    int textPos_ = 0;
    int titlePos_ = 0;
    std::shared_ptr<ui::Label> titleLabel_;
};

using SingleInputViewPtr = std::shared_ptr<SingleInputView>;
