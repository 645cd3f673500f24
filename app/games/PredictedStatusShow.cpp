/*
 * Shows three columns, each a title above a value, with an arrow at the right edge. Both ways of
 * creating the view end in build, which makes the labels empty and the arrow hidden; a
 * setContentWithStatus call then fills them, so it must come after creation.
 */
#include "app/games/PredictedStatusShow.h"

#include <cmath>

#include "app/games/GamesViews.h"
#include "app/games/PredictModels.h"

ZEL_DEFINE_CLASS(PredictedStatusShow)

std::shared_ptr<PredictedStatusShow> PredictedStatusShow::createWithFrame(const cg::Rect& frame, long status) {
    auto v = std::make_shared<PredictedStatusShow>();
    v->initWithFrameStatus(frame, status);
    return v;
}

void PredictedStatusShow::initWithFrameStatus(const cg::Rect& frame, long status) {
    ui::View::initWithFrame(frame);
    // Column width in unscaled points: status 9 divides the frame, so a width of 360 gives columns
    // at 0, 120 and 240, while status 5 uses a fixed 125.
    const double c = status == 9 ? frame.size.width / 3 : status == 5 ? 125 : 0;
    build(c, 1, "right_arrow", {330, 38, 7, 14});
}

std::shared_ptr<PredictedStatusShow> PredictedStatusShow::createWithFrame(
    const cg::Rect& frame, long status, const std::shared_ptr<PredictFlightDetailModel>& model) {
    auto v = std::make_shared<PredictedStatusShow>();
    v->ui::View::initWithFrame(frame);
    // A won order narrows the columns from 125 to 120 design points. They end at 360 instead of
    // 375, which moves the centred texts away from the arrow at 345.
    const bool won = status == 6 && model && model->orderDetail && model->orderDetail->result == 1;
    const double s = gamesViews::s375();
    v->build((won ? 120 : 125) * s, s, "arrow.png", {345 * s, 38 * s, 10 * s, 15 * s});
    return v;
}

void PredictedStatusShow::build(double c, double s, const char* arrowImage, const cg::Rect& arrowFrame) {
    using gamesViews::label;
    setBackgroundColor(ui::Color::whiteColor());
    // Scaled font sizes are rounded down to whole points: at s = 1.2, 13 becomes 15 and 16 becomes
    // 19.
    const double title = s == 1 ? 13 : std::floor(13 * s), value = s == 1 ? 16 : std::floor(16 * s);
    // Pointers to the members let one loop create and store all six labels.
    ui::LabelPtr* titles[] = {&leftLabel_, &middleLabel_, &rightLabel_};
    ui::LabelPtr* values[] = {&leftValue_, &middleValue_, &rightValue_};
    for (int i = 0; i < 3; ++i) {
        *titles[i] = label({i * c, 21 * s, c, 15 * s}, title, "#7a7f83", "", ui::TextAlignment::Center);
        *values[i] = label({i * c, 45 * s, c, 15 * s}, value, "#fd9715", "", ui::TextAlignment::Center);
        addSubview(*titles[i]);
        addSubview(*values[i]);
    }
    arrow_ = gamesViews::picture(arrowFrame, arrowImage);
    arrow_->setHidden(true);
    addSubview(arrow_);
}

void PredictedStatusShow::setContentWithStatus(long status, const std::shared_ptr<PredictFlightDetailModel>& model) {
    // Any other status only hides the arrow; the texts stay as they were.
    if (status != 6) {
        arrow_->setHidden(true);
        return;
    }
    // An empty record replaces a missing order, so the lines below need no null checks. It must
    // outlive the reference bound to it.
    const OrderDetailModel none;
    const OrderDetailModel& o = model && model->orderDetail ? *model->orderDetail : none;
    leftLabel_->setText("预测延误时间");
    middleLabel_->setText("实际延误时间");
    rightLabel_->setText("净赚旅豆");
    leftValue_->setText(o.predictTime);
    middleValue_->setText(o.actualTime);
    rightValue_->setText(o.totalPeasGet);
    // Only a result of 1 shows the arrow.
    arrow_->setHidden(o.result != 1);
}

void PredictedStatusShow::setContentWithStatus(long, const std::string& string1, const std::string& string2,
                                               const std::string& string3) {
    // This variant ignores the status and leaves the arrow as it is.
    leftLabel_->setText("预测延误时间");
    middleLabel_->setText("投注旅豆");
    rightLabel_->setText("状态");
    leftValue_->setText(string1);
    middleValue_->setText(string2);
    rightValue_->setText(string3);
}
