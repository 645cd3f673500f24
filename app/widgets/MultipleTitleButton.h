#pragma once
// A button with an icon loaded by URL, a main title and a sub-title, laid out
// on the 375-point design. Callers fill the texts and load the icon.

#include <memory>

#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

class MultipleTitleButton : public ui::Button {
    ZEL_VIEW(MultipleTitleButton, ui::Button)
public:
    void initWithFrame(const cg::Rect& frame) override;

    const ui::LabelPtr& mainTitleLabel() const { return mainTitleLabel_; }
    void setMainTitleLabel(ui::LabelPtr label) { mainTitleLabel_ = std::move(label); }
    const ui::LabelPtr& subTitleLabel() const { return subTitleLabel_; }
    void setSubTitleLabel(ui::LabelPtr label) { subTitleLabel_ = std::move(label); }
    const TTTableImageItemPtr& iconImageView() const { return iconImageView_; }
    void setIconImageView(TTTableImageItemPtr view) { iconImageView_ = std::move(view); }
    // Covers the button and holds the three views above.
    const ui::ViewPtr& backView() const { return backView_; }
    void setBackView(ui::ViewPtr view) { backView_ = std::move(view); }

private:
    ui::LabelPtr mainTitleLabel_;
    ui::LabelPtr subTitleLabel_;
    TTTableImageItemPtr iconImageView_;
    ui::ViewPtr backView_;
};
