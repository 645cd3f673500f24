/*
 * Shows three text rows, filled with the trip's present seat, cabin and gate, and sends what the
 * traveller typed as an edit request. The button runs editFlight, which has checkFields turn the
 * texts into parameters or an error message; a message stops the request. The reply arrives in
 * serviceDidFinishLoad, which passes replies of the edit service on to editFlightSuccess for the
 * alert.
 */
#include "app/journey/JourneyEditViewController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/services/CommonUtil.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/ZelInputView.h"

ZEL_DEFINE_CLASS(JourneyEditViewController)

namespace journey_edit_detail {

// Each row is 57 high, so the callers step y by 57: 0, 57, 114. The form becomes the text field's
// delegate, which is what brings the return key to textFieldShouldReturn.
std::shared_ptr<ZelInputView> row(JourneyEditViewController& form, double y, const char* title,
                                  const char* placeholder) {
    auto input = ZelInputView::createWithFrame(AdaptiveRectMake(0, y, 320, 57));
    input->titleLabel()->setText(title);
    input->textField()->setPlaceholder(placeholder);
    input->textField()->setDelegate(form.self<JourneyEditViewController>());
    input->arrowImageView()->setHidden(true);
    form.addSubView(input);
    return input;
}

// A nil or empty value leaves the field untouched, so its placeholder stays visible.
void prefill(ZelInputView& input, const ns::Value& value) {
    const std::optional<std::string> text = value.isNil() ? std::nullopt : std::optional(value.stringValue());
    if (!CommonUtil::isNullOrEmptyString(text)) input.textField()->setText(*text);
}

}  // namespace journey_edit_detail

void JourneyEditViewController::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    using journey_edit_detail::row;
    setTitle("行程详细信息");
    seatInputView_ = row(*this, 0, "座位号", "请输入座位号");
    cabinInputView_ = row(*this, 57, "舱位等级", "请输入代表舱位等级的字母");
    cabinInputView_->textField()->setReturnKeyType(ui::ReturnKeyType::Done);
    mutableAryTextField().push_back(cabinInputView_->textField());
    checkinInputView_ = row(*this, 114, "登机口", "12A");
    checkinInputView_->textField()->setReturnKeyType(ui::ReturnKeyType::Done);
    mutableAryTextField().push_back(checkinInputView_->textField());

    addBtn_ = RoundRectTitleButton::createWithFrame(AdaptiveRectMake(10, 308, 302, 42));
    addBtn_->setTitle(std::string("完成"), ui::ControlStateNormal);
    addBtn_->layer()->setBorderWidth(0);
    addBtn_->addTarget(self<JourneyEditViewController>(), &JourneyEditViewController::editFlight,
                       ui::ControlEventTouchUpInside);
    addSubView(addBtn_);

    // Runs after all three rows exist, since prefill takes them by reference. The keys are the
    // ones checkFields writes, so an unchanged field is sent back under the key it came from.
    journey_edit_detail::prefill(*seatInputView_, data()["pseatnum"]);
    journey_edit_detail::prefill(*cabinInputView_, data()["pcabin"]);
    journey_edit_detail::prefill(*checkinInputView_, data()["pboardinggatenum"]);
}

// Checks in the order seat, cabin, gate and stops at the first wrong format, dropping what was
// gathered so far. An empty text is not an error: its key is left out. With seat "12A" accepted
// and the other two empty, the result holds pseatnum and, if the trip has one, pid. Three empty
// texts still give a dictionary, not a message.
JourneyEditViewController::Checked JourneyEditViewController::checkFields(const std::string& seat,
                                                                          const std::string& cabin,
                                                                          const std::string& gate,
                                                                          const ns::Value& trip) {
    using namespace qorinUIViewController;
    ns::Value params = ns::Value::dictionary({});
    if (!CommonUtil::isNullOrEmptyString(seat)) {
        if (!letterOrNumJudgeWithString(seat)) return {std::nullopt, "格式不正确，请输入正确的座位号"};
        params.set("pseatnum", ns::Value(seat));
    }
    if (!CommonUtil::isNullOrEmptyString(cabin)) {
        if (!cabinJudgeWithString(cabin)) return {std::nullopt, "格式不正确，请输入正确的舱位号"};
        params.set("pcabin", ns::Value(cabin));
    }
    if (!CommonUtil::isNullOrEmptyString(gate)) {
        if (!checkinJudgeWithString(gate)) return {std::nullopt, "格式不正确，请输入正确的登机口"};
        params.set("pboardinggatenum", ns::Value(gate));
    }
    if (!trip["pid"].isNil()) params.set("pid", trip["pid"]);
    // Callers tell success by params being set; the message is empty then.
    return {params, std::string()};
}

void JourneyEditViewController::editFlight() {
    const Checked checked = checkFields(seatInputView_->textField()->text(), cabinInputView_->textField()->text(),
                                        checkinInputView_->textField()->text(), data());
    if (!checked.params) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, checked.message, {}, "确定");
        return;
    }
    // The service number sent here is the one serviceDidFinishLoad compares with, so the two must
    // stay the same constant.
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", ns::Value(kEditService)}, {"APIKey", ns::Value("API_EDIT_ADDEDFLIGHT")}}),
        *checked.params, self<JourneyEditViewController>(), 2);
}

// Handles refusals as well as success. The trip counts as saved only when the reply succeeded and
// its inner status is 1; a successful reply with another status gets the failure alert.
void JourneyEditViewController::editFlightSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const bool saved = r.succeeded() && reply_values::code(r.success()["status"]) == 1;
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, saved ? "保存成功" : r.message("保存失败，请稍后再试"), {},
                                            "确定");
}

void JourneyEditViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    // Replies of other services are left to the base class.
    if (service && service->serviceType() == kEditService) editFlightSuccess(service->data());
}

std::optional<bool> JourneyEditViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}
