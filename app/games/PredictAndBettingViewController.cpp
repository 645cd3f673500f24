/*
 * Fetches the limits for one flight's prediction, builds the form from them and sends the bet once
 * it is confirmed. Each appearance sends the init request; a successful reply is stored, turned
 * into the minute range and the starting stake, and only then into views, since the views read
 * both. The slider, the keypad and the text field feed two numbers: typedStake_, which the checks
 * judge, and selectPeasNumber_, which is sent. An accepted bet pops the screen. Network callbacks
 * hold the controller weakly, so a reply that outlives it does nothing.
 */
#include "app/games/PredictAndBettingViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/GamesViews.h"
#include "app/services/ZelBaseModel.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/UITextField+JCTextField.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(BettingNumberView)
ZEL_DEFINE_CLASS(PredictAndBettingViewController, [](auto& c) {
    // The strings are the names these inputs are set by, so they have to match what an opener
    // passes. flightModel uses the Value-based accessors because it can arrive as a plain
    // dictionary.
    c.property("flightModel", &PredictAndBettingViewController::flightModelValue,
               &PredictAndBettingViewController::setFlightModelValue)
        .input();
    c.property("activityId", &PredictAndBettingViewController::activityId,
               &PredictAndBettingViewController::setActivityId)
        .input();
    c.property("issueId", &PredictAndBettingViewController::issueId, &PredictAndBettingViewController::setIssueId)
        .input();
})

namespace predict_betting_detail {

double s() { return gamesViews::s375(); }
cg::Rect R(double x, double y, double w, double h) { return {x * s(), y * s(), w * s(), h * s()}; }

ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, so a huge amount can't turn
// into a small or negative stake.
int narrow(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Leading digits as a whole number; 0 for an empty text or one without.
int wholeNumber(const std::string& text) { return narrow(ns::Value(text).longLongValue()); }

}  // namespace predict_betting_detail

void BettingNumberView::initWithFrame(const cg::Rect& frame) {
    ZelUIView::initWithFrame(frame);
    using predict_betting_detail::s;
    auto me = self<BettingNumberView>();
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setCornerRadius(4);
    // The field is placed first because the bean's frame is derived from it. In a box 333 wide at
    // scale 1 the field runs from 96.5 to 236.5, and the bean starts at 241.5.
    beanTextField = ui::TextField::createWithFrame({(frame.size.width - 140 * s()) / 2, 28 * s(), 140 * s(), 45 * s()});
    beanTextField->setFont(ui::Font::systemFontOfSize(std::floor(40 * s())));
    beanTextField->setTextColor(qorinColor::hexColor("#fe5d2b"));
    beanTextField->setKeyboardType(ui::KeyboardType::ASCIICapable);
    beanTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    beanTextField->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(me));
    addSubview(beanTextField);
    const cg::Rect f = beanTextField->frame();
    iconImage = gamesViews::picture({f.maxX() + 5 * s(), f.maxY() - 23 * s(), 25 * s(), 25 * s()}, "bean_bet.png");
    addSubview(iconImage);
    selectNumberLabel = gamesViews::label({}, 15, "#7e7e7e");
    slider = BettingCustomSlider::createWithFrame({40 * s(), 114 * s(), 253 * s(), 31 * s()});
    slider->setMinimumTrackTintColor(qorinColor::hexColor("#42a126"));
    slider->setThumbTintColor(qorinColor::hexColor("#42a126"));
    zelAddAction(*slider, zelAction(me, &BettingNumberView::changedValueForSlider), ui::ControlEventValueChanged);
    addSubview(slider);
    // Both texts are starting values; setSliderValue replaces them with the real bounds.
    minLabel = gamesViews::label({40 * s(), 137 * s(), 126 * s(), 31 * s()}, 15 * s(), "#7e7e7e", "50旅豆");
    maxLabel = gamesViews::label({166 * s(), 137 * s(), 126 * s(), 31 * s()}, 15 * s(), "#7e7e7e", "1000旅豆",
                                 ui::TextAlignment::Right);
    addSubview(minLabel);
    addSubview(maxLabel);
}

