/*
 * Builds the static header above the prediction table and the two kinds of row in it. The header
 * is composed once from the status: state 1 gets a title alone, states 6 and 7 the three winner
 * columns, other states the two columns of predicted times. The rows create their labels in
 * initUI() and are refilled by their setCellContent methods, which overwrite every text so that a
 * reused row keeps nothing of the one before.
 */
#include "app/games/PredictionTableHeadView.h"

#include "app/games/GamesViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"

ZEL_DEFINE_CLASS(PredictionTableHeadView)
ZEL_DEFINE_CLASS(PredictCell)
ZEL_DEFINE_CLASS(PredictTripleCell)

namespace prediction_head_detail {

double s() { return gamesViews::s375(); }
cg::Rect R(double x, double y, double w, double h) { return {x * s(), y * s(), w * s(), h * s()}; }
double F(double size) { return gamesViews::f375(size); }

ui::LabelPtr add(ui::View& on, const cg::Rect& frame, double size, const char* colour, const std::string& text = {},
                 ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto l = gamesViews::label(frame, F(size), colour, text, alignment);
    on.addSubview(l);
    return l;
}

}  // namespace prediction_head_detail

std::shared_ptr<PredictionTableHeadView> PredictionTableHeadView::createWithFrame(const cg::Rect& frame,
                                                                                 long long status,
                                                                                 const FlightInfoModelPtr& flight) {
    using namespace prediction_head_detail;
    auto v = std::make_shared<PredictionTableHeadView>();
    v->ui::View::initWithFrame(frame);
    v->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    v->flightInfoView_ = FlightInfoView::createWithFrame(R(0, 3, 375, 120));
    v->flightInfoView_->lineView()->setHidden(true);
    v->flightInfoView_->tipView()->setHidden(true);
    v->flightInfoView_->updateViewWithTime(flight);
    v->addSubview(v->flightInfoView_);
    const bool winners = status == 6 || status == 7;
    // State 1 has no column titles, so its block stops at the rule under the title: it ends at 129
    // + 52 = 181, in other states at 129 + 85 = 214. The caller's frame has to leave that height.
    v->titleBlock_ = gamesViews::rule(R(0, 129, 375, status == 1 ? 52 : 85), "#ffffff");
    v->addSubview(v->titleBlock_);
    ui::View& b = *v->titleBlock_;
    v->titleLabel_ = add(b, R(0, 19, 375, 14.5), 14.5, "#454545", winners ? "预测英雄榜" : "最热预测时间",
                         ui::TextAlignment::Center);
    // Starts left of the block and ends at 387.5, so the line runs past both edges of the 375
    // design.
    b.addSubview(gamesViews::rule(R(-4.5, 51, 392, 1), "#eeeeef"));
    if (winners) {
        add(b, R(35, 64, 140, 12), 12, "#7a7f83", "昵称");
        // This column and the next start at 170 and 250, as content2Label and content3Label do in
        // PredictTripleCell; move them together.
        v->headerLabel_ = add(b, R(170, 64, 80, 12), 12, "#7a7f83", "预测延误时长");
        add(b, R(250, 64, 125, 12), 12, "#7a7f83", "赚取旅豆数", ui::TextAlignment::Center);
        b.addSubview(gamesViews::rule(R(-4.5, 84, 392, 1), "#eeeeef"));
    } else if (status != 1) {
        add(b, R(0, 64, 185, 12), 12, "#7a7f83", "竞猜时间", ui::TextAlignment::Center);
        add(b, R(190, 64, 185, 12), 12, "#7a7f83", "预测人数", ui::TextAlignment::Center);
        b.addSubview(gamesViews::rule(R(-4.5, 84, 392, 1), "#eeeeef"));
    }
    return v;
}

void PredictCell::initUI() {
    using namespace prediction_head_detail;
    setBackgroundColor(ui::Color::whiteColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    ui::View& c = *contentView();
    numLabel = add(c, R(22, 16, 24, 12.5), 12.5, "#454545", {}, ui::TextAlignment::Center);
    content1Label = add(c, R(68.5, 14.5, 146.5, 14.5), 14.5, "#454545");
    content2Label = add(c, R(262, 14.5, 141.5, 14), 14, "#454545");
    lineView = gamesViews::rule(R(27, 44, 327, 1), "#eeeeef");
    c.addSubview(lineView);
}

// no counts from 0 and total is the number of rows. With no 4 and total 5 the row reads "5" and
// loses its rule; with no 3 it reads "4" and keeps it.
void PredictCell::setCellContentWithTopTime(const TopTimePtr& time, long no, long total) {
    numLabel->setText(std::to_string(no + 1));
    numLabel->setTextColor(qorinColor::hexColor("#3e9423"));
    content1Label->setText(time && time->time ? *time->time : std::string());
    content2Label->setText(time && time->num ? *time->num : std::string());
    const bool last = no + 1 == total;
    // Colour and visibility are set in both cases, because a reused row may have been the last one
    // before.
    lineView->setBackgroundColor(last ? ui::Color::clearColor() : qorinColor::hexColor("#eeeeef"));
    lineView->setHidden(last);
}

void PredictTripleCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    // The base has to be initialised first, since initUI() puts the labels on contentView(). They
    // are null until then.
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    initUI();
}

void PredictTripleCell::initUI() {
    using namespace prediction_head_detail;
    setBackgroundColor(ui::Color::whiteColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    ui::View& c = *contentView();
    numLabel = add(c, R(20, 16, 19, 12.5), 12.5, "#454545", {}, ui::TextAlignment::Center);
    content1Label = add(c, R(41, 14.5, 140, 14.5), 14.5, "#454545");
    content2Label = add(c, R(170, 14.5, 80, 14), 14, "#454545");
    content3Label = add(c, R(250, 14.5, 125, 14), 14, "#454545", {}, ui::TextAlignment::Center);
    lineView = gamesViews::rule(R(27, 44, 327, 1), "#eeeeef");
    c.addSubview(lineView);
}

// A null user still shows its place number, with the other three texts empty. no counts from 0, so
// the first row reads "1".
void PredictTripleCell::setCellContentWithUser(const OrderDetailModelPtr& user, long no) {
    numLabel->setText(std::to_string(no + 1));
    content1Label->setText(user ? user->nickname : std::string());
    content2Label->setText(user ? user->predictTime : std::string());
    content3Label->setText(user ? user->totalPeasGet : std::string());
}
