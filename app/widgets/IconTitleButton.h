#pragma once
// An outlined button with a 25-point icon above a small title, centred as a
// group and scaled on the 375-point design.

#include <memory>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class IconTitleButton : public ui::Button {
    ZEL_VIEW(IconTitleButton, ui::Button)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void initSubview();
    void layoutSubviews() override;

    const ui::ImageViewPtr& btIcon() const { return btIcon_; }
    void setBtIcon(ui::ImageViewPtr view) { btIcon_ = std::move(view); }
    const ui::LabelPtr& btTitle() const { return btTitle_; }
    void setBtTitle(ui::LabelPtr label) { btTitle_ = std::move(label); }

private:
    ui::ImageViewPtr btIcon_;
    ui::LabelPtr btTitle_;
};
