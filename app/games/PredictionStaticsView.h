#pragma once
// The lower half of the prediction screen, its table footer: the day's
// statistics (a tap opens the detail list), below them the area of the
// screen state (server texts, the bet button, or in state 6 the traveller's
// result strip), and at the bottom the links to the rules and to feedback.
// None of them sends a request; taps go to weak delegates. Layout on the
// 375-point design. Main thread.

#include <memory>

#include "app/games/PredictModels.h"
#include "app/games/PredictedStatusShow.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class PredictionBottomViewDelegate {
public:
    virtual ~PredictionBottomViewDelegate() = default;
    // "立刻投注".
    virtual void guessButtonDelegate() {}
};

// The state area for every state but 6.
class PredictionBottomView : public ui::View {
    ZEL_VIEW(PredictionBottomView, ui::View)
public:
    static std::shared_ptr<PredictionBottomView> createWithFrame(const cg::Rect& frame, long long status,
                                                                 const PredictFlightDetailModelPtr& model,
                                                                 bool allowGuess);
    void initCanPredictAndNobody(const cg::Rect& frame, const PredictFlightDetailModelPtr& model, bool allowGuess);
    void initCanPredictWithList(const cg::Rect& frame, const PredictFlightDetailModelPtr& model, bool allowGuess);
    void initCannotPredictOverDealine(const cg::Rect& frame, const PredictFlightDetailModelPtr& model);
    void initPredictedWaitingResult(const cg::Rect& frame, const PredictFlightDetailModelPtr& model);
    void initPredictedResult(const cg::Rect& frame, const PredictFlightDetailModelPtr& model);
    void rightNowGuessButton();

    long long predictStatus() const { return predictStatus_; }
    const PredictFlightDetailModelPtr& predictModel() const { return predictModel_; }
    void setPredictModel(PredictFlightDetailModelPtr m) { predictModel_ = std::move(m); }
    std::shared_ptr<PredictionBottomViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PredictionBottomViewDelegate> d) { delegate_ = std::move(d); }

    // Null in the forms without it.
    const RoundRectTitleButtonPtr& guessButton() const { return guessButton_; }
    const ui::LabelPtr& headline() const { return headline_; }
    const ui::LabelPtr& advice() const { return advice_; }

private:
    void addGuessButton(ui::View& on, double y, bool allowGuess);
    void addTexts(ui::View& on, double y1, double y2, const std::optional<std::string>& first,
                  const std::optional<std::string>& second);

    long long predictStatus_ = 0;
    PredictFlightDetailModelPtr predictModel_;
    std::weak_ptr<PredictionBottomViewDelegate> delegate_;
    RoundRectTitleButtonPtr guessButton_;
    ui::LabelPtr headline_, advice_;
};
using PredictionBottomViewPtr = std::shared_ptr<PredictionBottomView>;

class PredictionFootBottomViewDelegate {
public:
    virtual ~PredictionFootBottomViewDelegate() = default;
    virtual void tapRuleDetailDelegate() {}
    virtual void tapUserFeedBackDelegate() {}
};

// "查看规则详情" and, in states 5 and 6, "用户反馈".
class PredictionFootBottomView : public ui::View {
    ZEL_VIEW(PredictionFootBottomView, ui::View)
public:
    static std::shared_ptr<PredictionFootBottomView> createWithFrame(const cg::Rect& frame, long long status);
    void submmitButtonTapped();
    void feedbackButtonTapped();

    std::shared_ptr<PredictionFootBottomViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PredictionFootBottomViewDelegate> d) { delegate_ = std::move(d); }
    const ui::ButtonPtr& ruleButton() const { return ruleButton_; }
    const ui::ButtonPtr& feedbackButton() const { return feedbackButton_; }

private:
    std::weak_ptr<PredictionFootBottomViewDelegate> delegate_;
    ui::ButtonPtr ruleButton_, feedbackButton_;
};
using PredictionFootBottomViewPtr = std::shared_ptr<PredictionFootBottomView>;

class PredictionStaticsViewDelegate {
public:
    virtual ~PredictionStaticsViewDelegate() = default;
    // The statistics block.
    virtual void detailButtonClicked() {}
    virtual void guessButtonDelegate() {}
    // The result strip of a won order.
    virtual void predictedAccurateDelegate() {}
};

class PredictionStaticsView : public ui::View, public PredictionBottomViewDelegate {
    ZEL_VIEW(PredictionStaticsView, ui::View)
public:
    // The model may be null (no state reply yet): both numbers read "0".
    static std::shared_ptr<PredictionStaticsView> createWithFrame(const cg::Rect& frame, long long status,
                                                                  const PredictFlightDetailModelPtr& model,
                                                                  bool allowGuess);
    void detailButtonTapped();
    void guessButtonDelegate() override;
    void predictAccurateToJump();

    long long status() const { return status_; }
    const PredictFlightDetailModelPtr& model() const { return model_; }
    std::shared_ptr<PredictionStaticsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PredictionStaticsViewDelegate> d) { delegate_ = std::move(d); }

    const ui::ImageViewPtr& arrowImageView() const { return arrowImageView_; }
    const PredictionFootBottomViewPtr& footer() const { return footer_; }
    const ui::ViewPtr& line1View() const { return line1View_; }
    // Null in state 6.
    const PredictionBottomViewPtr& bottomView() const { return bottomView_; }
    // Only in state 6.
    const PredictedStatusShowPtr& statusShow() const { return statusShow_; }
    const ui::ButtonPtr& detailButton() const { return detailButton_; }
    const ui::ButtonPtr& resultButton() const { return resultButton_; }
    const ui::LabelPtr& participantLabel() const { return participantLabel_; }
    const ui::LabelPtr& bonusLabel() const { return bonusLabel_; }

private:
    void build(const cg::Rect& frame, bool allowGuess);

    long long status_ = 0;
    PredictFlightDetailModelPtr model_;
    std::weak_ptr<PredictionStaticsViewDelegate> delegate_;
    ui::ImageViewPtr arrowImageView_;
    PredictionFootBottomViewPtr footer_;
    ui::ViewPtr line1View_;
    PredictionBottomViewPtr bottomView_;
    PredictedStatusShowPtr statusShow_;
    ui::ButtonPtr detailButton_, resultButton_;
    ui::LabelPtr participantLabel_, bonusLabel_;
};
using PredictionStaticsViewPtr = std::shared_ptr<PredictionStaticsView>;
