/*
 * Draws the panel and runs its bean counter. initWithFrame builds the subviews once; updateView
 * then picks a draw method by the record's type, and that method shows, hides, moves and fills the
 * same subviews by the record's flag. heightForViewWithModel reads the flag too, so the panel
 * should be sized with the record it draws. Beside this, a repeating timer calls increaseBean,
 * which stores and shows the new count through setBeanNum; a guess with flag 5 takes its amount
 * from there. The rate and the cap must be set before start, since both are 0 at first.
 */
#include "app/games/GuessInfoView.h"

#include <algorithm>
#include <climits>

#include "app/games/GamesViews.h"
#include "app/games/PredictedStatusShow.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/RunLoop.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(GuessInfoView)

namespace guess_info_view_detail {

// Unscaled heights, shared by the layout and by heightForViewWithModel. With all three rows the
// panel is 57 + 97 + 59 = 213 high before s375() is applied.
constexpr double kTitleRow = 57, kBody = 97, kTipRow = 59;

// The number becomes part of the markup, so it must be plain text; the callers here pass formatted
// integers. Green marks the amounts of a guess, orange those of a prediction.
std::string amountMarkup(const std::string& number, bool green) {
    const std::string c = green ? "#4ca920" : "#fe5d2b";
    return "<font size=24><p align=center><font color='" + c + "' size=24>" + number +
           "</font></p><p align=center><font color='" + c + "' size=14>旅豆</font></p></font>";
}

// Must agree with what the draw methods pass to layoutRows: flag 1 is the one state of either
// record drawn without a body. If the two drift apart, the computed height leaves a gap or cuts
// off the tip row, because the panel clips to its bounds.
bool bodyHidden(const ns::ObjectPtr& model) {
    if (auto g = std::dynamic_pointer_cast<DelayGuessModel>(model)) return g->guessFlag == 1;
    if (auto p = std::dynamic_pointer_cast<DelayPredictModel>(model)) return p->predictFlag == 1;
    return false;
}

// Flag 2 of a guess is the one state that ends after the body. A prediction keeps its tip row,
// since its button shows in each of its four states.
bool tipHidden(const ns::ObjectPtr& model) {
    auto g = std::dynamic_pointer_cast<DelayGuessModel>(model);
    return g && g->guessFlag == 2;
}

}  // namespace guess_info_view_detail

GuessInfoView::~GuessInfoView() {
    // The run loop keeps a repeating timer going until it is invalidated, so dropping the pointer
    // alone would leave it firing for a view that is gone.
    if (increaseBeanTimer_) increaseBeanTimer_->invalidate();
}

