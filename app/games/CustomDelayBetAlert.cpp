/*
 * Builds a pop-up of three cards: one to pick minutes, one to pick a stake, one to read an answer.
 * The host stores its models first, because showWithTag fills the time or bean card from the
 * stored model as it shows it, while the answer card gets its text from a separate call. Showing
 * the bean card also copies the minutes picked on the time card, so the time card's control must
 * still hold the choice. Button taps travel outwards through weakly held delegates: the pop-up is
 * the answer card's delegate, and the other two cards are left for the host to connect.
 */
#include "app/games/CustomDelayBetAlert.h"

#include <cmath>

#include "app/checkin/CheckInHomeModel.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(AnswerQuestionView)
ZEL_DEFINE_CLASS(CustomDelayBetAlert)
ZEL_DEFINE_CLASS(TimeBetAlertView)
ZEL_DEFINE_CLASS(BeasBetAlertView)

namespace custom_delay_bet_alert_detail {

// The cards are drawn for a 375-point-wide screen.
double S(double v) { return v * ZelScreenMetrics::screenWidth() / 375; }
// Rounded down after scaling, so text stays at whole sizes: 15 on a 320-point screen is 12.8 and
// becomes 12.
double font(double size) { return std::floor(S(size)); }

// Frame and size are used as given. Callers scale the frame with S themselves and pass either a
// fixed size or one from font().
ui::LabelPtr label(const cg::Rect& frame, double size, const char* colour) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

// The bet cards' views: a light grey card with its title and rule, the
// control from 60 to 283, and below it a white area with the description
// and the two buttons. Their fonts are fixed.
struct BetCardViews {
    // These go back to the card's initWithFrame, which keeps them in its own members and connects
    // the buttons to its own methods.
    BetControlViewPtr control;
    ui::LabelPtr title, description;
    ui::ButtonPtr cancel, confirm;
};

// Placed by its centre. On a 375-point screen a centre of 79 puts the 118-wide button from 20 to
// 138, and on the 335-wide card the mirrored centre of 256 puts the other from 197 to 315, so both
// sides keep a margin of 20.
ui::ButtonPtr cardButton(const char* title, const char* colour, double centreX, double centreY) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame({centreX - S(118) / 2, centreY - S(40) / 2, S(118), S(40)});
    b->setBackgroundColor(qorinColor::hexColor(colour));
    b->layer()->setCornerRadius(2);
    b->setTitle(std::string(title), ui::ControlStateNormal);
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    return b;
}

// Lays out what the two bet cards share. It measures the card's bounds, so the base initWithFrame
// has to run first. No actions are attached here, since each card answers its buttons with its own
// methods.
BetCardViews buildBetCard(ui::View& card, const char* confirmTitle) {
    BetCardViews views;
    const double W = card.bounds().size.width, H = card.bounds().size.height;
    card.setBackgroundColor(qorinColor::hexColor("#f4f4f4"));
    card.layer()->setCornerRadius(2);
    card.setClipsToBounds(true);
    views.title = label({0, S(14), W, S(22)}, 17, "#454545");
    views.title->setTextAlignment(ui::TextAlignment::Center);
    card.addSubview(views.title);
    // Half a point high at 59, just above the control, which begins at 60.
    auto rule = ui::View::createWithFrame({0, S(59), W, 0.5});
    rule->setBackgroundColor(qorinColor::hexColor("#cdcdcd"));
    card.addSubview(rule);
    views.control = BetControlView::createWithFrame({0, S(60), W, S(223)});
    card.addSubview(views.control);
    // The white area takes whatever height is left: with a card of 420 it runs from 283 to 420. It
    // is added before the description and the buttons so that they are drawn over it.
    const double top = S(283);
    auto white = ui::View::createWithFrame({0, top, W, H - top});
    white->setBackgroundColor(ui::Color::whiteColor());
    card.addSubview(white);
    views.description = label({S(15), top + S(4), W - S(30), S(65)}, 12, "#f77210");
    views.description->setTextAlignment(ui::TextAlignment::Center);
    views.description->setNumberOfLines(0);
    card.addSubview(views.description);
    views.cancel = cardButton("取消", "#f77210", S(79), top + S(85));
    views.confirm = cardButton(confirmTitle, "#53ab3a", W - S(79), top + S(85));
    card.addSubview(views.cancel);
    card.addSubview(views.confirm);
    return views;
}

// Both bet cards use this frame, so one replaces the other in place. The top is not scaled: on a
// 320 by 480 screen the card is 358.4 high, so starting at 64 it ends at 422.4, while starting at
// 130 it would run past the bottom edge to 488.4.
cg::Rect betCardFrame() {
    return {20, CustomDelayBetAlert::isSmallScreen() ? 64.0 : 130.0, S(335), S(420)};
}

}  // namespace custom_delay_bet_alert_detail

