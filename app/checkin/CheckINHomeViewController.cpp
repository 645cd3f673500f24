/*
 * Shows the notes that precede seat selection and decides where "下一步" leads. The page asks for its
 * content when it loads and builds the view from the first model that arrives; taps in the view
 * and its question list come back through weak delegates. Three setters can store a trip
 * beforehand, all in inputDataForSeat_, where the last one set wins. With a trip stored, the next
 * step requests the seat map and opens the seat screen from the reply; without one it opens the
 * form for the passenger's details.
 */
#include "app/checkin/CheckINHomeViewController.h"

#include <cstdio>

#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/NewMessage.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Settings.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(QuestionListView)
ZEL_DEFINE_CLASS(CheckINQuestionView)
ZEL_DEFINE_CLASS(CheckINHomeViewController, [](auto& c) {
    using S = CheckINHomeViewController;
    // Both can be set by key, so an opener needs no knowledge of this class. Setting either one
    // stores a trip and thereby changes what "下一步" does.
    c.property("notificationData", &S::notificationData, &S::setNotificationData);
    c.property("summaryMessageData", &S::summaryMessageData, &S::setSummaryMessageData);
})

namespace checkin_home_detail {

// Lengths and fonts of the 375-point design.
double L(double v) { return v * ZelScreenMetrics::screenWidth() / 375; }
// Font sizes are rounded down to whole points: on a screen 320 wide, 14 becomes 11.95 and then 11.
double F(double v) { return std::floor(L(v)); }
constexpr const char* kAgreement = "点击下一步表示您已阅读并同意《网上办理乘机手续服务协议》和《危险品须知》";
// The trip keys the page hands on to the seat map.
constexpr const char* kTripKeys[] = {"tktNo", "coupon", "flightDate", "deptCode", "destCode", "hostAirline", "resource"};

// The underline needs attributed text, which carries its own font and colour. Interaction is
// switched on because a label ignores touches by default and its tap recognizer would never fire.
ui::LabelPtr underlined(const cg::Rect& frame, const std::string& text, const char* colour) {
    auto l = checkinViews::label(frame, F(14), colour);
    ui::TextAttributes a;
    a.font = ui::Font::systemFontOfSize(F(14));
    a.foregroundColor = qorinColor::hexColor(colour);
    a.underlineStyle = 1;
    l->setAttributedText(ui::AttributedString(text, a));
    l->setUserInteractionEnabled(true);
    return l;
}

// The view keeps the recognizer and with it the action, so an action that needs the view or its
// parent should capture it weakly, as the callers here do.
void onTap(const ui::ViewPtr& view, std::function<void()> action) {
    view->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        [action = std::move(action)](ui::GestureRecognizer&) { action(); }));
}

}  // namespace checkin_home_detail

// ---- the question list ----

std::shared_ptr<QuestionListView> QuestionListView::createWithModel(const cg::Rect& frame, const CheckInHomeModelPtr& model,
                                                                    std::weak_ptr<QuestionListViewDelegate> delegate) {
    using namespace checkin_home_detail;
    auto v = createWithFrame(frame);
    v->setDelegate(std::move(delegate));
    auto icon = ui::ImageView::createWithFrame({L(20), 0, L(16), L(16)});
    icon->setImage(ui::Image::imageNamed("questionIcon"));
    v->questionIcon = icon;
    v->addSubview(icon);
    v->questionTitleLabel = checkinViews::label({L(40), 0, L(339), L(16)}, F(14), "#5E5E5E", "常见问题");
    v->addSubview(v->questionTitleLabel);
    std::weak_ptr<QuestionListView> weak = v;
    // The offset is in design points and grows only for a question that exists, so a missing one
    // leaves no gap. With questions 1 and 3 alone the labels sit at 36 and 72 and the link for
    // more at 108, yet the second label still reports number 3.
    double y = 36;
    const std::optional<std::string>* questions[3] = {&model->question1, &model->question2, &model->question3};
    for (int n = 1; n <= 3; ++n) {
        if (!*questions[n - 1]) continue;
        auto label = underlined({L(20), L(y), L(355), L(16)}, **questions[n - 1], "#5E5E5E");
        onTap(label, [weak, n] {
            if (auto s = weak.lock()) s->tapped(n);
        });
        v->addSubview(label);
        v->questionLabels.emplace_back(label, n);
        y += 36;
    }
    v->moreQuestionLabel = underlined({L(20), L(y), L(175), L(16)}, "更多常见问题", "#54AB2A");
    // 0 stands for the link to more questions, as the questions themselves count from 1.
    onTap(v->moreQuestionLabel, [weak] {
        if (auto s = weak.lock()) s->tapped(0);
    });
    v->addSubview(v->moreQuestionLabel);
    return v;
}