void GuessInfoView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace gamesViews;
    using namespace guess_info_view_detail;
    const double s = s375(), W = frame.size.width;
    setBackgroundColor(ui::Color::whiteColor());
    setClipsToBounds(true);

    iconImage_ = ui::ImageView::createWithFrame({15 * s, 17 * s, 21.5 * s, 20 * s});
    iconImage_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    addSubview(iconImage_);
    titleLabel_ = label({45 * s, 0, 150 * s, kTitleRow * s}, f375(16), "#454545");
    addSubview(titleLabel_);
    subtitleLabel_ = label({W - 215 * s, 0, 180 * s, kTitleRow * s}, f375(14), "#7a7f83", "", ui::TextAlignment::Right);
    addSubview(subtitleLabel_);
    arrowImage_ = picture({W - 25 * s, 21 * s, 10 * s, 15 * s}, "arrow.png");
    arrowImage_->setHidden(true);
    addSubview(arrowImage_);
    // Covers the right half of the title row, above the subtitle and the arrow, so a tap need not
    // hit the small arrow. Shown for predictions only.
    rightButton_ = clearButton({W / 2, 0, W / 2, kTitleRow * s});
    rightButton_->setHidden(true);
    addSubview(rightButton_);
    addSubview(rule({15 * s, kTitleRow * s - 0.5, W - 15 * s, 0.5}, "#eeeeef"));

    body_ = ui::View::createWithFrame({0, kTitleRow * s, W, kBody * s});
    body_->setBackgroundColor(ui::Color::whiteColor());
    infoLabel_ = label({15 * s, 8 * s, W - 30 * s, 24 * s}, f375(14), "#7a7f83", "", ui::TextAlignment::Center);
    body_->addSubview(infoLabel_);
    subinfoLabel_ = label({15 * s, 52 * s, W - 30 * s, 24 * s}, f375(14), "#7a7f83", "", ui::TextAlignment::Center);
    body_->addSubview(subinfoLabel_);
    // Lies over subinfoLabel_: this label spans 36 to 96 and that one 52 to 76, both scaled. The
    // draw methods therefore show at most one of them in a state.
    beanLabel_ = RichTextLabel::createWithFrame({0, 36 * s, W, 60 * s});
    beanLabel_->setBackgroundColor(ui::Color::clearColor());
    beanLabel_->setLineSpacing(0);
    beanLabel_->setHidden(true);
    body_->addSubview(beanLabel_);
    addSubview(body_);

    tipRow_ = ui::View::createWithFrame({0, (kTitleRow + kBody) * s, W, kTipRow * s});
    tipRow_->setBackgroundColor(ui::Color::whiteColor());
    tipRow_->addSubview(rule({15 * s, 0, W - 15 * s, 0.5}, "#eeeeef"));
    tipLabel_ = label({15 * s, 0, W - 135 * s, kTipRow * s}, 14.5 * s, "#7a7f83");
    tipLabel_->setFont(ui::Font::systemFontOfSize(f375(14.5)));
    tipRow_->addSubview(tipLabel_);
    line2View_ = rule({0, kTipRow * s - 0.5, W, 0.5}, "#eeeeef");
    line2View_->setHidden(true);
    tipRow_->addSubview(line2View_);
    submmitButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    submmitButton_->setFrame({W - 105 * s, 14.5 * s, 90 * s, 30 * s});
    submmitButton_->setBackgroundColor(qorinColor::hexColor("#4ca920"));
    submmitButton_->layer()->setCornerRadius(5);
    submmitButton_->setTitle(std::string("猜一猜"), ui::ControlStateNormal);
    submmitButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    submmitButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(f375(15)));
    tipRow_->addSubview(submmitButton_);
    addSubview(tipRow_);
}

// Null or a record of another type gives 0. A guess with flag 1 gives 57 + 59 = 116, one with flag
// 2 gives 57 + 97 = 154 and the others 213, each times s375().
float GuessInfoView::heightForViewWithModel(const ns::ObjectPtr& model) {
    using namespace guess_info_view_detail;
    if (!std::dynamic_pointer_cast<DelayGuessModel>(model) && !std::dynamic_pointer_cast<DelayPredictModel>(model))
        return 0;
    double h = kTitleRow;
    if (!bodyHidden(model)) h += kBody;
    if (!tipHidden(model)) h += kTipRow;
    return static_cast<float>(h * gamesViews::s375());
}

void GuessInfoView::layoutRows(bool bodyShown, bool tipShown) {
    using namespace guess_info_view_detail;
    const double s = gamesViews::s375();
    body_->setHidden(!bodyShown);
    tipRow_->setHidden(!tipShown);
    cg::Rect r = tipRow_->frame();
    // The body stays directly under the title, so only the tip row moves: to 57 + 97 = 154 with a
    // body and to 57 without one, times s.
    r.origin.y = (bodyShown ? kTitleRow + kBody : kTitleRow) * s;
    tipRow_->setFrame(r);
}

void GuessInfoView::showAmount(const std::string& number, bool green) {
    beanLabel_->setText(guess_info_view_detail::amountMarkup(number, green));
    beanLabel_->setHidden(false);
}

// The 135 left free is the left margin of 15 plus 120 on the right, where the button begins 105
// from the edge, which leaves a gap of 15. Alignment and line count are set again too, because
// tipAcross changes them on the same label.
void GuessInfoView::tipBesideButton(const std::string& text, bool multiline) {
    const double s = gamesViews::s375();
    tipLabel_->setFrame({15 * s, 0, bounds().size.width - 135 * s, guess_info_view_detail::kTipRow * s});
    tipLabel_->setTextAlignment(ui::TextAlignment::Left);
    tipLabel_->setNumberOfLines(multiline ? 0 : 1);
    tipLabel_->setText(text);
}

// Runs across the button's place, so a state that uses it must keep the button hidden.
void GuessInfoView::tipAcross(const std::string& text) {
    const double s = gamesViews::s375();
    tipLabel_->setFrame({15 * s, 0, bounds().size.width - 30 * s, guess_info_view_detail::kTipRow * s});
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setNumberOfLines(0);
    tipLabel_->setText(text);
}

