#pragma once
// The full-screen pop-up of the delay bets and the check-in questions: a
// half-transparent black layer over the key window carrying one card at a
// time. The answer card (AnswerQuestionView) shows one check-in question
// with its answer and "我知道了"; the time and bean cards of the delay bet
// take the places timeAlert and beasAlert keep for them. The pop-up never
// closes itself: every button goes to the host as a delegate call.

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

class CheckInHomeModel;

class AnswerQuestionViewDelegate {
public:
    virtual ~AnswerQuestionViewDelegate() = default;
    // "我知道了".
    virtual void dismissButtonDelegate() {}
};

// A white rounded card: the question, a rule, the answer, "我知道了".
class AnswerQuestionView : public ui::View {
    ZEL_VIEW(AnswerQuestionView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setContentwithQuestion(const std::string& question, const std::string& answer);
    void dismissAlertButton();

    std::shared_ptr<AnswerQuestionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AnswerQuestionViewDelegate> d) { delegate_ = std::move(d); }

    ui::LabelPtr questionLabel, answerLabel;
    ui::ViewPtr lineView;
    ui::ButtonPtr dismissButton;

private:
    std::weak_ptr<AnswerQuestionViewDelegate> delegate_;
};

class CustomDelayBetAlert : public ui::View, public AnswerQuestionViewDelegate {
    ZEL_VIEW(CustomDelayBetAlert, ui::View)
public:
    enum Tag : long { kTimeCard = 0, kBeanCard = 1, kAnswerCard = 2 };

    // Given the main screen's bounds: the backdrop and the cards, all hidden.
    void initWithFrame(const cg::Rect& frame) override;

    // Question questionNumber (1 to 3) of the model into the answer card; any
    // other number leaves the card as it is.
    void setContentForCheckInQuestionAndAnswer();
    // Shows the card of the tag (other tags change nothing), then puts the
    // pop-up on the key window, in front.
    void showWithTag(long tag);
    // Off the key window, when it is there.
    void dismiss();

    long long questionNumber() const { return questionNumber_; }
    void setQuestionNumber(long long n) { questionNumber_ = n; }
    const std::shared_ptr<CheckInHomeModel>& checkInModel() const { return checkInModel_; }
    void setCheckInModel(std::shared_ptr<CheckInHomeModel> m) { checkInModel_ = std::move(m); }
    const std::shared_ptr<AnswerQuestionView>& answerQuestionView() const { return answerQuestionView_; }
    // The bet cards' places (none until the delay bet brings them).
    const ui::ViewPtr& timeAlert() const { return timeAlert_; }
    const ui::ViewPtr& beasAlert() const { return beasAlert_; }

    // A 320 by 480 screen, where every card starts 64 points from the top.
    static bool isSmallScreen();

private:
    ui::ViewPtr timeAlert_, beasAlert_;
    std::shared_ptr<CheckInHomeModel> checkInModel_;
    long long questionNumber_ = 0;
    std::shared_ptr<AnswerQuestionView> answerQuestionView_;
};

using CustomDelayBetAlertPtr = std::shared_ptr<CustomDelayBetAlert>;
