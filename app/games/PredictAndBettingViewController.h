#pragma once
// "预测投注", the full-screen form of one flight's prediction: a wheel of
// minutes, a stake chosen with a slider or the number keypad, a
// confirmation, then the bet. The limits and the rules text come from the
// init request sent each time the form comes on screen. Reached by its page
// id with {"flightModel": {...}}. The wheel's range is bounded to a day
// either way; a committed stake is kept inside the slider's bounds, while
// the two stake messages judge what was typed. Layout on the 375-point
// design.

#include <memory>
#include <string>
#include <vector>

#include "app/games/BetControlView.h"
#include "app/games/PredictModels.h"
#include "app/uifoundation/ZelUIView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/JCKeyBoardNum.h"
#include "app/widgets/KeyboardAvoidingScrollView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/TextField.h"

class BettingNumberViewDelegate {
public:
    virtual ~BettingNumberViewDelegate() = default;
    virtual void selectPeasNumber(int number) { (void)number; }
};

// The stake box: the number with its bean, the slider and its two bounds.
class BettingNumberView : public ZelUIView, public ui::TextFieldDelegate {
    ZEL_VIEW(BettingNumberView, ZelUIView)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setSliderValue(float value, int minValue, int maxValue);
    // Puts the text into the field and moves the bean behind it.
    void setTextWithString(const std::optional<std::string>& text);
    void changedValueForSlider();

    std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

    std::shared_ptr<BettingNumberViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BettingNumberViewDelegate> d) { delegate_ = std::move(d); }

    std::shared_ptr<ui::TextField> beanTextField;
    ui::ImageViewPtr iconImage;
    ui::LabelPtr selectNumberLabel, minLabel, maxLabel;
    BettingCustomSliderPtr slider;

private:
    std::weak_ptr<BettingNumberViewDelegate> delegate_;
};
using BettingNumberViewPtr = std::shared_ptr<BettingNumberView>;

class PredictAndBettingViewController : public ZelUIViewController,
                                        public BettingNumberViewDelegate,
                                        public ui::PickerViewDataSource,
                                        public ui::PickerViewDelegate,
                                        public ui::TextFieldDelegate,
                                        public ui::AlertViewDelegate {
    ZEL_OBJECT(PredictAndBettingViewController, ZelUIViewController)
public:
    static constexpr int kInitApi = 326, kBetApi = 327;
    // Fixed: it does not follow minPeas.
    static constexpr int kLeastStake = 50;
    static constexpr double kRowHeight = 50;

    void viewWillAppear(bool animated) override;

    // Inputs; activityId and issueId are kept, not read.
    ns::Value flightModelValue() const;
    void setFlightModelValue(const ns::Value& input) { flightModel_ = predictModels::flightFromInput(input); }
    const FlightInfoModelPtr& flightModel() const { return flightModel_; }
    void setFlightModel(FlightInfoModelPtr f) { flightModel_ = std::move(f); }
    const std::string& activityId() const { return activityId_; }
    void setActivityId(std::string v) { activityId_ = std::move(v); }
    const std::string& issueId() const { return issueId_; }
    void setIssueId(std::string v) { issueId_ = std::move(v); }

    void apiRequestInit();
    void apiResponseSuccessWithInitData(const ns::Value& reply);
    void initArray();
    void initView();
    void betButtonTouchedOperation();
    void apiRequestPrediction();
    void apiResponseSuccessWithData(const ns::Value& reply);
    void selectPeasNumber(int number) override;
    void clickDeleteBtn();
    void back();
    // The field's text read as a whole number, committed into the bounds.
    void commitTypedStake();

    int beginNumber() const { return beginNumber_; }
    int endNumber() const { return endNumber_; }
    int selectPeasNumber() const { return selectPeasNumber_; }
    int typedStake() const { return typedStake_; }
    // The minutes of the selected row ("%d"), read now.
    const std::string& predictTimeString();
    const std::vector<int>& delayTimeArray() const { return delayTimeArray_; }
    const PredictInitModelPtr& predictInitModel() const { return predictInitModel_; }
    const KeyboardAvoidingScrollViewPtr& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PickerView>& delayTimePicker() const { return delayTimePicker_; }
    const JCKeyBoardNumPtr& numKeyBoard() const { return NumKeyBoard_; }
    const BettingNumberViewPtr& bettingView() const { return bettingView_; }
    const ui::ButtonPtr& bettingButton() const { return bettingButton_; }
    const ui::LabelPtr& claimLabel() const { return claimLabel_; }
    const std::string& textString() const { return textString_; }
    // Keypad keys as the completion block gets them.
    void keyPressed(const std::string& title, long tag);

    long numberOfComponentsInPickerView(ui::PickerView& picker) override;
    long pickerViewNumberOfRowsInComponent(ui::PickerView& picker, long component) override;
    std::optional<double> pickerViewRowHeightForComponent(ui::PickerView& picker, long component) override;
    ui::ViewPtr pickerViewViewForRow(ui::PickerView& picker, long row, long component, ui::ViewPtr reusing) override;
    void pickerViewDidSelectRow(ui::PickerView& picker, long row, long component) override;
    std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

private:
    int minutesOfRow(long row) const;
    // The slider's ends: the least stake a bet takes, and what the balance allows.
    int lowestStake() const;
    int upperStake() const;

    int beginNumber_ = 0, endNumber_ = 0;
    int selectPeasNumber_ = 0, typedStake_ = 0;
    std::string activityId_, issueId_;
    FlightInfoModelPtr flightModel_;
    KeyboardAvoidingScrollViewPtr scrollView_;
    std::shared_ptr<ui::PickerView> delayTimePicker_;
    std::vector<int> delayTimeArray_;
    JCKeyBoardNumPtr NumKeyBoard_;
    PredictInitModelPtr predictInitModel_;
    BettingNumberViewPtr bettingView_;
    std::string textString_;
    ui::ButtonPtr bettingButton_;
    ui::LabelPtr claimLabel_;
    std::string predictTimeString_;
};