// Passes the tap on by number, and does nothing once the delegate is gone. Every number other than
// 1 to 3 falls to the link for more questions.
void QuestionListView::tapped(int number) {
    auto d = delegate();
    if (!d) return;
    switch (number) {
        case 1: d->clickQuestionFirstDelegate(); break;
        case 2: d->clickQuestionSecondDelegate(); break;
        case 3: d->clickQuestionThirdDelegate(); break;
        default: d->clickQuestionMoreDelegate(); break;
    }
}

// ---- the content ----

std::shared_ptr<CheckINQuestionView> CheckINQuestionView::createWithModel(
    const cg::Rect& frame, const CheckInHomeModelPtr& model, std::weak_ptr<CheckInQuestionViewDelegate> delegate,
    std::weak_ptr<QuestionListViewDelegate> listDelegate) {
    using namespace checkin_home_detail;
    auto v = createWithFrame(frame);
    v->delegate_ = std::move(delegate);
    v->checkInHomeModel = model;
    const double W = frame.size.width, half = ZelScreenMetrics::screenWidth() / 2;
    // Only the first image is used; with none, the item is given no address and just the bundled
    // picture.
    const std::optional<std::string> banner = model->imgs.empty() ? std::nullopt : std::optional(model->imgs.front());
    v->bannerItemView = TTTableImageItem::itemWithFrame({0, 0, W, L(190)}, banner, ui::Image::imageNamed("adTemplate6"), std::nullopt);
    v->addSubview(v->bannerItemView);
    v->questListView = QuestionListView::createWithModel({0, L(220), W, L(245)}, model, std::move(listDelegate));
    v->addSubview(v->questListView);
    std::weak_ptr<CheckINQuestionView> weak = v;
    v->nextButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The list's frame runs from 220 to 465 and so reaches under this button at 435, but its
    // content does not: with three questions the last link ends at 220 + 144 + 16 = 380. A fourth
    // question would need the positions below to move.
    v->nextButton->setFrame({L(20), L(435), W - L(40), L(40)});
    v->nextButton->setBackgroundColor(qorinColor::hexColor("#53AB3A"));
    v->nextButton->layer()->setCornerRadius(4);
    v->nextButton->setTitle(std::string("下一步"), ui::ControlStateNormal);
    v->nextButton->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    zelAddAction(*v->nextButton, [weak](ui::Control&) {
        if (auto s = weak.lock())
            if (auto d = s->delegate()) d->checkInQuestionViewNextButtonDelegate();
    });
    v->addSubview(v->nextButton);
    v->descLabel = checkinViews::label({L(20), L(497), W - L(40), L(42)}, F(12), "7F7F7F");
    checkinViews::setSpacedText(*v->descLabel, kAgreement, F(12), "7F7F7F", 6);
    ui::AttributedString text = v->descLabel->attributedText();
    // The ranges count characters of kAgreement, not bytes. 14 characters come before the first
    // title, which is 14 long with its brackets; "和" is at 28, and the second title takes 7 from
    // 29. A change to the sentence must be matched here.
    text.addForegroundColor(qorinColor::hexColor("419BFF"), ns::Range(14, 14));
    text.addForegroundColor(qorinColor::hexColor("419BFF"), ns::Range(29, 7));
    v->descLabel->setAttributedText(text);
    // The label only shows the text. The taps are taken by the two clear buttons laid over it
    // next, each covering half the screen's width.
    v->descLabel->setUserInteractionEnabled(false);
    v->addSubview(v->descLabel);
    // The tag picks both the side and the notice: 2 is the left half and noticelink2, 1 the right
    // half and noticelink1.
    for (long tag : {2L, 1L}) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({tag == 2 ? 0 : half, L(497), half, L(42)});
        b->setTag(tag);
        b->setBackgroundColor(ui::Color::clearColor());
        zelAddAction(*b, [weak, tag](ui::Control&) {
            if (auto s = weak.lock()) s->noticeClick(tag);
        });
        v->addSubview(b);
        (tag == 2 ? v->leftNoticeButton : v->rightNoticeButton) = b;
    }
    return v;
}