// Expects minValue to be no greater than maxValue, and sets the range before the value so that the
// value is placed against the new ends. The value itself may lie outside the range: the field and
// the number label still show it, cut to a whole number.
void BettingNumberView::setSliderValue(float value, int minValue, int maxValue) {
    maxLabel->setText(std::to_string(maxValue) + "旅豆");
    minLabel->setText(std::to_string(minValue) + "旅豆");
    slider->setMinimumValue(static_cast<float>(minValue));
    slider->setMaximumValue(static_cast<float>(maxValue));
    const std::string whole = std::to_string(static_cast<int>(std::trunc(value)));
    selectNumberLabel->setText(whole);
    setTextWithString(whole);
    slider->setValue(value);
}

// Without a text the field is cleared and the bean stays where it is.
void BettingNumberView::setTextWithString(const std::optional<std::string>& text) {
    if (text) {
        const cg::Rect f = beanTextField->frame();
        const double n = static_cast<double>(ns::utf16Length(*text));
        // The field's width is counted as six digit places, matching the keypad's limit of six. At
        // scale 1 a three-digit number puts the bean 3 * 140 / 6 + 10 = 80 points right of the
        // field's left edge.
        iconImage->setFrame({f.origin.x + n * (f.size.width / 6) + 10, f.maxY() - 23 * predict_betting_detail::s(),
                             25 * predict_betting_detail::s(), 25 * predict_betting_detail::s()});
    }
    beanTextField->setText(text.value_or(""));
}

// Cuts the fraction off, so 149.8 is reported as 149. The field isn't touched here; the delegate
// writes it in selectPeasNumber.
void BettingNumberView::changedValueForSlider() {
    const int whole = static_cast<int>(std::trunc(slider->value()));
    selectNumberLabel->setText(std::to_string(whole));
    if (auto d = delegate()) d->selectPeasNumber(whole);
}

std::optional<bool> BettingNumberView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Without a flight the result is a null Value, not an object Value around a null pointer.
ns::Value PredictAndBettingViewController::flightModelValue() const {
    return flightModel_ ? ns::Value(std::static_pointer_cast<ns::Object>(flightModel_)) : ns::Value();
}

void PredictAndBettingViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    setTitle("预测投注");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<PredictAndBettingViewController>(), &PredictAndBettingViewController::back)));
    // A successful answer rebuilds the form, so minutes and stake chosen before the screen was
    // covered go back to their starting values.
    apiRequestInit();
}

void PredictAndBettingViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PredictAndBettingViewController::apiRequestInit() {
    // Without a flight the request still goes out, with no parameters.
    const ns::Value params = flightModel_ ? gamesViews::flightParameters(*flightModel_) : ns::Value::emptyDictionary();
    std::weak_ptr<PredictAndBettingViewController> weak = self<PredictAndBettingViewController>();
    ZelBaseModel::create()->postWithAPI(
        predict_betting_detail::api(kInitApi), params, 2,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->apiResponseSuccessWithInitData(reply);
        },
        [](const ns::Value&) {}, [] {});
}

void PredictAndBettingViewController::apiResponseSuccessWithInitData(const ns::Value& reply) {
    // No limits, or a refusal: the form stays empty.
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& data = r.success();
    // The model has to be in place first: initArray dereferences it without a check, and initView
    // then reads the range and stake that initArray leaves behind.
    predictInitModel_ = PredictInitModel::initWithDic(data);
    initArray();
    initView();
}

void PredictAndBettingViewController::initArray() {
    // A day either way at most, whatever the server sends.
    const int bound = BetControlView::kMinutesBound;
    endNumber_ = std::clamp(predictInitModel_->maxTime, -bound, bound);
    beginNumber_ = std::clamp(predictInitModel_->minTime, -bound, bound);
    delayTimeArray_.clear();
    // Both ends are included, so limits of -10 and 60 give 71 entries. If the least exceeds the
    // greatest the array stays empty, and minutesOfRow then answers 0.
    for (int m = beginNumber_; m <= endNumber_; ++m) delayTimeArray_.push_back(m);
    // Both numbers start at the least stake, so an untouched form is judged and sent with the same
    // amount.
    selectPeasNumber_ = lowestStake();
    typedStake_ = selectPeasNumber_;
}

// A minPeas of 20 gives 50, and one of 100 gives 100. Before the limits arrive the fixed least
// stands in.
int PredictAndBettingViewController::lowestStake() const {
    // The server's least, and never under the fixed 50 a bet needs: the
    // slider offers no stake that the bet then refuses.
    return predictInitModel_ ? predict_betting_detail::narrow(std::max<long long>(predictInitModel_->minPeas, kLeastStake))
                             : kLeastStake;
}

