#pragma once
// The title row of the template cells that have one: an icon, a title, a
// right-aligned text before a grey arrow, and a hairline under the row.

#include <memory>

#include "app/widgets/TTTableImageItem.h"
#include "ui/Label.h"
#include "ui/View.h"

class TemplateHeaderView : public ui::View {
    ZEL_VIEW(TemplateHeaderView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // Icon from "ia", title from "title", right text from "ta".
    void fill(const ns::Value& tdata);

    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const TTTableImageItemPtr& iconImageView() const { return iconImageView_; }
    const TTTableImageItemPtr& markIconImageView() const { return markIconImageView_; }

private:
    ui::LabelPtr titleLabel_;
    ui::LabelPtr contentLabel_;
    TTTableImageItemPtr iconImageView_;
    TTTableImageItemPtr markIconImageView_;
};

using TemplateHeaderViewPtr = std::shared_ptr<TemplateHeaderView>;
