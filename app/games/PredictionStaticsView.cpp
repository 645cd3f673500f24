/*
 * Builds the lower half of the prediction screen in one pass from a status number and a model; no
 * method here redraws it, so another state needs another view. build() lays out the statistics
 * block, then either the result strip (state 6) or a PredictionBottomView, whose factory picks its
 * form by the same number. A tap on the bet button climbs from that view to PredictionStaticsView,
 * its delegate, and on to the delegate set from outside. The footer's links have a delegate of
 * their own, which build() does not set; it has to be set through footer().
 */
#include "app/games/PredictionStaticsView.h"

#include <cmath>

#include "app/games/GamesViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "ui/Font.h"
#include "ui/TextAttributes.h"

ZEL_DEFINE_CLASS(PredictionBottomView)
ZEL_DEFINE_CLASS(PredictionFootBottomView)
ZEL_DEFINE_CLASS(PredictionStaticsView)

namespace prediction_statics_detail {

double s() { return gamesViews::s375(); }
// All four numbers take the same factor, so heights grow with the width and proportions hold: at a
// factor of 1.2, R(37, 145, 301, 38) gives 44.4, 174, 361.2, 45.6.
cg::Rect R(double x, double y, double w, double h) { return {x * s(), y * s(), w * s(), h * s()}; }
double F(double size) { return gamesViews::f375(size); }

// The frame must already be scaled but the font size must not be, because F is applied here.
ui::LabelPtr centred(ui::View& on, const cg::Rect& frame, double size, const char* colour, const std::string& text) {
    auto l = gamesViews::label(frame, F(size), colour, text, ui::TextAlignment::Center);
    on.addSubview(l);
    return l;
}

}  // namespace prediction_statics_detail

std::shared_ptr<PredictionBottomView> PredictionBottomView::createWithFrame(const cg::Rect& frame, long long status,
                                                                            const PredictFlightDetailModelPtr& model,
                                                                            bool allowGuess) {
    // The forms chosen below add subviews and addGuessButton takes self<>(), so the view has to be
    // owned by a shared_ptr and initialised before the switch.
    auto v = std::make_shared<PredictionBottomView>();
    v->ui::View::initWithFrame(frame);
    v->predictStatus_ = status;
    v->predictModel_ = model;
    switch (status) {
        case 1:
            v->initCanPredictAndNobody(frame, model, allowGuess);
            break;
        // States 2 and 8 share one form: two texts and no bet button.
        case 2:
        case 8:
            v->initCannotPredictOverDealine(frame, model);
            break;
        case 3:
            v->initCanPredictWithList(frame, model, allowGuess);
            break;
        // These three states look the same here; what differs between them can only come from the
        // texts in the model.
        case 4:
        case 5:
        case 7:
            v->initPredictedWaitingResult(frame, model);
            break;
        case 6:
            v->initPredictedResult(frame, model);
            break;
        // An unknown status leaves an empty view, with the button and both labels null.
        default:
            break;
    }
    return v;
}

// y is in design units and counts from the top of the view passed in, not from this view.
void PredictionBottomView::addGuessButton(ui::View& on, double y, bool allowGuess) {
    using namespace prediction_statics_detail;
    guessButton_ = RoundRectTitleButton::createWithFrame(R(37, y, 301, 38));
    guessButton_->layer()->setBorderWidth(0);
    guessButton_->setTitle(std::string("立刻投注"), ui::ControlStateNormal);
    zelAddAction(*guessButton_, zelAction(self<PredictionBottomView>(), &PredictionBottomView::rightNowGuessButton));
    // The refused form replaces the title set above and turns touches off, so a tap on the button
    // no longer reaches rightNowGuessButton().
    if (!allowGuess) {
        guessButton_->setTitle(std::string("旅豆不足，无法预测"), ui::ControlStateNormal);
        guessButton_->setUserInteractionEnabled(false);
        guessButton_->setBgColor(qorinColor::hexColor("#bbbbbb"));
    }
    on.addSubview(guessButton_);
}

// A missing text becomes an empty label, so after this call neither headline_ nor advice_ is null.
void PredictionBottomView::addTexts(ui::View& on, double y1, double y2, const std::optional<std::string>& first,
                                    const std::optional<std::string>& second) {
    using namespace prediction_statics_detail;
    headline_ = centred(on, R(0, y1, 375, 16), 16, "#fe5d2b", first.value_or(""));
    advice_ = centred(on, R(0, y2, 375, 13), 13, "#454545", second.value_or(""));
}

