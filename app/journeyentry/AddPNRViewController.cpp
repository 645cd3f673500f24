/*
 * Collects an order number for a trip, sends it together with whatever is known of the ticket and
 * flight, and reacts to the status in the reply. What is known comes from three places the caller
 * fills before the view loads: ticketNumber_, flystatus_ and data(). otherClicked is the common
 * way on to a proof screen, reached both from the manual button and from status 3. After an
 * accepted trip, the alert's delegate method decides between the list of trips and a new start.
 */
#include "app/journeyentry/AddPNRViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/journeyentry/AddFourthViewController.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/journeyentry/JourneyInputViewController.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/ZelInputView.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(AddPNRViewController)

void AddPNRViewController::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    setTitle("添加行程");
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    auto me = self<AddPNRViewController>();

    // The form's controls keep these callbacks, and the screen owns the controls; weak pointers
    // avoid a cycle that would never release the screen.
    std::weak_ptr<AddPNRViewController> weak = me;
    auto form = journey_entry::buildOrderForm(
        *this, ticketNumber_.value_or(""),
        [weak] {
            if (auto s = weak.lock()) s->goToActivityViewController();
        },
        [weak] {
            if (auto s = weak.lock()) s->buttonClick();
        });
    contentLabel_ = form.contentLabel;
    orderInputView_ = form.orderInputView;
    const ns::Value& ticket = data()["ticketnum"];
    // The label's text comes from ticketNumber_, but whether it shows depends on "ticketnum" in
    // data(). A caller that wants the number visible has to set both; an absent, nil or "--" entry
    // hides the label.
    contentLabel_->setHidden(!ticket.exists() || ticket.isNil() || ticket.stringValue() == "--");

    auto manual = ui::Button::buttonWithType(ui::ButtonType::Custom);
    manual->setFrame({0, H - 20 - 44 - 42, W, 15});
    manual->setTitle(std::string("人工审核方式添加"), ui::ControlStateNormal);
    manual->setTitleColor(qorinColor::hexColor("#53ab3a"), ui::ControlStateNormal);
    manual->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // It acts as soon as it is touched.
    zelAddAction(*manual, zelAction(me, &AddPNRViewController::otherClicked), ui::ControlEventTouchDown);
    addSubView(manual);
}

void AddPNRViewController::goToActivityViewController() {
    journey_entry::openHelpPage(*this, "/activity/ticketInfo/resv.html", "订单号");
}

void AddPNRViewController::buttonClick() {
    hideKeyboard();
    // The trimmed text is both tested and sent, so an entry of blanks alone counts as empty and no
    // request is made.
    const std::string order = ns::trimWhitespaceAndNewlines(orderInputView_->textField()->text());
    if (order.empty()) {
        journey_entry::alert("订单号不能为空，请输入正确的订单号");
        return;
    }
    ns::Value params = ns::Value::emptyDictionary();
    // Without a ticket number the parameter is left out altogether, not sent as an empty string.
    if (ticketNumber_) params.set("tktnum", *ticketNumber_);
    params.set("orderid", order);
    // The input may be something other than a dictionary, so its type is checked before the
    // lookups. Each flight member is copied only if present, under another name: "pflycode" goes
    // out as "flightno" and "rdate" as "flightdate".
    if (data().isDictionary()) {
        if (data()["pflycode"].exists()) params.set("flightno", data()["pflycode"]);
        if (data()["rdate"].exists()) params.set("flightdate", data()["rdate"]);
    }
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", ns::Value(kService)}, {"APIKey", ns::Value("API_PNR_ADDFLIGHT")}}), params,
        self<AddPNRViewController>(), 2);
}

void AddPNRViewController::otherClicked() {
    // A flight record decides the route: with one, its fields are shown read-only on the proof
    // screen; without one, the traveller fills in the manual input.
    if (flystatus_) {
        auto proof = AddFourthViewController::create();
        // Each field passes through journey_entry::text, so the proof screen receives plain
        // strings under the keys it looks up.
        auto text = [](const ns::Value& v) { return ns::Value(journey_entry::text(v)); };
        proof->setData(ns::Value::dictionary({{"pflycode", text(flystatus_->flightNo())},
                                              {"pairport1", text(flystatus_->deptAirportName())},
                                              {"pairport2", text(flystatus_->destAirportName())},
                                              {"pplantime1", text(flystatus_->std())},
                                              {"pplantime2", text(flystatus_->sta())},
                                              {"pdate1", text(flystatus_->deptFlightDate())}}));
        journey_entry::push(*this, proof);
        return;
    }
    auto manual = JourneyInputViewController::create();
    // The input is handed on unchanged, so the manual screen starts from the same ticket number,
    // flight and date keys as this one.
    manual->setData(data());
    journey_entry::push(*this, manual);
}

void AddPNRViewController::ticketSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        journey_entry::alert(journey_entry::failureText(r, journey_entry::kAddFailedText));
        return;
    }
    const long status = r.success()["status"].intValue();
    // The server asks for proof here, which takes the same path as a tap on the manual button.
    if (status == 3) {
        otherClicked();
    } else if (status == 1) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("行程提交成功，请等待审核"),
                                                std::weak_ptr<ui::AlertViewDelegate>(self<AddPNRViewController>()),
                                                std::string("查看"), {"继续添加"});
    } else if (status < 0) {
        // The call itself succeeded but the trip was refused; the text is obtained the same way as
        // for a failed call, with kAddFailedText as the fallback.
        journey_entry::alert(journey_entry::failureText(r, journey_entry::kAddFailedText));
    }
}

void AddPNRViewController::adding() {
    journey_entry::push(*this, FunctionProxy::makeScreen("JourneyAddingViewController"));
}

void AddPNRViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // The indexes follow the button order of the alert in ticketSuccess: "查看" is 0, "继续添加" is 1.
    // The second returns to the ticket-number step instead of opening another copy of it.
    if (index == 0) adding();
    if (index == 1) popToController("AddJourneyViewController", true);
}

void AddPNRViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelFormViewController::serviceDidFinishLoad(service);
    // Only a reply of this screen's own service is read as an answer to the order number.
    if (service && service->serviceType() == kService) ticketSuccess(service->data());
}
