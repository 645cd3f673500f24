#include "app/subscription/SubscribeInputViewController.h"

#include <algorithm>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/SubFlightStatus.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(SubscribeInputViewController, [](auto& c) {
    using S = SubscribeInputViewController;
    c.property("subFlightStatus", &S::subFlightStatusValue, &S::setSubFlightStatusValue).input();
})

using subscription::d;

namespace subscribe_input {
std::string withoutAny(const std::string& text, const std::string& drop) {
    std::string out;
    for (char c : text)
        if (drop.find(c) == std::string::npos) out += c;
    return out;
}
constexpr const char* kWhite = " \t\r\n\v\f";
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}
}  // namespace subscribe_input

ns::Value SubscribeInputViewController::subFlightStatusValue() const { return ns::Value(subFlightStatus); }
void SubscribeInputViewController::setSubFlightStatusValue(ns::Value v) {
    subFlightStatus = v.isObject() ? v.objectAs<SubFlightStatus>() : nullptr;
}

std::string SubscribeInputViewController::cleanedMobile(const std::string& text) {
    std::string t = text;
    for (auto at = t.find("+86"); at != std::string::npos; at = t.find("+86")) t.erase(at, 3);
    t = subscribe_input::withoutAny(t, "-() ");
    return subscribe_input::withoutAny(t, subscribe_input::kWhite);
}

bool SubscribeInputViewController::checkPerson(const std::string& name, const std::string& mobile) {
    const char* problem = name.empty()     ? "请您输入好友姓名:)"
                          : mobile.empty() ? "请您输入好友手机号:)"
                                           : nullptr;
    if (problem) {
        flightsearch::alert("航班动态", problem, "确定");
        return false;
    }
    if (!mobileJudgeWithString(mobile)) {
        flightsearch::alert("", "请输入正确的手机号码", "确定");
        return false;
    }
    return true;
}

std::string SubscribeInputViewController::cleanedName(const std::string& text) {
    return subscribe_input::trimmed(text);
}

void SubscribeInputViewController::fillFromPerson(const ab::Person& person, std::int32_t property,
                                                  std::int32_t identifier, ui::TextField& name,
                                                  ui::TextField& mobile) {
    name.setText(person.lastName + person.firstName);
    if (property != ab::kPersonPhoneProperty) return;
    const auto index = static_cast<std::size_t>(identifier < 0 ? 0 : identifier);
    if (index < person.phones.size())
        mobile.setText(subscribe_input::withoutAny(subscribe_input::withoutAny(person.phones[index].value, "-() "),
                                                   subscribe_input::kWhite));
}

bool SubscribeInputViewController::mobileJudgeWithString(const std::string& text) {
    return text.size() == 11 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void SubscribeInputViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("为他人订阅");
    auto me = self<SubscribeInputViewController>();
    auto contact = UIUtils::getButton({0, 0, d(21), d(21)}, "subscribe_forother_contact", "",
                                      zelAction(me, &SubscribeInputViewController::buttonAction));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(contact));
    const auto client = ZelExtend::clientRect(*this);
    const double w = ZelScreenMetrics::screenWidth();
    auto font17 = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17));
    auto panel = ui::View::create();
    panel->setFrame({0, client.origin.y + d(7), w, d(108)});
    panel->setBackgroundColor(ui::Color::whiteColor());
    auto row = [&](const char* title, const char* colour, const char* placeholder, double y) {
        panel->addSubview(UIUtils::getLabel({d(20), y, d(80), d(54)}, font17, qorinColor::hexColor(colour),
                                            ui::TextAlignment::Left, title));
        auto field = ui::TextField::create();
        field->setFrame({d(100), y, w - d(120), d(54)});
        field->setFont(font17);
        field->setPlaceholder(placeholder);
        panel->addSubview(field);
        return field;
    };
    txtName = row("姓    名", "5e5e5e", "请输入姓名", 0);
    txtMobile = row("手机号", "#454545", "请输入手机号", d(54));
    txtMobile->setKeyboardType(ui::KeyboardType::NumberPad);
    auto line = ui::View::create();
    line->setFrame({0, d(54), w, 0.5});
    line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    panel->addSubview(line);
    view()->addSubview(panel);

    auto confirm = ui::Button::buttonWithType(ui::ButtonType::Custom);
    confirm->setFrame({d(20), client.origin.y + d(179), w - d(40), d(40)});
    confirm->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    confirm->setTitle(std::string("确认添加"), ui::ControlStateNormal);
    confirm->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    confirm->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(20)));
    confirm->layer()->setCornerRadius(2);
    zelAddAction(*confirm, zelAction(me, &SubscribeInputViewController::subscribe));
    view()->addSubview(confirm);
    auto font15 = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(15));
    const double hintTop = confirm->frame().origin.y + d(40) + d(40);
    view()->addSubview(UIUtils::getLabel({0, hintTop, w, d(20)}, font15, qorinColor::hexColor("858585"),
                                         ui::TextAlignment::Center, "订阅后会将航班信息以短信的"));
    view()->addSubview(UIUtils::getLabel({0, hintTop + d(30), w, d(20)}, font15, qorinColor::hexColor("858585"),
                                         ui::TextAlignment::Center, "形式发送至您订阅的联系人手机"));
}