// The white panel covers the top 120 of the grey 200 and carries the texts. The button stands in
// the grey rest, from 145 to 183, which leaves 17 below it.
void PredictionBottomView::initCanPredictAndNobody(const cg::Rect&, const PredictFlightDetailModelPtr& model,
                                                   bool allowGuess) {
    using namespace prediction_statics_detail;
    auto grey = gamesViews::rule(R(0, 0, 375, 200), "#eeeeef");
    addSubview(grey);
    auto white = gamesViews::rule(R(0, 0, 375, 120), "#ffffff");
    grey->addSubview(white);
    addTexts(*white, 35, 68, model ? model->nobodyDesc : std::nullopt, model ? model->nobodyAdvice : std::nullopt);
    addGuessButton(*grey, 145, allowGuess);
}

// Shows no texts, so headline_ and advice_ stay null in this form. The ground follows the given
// width, while the button keeps its place on the 375 design.
void PredictionBottomView::initCanPredictWithList(const cg::Rect& frame, const PredictFlightDetailModelPtr&,
                                                  bool allowGuess) {
    using namespace prediction_statics_detail;
    auto grey = gamesViews::rule({0, 0, frame.size.width, 80 * s()}, "#eeeeef");
    addSubview(grey);
    addGuessButton(*grey, 21, allowGuess);
}

void PredictionBottomView::initCannotPredictOverDealine(const cg::Rect&, const PredictFlightDetailModelPtr& model) {
    using namespace prediction_statics_detail;
    auto grey = gamesViews::rule(R(0, 0, 375, 80), "#eeeeef");
    addSubview(grey);
    addTexts(*grey, 18.5, 46.5, model ? model->nobodyDesc : std::nullopt, model ? model->nobodyAdvice : std::nullopt);
}

// Same places as the form for states 2 and 8, but filled from betNoAccount and noAccountDesc
// instead of the two nobody texts.
void PredictionBottomView::initPredictedWaitingResult(const cg::Rect&, const PredictFlightDetailModelPtr& model) {
    using namespace prediction_statics_detail;
    auto grey = gamesViews::rule(R(0, 0, 375, 80), "#eeeeef");
    addSubview(grey);
    addTexts(*grey, 18.5, 46.5, model ? model->betNoAccount : std::nullopt, model ? model->noAccountDesc : std::nullopt);
}

// Adds nothing, since PredictionStaticsView::build() draws state 6 with the result strip and does
// not create this view for it.
void PredictionBottomView::initPredictedResult(const cg::Rect&, const PredictFlightDetailModelPtr&) {}

void PredictionBottomView::rightNowGuessButton() {
    // The locked pointer keeps the delegate alive for the length of the call; if it is already
    // gone, the tap does nothing.
    if (auto d = delegate()) d->guessButtonDelegate();
}

std::shared_ptr<PredictionFootBottomView> PredictionFootBottomView::createWithFrame(const cg::Rect& frame,
                                                                                    long long status) {
    using namespace prediction_statics_detail;
    auto v = std::make_shared<PredictionFootBottomView>();
    v->ui::View::initWithFrame(frame);
    v->setBackgroundColor(ui::Color::clearColor());
    auto link = [&](const cg::Rect& r, const std::string& text) {
        auto b = gamesViews::clearButton(r);
        auto l = gamesViews::label({0, 0, r.size.width, r.size.height}, F(13), "#7a7f83", "", ui::TextAlignment::Center);
        ui::TextAttributes a;
        a.font = ui::Font::systemFontOfSize(F(13));
        a.foregroundColor = qorinColor::hexColor("#7a7f83");
        a.underlineStyle = ui::UnderlineStyleSingle;
        l->setAttributedText(ui::AttributedString(text, a));
        // The label covers the whole button, so it must not take touches itself or the button
        // under it would miss the tap.
        l->setUserInteractionEnabled(false);
        b->addSubview(l);
        v->addSubview(b);
        return b;
    };
    v->ruleButton_ = link(R(18.5, 0, 105.5, 15.5), "查看规则详情");
    v->feedbackButton_ = link(R(254.5, 0, 105, 15.5), "用户反馈");
    // Hidden rather than left out: feedbackButton_ exists in every state and its action is bound
    // below regardless.
    v->feedbackButton_->setHidden(status != 5 && status != 6);
    zelAddAction(*v->ruleButton_, zelAction(v, &PredictionFootBottomView::submmitButtonTapped));
    zelAddAction(*v->feedbackButton_, zelAction(v, &PredictionFootBottomView::feedbackButtonTapped));
    return v;
}

// Handles the rules link, whatever the name suggests; nothing is submitted.
void PredictionFootBottomView::submmitButtonTapped() {
    if (auto d = delegate()) d->tapRuleDetailDelegate();
}

