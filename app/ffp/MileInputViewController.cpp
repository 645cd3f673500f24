#include "app/ffp/MileInputViewController.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/AddMileViewController.h"
#include "app/ffp/FfpCalls.h"
#include "app/storage/City.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SelectCityViewController.h"
#include "ns/DateFormatter.h"
#include "ns/Log.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(MileInputViewController, [](auto& c) {
    using S = MileInputViewController;
    c.property("userFfp", &S::userFfp, &S::setUserFfp);
})

namespace mile_input_detail {

constexpr double kRowHeight = 49, kTop = 20;
enum Row { kDate, kFlightNo, kDept, kDest, kCabin, kIdentity };

std::string dayText(ns::Date d) { return ns::formatDate(d, "yyyy-MM-dd"); }

}  // namespace mile_input_detail

ZelInputViewPtr MileInputViewController::row(long index, const char* title, const char* placeholder, bool picker,
                                             void (MileInputViewController::*action)()) {
    namespace d = mile_input_detail;
    const cg::Rect client = ZelExtend::clientRect(*this);
    const cg::Rect f = AdaptiveRectMake(0, d::kTop + d::kRowHeight * static_cast<double>(index), 320, d::kRowHeight);
    auto r = ZelInputView::createWithFrame({0, client.origin.y + f.origin.y, client.size.width, f.size.height});
    r->titleLabel()->setText(title);
    r->textField()->setPlaceholder(placeholder);
    r->textField()->setTextAlignment(ui::TextAlignment::Center);
    r->textField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    r->textField()->setReturnKeyType(ui::ReturnKeyType::Done);
    if (picker) {
        r->textField()->setEnabled(false);
        r->iconButton()->setHidden(false);
        zelAddAction(*r->iconButton(), zelAction(self<MileInputViewController>(), action));
    }
    view()->addSubview(r);
    rows_.push_back(r);
    return r;
}

void MileInputViewController::viewDidLoad() {
    namespace d = mile_input_detail;
    FfpScreen::viewDidLoad();
    setTitle("补登里程");
    flightdate_ = ns::Date::now();
    flightdateStr_ = d::dayText(flightdate_);
    mode_ = "1";
    row(d::kDate, "日期", "选择日期", true, &MileInputViewController::openCalendar)->textField()->setText(flightdateStr_);
    aryTextField_.push_back(row(d::kFlightNo, "航班号", "请输入航班号", false, nullptr)->textField());
    row(d::kDept, "起始地", "请选择起始地", true, &MileInputViewController::startCityClick);
    row(d::kDest, "目的地", "请选择目的地", true, &MileInputViewController::endCityClick);
    row(d::kCabin, "舱位", "请选择舱位", false, nullptr);
    row(d::kIdentity, "证件号", "请输入证件号", false, nullptr);
    const double top = rows_.back()->frame().maxY() + d::kTop * ZelScreenMetrics::scaleY();
    auto submitButton = std::make_shared<RoundRectTitleButton>();
    submitButton->initWithFrame(RoundRectTitleButton::defaultRectAtTop(top));
    submitButton->setTitle(std::string("提交"), ui::ControlStateNormal);
    zelAddAction(*submitButton, zelAction(self<MileInputViewController>(), &MileInputViewController::conform));
    view()->addSubview(submitButton);
}

void MileInputViewController::endEditing() {
    for (const auto& f : aryTextField_)
        if (f->isFirstResponder()) f->resignFirstResponder();
}

void MileInputViewController::openCalendar() {
    endEditing();
    auto calendar = CalendarViewController::create();
    calendar->setCalendarViewControllerDelegate(
        std::weak_ptr<CalendarViewControllerDelegate>(self<MileInputViewController>()));
    calendar->setSelectedDate(flightdate_);
    calendar->setIsFromTicket(false);
    push(calendar);
}

void MileInputViewController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    flightdate_ = date;
    flightdateStr_ = mile_input_detail::dayText(date);
    rows_[mile_input_detail::kDate]->textField()->setText(flightdateStr_);
}

void MileInputViewController::startCityClick() { cityClicked(0); }
void MileInputViewController::endCityClick() { cityClicked(1); }

void MileInputViewController::cityClicked(long which) {
    endEditing();
    if (which != 0 && which != 1) return;
    cityRow_ = which + 1;
    push(SelectCityViewController::createWithCityType(1, std::weak_ptr<SelectCityDelegate>(self<MileInputViewController>())));
}

void MileInputViewController::getCity(const std::shared_ptr<City>& city) {
    namespace d = mile_input_detail;
    if (!city || (cityRow_ != 1 && cityRow_ != 2)) return;
    const bool departure = cityRow_ == 1;
    rows_[departure ? d::kDept : d::kDest]->textField()->setText(city->cNbabla.value_or(""));
    (departure ? deptCode_ : destCode_) = city->cityCode.value_or("");
}

void MileInputViewController::conform() {
    endEditing();
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("确定要添加吗？"),
                                            std::weak_ptr<ui::AlertViewDelegate>(self<MileInputViewController>()),
                                            std::string("取消"), {"确定"});
}

void MileInputViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    if (index == 1) submit();
}

bool MileInputViewController::identyCardJudgeWithString(const std::string& text) {
    return qorinUIViewController::identyCardJudgeWithString(text);
}

void MileInputViewController::submit() {
    namespace d = mile_input_detail;
    flightDate_ = rows_[d::kDate]->textField()->text();
    flightNo_ = rows_[d::kFlightNo]->textField()->text();
    cartid_ = rows_[d::kIdentity]->textField()->text();
    classType_ = rows_[d::kCabin]->textField()->text();
    const char* problem = flightDate_.empty()                   ? "请选择航班日期"
                          : flightNo_.empty()                   ? "请填写航班号"
                          : deptCode_.empty()                   ? "请选择航班起始地"
                          : destCode_.empty()                   ? "请填写航班目的地"
                          : classType_.empty()                  ? "请填写舱位"
                          : !identyCardJudgeWithString(cartid_) ? "证件号格式不正确"
                                                                : nullptr;
    if (problem) {
        ffpCalls::alert(problem);
        return;
    }
    send(ffpCalls::kMakeUp, ns::Value::dictionary({{"flightNo", flightNo_},
                                                   {"ffpno", userFfp_ ? userFfp_->ffpNum : ""},
                                                   {"flightDate", flightDate_},
                                                   {"deptCode", deptCode_},
                                                   {"classType", classType_},
                                                   {"destCode", destCode_},
                                                   {"mode", mode_},
                                                   {"cartid", cartid_}}),
         2);
}

void MileInputViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != ffpCalls::kMakeUp) return;
    const ServerReply r(reply);
    if (ffpCalls::failedWithAlert(r, "补登失败，请稍后再试")) return;
    const ns::Value& pdata = r.success();
    if (reply_values::code(pdata["resultCode"]) == 0) {
        ffpCalls::alert(AddMileViewController::kClaimSent);
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    const std::string why = pdata["resultMsg"].stringValue();
    ffpCalls::alert(why.empty() ? "补登失败，请稍后再试" : why);
}

void MileInputViewController::callEnded(long api, bool cancelled) {
    if (api == ffpCalls::kMakeUp && !cancelled) ns::logDebug(" API_MAKEUPMILEAGE failure\n");
}
