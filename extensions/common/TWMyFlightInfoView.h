#pragma once
// A view whose content comes from the nib "TWMyFlightInfoView": made by a
// nib that names its class, it loads that nib with itself as owner (which
// connects contentView) and shows the content.

#include <memory>

#include "ui/Nib.h"
#include "ui/View.h"

class TWMyFlightInfoView : public ui::View, public ui::NibAwaking {
    ZEL_VIEW(TWMyFlightInfoView, ui::View)
public:
    const ui::ViewPtr& contentView() const { return contentView_; }
    void setContentView(ui::ViewPtr view) { contentView_ = std::move(view); }

    void awakeFromNib() override;

private:
    ui::ViewPtr contentView_;
};