// Takes the smaller of the server's greatest stake and the balance: 1000 and 700 give 700. A
// balance of 30 is raised to the least stake, so once the limits are there the result can't fall
// below lowestStake, which std::clamp in commitTypedStake relies on.
int PredictAndBettingViewController::upperStake() const {
    using predict_betting_detail::narrow;
    if (!predictInitModel_) return 0;
    const long long upper = std::min(predictInitModel_->maxPeas, predictInitModel_->userPeas);
    // A balance below the least stake offers only the least stake.
    return narrow(std::max<long long>(upper, lowestStake()));
}

void PredictAndBettingViewController::initView() {
    using namespace predict_betting_detail;
    using gamesViews::label;
    auto me = self<PredictAndBettingViewController>();
    // The earlier form is taken off first; otherwise each further init reply would stack another
    // form on top of it.
    if (scrollView_) scrollView_->removeFromSuperview();
    scrollView_ = KeyboardAvoidingScrollView::createWithFrame(view()->bounds());
    scrollView_->setScrollFactor(0.5);
    view()->addSubview(scrollView_);
    const PredictInitModel& m = *predictInitModel_;
    scrollView_->addSubview(label(R(22, 0, 333, 37), 15 * s(), "#7e7e7e", "预测延误时间"));
    auto box = gamesViews::rule(R(22, 37, 333, 200), "#ffffff");
    box->layer()->setCornerRadius(4);
    scrollView_->addSubview(box);
    // The wheel's outer rows stay inside the white box.
    auto wheelBox = ui::View::createWithFrame(R(22, 37, 333, 200));
    wheelBox->setBackgroundColor(ui::Color::clearColor());
    wheelBox->setClipsToBounds(true);
    scrollView_->addSubview(wheelBox);
    // The frame is relative to wheelBox, which starts at 37, so 20 - 37 puts the wheel's top at 20
    // in the scroll view. With a height of 234 its middle lies at 137, the same as the white
    // box's, and the clipping cuts the overhang at both ends.
    delayTimePicker_ = ui::PickerView::createWithFrame(R(0, 20 - 37, 333, 234));
    delayTimePicker_->setBackgroundColor(ui::Color::clearColor());
    delayTimePicker_->layer()->setCornerRadius(4);
    delayTimePicker_->setShowsSelectionIndicator(true);
    delayTimePicker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(me));
    delayTimePicker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(me));
    wheelBox->addSubview(delayTimePicker_);
    // Starts near the middle of the repeated minutes, so the wheel can be turned far either way.
    // For -10 to 60 the row is 71 * 50 + 10 + 10 = 3570, which minutesOfRow maps to index 20, that
    // is 10 minutes. An empty array has no row to select.
    if (!delayTimeArray_.empty())
        delayTimePicker_->selectRow(
            static_cast<long>(delayTimeArray_.size()) * 50 + std::abs(beginNumber_) + 10, 0, true);
    delayTimePicker_->addSubview(label(R(200, 105, 140, 40), 15 * s(), "#e92e07", "分钟"));
    scrollView_->addSubview(label(R(22, 237, 333, 37), 15 * s(), "#7e7e7e", "投注额度"));
    bettingView_ = BettingNumberView::createWithFrame(R(22, 280, 333, 175));
    bettingView_->setDelegate(std::weak_ptr<BettingNumberViewDelegate>(me));
    // Replaces the delegate that the stake box gave its own field, so editing brings up this
    // controller's keypad and ends in commitTypedStake, not in
    // BettingNumberView::textFieldShouldReturn.
    bettingView_->beanTextField->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(me));
    bettingView_->setSliderValue(static_cast<float>(selectPeasNumber_), lowestStake(), upperStake());
    scrollView_->addSubview(bettingView_);
    bettingButton_ = qorinButton::buttonWithTitle(std::string("投注"), qorinColor::hexColor("#53ab3a"),
                                                  zelAction(me, &PredictAndBettingViewController::betButtonTouchedOperation),
                                                  ui::ControlEventTouchUpInside);
    bettingButton_->setFrame(R(22, 474, 333, 37));
    bettingButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(std::floor(17 * s())));
    bettingButton_->layer()->setCornerRadius(2);
    scrollView_->addSubview(bettingButton_);
    claimLabel_ = label(R(22, 513, 333, 90), 13 * s(), "#7e7e7e", m.winDesc.value_or("") + "\n" + m.bonusDesc.value_or(""));
    claimLabel_->setNumberOfLines(0);
    scrollView_->addSubview(claimLabel_);
    // The rules text ends at 513 + 90 = 603, and 613 leaves 10 below it.
    scrollView_->setContentSize({view()->bounds().size.width, R(0, 0, 0, 613).size.height});
}