void TimeBetAlertView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    auto views = custom_delay_bet_alert_detail::buildBetCard(*this, "下一步");
    betControlView = views.control;
    betControlView->setSelectedNumber(0);
    titleLabel = views.title;
    descriptionLabel = views.description;
    cancelButton = views.cancel;
    confirmButton = views.confirm;
    auto me = self<TimeBetAlertView>();
    zelAddAction(*cancelButton, zelAction(me, &TimeBetAlertView::cancelButtonTouch));
    zelAddAction(*confirmButton, zelAction(me, &TimeBetAlertView::confirmButtonTouch));
}

// A null model or a missing text leaves the description empty; the control is handed the model as
// it is, null included.
void TimeBetAlertView::setContentForTimeAlertView(const PredictInitModelPtr& model) {
    titleLabel->setText("预测延误时间");
    descriptionLabel->setText(model && model->bonusDesc ? *model->bonusDesc : std::string());
    betControlView->setContentForBetControlView(BetControlView::kMinutes, model);
}

// The delegate is held weakly, so a tap after the host has gone does nothing. The other button
// handlers of the cards work the same way.
void TimeBetAlertView::cancelButtonTouch() {
    if (auto d = delegate()) d->cancelButtonDismissTime();
}

void TimeBetAlertView::confirmButtonTouch() {
    if (auto d = delegate()) d->confirmNextAlertTime();
}

// Adds to the shared card a subtitle from 38 to 54, between the title and the rule at 59, and a
// back button.
void BeasBetAlertView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace custom_delay_bet_alert_detail;
    auto views = buildBetCard(*this, "确定");
    betControlView = views.control;
    betControlView->setSelectedNumber(kStartingStake);
    titleLabel = views.title;
    descriptionLabel = views.description;
    cancelButton = views.cancel;
    confirmButton = views.confirm;
    subTitleLabel = label({0, S(38), frame.size.width, S(16)}, 12, "#7a7f83");
    subTitleLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(subTitleLabel);
    // The title label spans the whole card width, so the back button is added after it to lie on
    // top.
    backButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton->setFrame({S(12), S(14), S(21), S(21)});
    backButton->setImage(ui::Image::imageNamed("DelayGuessAlertBack"), ui::ControlStateNormal);
    addSubview(backButton);
    auto me = self<BeasBetAlertView>();
    zelAddAction(*backButton, zelAction(me, &BeasBetAlertView::backButtonTouch));
    zelAddAction(*cancelButton, zelAction(me, &BeasBetAlertView::cancelButtonTouch));
    zelAddAction(*confirmButton, zelAction(me, &BeasBetAlertView::confirmButtonTouch));
}

// Reads selectedTime for the subtitle, so the caller has to set that first, as showWithTag does.
void BeasBetAlertView::setContentForBeasAlertView(const PredictInitModelPtr& model) {
    titleLabel->setText("投注额度");
    // Zero or more reads as late, below zero as early: -15 gives "您预测提前15分钟". The value is widened
    // before the minus sign, because negating the smallest int would overflow.
    subTitleLabel->setText(selectedTime >= 0 ? "您预测延误" + std::to_string(selectedTime) + "分钟"
                                             : "您预测提前" + std::to_string(-static_cast<long long>(selectedTime)) + "分钟");
    // A balance equal to the least stake is enough: with a minimum of 50, 49 greys the button and
    // 50 does not. Without a model the button stays active. Colour and touch are set in both
    // cases, so a card shown again recovers once the balance has grown.
    const bool poor = model && model->userPeas < model->minPeas;
    confirmButton->setBackgroundColor(qorinColor::hexColor(poor ? "#cdcdcd" : "#53ab3a"));
    confirmButton->setUserInteractionEnabled(!poor);
    descriptionLabel->setText(model && model->winDesc ? *model->winDesc : std::string());
    betControlView->setContentForBetControlView(BetControlView::kBeans, model);
}

void BeasBetAlertView::backButtonTouch() {
    if (auto d = delegate()) d->backAlert();
}

void BeasBetAlertView::cancelButtonTouch() {
    if (auto d = delegate()) d->cancelButtonDismiss();
}

void BeasBetAlertView::confirmButtonTouch() {
    if (auto d = delegate()) d->confirmNextAlert();
}

