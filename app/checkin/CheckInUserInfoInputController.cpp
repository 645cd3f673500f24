/*
 * Collects a document type, its number and a mobile number, checks them and hands them to the
 * journey list as its request parameters. The values come from typing, from the data given to the
 * screen before it appears, or from a frequent traveller picked out of a list fetched on request.
 * The document type is kept twice, as a numeric code and as the label's text, and setKind changes
 * both together. The pickers and alerts answer through delegate calls, and the network reply is
 * recognised by its service type.
 */
#include "app/checkin/CheckInUserInfoInputController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/checkin/TravellerInfo.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(CheckInUserInfoInputController, [](auto& c) {
    using S = CheckInUserInfoInputController;
    // Both values can be set by name. checkinData is read at the first appearance and showOverLay
    // while the UI is being built, so a caller has to set them before those moments.
    c.property("checkinData", &S::checkinData, &S::setCheckinData);
    c.property("showOverLay", &S::showOverLay, &S::setShowOverLay);
})

namespace user_info_input_detail {

double L(double v) { return ZelScreenMetrics::length375(v); }
constexpr long kAuthenAlertTag = 501;

// What the number field shows and accepts for one document type.
struct Kind {
    const char* placeholder;
    ui::KeyboardType keyboard;
};
// Only code 1, the ticket number, gets the digits-only pad. The other codes share a keyboard with
// punctuation, from which letters can also be reached.
Kind kindOf(long code) {
    if (code == 1) return {"请输入客票号", ui::KeyboardType::NumberPad};
    return {"请输入证件号", ui::KeyboardType::NumbersAndPunctuation};
}

}  // namespace user_info_input_detail

// The position in this list is the type's code: 0 identity card, 1 ticket number, 2 passport, 3
// other. numberProblem and kindOf test these codes directly, so reordering the entries would pair
// names with the wrong checks.
const std::vector<std::string>& CheckInUserInfoInputController::idTypes() {
    static const std::vector<std::string> kinds{"身份证", "客票号", "护照", "其他"};
    return kinds;
}

// Returns the message to show, or nullopt when the number is acceptable. Only codes 0 and 1 have a
// format check, so with code 2 or 3 a number such as "E1" passes.
std::optional<std::string> CheckInUserInfoInputController::numberProblem(long code, const std::string& number) {
    if (code == 0 && !qorinUIViewController::identyCardJudgeWithString(number)) return std::string("请输入正确的身份证号");
    if (code == 1 && !qorinUIViewController::ticketJudgeWithString(number)) return std::string("请输入正确的客票号");
    return std::nullopt;
}

