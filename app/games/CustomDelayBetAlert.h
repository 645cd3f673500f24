#pragma once
// The full-screen pop-up of the delay bets and the check-in questions: a
// half-transparent black layer over the key window carrying one card at a
// time. The answer card (AnswerQuestionView) shows one check-in question
// with its answer and "我知道了"; the time and bean cards of the delay bet
// take the places timeAlert and beasAlert keep for them. The pop-up never
// closes itself: every button goes to the host as a delegate call.

#include <memory>
#include <string>

#include "app/games/BetControlView.h"
#include "app/games/PredictModels.h"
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

class TimeBetAlertViewDelegate {
public:
    virtual ~TimeBetAlertViewDelegate() = default;
    virtual void cancelButtonDismissTime() {}
    virtual void confirmNextAlertTime() {}
};

// "预测延误时间": the minutes control, "取消" and "下一步".
class TimeBetAlertView : public ui::View {
    ZEL_VIEW(TimeBetAlertView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setContentForTimeAlertView(const PredictInitModelPtr& model);
    void cancelButtonTouch();
    void confirmButtonTouch();

    std::shared_ptr<TimeBetAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TimeBetAlertViewDelegate> d) { delegate_ = std::move(d); }

    BetControlViewPtr betControlView;
    ui::LabelPtr titleLabel, descriptionLabel;
    ui::ButtonPtr cancelButton, confirmButton;

private:
    std::weak_ptr<TimeBetAlertViewDelegate> delegate_;
};
using TimeBetAlertViewPtr = std::shared_ptr<TimeBetAlertView>;

class BeasBetAlertViewDelegate {
public:
    virtual ~BeasBetAlertViewDelegate() = default;
    virtual void backAlert() {}
    virtual void cancelButtonDismiss() {}
    virtual void confirmNextAlert() {}
};

// "投注额度": the beans control under "您预测延误%d分钟", a back arrow,
// "取消" and "确定" (grey and inert when the balance is below the least stake).
class BeasBetAlertView : public ui::View {
    ZEL_VIEW(BeasBetAlertView, ui::View)
public:
    static constexpr int kStartingStake = 50;

    void initWithFrame(const cg::Rect& frame) override;
    void setContentForBeasAlertView(const PredictInitModelPtr& model);
    void backButtonTouch();
    void cancelButtonTouch();
    void confirmButtonTouch();

    std::shared_ptr<BeasBetAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BeasBetAlertViewDelegate> d) { delegate_ = std::move(d); }

    int selectedTime = 0;
    BetControlViewPtr betControlView;
    ui::LabelPtr titleLabel, subTitleLabel, descriptionLabel;
    ui::ButtonPtr cancelButton, confirmButton, backButton;

private:
    std::weak_ptr<BeasBetAlertViewDelegate> delegate_;
};
using BeasBetAlertViewPtr = std::shared_ptr<BeasBetAlertView>;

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
    const TimeBetAlertViewPtr& timeAlert() const { return timeAlert_; }
    const BeasBetAlertViewPtr& beasAlert() const { return beasAlert_; }
    const PredictInitModelPtr& predictInitModel() const { return predictInitModel_; }
    void setPredictInitModel(PredictInitModelPtr m) { predictInitModel_ = std::move(m); }

    // A 320 by 480 screen, where every card starts 64 points from the top.
    static bool isSmallScreen();

private:
    TimeBetAlertViewPtr timeAlert_;
    BeasBetAlertViewPtr beasAlert_;
    PredictInitModelPtr predictInitModel_;
    std::shared_ptr<CheckInHomeModel> checkInModel_;
    long long questionNumber_ = 0;
    std::shared_ptr<AnswerQuestionView> answerQuestionView_;
};

using CustomDelayBetAlertPtr = std::shared_ptr<CustomDelayBetAlert>;