// One label serves as a large orange headline and as a small grey caption. Text, colour, font and
// frame are set together in each call, so neither look leaks into the other when the state
// changes.
void GuessInfoView::styleInfo(const std::string& text, bool large) {
    infoLabel_->setHidden(false);
    infoLabel_->setText(text);
    infoLabel_->setTextColor(qorinColor::hexColor(large ? "#fe5d2b" : "#7a7f83"));
    infoLabel_->setFont(ui::Font::systemFontOfSize(gamesViews::f375(large ? 24.5 : 14)));
    const double s = gamesViews::s375();
    infoLabel_->setFrame({15 * s, (large ? 14 : 8) * s, bounds().size.width - 30 * s, (large ? 32 : 24) * s});
}

void GuessInfoView::updateView(const ns::ObjectPtr& model) {
    if (auto g = std::dynamic_pointer_cast<DelayGuessModel>(model)) drawGuess(*g);
    else if (auto p = std::dynamic_pointer_cast<DelayPredictModel>(model)) drawPredict(*p);
}

void GuessInfoView::drawGuess(const DelayGuessModel& m) {
    titleLabel_->setText("延误猜一猜");
    subtitleLabel_->setText("旅豆总数：" + std::to_string(m.beanNum));
    iconImage_->setImage(ui::Image::imageNamed("guess_icon.png"));
    arrowImage_->setHidden(true);
    line2View_->setHidden(true);
    rightButton_->setHidden(true);
    const long long f = m.guessFlag;
    // Other flags stop here: the title row is already redrawn, while the texts, the button and the
    // row layout below it stay as they were.
    if (f < 1 || f > 5) return;
    // Every state sets every part, so nothing of the state before stays.
    if (waitView_) waitView_->setHidden(true);
    beanLabel_->setHidden(true);
    subinfoLabel_->setHidden(true);
    infoLabel_->setHidden(true);
    submmitButton_->setHidden(true);
    submmitButton_->setTitle(std::string("猜一猜"), ui::ControlStateNormal);
    switch (f) {
        case 1:
            layoutRows(false, true);
            tipAcross(m.noGuessAdvice);
            break;
        case 2:
            layoutRows(true, false);
            styleInfo(m.noGuessReason, true);
            subinfoLabel_->setHidden(false);
            subinfoLabel_->setText(m.noGuessAdvice);
            subinfoLabel_->setTextColor(qorinColor::hexColor("#7a7f83"));
            subinfoLabel_->setFont(ui::Font::systemFontOfSize(gamesViews::f375(14)));
            break;
        default:
            layoutRows(true, true);
            styleInfo(m.premiumDesc, false);
            if (f == 5) {
                // The amount comes from the running counter instead of the record, so a redraw
                // does not set the count back. showAmount reveals the label, so countHidden_ has
                // to be applied after it.
                showAmount(numString_, true);
                beanLabel_->setHidden(countHidden_);
            } else {
                showAmount(std::to_string(m.premiumBean) + " ", true);
            }
            // Flag 3 is the one guess state with a button, so its tip is kept to the narrow frame.
            if (f == 3) {
                tipBesideButton(m.betAdviceDesc, false);
                submmitButton_->setHidden(false);
            } else {
                tipAcross(m.betAdviceDesc);
            }
            break;
    }
}