// Unlike the bet cards, this card scales its fonts with the screen as well as its frames.
void AnswerQuestionView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace custom_delay_bet_alert_detail;
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setCornerRadius(4);
    setClipsToBounds(true);
    const double w = frame.size.width;
    questionLabel = label({S(15), S(15), w - S(30), S(40)}, font(15), "#454545");
    questionLabel->setNumberOfLines(2);
    addSubview(questionLabel);
    lineView = ui::View::createWithFrame({0, S(62), w, 1});
    lineView->setBackgroundColor(qorinColor::hexColor("#e5e5e5"));
    addSubview(lineView);
    // Ends at 193, short of the button at 200. Any number of lines is allowed, but only within
    // this fixed height.
    answerLabel = label({S(15), S(68), w - S(30), S(125)}, font(14), "#7a7f83");
    answerLabel->setNumberOfLines(0);
    addSubview(answerLabel);
    dismissButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    dismissButton->setFrame({S(54), S(200), w - 2 * S(54), S(38)});
    dismissButton->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    dismissButton->layer()->setCornerRadius(4);
    dismissButton->setTitle(std::string("我知道了"), ui::ControlStateNormal);
    dismissButton->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    dismissButton->titleLabel()->setFont(ui::Font::systemFontOfSize(font(16)));
    zelAddAction(*dismissButton, zelAction(self<AnswerQuestionView>(), &AnswerQuestionView::dismissAlertButton));
    addSubview(dismissButton);
}

void AnswerQuestionView::setContentwithQuestion(const std::string& question, const std::string& answer) {
    questionLabel->setText(question);
    answerLabel->setText(answer);
}

void AnswerQuestionView::dismissAlertButton() {
    if (auto d = delegate()) d->dismissButtonDelegate();
}

// Both sides must match exactly, so a 320 by 568 screen does not count as small.
bool CustomDelayBetAlert::isSmallScreen() {
    return ZelScreenMetrics::screenWidth() == 320 && ZelScreenMetrics::screenHeight() == 480;
}

void CustomDelayBetAlert::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using custom_delay_bet_alert_detail::S;
    // The backdrop takes every touch away from the screen below.
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    const bool small = isSmallScreen();
    // On a 375-point screen the width of 321 leaves 27 on both sides. The small screen starts the
    // card higher and gives it the height of the bet cards.
    answerQuestionView_ = AnswerQuestionView::createWithFrame({27, small ? 64.0 : 210.0, S(321), S(small ? 420 : 260)});
    answerQuestionView_->setHidden(true);
    // The pop-up owns the card and the card points back weakly, so the two do not keep each other
    // alive.
    answerQuestionView_->setDelegate(std::weak_ptr<AnswerQuestionViewDelegate>(self<CustomDelayBetAlert>()));
    addSubview(answerQuestionView_);
    timeAlert_ = TimeBetAlertView::createWithFrame(custom_delay_bet_alert_detail::betCardFrame());
    timeAlert_->setHidden(true);
    addSubview(timeAlert_);
    beasAlert_ = BeasBetAlertView::createWithFrame(custom_delay_bet_alert_detail::betCardFrame());
    beasAlert_->setHidden(true);
    addSubview(beasAlert_);
}

void CustomDelayBetAlert::setContentForCheckInQuestionAndAnswer() {
    if (!checkInModel_) return;
    const auto& m = *checkInModel_;
    // These point into the stored model and are used only within this call. Pointers avoid copying
    // the texts and keep a missing text apart from an empty one until value_or turns it into "".
    const std::optional<std::string>* q = nullptr;
    const std::optional<std::string>* a = nullptr;
    switch (questionNumber_) {
        case 1: q = &m.question1, a = &m.answer1; break;
        case 2: q = &m.question2, a = &m.answer2; break;
        case 3: q = &m.question3, a = &m.answer3; break;
        default: return;
    }
    answerQuestionView_->setContentwithQuestion(q->value_or(""), a->value_or(""));
}

void CustomDelayBetAlert::showWithTag(long tag) {
    // Tolerates an absent card, so the answer card can be shown even when a bet card is not there.
    auto setHidden = [](const ui::ViewPtr& v, bool hidden) {
        if (v) v->setHidden(hidden);
    };
    switch (tag) {
        case kTimeCard:
            setHidden(timeAlert_, false);
            setHidden(beasAlert_, true);
            timeAlert_->setContentForTimeAlertView(predictInitModel_);
            break;
        case kBeanCard:
            setHidden(timeAlert_, true);
            setHidden(beasAlert_, false);
            // The minutes are copied before the content is set, because the subtitle is built from
            // them.
            beasAlert_->selectedTime = timeAlert_->betControlView->selectedNumber();
            beasAlert_->setContentForBeasAlertView(predictInitModel_);
            break;
        case kAnswerCard:
            setHidden(timeAlert_, true);
            setHidden(beasAlert_, true);
            answerQuestionView_->setHidden(false);
            break;
        default:
            break;
    }
    // Without a key window the cards have already been switched, but the pop-up is not attached.
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    // Attached only if it is not on this window yet; bringing it forward happens each time, since
    // other views may have been added above it meanwhile.
    if (superview() != window.get()) window->addSubview(self<CustomDelayBetAlert>());
    window->bringSubviewToFront(this);
}

void CustomDelayBetAlert::dismiss() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (window && superview() == window.get()) removeFromSuperview();
}