void PredictionFootBottomView::feedbackButtonTapped() {
    if (auto d = delegate()) d->tapUserFeedBackDelegate();
}

std::shared_ptr<PredictionStaticsView> PredictionStaticsView::createWithFrame(const cg::Rect& frame, long long status,
                                                                              const PredictFlightDetailModelPtr& model,
                                                                              bool allowGuess) {
    auto v = std::make_shared<PredictionStaticsView>();
    v->ui::View::initWithFrame(frame);
    // build() reads both members, so they must be set before it runs.
    v->status_ = status;
    v->model_ = model;
    v->build(frame, allowGuess);
    return v;
}

void PredictionStaticsView::build(const cg::Rect& frame, bool allowGuess) {
    using namespace prediction_statics_detail;
    auto me = self<PredictionStaticsView>();
    setBackgroundColor(ui::Color::clearColor());
    auto block = gamesViews::rule(R(0, 0, 375, 80), "#ffffff");
    addSubview(block);
    block->addSubview(gamesViews::rule(R(185, 23, 1, 42), "#eeeeef"));
    // Two levels can be null, the model and its flightInfo; either one gives 0 here and for the
    // bonus.
    const long long participant = model_ && model_->flightInfo ? model_->flightInfo->participant : 0;
    const long long bonus = model_ && model_->flightInfo ? model_->flightInfo->bonus : 0;
    centred(*block, R(0, 30, 185, 12), 12, "#7a7f83", "今日参加人数");
    participantLabel_ = centred(*block, R(0, 52, 185, 13), 13, "#fe5d2b", std::to_string(participant));
    centred(*block, R(190, 30, 185, 12), 12, "#7a7f83", "累计旅豆总数");
    bonusLabel_ = centred(*block, R(190, 52, 185, 13), 13, "#fe5d2b", std::to_string(bonus));
    line1View_ = gamesViews::rule(R(0, 0, 375, 1), "#eeeeef");
    block->addSubview(line1View_);
    block->addSubview(gamesViews::rule(R(0, 79, 375, 1), "#eeeeef"));
    arrowImageView_ = gamesViews::picture(R(345, 37, 10, 15), "arrow.png");
    block->addSubview(arrowImageView_);
    // Added after the labels and the arrow, so it lies on top and the whole 375 by 80 block
    // answers the tap.
    detailButton_ = gamesViews::clearButton(R(0, 0, 375, 80));
    zelAddAction(*detailButton_, zelAction(me, &PredictionStaticsView::detailButtonTapped));
    block->addSubview(detailButton_);

    if (status_ == 6) {
        addSubview(gamesViews::rule(R(0, 80, 375, 2), "#eeeeef"));
        statusShow_ = PredictedStatusShow::createWithFrame(R(0, 82, 375, 90), 6, model_);
        statusShow_->setContentWithStatus(6, model_);
        addSubview(statusShow_);
        // The button lies over the strip for every result, won or not; predictAccurateToJump()
        // decides whether a tap counts.
        resultButton_ = gamesViews::clearButton(R(0, 82, 375, 90));
        zelAddAction(*resultButton_, zelAction(me, &PredictionStaticsView::predictAccurateToJump));
        addSubview(resultButton_);
    } else {
        // State 1 gets 200 because its form draws that much; the other forms draw 80 inside the
        // 82.
        bottomView_ = PredictionBottomView::createWithFrame(R(0, 80, 375, status_ == 1 ? 200 : 82), status_, model_,
                                                            allowGuess);
        // This view owns bottomView_, so a strong pointer back would form a cycle and neither
        // would be freed.
        bottomView_->setDelegate(std::weak_ptr<PredictionBottomViewDelegate>(me));
        addSubview(bottomView_);
    }
    // Placed from the bottom of the frame, not below the content, so the caller's height must fit
    // the state. In state 1 the content ends at 80 + 200 = 280, so less than 310 design units
    // makes the two overlap; in state 6 it ends at 172, which needs 202.
    footer_ = PredictionFootBottomView::createWithFrame({0, frame.size.height - 30 * s(), frame.size.width, 30 * s()},
                                                        status_);
    addSubview(footer_);
}

void PredictionStaticsView::detailButtonTapped() {
    if (auto d = delegate()) d->detailButtonClicked();
}

void PredictionStaticsView::guessButtonDelegate() {
    if (auto d = delegate()) d->guessButtonDelegate();
}

void PredictionStaticsView::predictAccurateToJump() {
    // The method is public, so it checks the state again itself. Only a result of 1 goes on; a
    // missing model or order ends here.
    if (status_ != 6 || !model_ || !model_->orderDetail || model_->orderDetail->result != 1) return;
    if (auto d = delegate()) d->predictedAccurateDelegate();
}
