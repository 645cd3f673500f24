/*
 * Watches the page's navigations for a command URL, and turns the result command into a check-in
 * request for the passenger set beforehand. The data travels from
 * webViewShouldStartLoadWithRequest through checkinRequest to the server, and the reply comes back
 * through serviceDidFinishLoad to checkinReply. That method either pushes the result screen or
 * shows an alert whose closing pops this one. The passenger must be set before the page reports
 * its result, because a command that arrives without one is dropped.
 */
#include "app/checkin/CheckinCodeInputWebViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/BoardingPassModel.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinResultInfoViewController.h"
#include "app/services/ProductHosts.h"
#include "app/tools/InvokedUrlCommand.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/String.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(CheckinCodeInputWebViewController, [](auto& c) {
    using S = CheckinCodeInputWebViewController;
    c.property("passengerInfo", &S::passengerInfo, &S::setPassengerInfo);
})

namespace checkin_code_detail {

// An address whose origin cannot be read matches nothing, not even itself, so an empty page
// address never passes. Two paths on one host match, but a different port or scheme does not.
bool sameOrigin(const std::string& a, const std::string& b) {
    auto x = productHosts::originOf(a), y = productHosts::originOf(b);
    return x && y && x->scheme == y->scheme && x->host == y->host && x->port == y->port;
}

}  // namespace checkin_code_detail

std::string CheckinCodeInputWebViewController::pageURL() const {
    return webView() ? webView()->currentURL() : std::string();
}

std::optional<bool> CheckinCodeInputWebViewController::webViewShouldStartLoadWithRequest(wk::WebView&,
                                                                                       const ns::URLRequest& request,
                                                                                       wk::NavigationType) {
    // Ordinary links load as usual; only command URLs go through the checks below.
    if (!isCommandURL(request.URL())) return true;
    // The page now shown is compared with the address this screen was opened with, so a page
    // reached by following a link elsewhere cannot trigger a check-in. Its command is swallowed
    // without a load.
    if (!checkin_code_detail::sameOrigin(pageURL(), url())) return false;
    auto command = InvokedUrlCommand::newFromUrl(request.URL());
    // The command name is compared without regard to case, and a result command without "data"
    // does nothing.
    if (ns::lowercaseString(command->command()) == ns::lowercaseString(kResultCommand))
        if (auto data = command->option("data")) checkinRequest(*data);
    return false;
}

ns::Value CheckinCodeInputWebViewController::checkinParams(const PassengerInfo& p, const std::string& data) {
    ns::Value message = ns::Value::emptyDictionary();
    const std::pair<const char*, const PassengerInfo::Text*> fields[] = {
        {"tktNo", &p.tktNum},   {"coupon", &p.coupon},
        {"ffpType", &p.ffpType}, {"ffpNum", &p.ffpNum},
        {"reservedSeatNum", &p.reservedSeatNum}, {"selectedSeatNum", &p.selectedSeatNum}};
    // Fields the passenger lacks are left out rather than sent empty: with only tktNum and coupon
    // set, the message holds just tktNo and coupon.
    for (const auto& [key, value] : fields)
        if (*value) message.set(key, **value);
    return ns::Value::dictionary({{"c2sPaCheckInMessages", ns::Value::array({message})}, {"dataFromH5", data}});
}

void CheckinCodeInputWebViewController::checkinRequest(const std::string& data) {
    if (!passengerInfo_) return;
    checkinCalls::send(checkinCalls::kCheckin, checkinParams(*passengerInfo_, data),
                       self<CheckinCodeInputWebViewController>());
}

void CheckinCodeInputWebViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void CheckinCodeInputWebViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Holds the screen alive until the end of the method, whatever the reply handling does to the
    // navigation stack.
    auto keep = self<CheckinCodeInputWebViewController>();
    if (service->serviceType() == checkinCalls::kCheckin) checkinReply(service->data());
    LoadingView::getInstance()->hiddenLoading(service);
}

// The checks run from the outside in: the call itself, the verification code, the check-in's own
// errCode, then the passenger entries. Each failure returns with an alert that has this screen as
// its delegate.
void CheckinCodeInputWebViewController::checkinReply(const ns::Value& reply) {
    using namespace checkinCalls;
    auto me = std::weak_ptr<ui::AlertViewDelegate>(self<CheckinCodeInputWebViewController>());
    const ServerReply r(reply);
    if (!r.succeeded()) return sayNoSeatResult(r, "选座", me);
    const ns::Value& d = r.success();
    // Anything but 1 counts as a wrong code, a missing flag included, so this has to come before
    // errCode, which passes when absent.
    if (code(d["isAuthCodeCorrect"]) != 1) {
        alert(std::string("验证码错误"), std::nullopt, "确定", me);
        return;
    }
    if (code(d["errCode"], 0) != 0) {
        alert(std::string("选座失败"), text(d["errMsg"]), "取消", me);
        return;
    }
    if (!namesItsPassengers(d["passengerInfos"])) return sayNoSeatResult(r, "选座", me);
    std::vector<PassengerInfoPtr> results;
    const ns::Value& trip = d["checkinTravelInfo"];
    if (d["passengerInfos"].isArray())
        for (const auto& e : d["passengerInfos"].asArray()) {
            if (!e.isDictionary()) continue;
            auto p = PassengerInfo::create();
            p->takeKeys(e, {"resultCode", "resultMsg", "paSeatNum", "passengerName", "coupon", "ffpNum", "boardingNumber",
                            "tktNum", "solution", "errorDes"});
            // The flight belongs to the trip, not to the passenger entry, so every record gets the
            // same flight, date and airports. The trip's "fltno" is stored under flightNum.
            p->takeKey("flightNum", trip, "fltno");
            p->takeKeys(trip, {"flightDate", "deptCode", "destCode"});
            results.push_back(p);
        }
    auto result = CheckinResultInfoViewController::create();
    result->setSourceType(0);
    result->setResultArray(std::move(results));
    result->setIsNeedAddFavorite(integer(d["isNeedAddFavorite"]));
    result->setBoardingPass(BoardingPassModel::createWithOffer(d["boardingPass"]));
    result->setPaAttention(text(d["paAttention"]));
    if (auto* nav = navigationController()) nav->pushViewController(result, true);
}

// Every alert of checkinReply ends here, so any failure returns the user to the previous screen
// whichever button was pressed.
void CheckinCodeInputWebViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
