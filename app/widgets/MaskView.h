#pragma once
// A dimming panel with a picture, a line of white text and a green button
// (asking for login or authentication); the screen sets the picture, the
// text and the button's title and action. Sizes follow the 375-point design.

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class MaskView : public ui::View {
    ZEL_VIEW(MaskView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    const ui::ImageViewPtr& showImage() const { return showImage_; }
    const ui::LabelPtr& titelLabel() const { return titelLabel_; }
    const ui::ButtonPtr& submmitButton() const { return submmitButton_; }

private:
    ui::ImageViewPtr showImage_;
    ui::LabelPtr titelLabel_;
    ui::ButtonPtr submmitButton_;
};