// The wheel repeats the minutes, so the row is taken modulo the array's size: with 71 entries,
// rows 0, 71 and 142 all stand for the first minute. The empty check also keeps the remainder from
// dividing by zero.
int PredictAndBettingViewController::minutesOfRow(long row) const {
    if (delayTimeArray_.empty() || row < 0) return 0;
    return delayTimeArray_[static_cast<std::size_t>(row) % delayTimeArray_.size()];
}

// Returns a reference to a member that the next call overwrites, so copy the text to keep it.
// Without a wheel the answer is "0".
const std::string& PredictAndBettingViewController::predictTimeString() {
    predictTimeString_ = delayTimePicker_ ? std::to_string(minutesOfRow(delayTimePicker_->selectedRowInComponent(0)))
                                          : std::string("0");
    return predictTimeString_;
}

long PredictAndBettingViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

long PredictAndBettingViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, long) {
    return static_cast<long>(delayTimeArray_.size()) * 100;
}

std::optional<double> PredictAndBettingViewController::pickerViewRowHeightForComponent(ui::PickerView&, long) {
    return kRowHeight * predict_betting_detail::s();
}

ui::ViewPtr PredictAndBettingViewController::pickerViewViewForRow(ui::PickerView& picker, long row, long, ui::ViewPtr reusing) {
    using predict_betting_detail::s;
    auto l = std::dynamic_pointer_cast<ui::Label>(reusing);
    if (!l) {
        l = ui::Label::createWithFrame({0, 0, 333 * s(), 60 * s()});
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setBackgroundColor(ui::Color::clearColor());
    }
    const int minutes = minutesOfRow(row);
    // The last minute also stands for anything later, so 60 reads "≥60". Only the label differs:
    // predictTimeString still gives "60".
    l->setText(minutes == endNumber_ ? "≥" + std::to_string(endNumber_) : std::to_string(minutes));
    // Colour and size follow the distance from the selected row, so they are set on reused labels
    // as well as new ones.
    const long distance = std::labs(row - picker.selectedRowInComponent(0));
    l->setTextColor(qorinColor::hexColor(distance == 0 ? "#e92e07" : distance == 1 ? "#5f5f5f" : "#bcbcbc"));
    l->setFont(ui::Font::systemFontOfSize((distance == 0 ? 30 : 20) * s()));
    return l;
}

void PredictAndBettingViewController::pickerViewDidSelectRow(ui::PickerView& picker, long, long component) {
    // Row looks are worked out when a row's view is requested, so this reload is what moves the
    // large, coloured style to the newly chosen row.
    picker.reloadComponent(component);
}

// The stake box calls this when the slider's value changes. Both numbers are set, or the bet
// button would judge an amount typed earlier instead of the slider's.
void PredictAndBettingViewController::selectPeasNumber(int number) {
    selectPeasNumber_ = number;
    typedStake_ = number;
    if (bettingView_) bettingView_->beanTextField->setText(std::to_string(number));
}

// Reached from the keypad's finishing key, the return key and the end of editing, so it may run
// twice for one edit. It writes back the number it read, so for amounts of up to six digits the
// second run changes nothing. An empty field counts as 0.
void PredictAndBettingViewController::commitTypedStake() {
    using predict_betting_detail::narrow;
    if (!bettingView_ || !predictInitModel_) return;
    textString_ = bettingView_->beanTextField->text();
    typedStake_ = predict_betting_detail::wholeNumber(textString_);
    const int low = lowestStake();
    // The stake itself stays inside the slider's bounds; the field keeps what was typed.
    selectPeasNumber_ = std::clamp(typedStake_, low, upperStake());
    bettingView_->setSliderValue(static_cast<float>(typedStake_), low, upperStake());
}

