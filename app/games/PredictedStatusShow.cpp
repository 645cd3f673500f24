#include "app/games/PredictedStatusShow.h"

#include "app/games/GamesViews.h"

ZEL_DEFINE_CLASS(PredictedStatusShow)

std::shared_ptr<PredictedStatusShow> PredictedStatusShow::createWithFrame(const cg::Rect& frame, long status) {
    auto v = std::make_shared<PredictedStatusShow>();
    v->initWithFrameStatus(frame, status);
    return v;
}

void PredictedStatusShow::initWithFrameStatus(const cg::Rect& frame, long status) {
    ui::View::initWithFrame(frame);
    using gamesViews::label;
    setBackgroundColor(ui::Color::whiteColor());
    const double c = status == 9 ? frame.size.width / 3 : status == 5 ? 125 : 0;
    ui::LabelPtr* titles[] = {&leftLabel_, &middleLabel_, &rightLabel_};
    ui::LabelPtr* values[] = {&leftValue_, &middleValue_, &rightValue_};
    for (int i = 0; i < 3; ++i) {
        *titles[i] = label({i * c, 21, c, 15}, 13, "#7a7f83", "", ui::TextAlignment::Center);
        *values[i] = label({i * c, 45, c, 15}, 16, "#fd9715", "", ui::TextAlignment::Center);
        addSubview(*titles[i]);
        addSubview(*values[i]);
    }
    arrow_ = gamesViews::picture({330, 38, 7, 14}, "right_arrow");
    arrow_->setHidden(true);
    addSubview(arrow_);
}

void PredictedStatusShow::setContentWithStatus(long, const std::string& string1, const std::string& string2,
                                               const std::string& string3) {
    leftLabel_->setText("预测延误时间");
    middleLabel_->setText("投注旅豆");
    rightLabel_->setText("状态");
    leftValue_->setText(string1);
    middleValue_->setText(string2);
    rightValue_->setText(string3);
}
