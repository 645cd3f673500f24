/*
 * Asks for the order number that belongs to a ticket number set by the previous step, and sends
 * the two together. The ticket number must be set before the view loads, because viewDidLoad
 * copies it into the form once. The reply comes through serviceDidFinishLoad to ticketSuccess,
 * which shows either the submitted alert or the reason for failure.
 */
#include "app/journeyentry/AddSecondViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/ZelInputView.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(AddSecondViewController)

void AddSecondViewController::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    setTitle("添加行程");
    // Weak, because the form's controls belong to this screen and keep the callbacks; a strong
    // pointer would make the screen own itself.
    std::weak_ptr<AddSecondViewController> weak = self<AddSecondViewController>();
    auto form = journey_entry::buildOrderForm(
        *this, ticketNumber_,
        [weak] {
            if (auto s = weak.lock()) s->goToActivityViewController();
        },
        [weak] {
            if (auto s = weak.lock()) s->buttonClick();
        });
    contentLabel_ = form.contentLabel;
    orderInputView_ = form.orderInputView;
}

void AddSecondViewController::goToActivityViewController() {
    journey_entry::openHelpPage(*this, "/activity/ticketInfo/resv.html", "订单号");
}

void AddSecondViewController::buttonClick() {
    hideKeyboard();
    const std::string order = ns::trimWhitespaceAndNewlines(orderInputView_->textField()->text());
    // Checked after trimming, so blanks alone stop here and nothing is sent.
    if (order.empty()) {
        journey_entry::alert("订单号不能为空，请输入正确的订单号");
        return;
    }
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", ns::Value(kService)}, {"APIKey", ns::Value("API_WEB_ADDFLIGHT")}}),
        ns::Value::dictionary({{"tktnum", ns::Value(ticketNumber_)}, {"orderid", ns::Value(order)}}),
        self<AddSecondViewController>(), 2);
}

void AddSecondViewController::ticketSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // Read before success is known, but a status of 1 counts only together with ok; a failed call
    // always ends in the failure alert, whatever status it carries.
    const long status = r.success()["status"].intValue();
    const bool ok = r.succeeded();
    if (ok && status == 1) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("行程提交成功，请等待审核"),
                                                std::weak_ptr<ui::AlertViewDelegate>(self<AddSecondViewController>()),
                                                std::string("查看"), {"继续添加"});
    } else if (!ok || status == -1) {
        journey_entry::alert(journey_entry::failureText(r, journey_entry::kAddFailedText));
    }
}

void AddSecondViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 0 is "查看" and index 1 "继续添加", in the order given to the alert above; the second goes
    // back to the ticket-number step.
    if (index == 0) journey_entry::push(*this, FunctionProxy::makeScreen("JourneyAddingViewController"));
    if (index == 1) popToController("AddJourneyViewController", true);
}

void AddSecondViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    // The type check keeps replies of other services away from ticketSuccess.
    if (service && service->serviceType() == kService) ticketSuccess(service->data());
}
