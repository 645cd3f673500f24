#pragma once
// A white strip of three columns, each a title over a value: the prediction
// panel's predicted delay, stake and status, and the prediction screen's
// own result (predicted and actual delay, net beans won) once the result is
// known. Main thread.

#include <memory>
#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class PredictFlightDetailModel;

class PredictedStatusShow : public ui::View {
    ZEL_VIEW(PredictedStatusShow, ui::View)
public:
    // Columns a third of the width for status 9, 125 for 5, none otherwise.
    static std::shared_ptr<PredictedStatusShow> createWithFrame(const cg::Rect& frame, long status);
    void initWithFrameStatus(const cg::Rect& frame, long status);
    // The prediction screen's strip (375 design, scaled): columns 120 wide
    // for a won order in state 6, else 125; the arrow at the right edge.
    static std::shared_ptr<PredictedStatusShow> createWithFrame(const cg::Rect& frame, long status,
                                                                const std::shared_ptr<PredictFlightDetailModel>& model);
    // State 6 only: the own order's predicted and actual delay and net beans,
    // the arrow only for a won order; any other state keeps the texts and
    // hides the arrow.
    void setContentWithStatus(long status, const std::shared_ptr<PredictFlightDetailModel>& model);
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
    void build(double column, double scale, const char* arrowImage, const cg::Rect& arrowFrame);

    ui::LabelPtr leftLabel_, leftValue_, middleLabel_, middleValue_, rightLabel_, rightValue_;
    ui::ImageViewPtr arrow_;
};
using PredictedStatusShowPtr = std::shared_ptr<PredictedStatusShow>;