void CheckINQuestionView::noticeClick(long tag) {
    auto d = delegate();
    if (!d || !checkInHomeModel) return;
    // A link missing from the model is passed on as an empty string, so the delegate is called
    // either way.
    if (tag == 1)
        d->checkInQuestionViewServiceProtocolDelegate(checkInHomeModel->noticelink1.value_or(""), "旅客须知");
    else if (tag == 2)
        d->checkInQuestionViewServiceProtocolDelegate(checkInHomeModel->noticelink2.value_or(""), "危险品须知");
}

// ---- the page ----

void CheckINHomeViewController::setInputData(const ns::Value& input) {
    if (input.isNil()) return;
    // Only the trip keys the seat map takes; an empty dictionary still counts.
    ns::Value trip = ns::Value::emptyDictionary();
    for (const char* key : checkin_home_detail::kTripKeys)
        if (!input[key].isNil()) trip.set(key, input[key]);
    inputDataForSeat_ = trip;
}

// Works like setInputData for a notification, whose flight number comes as "flightNo". It is
// stored as "hostAirline", the key from which seatMapParams fills "fltno"; a "hostAirline" in the
// notification itself is not read.
void CheckINHomeViewController::setNotificationData(const ns::Value& params) {
    ns::Value trip = ns::Value::emptyDictionary();
    for (const char* key : {"tktNo", "coupon", "flightDate", "deptCode", "destCode", "resource"})
        if (!params[key].isNil()) trip.set(key, params[key]);
    if (!params["flightNo"].isNil()) trip.set("hostAirline", params["flightNo"]);
    inputDataForSeat_ = trip;
}

// An object that is not a NewMessage still stores an empty trip, so the next step then asks for a
// seat map and not for the passenger's details.
void CheckINHomeViewController::setSummaryMessageData(const ns::ObjectPtr& object) {
    ns::Value trip = ns::Value::emptyDictionary();
    if (auto m = std::dynamic_pointer_cast<NewMessage>(object)) {
        if (m->ticketNo) trip.set("tktNo", *m->ticketNo);
        // Zero counts as not given for the two numbers, coupon and resource, and the key is then
        // left out.
        if (m->coupon != 0) trip.set("coupon", m->coupon);
        if (m->flightDate) trip.set("flightDate", *m->flightDate);
        if (m->startCode) trip.set("deptCode", *m->startCode);
        if (m->endCode) trip.set("destCode", *m->endCode);
        if (m->flightNo) trip.set("hostAirline", *m->flightNo);
        if (m->resource != 0) trip.set("resource", m->resource);
    }
    inputDataForSeat_ = trip;
}

void CheckINHomeViewController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    setTitle("选座说明");
    request_ = CheckInHomeModel::create();
    // The delegate is set before the request starts, so the answer has somewhere to go.
    request_->setDelegate(std::weak_ptr<CheckInHomeModelDelegate>(self<CheckINHomeViewController>()));
    request_->checkInModelRequest();
}

void CheckINHomeViewController::checkInHomeModelRequestSuccess(const CheckInHomeModelPtr& model) {
    // Only the first model builds the page. A later one is dropped, which keeps a second view from
    // being stacked on the first.
    if (!model || checkInView_) return;
    checkInHomeModel_ = model;
    initUIwithCheckInHomeModel(model);
}

void CheckINHomeViewController::initUIwithCheckInHomeModel(const CheckInHomeModelPtr& model) {
    auto me = self<CheckINHomeViewController>();
    checkInView_ = CheckINQuestionView::createWithModel(view()->bounds(), model, std::weak_ptr<CheckInQuestionViewDelegate>(me),
                                                        std::weak_ptr<QuestionListViewDelegate>(me));
    view()->addSubview(checkInView_);
}