std::optional<bool> PredictAndBettingViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    NumKeyBoard_ = JCKeyBoardNum::show();
    field.setInputView(NumKeyBoard_);
    // The controller owns the keypad and the keypad is given this block, so a strong capture could
    // keep both alive for good.
    std::weak_ptr<PredictAndBettingViewController> weak = self<PredictAndBettingViewController>();
    NumKeyBoard_->setCompleteBlock([weak](const std::string& title, long tag) {
        if (auto me = weak.lock()) me->keyPressed(title, tag);
    });
    return true;
}

// Digits change only the field; the stakes follow when the key with tag 9 commits or editing ends.
// Tag 11 removes the last character, and the title of any other key goes into the text.
void PredictAndBettingViewController::keyPressed(const std::string& title, long tag) {
    if (!bettingView_) return;
    auto& field = *bettingView_->beanTextField;
    if (tag == 11) {
        clickDeleteBtn();
    } else if (tag == 9) {
        if (NumKeyBoard_) NumKeyBoard_->dismiss();
        commitTypedStake();
    } else {
        JCTextField::changTextWithNSString(field, title);
        std::string text = field.text();
        // At most six digits.
        if (ns::utf16Length(text) >= 7) text = ns::substringToIndex(text, 6);
        // Called even when nothing was cut, because it also moves the bean. A seventh digit is
        // dropped here: 1234567 becomes 123456.
        bettingView_->setTextWithString(text);
    }
}

void PredictAndBettingViewController::clickDeleteBtn() {
    if (!bettingView_) return;
    const std::string text = bettingView_->beanTextField->text();
    // With an empty text the length minus one would fall below zero.
    if (text.empty()) return;
    bettingView_->setTextWithString(ns::substringToIndex(text, ns::utf16Length(text) - 1));
}

std::optional<bool> PredictAndBettingViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    commitTypedStake();
    return true;
}

void PredictAndBettingViewController::textFieldDidEndEditing(ui::TextField&) { commitTypedStake(); }

// The least-stake check comes first, so a balance of 30 gets that message whatever was typed; an
// amount equal to the balance passes the second check. With a maxPeas of 500 and a balance of
// 2000, typing 900 passes both, and the confirmation names the stake that will be sent, 500.
void PredictAndBettingViewController::betButtonTouchedOperation() {
    if (!predictInitModel_) return;
    const long long balance = predictInitModel_->userPeas;
    // What was typed is judged, not the stake kept in bounds.
    if (balance < kLeastStake || typedStake_ < kLeastStake) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("旅豆不足50，无法投注"), {}, "确定", {});
        return;
    }
    if (typedStake_ > balance) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("您的投注额超出您当前旅豆数"), {}, "确定", {});
        return;
    }
    // Only this alert gets the controller as its delegate, so closing one of the two refusals
    // above never reaches alertViewClickedButtonAtIndex.
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt,
                                            "是否确认预测" + predictTimeString() + "分钟并投注" +
                                                std::to_string(selectPeasNumber_) + "旅豆",
                                            std::weak_ptr<ui::AlertViewDelegate>(self<PredictAndBettingViewController>()),
                                            "取消", {"确定"});
}

void PredictAndBettingViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 1 is the confirming button; cancelling sends nothing.
    if (index == 1) apiRequestPrediction();
}

void PredictAndBettingViewController::apiRequestPrediction() {
    // An id below 1 counts as no issue, and so does a missing flight.
    const long long issue = flightModel_ ? flightModel_->issueId : 0;
    ns::Value params = ns::Value::dictionary({{"predictTime", predictTimeString()},
                                              {"betPeas", std::to_string(selectPeasNumber_)},
                                              {"issueId", std::to_string(issue)}});
    // Without an issue the server finds the flight by its fields.
    if (issue < 1 && flightModel_)
        for (const auto& [key, value] : gamesViews::flightParameters(*flightModel_).asDictionary())
            if (key != "issueId") params.set(key, value);
    std::weak_ptr<PredictAndBettingViewController> weak = self<PredictAndBettingViewController>();
    ZelBaseModel::create()->postWithAPI(
        predict_betting_detail::api(kBetApi), params, 2,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->apiResponseSuccessWithData(reply);
        },
        [](const ns::Value&) {}, [] {});
}

void PredictAndBettingViewController::apiResponseSuccessWithData(const ns::Value& reply) {
    // When betPlaced answers false the form stays open with its minutes and stake as they were.
    if (gamesViews::betPlaced(reply)) back();
}
