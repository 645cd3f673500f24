#include "app/games/CustomDelayBetAlert.h"

#include <cmath>

#include "app/checkin/CheckInHomeModel.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(AnswerQuestionView)
ZEL_DEFINE_CLASS(CustomDelayBetAlert)

namespace custom_delay_bet_alert_detail {

// The cards are drawn for a 375-point-wide screen.
double S(double v) { return v * ZelScreenMetrics::screenWidth() / 375; }
double font(double size) { return std::floor(S(size)); }

ui::LabelPtr label(const cg::Rect& frame, double size, const char* colour) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

}  // namespace custom_delay_bet_alert_detail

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

bool CustomDelayBetAlert::isSmallScreen() {
    return ZelScreenMetrics::screenWidth() == 320 && ZelScreenMetrics::screenHeight() == 480;
}

void CustomDelayBetAlert::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using custom_delay_bet_alert_detail::S;
    // The backdrop takes every touch away from the screen below.
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    const bool small = isSmallScreen();
    answerQuestionView_ = AnswerQuestionView::createWithFrame({27, small ? 64.0 : 210.0, S(321), S(small ? 420 : 260)});
    answerQuestionView_->setHidden(true);
    answerQuestionView_->setDelegate(std::weak_ptr<AnswerQuestionViewDelegate>(self<CustomDelayBetAlert>()));
    addSubview(answerQuestionView_);
}

void CustomDelayBetAlert::setContentForCheckInQuestionAndAnswer() {
    if (!checkInModel_) return;
    const auto& m = *checkInModel_;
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
    auto setHidden = [](const ui::ViewPtr& v, bool hidden) {
        if (v) v->setHidden(hidden);
    };
    switch (tag) {
        case kTimeCard:
            setHidden(timeAlert_, false);
            setHidden(beasAlert_, true);
            break;
        case kBeanCard:
            setHidden(timeAlert_, true);
            setHidden(beasAlert_, false);
            break;
        case kAnswerCard:
            setHidden(timeAlert_, true);
            setHidden(beasAlert_, true);
            answerQuestionView_->setHidden(false);
            break;
        default:
            break;
    }
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    if (superview() != window.get()) window->addSubview(self<CustomDelayBetAlert>());
    window->bringSubviewToFront(this);
}

void CustomDelayBetAlert::dismiss() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (window && superview() == window.get()) removeFromSuperview();
}