// Builds the panel, the confirm button and, if asked for, the guide pictures. The label and text
// fields made here are used without null checks by the filling, picking and validating methods, so
// it has to run before them.
void CheckInUserInfoInputController::initUI() {
    ZelFormViewController::initUI();
    using user_info_input_detail::L;
    namespace v = checkinViews;
    auto me = self<CheckInUserInfoInputController>();
    setTitle("办理乘机手续");
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("选座记录", zelAction(me, &CheckInUserInfoInputController::openHistory)));
    const double W = ZelScreenMetrics::screenWidth();
    // Grows the value column with the screen but never below 207: a width of 375 gives 207 * 375 /
    // 320, about 242.6, while 320 gives 207.
    const double valueWidth = W > 320 ? 207 * W / 320 : 207;
    // Three rows of L(60) fill the height of L(180). The type label sits at 0 and the fields at
    // L(60) and L(120), matching the captions placed by the loop, so a change of row height has to
    // be made in all of these places.
    auto panel = ui::View::createWithFrame({0, L(6), W, L(180)});
    panel->setBackgroundColor(ui::Color::whiteColor());
    const char* captions[3] = {"证件类型", "证件号码", "手机号"};
    for (int i = 0; i < 3; ++i) {
        const double top = L(60) * i;
        panel->addSubview(v::label({L(20), top, L(90), L(60)}, ZelScreenMetrics::fontSize375(18), "#5E5E5E", captions[i]));
        panel->addSubview(v::line({L(20), top + L(60) - 0.5, W - L(20), 0.5}, "#E5E5E5"));
    }
    idType_ = v::label({L(110), 0, valueWidth, L(60)}, ZelScreenMetrics::fontSize375(18), "#7a7f83", idTypes()[0]);
    idType_->setUserInteractionEnabled(true);
    // The controller holds the label and the label holds the recogniser, so the action takes a
    // weak pointer; a strong one would form a cycle and keep the screen alive.
    idType_->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        [weak = std::weak_ptr<CheckInUserInfoInputController>(me)](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->chooseIdType();
        }));
    panel->addSubview(idType_);
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow_gray"));
    arrow->setCenter({W - L(20), L(30)});
    panel->addSubview(arrow);

    auto makeField = [&](double top, const char* placeholder, ui::KeyboardType keyboard) {
        auto f = ui::TextField::createWithFrame({L(110), top, valueWidth - L(30), L(60)});
        f->setTextColor(qorinColor::hexColor("#7a7f83"));
        f->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
        f->setBorderStyle(ui::TextBorderStyle::None);
        // Correction and automatic capitals would alter document numbers while they are typed.
        f->setAutocorrectionType(ui::TextAutocorrectionType::No);
        f->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
        f->setBackgroundColor(ui::Color::clearColor());
        f->setPlaceholder(placeholder);
        f->setKeyboardType(keyboard);
        mutableAryTextField().push_back(f);
        panel->addSubview(f);
        return f;
    };
    textIdNumber_ = makeField(L(60), "请输入证件号", ui::KeyboardType::NumbersAndPunctuation);
    textPhoneNumber_ = makeField(L(120), "请输入手机号", ui::KeyboardType::NumberPad);

    auto contact = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    contact->setFrame({W - L(42), L(60) + L(19), L(22), L(22)});
    contact->setImage(ui::Image::imageNamed("contactIcon"), ui::ControlStateNormal);
    zelAddAction(*contact, zelAction(me, &CheckInUserInfoInputController::getFrequentCustomer));
    panel->addSubview(contact);
    // The button's centre is in the panel's coordinates; adding the panel's own top, L(6), turns
    // it into those of the panel's parent. In design units the height is 60 + 19 + 11 + 6 = 96.
    iconPoint_ = {contact->center().x, contact->center().y + L(6)};
    addSubView(panel);

    button_ = std::make_shared<RoundRectTitleButton>();
    button_->initWithFrame(RoundRectTitleButton::defaultRectAtTop(275));
    button_->setTitle(std::string("确 定"), ui::ControlStateNormal);
    zelAddAction(*button_, zelAction(me, &CheckInUserInfoInputController::buttonAction));
    addSubView(button_);

    // Only the exact text "1" brings up the guide pictures, and the reset keeps a later run of
    // this method from showing them again.
    if (showOverLay_ == "1") {
        showIntroductionView();
        showOverLay_ = "0";
    }
}

void CheckInUserInfoInputController::viewWillAppear(bool animated) {
    ZelFormViewController::viewWillAppear(animated);
    // Only at the first appearance: coming back from the pickers or the
    // journey list keeps what was picked or typed meanwhile.
    if (!filled_ && checkinData_.isDictionary()) fillFromCheckinData();
    // Set even when there was nothing to fill in, so data that arrives after the first appearance
    // does not overwrite the fields.
    filled_ = true;
}

// Each key is optional, and a missing one leaves its field as it was. The text fields must already
// exist.
void CheckInUserInfoInputController::fillFromCheckinData() {
    const ns::Value& type = checkinData_["certType"];
    if (!type.isNil()) setKind(static_cast<long>(type.integerValue()));
    if (!checkinData_["certNo"].isNil()) textIdNumber_->setText(checkinCalls::text(checkinData_["certNo"]));
    if (!checkinData_["userMobile"].isNil()) textPhoneNumber_->setText(checkinCalls::text(checkinData_["userMobile"]));
}

// A code outside 0 to 3 is ignored and the previous type stays, which keeps the code and the label
// in step.
void CheckInUserInfoInputController::setKind(long code) {
    if (code < 0 || code >= static_cast<long>(idTypes().size())) return;
    certTypeNumber_ = code;
    idType_->setText(idTypes()[static_cast<std::size_t>(code)]);
}

