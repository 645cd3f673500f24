#pragma once
// A square picture as wide as the button with a centred text line below it.

#include <memory>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TopImageBottomTextButton : public ui::Button {
    ZEL_VIEW(TopImageBottomTextButton, ui::Button)
public:
    // The plain button only: no picture or label until the caller sets them.
    void init() override;
    void initWithFrame(const cg::Rect& frame) override;

    // Lays the label out again under the picture's current frame.
    void initUI();

    // Stands in for the button's own image view.
    const ui::ImageViewPtr& imageView() const { return imageView_; }
    void setImageView(ui::ImageViewPtr view) { imageView_ = std::move(view); }
    const ui::LabelPtr& textLabel() const { return textLabel_; }
    void setTextLabel(ui::LabelPtr label) { textLabel_ = std::move(label); }

private:
    ui::ImageViewPtr imageView_;
    ui::LabelPtr textLabel_;
};