void GuessInfoView::drawPredict(const DelayPredictModel& m) {
    iconImage_->setImage(ui::Image::imageNamed("predict_icon.png"));
    subtitleLabel_->setText("预测其他航班");
    titleLabel_->setText("全民预测");
    arrowImage_->setHidden(false);
    rightButton_->setHidden(false);
    if (waitView_) waitView_->setHidden(true);
    const long long f = m.predictFlag;
    // The row layout and the texts stay as they were for a flag outside 1 to 4, under a title row
    // that is already the prediction's.
    if (f < 1 || f > 4) return;
    beanLabel_->setHidden(true);
    subinfoLabel_->setHidden(true);
    infoLabel_->setHidden(true);
    submmitButton_->setHidden(false);
    line2View_->setHidden(true);
    switch (f) {
        case 1:
            layoutRows(false, true);
            line2View_->setHidden(false);
            tipBesideButton(m.predictDesc, true);
            submmitButton_->setTitle(std::string("换一批"), ui::ControlStateNormal);
            break;
        case 2:
            layoutRows(true, true);
            styleInfo(m.noPredictReason, true);
            subinfoLabel_->setHidden(false);
            subinfoLabel_->setText(m.predictDesc);
            subinfoLabel_->setTextColor(qorinColor::hexColor("#7a7f83"));
            subinfoLabel_->setFont(ui::Font::systemFontOfSize(gamesViews::f375(14)));
            tipBesideButton(m.predictDesc, false);
            submmitButton_->setTitle(std::string("查看详情"), ui::ControlStateNormal);
            break;
        case 3:
            layoutRows(true, true);
            styleInfo(m.bonusDesc, false);
            showAmount(std::to_string(m.bonus) + " ", false);
            tipBesideButton(m.predictDesc, false);
            submmitButton_->setTitle(std::string("去预测"), ui::ControlStateNormal);
            break;
        default: {
            layoutRows(true, true);
            // Made when flag 4 is first drawn, then only hidden and shown again. Its 329 by 90
            // size does not scale, and the panel's width at that moment fixes its place: a width
            // of 375 puts it at x = (375 - 329) / 2 = 23.
            if (!waitView_) {
                waitView_ = PredictedStatusShow::createWithFrame({(bounds().size.width - 329) / 2, 4, 329, 90}, 9);
                waitView_->setBackgroundColor(ui::Color::whiteColor());
                body_->addSubview(waitView_);
            }
            waitView_->setHidden(false);
            waitView_->setContentWithStatus(9, m.predictTime, m.betPeas, m.betStatus);
            tipBesideButton(m.predictDesc, true);
            submmitButton_->setTitle(std::string("查看详情"), ui::ControlStateNormal);
            break;
        }
    }
}

void GuessInfoView::setBeanNum(int n) {
    // A value at or over the cap becomes the cap and ends the count: with a cap of 100, 95 is kept
    // and 105 turns into 100. The cap is at most n here, so the clamp matters only for a cap below
    // INT_MIN, which the cast could not hold.
    if (static_cast<long long>(n) >= maxNumberOfbeen_) {
        n = static_cast<int>(std::clamp<long long>(maxNumberOfbeen_, INT_MIN, INT_MAX));
        stop();
    }
    beanNum_ = n;
    // Kept as text for drawGuess, which shows it again when the panel is redrawn during a count.
    numString_ = std::to_string(n);
    showAmount(numString_, true);
    beanLabel_->setHidden(countHidden_);
}

void GuessInfoView::start() {
    // No count for a rate of nothing; above 60 a minute a step a second.
    if (numPerMin_ < 1) return;
    // Integer division gives whole seconds: 20 a minute gives 3, 45 gives 1, and 90 gives 0, which
    // is raised to 1.
    timeInterval_ = static_cast<double>(std::max<long long>(1, 60 / numPerMin_));
    // A running timer is left alone and keeps the interval it was made with; a new interval takes
    // effect after stop and another start.
    if (increaseBeanTimer_ && increaseBeanTimer_->isValid()) return;
    // A strong pointer in the block would close a circle of view, timer and block, and the
    // destructor that ends the timer would not run.
    std::weak_ptr<GuessInfoView> weak = self<GuessInfoView>();
    increaseBeanTimer_ = ns::Timer::scheduledTimerWithTimeInterval(timeInterval_, true, [weak](ns::Timer&) {
        if (auto me = weak.lock()) me->increaseBean();
    });
    // A step that reaches the cap drops the timer: hold it through the first step.
    const auto timer = increaseBeanTimer_;
    // Takes the first step at once instead of one interval later.
    timer->fire();
}

void GuessInfoView::increaseBean() {
    if (static_cast<long long>(beanNum_) < maxNumberOfbeen_) {
        // Added as long long and cut to INT_MAX before the cast, so a large rate cannot wrap the
        // count below zero. setBeanNum then applies the cap.
        const long long next = static_cast<long long>(beanNum_) + numPerMin_ / 10;
        setBeanNum(static_cast<int>(std::min<long long>(next, INT_MAX)));
    } else {
        // The count is at the cap, or above one that was lowered since. Setting it again brings it
        // down to the cap and redraws it.
        stop();
        setBeanNum(beanNum_);
    }
}

// Does nothing without a timer, so setBeanNum can call it for each value that meets the cap.
// Clearing the pointer lets the next start make a new timer.
void GuessInfoView::stop() {
    if (increaseBeanTimer_) increaseBeanTimer_->invalidate();
    increaseBeanTimer_.reset();
}