void CheckInUserInfoInputController::chooseIdType() {
    auto picker = IDTypeSelectViewController::create();
    picker->setDataArray(idTypes());
    picker->setDelegate(std::weak_ptr<IDTypeSelectViewControllerDelegate>(self<CheckInUserInfoInputController>()));
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

// The range is tested here as well as in setKind, because kindOf answers for any code: without the
// test, a code of 7 would keep the old type but still replace the placeholder and keyboard.
void CheckInUserInfoInputController::IDTypeSelect(long code) {
    if (code < 0 || code >= static_cast<long>(idTypes().size())) return;
    setKind(code);
    const auto kind = user_info_input_detail::kindOf(code);
    textIdNumber_->setPlaceholder(kind.placeholder);
    textIdNumber_->setKeyboardType(kind.keyboard);
}

// A traveller without a document type keeps the current one, whereas a missing number or mobile
// empties its field, so no details of a previous person remain beside the new ones.
void CheckInUserInfoInputController::selectedTraveller(const TravellerInfoPtr& traveller) {
    if (!traveller) return;
    if (traveller->certType) setKind(static_cast<long>(ns::Value(*traveller->certType).integerValue()));
    textIdNumber_->setText(traveller->certNo.value_or(""));
    textPhoneNumber_->setText(traveller->userMobile.value_or(""));
}

// Stops at the first problem and shows one alert for it: empty number, number format, empty
// mobile, then mobile format. The number's format is judged by the type code.
bool CheckInUserInfoInputController::isValid() {
    auto warn = [](const std::string& message) {
        checkinCalls::alert(std::string("提醒"), message, "确定");
        return false;
    };
    const std::string number = textIdNumber_->text(), mobile = textPhoneNumber_->text();
    // Compares the label's text, so this wording has to stay the same as the entry in idTypes.
    if (number.empty()) return warn(idType_->text() == "客票号" ? "请输入客票号" : "请输入证件号");
    if (auto problem = numberProblem(certTypeNumber_, number)) return warn(*problem);
    if (mobile.empty()) return warn("请输入手机号码");
    if (!qorinUIViewController::mobileJudgeWithString(mobile)) return warn("请输入正确的手机号码");
    return true;
}

void CheckInUserInfoInputController::buttonAction() { getCheckJourney(); }

void CheckInUserInfoInputController::getCheckJourney() {
    if (!isValid()) return;
    auto list = FunctionProxy::makeScreen("CheckAirListViewController");
    if (!list) return;
    // The keys are the same three that fillFromCheckinData reads, and certType travels as the
    // numeric code. The values are set before the push, so the list has them when it appears.
    list->setValueForKey("requestJourneyPara", ns::Value::dictionary({{"certType", certTypeNumber_},
                                                                       {"certNo", textIdNumber_->text()},
                                                                       {"userMobile", textPhoneNumber_->text()}}));
    list->setValueForKey("needRequest", ns::Value(true));
    if (auto* nav = navigationController()) nav->pushViewController(list, true);
}

void CheckInUserInfoInputController::openHistory() {
    auto history = FunctionProxy::makeScreen("CheckinHistoryListViewController");
    if (auto* nav = navigationController(); nav && history) nav->pushViewController(history, true);
}

// The answer comes back through serviceDidFinishLoad or serviceDidFailLoadWithError.
void CheckInUserInfoInputController::getFrequentCustomer() {
    checkinCalls::send(checkinCalls::kFrequentCustomer, ns::Value::dictionary({{"operatorType", "3"}}),
                       self<CheckInUserInfoInputController>());
}

void CheckInUserInfoInputController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Holds a strong reference so that the controller outlives the handling of the reply, even if
    // something in it drops the last other owner.
    auto keep = self<CheckInUserInfoInputController>();
    ZelFormViewController::serviceDidFinishLoad(service);
    if (service->serviceType() == checkinCalls::kFrequentCustomer) getFrequentCustomerSuccess(service->data());
}