void SubscribeInputViewController::buttonAction() {
    view()->endEditing(true);
    auto weak = weakSelf<SubscribeInputViewController>();
    ab::AddressBook::requestAccess([weak](bool) {
        auto s = weak.lock();
        if (!s) return;
        auto picker = ab::PeoplePickerNavigationController::createPicker();
        picker->setPeoplePickerDelegate(s);
        s->presentViewController(picker, true);
    });
}

void SubscribeInputViewController::peoplePickerDidSelectPersonProperty(ab::PeoplePickerNavigationController& picker,
                                                                      const ab::Person& person, std::int32_t property,
                                                                      std::int32_t identifier) {
    fillFromPerson(person, property, identifier, *txtName, *txtMobile);
    picker.dismissViewControllerAnimated(true);
}

void SubscribeInputViewController::peoplePickerNavigationControllerDidCancel(ab::PeoplePickerNavigationController& p) {
    p.dismissViewControllerAnimated(true);
}

void SubscribeInputViewController::subscribe() {
    const std::string name = cleanedName(txtName->text());
    txtMobile->setText(cleanedMobile(txtMobile->text()));
    const std::string mobile = txtMobile->text();
    txtName->resignFirstResponder();
    txtMobile->resignFirstResponder();
    subscibe(name, mobile);
}

void SubscribeInputViewController::subscibe(const std::string& name, const std::string& mobile) {
    if (!checkPerson(name, mobile) || !subFlightStatus) return;
    subFlightStatus->name = name;
    subFlightStatus->mobile = mobile;
    subFlightStatus->recvrole = "0";
    const auto& f = *subFlightStatus;
    flightsearch::invoke(flightsearch::ownSubscribeApi(),
                         ns::Value::dictionary({{"type", 0},
                                                {"flightNo", f.flightNo.value_or("")},
                                                {"deptFlightDate", f.flightDate.value_or("")},
                                                {"deptAirportCode", f.depCity.value_or("")},
                                                {"destAirportCode", f.arrCity.value_or("")},
                                                {"name", name},
                                                {"mobile", mobile}}),
                         self<SubscribeInputViewController>(), 2);
}

void SubscribeInputViewController::subscribeSuccess(const ns::Value& reply) {
    if (!subFlightStatus) return;
    const ServerReply r(reply);
    if (!r.succeeded()) return flightsearch::alert("航班动态", r.message(subscription::kSaveFailed), "确定");
    using Result = FlightFollowHelper::Result;
    const auto result = FlightFollowHelper::resultOfCode(reply_values::code(r.success()["result"]).value_or(0));
    const long long subId = subscription::subIdValue(r.success()["subId"]);
    if (result == Result::Duplicate) return CustomAlertView::getInstance()->show("航班动态重复订阅");
    if (result != Result::Followed || subId == 0)
        return flightsearch::alert("航班动态", FlightFollowHelper::messageFor(result == Result::Followed ? Result::Failed : result), "确定");
    if (!subscription::storeForOther(*subFlightStatus, subId))
        return flightsearch::alert("航班动态", subscription::kSaveFailed, "确定");
    CustomAlertView::getInstance()->show("为他人订阅成功");
    subscription::popToSubscribeList(navigationController());
}

void SubscribeInputViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void SubscribeInputViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading();
    if (service->serviceType() == 67) subscribeSuccess(service->data());
}

void SubscribeInputViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&,
                                                              const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading();
}

void SubscribeInputViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>&) {
    LoadingView::getInstance()->hiddenLoading();
}
