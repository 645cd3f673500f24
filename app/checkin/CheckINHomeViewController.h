#pragma once
// "选座说明", the check-in questions page the page router opens by page id:
// a banner, up to three frequent questions whose answers open in a pop-up,
// "更多常见问题", "下一步" (the seat map of the trip it was given, else the
// identity input) and the agreement line with its two notices (API 368).

#include <memory>
#include <optional>
#include <string>

#include "app/checkin/CheckInHomeModel.h"
#include "app/checkin/CheckinScreen.h"
#include "app/games/CustomDelayBetAlert.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

class QuestionListViewDelegate {
public:
    virtual ~QuestionListViewDelegate() = default;
    virtual void clickQuestionFirstDelegate() {}
    virtual void clickQuestionSecondDelegate() {}
    virtual void clickQuestionThirdDelegate() {}
    virtual void clickQuestionMoreDelegate() {}
};

// "常见问题" and the questions present, 36 points apart, then "更多常见问题".
class QuestionListView : public ui::View {
    ZEL_VIEW(QuestionListView, ui::View)
public:
    static std::shared_ptr<QuestionListView> createWithModel(const cg::Rect& frame, const CheckInHomeModelPtr& model,
                                                             std::weak_ptr<QuestionListViewDelegate> delegate);

    std::shared_ptr<QuestionListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionListViewDelegate> d) { delegate_ = std::move(d); }

    ui::ViewPtr questionIcon;
    ui::LabelPtr questionTitleLabel, moreQuestionLabel;
    // The question labels shown, top to bottom, and the number each opens.
    std::vector<std::pair<ui::LabelPtr, int>> questionLabels;

private:
    void tapped(int number);
    std::weak_ptr<QuestionListViewDelegate> delegate_;
};

class CheckInQuestionViewDelegate {
public:
    virtual ~CheckInQuestionViewDelegate() = default;
    virtual void checkInQuestionViewNextButtonDelegate() {}
    virtual void checkInQuestionViewServiceProtocolDelegate(const std::string& link, const std::string& title) {
        (void)link, (void)title;
    }
};

class CheckINQuestionView : public ui::View {
    ZEL_VIEW(CheckINQuestionView, ui::View)
public:
    static std::shared_ptr<CheckINQuestionView> createWithModel(const cg::Rect& frame, const CheckInHomeModelPtr& model,
                                                                std::weak_ptr<CheckInQuestionViewDelegate> delegate,
                                                                std::weak_ptr<QuestionListViewDelegate> listDelegate);
    // Tag 1: the passenger notice, tag 2: the dangerous-goods notice.
    void noticeClick(long tag);

    std::shared_ptr<CheckInQuestionViewDelegate> delegate() const { return delegate_.lock(); }

    std::shared_ptr<TTTableImageItem> bannerItemView;
    std::shared_ptr<QuestionListView> questListView;
    ui::ButtonPtr nextButton, leftNoticeButton, rightNoticeButton;
    ui::LabelPtr descLabel;
    CheckInHomeModelPtr checkInHomeModel;

private:
    std::weak_ptr<CheckInQuestionViewDelegate> delegate_;
};

class CheckINHomeViewController : public CheckinScreen,
                                  public CheckInHomeModelDelegate,
                                  public CheckInQuestionViewDelegate,
                                  public QuestionListViewDelegate,
                                  public AnswerQuestionViewDelegate {
    ZEL_OBJECT(CheckINHomeViewController, CheckinScreen)
public:
    void viewDidLoad() override;

    // The router's three ways in; each replaces the trip data.
    void setInputData(const ns::Value& input) override;
    void setNotificationData(const ns::Value& params);
    void setSummaryMessageData(const ns::ObjectPtr& message);
    ns::Value notificationData() const { return {}; }
    ns::ObjectPtr summaryMessageData() const { return nullptr; }

    void checkInHomeModelRequestSuccess(const CheckInHomeModelPtr& model) override;
    void initUIwithCheckInHomeModel(const CheckInHomeModelPtr& model);
    void getCheckSeatMap();
    // The seat-map parameters of the trip data.
    static ns::Value seatMapParams(const ns::Value& input);
    // The address of "更多常见问题".
    static std::string questionListAddress();

    void checkInQuestionViewNextButtonDelegate() override;
    void checkInQuestionViewServiceProtocolDelegate(const std::string& link, const std::string& title) override;
    void clickQuestionFirstDelegate() override { showAnswer(1); }
    void clickQuestionSecondDelegate() override { showAnswer(2); }
    void clickQuestionThirdDelegate() override { showAnswer(3); }
    void clickQuestionMoreDelegate() override;
    void dismissButtonDelegate() override;

    const std::optional<ns::Value>& inputDataForSeat() const { return inputDataForSeat_; }
    const CheckInHomeModelPtr& checkInHomeModel() const { return checkInHomeModel_; }
    const std::shared_ptr<CheckINQuestionView>& checkInView() const { return checkInView_; }
    const CustomDelayBetAlertPtr& alertManager() const { return alertManager_; }

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    void showAnswer(int number);

    std::shared_ptr<CheckINQuestionView> checkInView_;
    CheckInHomeModelPtr checkInHomeModel_;
    // Kept for the call: the model is the call's delegate.
    CheckInHomeModelPtr request_;
    CustomDelayBetAlertPtr alertManager_;
    std::optional<ns::Value> inputDataForSeat_;
};

using CheckINHomeViewControllerPtr = std::shared_ptr<CheckINHomeViewController>;