void CheckInUserInfoInputController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                 const ns::ErrorPtr& error) {
    ZelFormViewController::serviceDidFailLoadWithError(service, error);
    ns::logDebug("API_CHECKIN_FREQUENTCUSTOMER failure\n");
}

// A reply can be refused at two levels: the call itself, or a resultFlag below 1 inside a
// successful call. A missing resultFlag counts as 0 and so as a refusal. With authenStatus 0 the
// user is then asked whether to authenticate; another status shows the server's own text.
void CheckInUserInfoInputController::getFrequentCustomerSuccess(const ns::Value& reply) {
    using namespace checkinCalls;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        alert(std::nullopt, r.message("获取常用旅客失败，请稍后再试"), "确定");
        return;
    }
    const ns::Value& d = r.success();
    if (code(d["resultFlag"]).value_or(0) < 1) {
        if (integer(d["authenStatus"]) != 0) {
            alert(std::nullopt, text(d["result"]), "确定");
        } else if (auto a = alert(std::nullopt, std::string("非认证用户不支持常用联系人\n是否现在认证?"), "取消",
                                  std::weak_ptr<ui::AlertViewDelegate>(self<CheckInUserInfoInputController>()), {"认证"})) {
            // The tag is how alertViewClickedButtonAtIndex recognises this question, the only
            // alert here that has the controller as its delegate.
            a->setTag(user_info_input_detail::kAuthenAlertTag);
        }
        return;
    }
    std::vector<TravellerInfoPtr> travellers;
    // Entries that are not dictionaries are skipped, and if favorates is not an array the list
    // screen opens empty.
    if (d["favorates"].isArray())
        for (const auto& record : d["favorates"].asArray())
            if (record.isDictionary()) travellers.push_back(TravellerInfo::createWithDict(record));
    auto list = TravellerListViewController::create();
    list->setDelegate(std::weak_ptr<TravellerListViewDelegate>(self<CheckInUserInfoInputController>()));
    list->setTravellerArray(std::move(travellers));
    if (auto* nav = navigationController()) nav->pushViewController(list, true);
}

// Index 0 is the cancel button and does nothing; index 1 is "认证".
void CheckInUserInfoInputController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (alert.tag() == user_info_input_detail::kAuthenAlertTag && index == 1) FunctionProxy::showWithOption(1030, ns::Value());
}

// Acts only while the mobile field, the lowest of the form, is being edited. Its bottom edge is
// measured in the scroll view's coordinates: at 260 in a view 250 high the content moves to offset
// 30, at 240 it stays put.
void CheckInUserInfoInputController::keyboardWillShow(const ns::Notification& notification) {
    ZelFormViewController::keyboardWillShow(notification);
    if (!scrollView() || !textPhoneNumber_->isFirstResponder()) return;
    const cg::Rect f = textPhoneNumber_->convertRectToView(textPhoneNumber_->bounds(), scrollView().get());
    if (f.origin.y + f.size.height > scrollView()->frame().size.height) scrollView()->setContentOffset({0, 30}, true);
}

// Sized to the whole window rather than this screen's view, because one of the pictures points at
// a button in the navigation bar.
void CheckInUserInfoInputController::showIntroductionView() {
    using user_info_input_detail::L;
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    const cg::Rect b = window->bounds();
    windowView_ = WindowIntroductionView::createWithFrame(b);
    // The drawing's arrow points up from its top right corner: it starts at the navigation bar's
    // foot, so the arrow ends on the bar's 选座记录 button, not on the status bar above it.
    windowView_->addGuidePicture(
        "seatRecordIntroWindow",
        {0, ZelUIViewController::kStatusBarHeight + ZelUIViewController::kNavigationBarHeight - L(16), b.size.width,
         L(101)});
    // Centre of the second picture, L(93) below the navigation bar. Being L(99) high, it spans
    // from 43.5 to 142.5 design units below the bar.
    const double centreY = ZelUIViewController::kStatusBarHeight + ZelUIViewController::kNavigationBarHeight + L(93);
    windowView_->addGuidePicture("contactIntroWindow", {0, centreY - L(99) / 2, b.size.width, L(99)});
    windowView_->show();
}
