#pragma once
// A white strip of three columns, each a title over a value: the prediction
// panel's predicted delay, stake and status. Main thread.

#include <memory>
#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class PredictedStatusShow : public ui::View {
    ZEL_VIEW(PredictedStatusShow, ui::View)
public:
    // Columns a third of the width for status 9, 125 for 5, none otherwise.
    static std::shared_ptr<PredictedStatusShow> createWithFrame(const cg::Rect& frame, long status);
    void initWithFrameStatus(const cg::Rect& frame, long status);
    // The status is not used.
    void setContentWithStatus(long status, const std::string& string1, const std::string& string2,
                              const std::string& string3);

    const ui::LabelPtr& leftLabel() const { return leftLabel_; }
    const ui::LabelPtr& leftValue() const { return leftValue_; }
    const ui::LabelPtr& middleLabel() const { return middleLabel_; }
    const ui::LabelPtr& middleValue() const { return middleValue_; }
    const ui::LabelPtr& rightLabel() const { return rightLabel_; }
    const ui::LabelPtr& rightValue() const { return rightValue_; }
    const ui::ImageViewPtr& arrow() const { return arrow_; }

private:
    ui::LabelPtr leftLabel_, leftValue_, middleLabel_, middleValue_, rightLabel_, rightValue_;
    ui::ImageViewPtr arrow_;
};
using PredictedStatusShowPtr = std::shared_ptr<PredictedStatusShow>;