void CheckINHomeViewController::showAnswer(int number) {
    alertManager_ = CustomDelayBetAlert::createWithFrame(
        {0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight()});
    // Without a model there is nothing to answer with, so no card is shown.
    if (!checkInHomeModel_) return;
    alertManager_->setQuestionNumber(number);
    alertManager_->answerQuestionView()->setDelegate(std::weak_ptr<AnswerQuestionViewDelegate>(self<CheckINHomeViewController>()));
    alertManager_->setCheckInModel(checkInHomeModel_);
    // Comes after the number and the model have been handed over, and before the card is shown.
    alertManager_->setContentForCheckInQuestionAndAnswer();
    alertManager_->showWithTag(CustomDelayBetAlert::kAnswerCard);
}

void CheckINHomeViewController::dismissButtonDelegate() {
    if (alertManager_) alertManager_->dismiss();
}

// Put together from the settings at each call, so a changed host or id counts from the next tap.
std::string CheckINHomeViewController::questionListAddress() {
    auto settings = ns::Settings::shared();
    return settings->string("api.webHost") + "/weixin/suggest/questionList.html?commonProblemListId=4&userId=" +
           settings->string("checkin.questionListUserId") + "&clientId=" + settings->string("checkin.questionListClientId");
}

void CheckINHomeViewController::clickQuestionMoreDelegate() {
    ViewControllerManager::shareManager()->openViewController(
        "200200", ns::Value::dictionary({{"url", questionListAddress()}, {"title", "我的客服"}}));
}

void CheckINHomeViewController::checkInQuestionViewServiceProtocolDelegate(const std::string& link, const std::string& title) {
    auto page = FunctionProxy::makeScreen("JourneyInfoSynopsisViewController");
    if (!page) return;
    // The page is made by name and filled by key, which spares this file its header. The link goes
    // in before the push, so it is there when the page loads.
    page->setValueForKey("webLoadString", ns::Value(link));
    page->setTitle(title);
    push(page);
}

void CheckINHomeViewController::checkInQuestionViewNextButtonDelegate() {
    // Tests whether a trip was stored, not whether it holds anything.
    if (inputDataForSeat_) {
        getCheckSeatMap();
        return;
    }
    auto input = FunctionProxy::makeScreen("CheckInUserInfoInputController");
    if (!input) return;
    input->setValueForKey("checkinData", data());
    input->setValueForKey("showOverLay", ns::Value(checkInHomeModel_ ? checkInHomeModel_->showOverLay : std::string("0")));
    push(input);
}

// Renames the stored trip's keys to those of the request. Only the flight number changes its name,
// so {"hostAirline": "X1", "coupon": 1} becomes {"fltno": "X1", "coupon": 1}; absent values are
// left out.
ns::Value CheckINHomeViewController::seatMapParams(const ns::Value& input) {
    ns::Value p = ns::Value::emptyDictionary();
    const std::pair<const char*, const char*> keys[] = {{"coupon", "coupon"},     {"tktNo", "tktNo"},
                                                        {"flightDate", "flightDate"}, {"fltno", "hostAirline"},
                                                        {"deptCode", "deptCode"}, {"destCode", "destCode"},
                                                        {"resource", "resource"}};
    for (const auto& [to, from] : keys)
        if (!input[from].isNil()) p.set(to, input[from]);
    return p;
}

void CheckINHomeViewController::getCheckSeatMap() {
    send(checkinCalls::kSeatMap, seatMapParams(inputDataForSeat_.value_or(ns::Value::emptyDictionary())));
}

void CheckINHomeViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != checkinCalls::kSeatMap) return;
    // The parameters are worked out again from the stored trip, so they equal the ones sent as
    // long as the trip has not been set anew in between. Without a usable map the page stays as it
    // is.
    const auto map = checkinCalls::seatMapOf(
        reply, seatMapParams(inputDataForSeat_.value_or(ns::Value::emptyDictionary())), "获取座位图失败");
    if (!map) return;
    auto seat = FunctionProxy::makeScreen("CheckInSelectSeatController");
    if (!seat) return;
    seat->setValueForKey("seatData", *map);
    push(seat);
}
