#pragma once
// The journey detail's "航班评价" row: the flight's overall review score
// beside its stars, the server's two short texts and a grey arrow. The
// detail fills it with the review summary (updateCell, or reviewDic by key).

#include <memory>

#include "app/community/StarsView.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class MyFlightReviewCell : public ui::TableViewCell {
    ZEL_VIEW(MyFlightReviewCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "Cell_Review";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    void updateCell(const ns::Value& summary);
    const ns::Value& reviewDic() const { return reviewDic_; }
    void setReviewDic(const ns::Value& summary) {
        reviewDic_ = summary;
        updateCell(summary);
    }

    const ui::LabelPtr& tipLabel() const { return tipLabel_; }
    const StarsViewPtr& satrView() const { return satrView_; }
    const ui::LabelPtr& advertiseLabel() const { return advertiseLabel_; }
    const ui::LabelPtr& descriptionLabel() const { return descriptionLabel_; }

private:
    ns::Value reviewDic_;
    ui::LabelPtr tipLabel_, advertiseLabel_, descriptionLabel_;
    StarsViewPtr satrView_;
    ui::ImageViewPtr arrow_;
};
