/*
 * Sends the car screens' calls and puts their outcomes into words. A call goes through invoke,
 * which takes the hook when one is set and the request entry's handler otherwise; askFlightStatus
 * only builds its parameters and goes the same way. When a call ends badly, failureText picks the
 * text and showFailureAlert shows it, taking its delegate weakly. The other functions check the
 * shape of a trip list and build the labels and panels of the screens.
 */
#include "app/car/MySpinCalls.h"

#include <vector>

#include "ZelCore/Network/RequestEntrySupport.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Font.h"

namespace myspincar {

namespace calls_detail {
InvokeHook& hook() {
    // Built on first use and handed out by reference, so setInvokeHook writes the same object that
    // invoke reads.
    static InvokeHook h;
    return h;
}
// A test's calls, kept while its hook is set: a test may answer one more than once.
std::vector<std::shared_ptr<ZelRequestAdapter>>& caught() {
    static std::vector<std::shared_ptr<ZelRequestAdapter>> calls;
    return calls;
}
}  // namespace calls_detail

ns::Value flightStatusApi() {
    return ns::Value::dictionary({{"API", 58}, {"APIKey", "API_FLIGHTSTATUS_SEARCHBYFLIGHTNOFOSPIN"}});
}

bool askFlightStatus(const std::string& flightNo, std::string date, const std::string& from, const std::string& to,
                     const std::shared_ptr<ZelServiceDelegate>& delegate) {
    // The date came by value, so the caller's text stays as it was: "2024-03-09" goes out as
    // "20240309".
    std::erase(date, '-');
    return invoke(flightStatusApi(),
                  ns::Value::dictionary({{"rflycode", flightNo}, {"rdate", date}, {"rstartcity", from}, {"rendcity", to}}),
                  delegate, 0);
}

bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType) {
    // A test's call still ends through the request entry's adapter, which
    // drops a reply asked under an earlier session.
    if (auto& h = calls_detail::hook()) {
        h(api, params, calls_detail::caught().emplace_back(ZelRequestAdapter::createWithDelegate(delegate)),
          loadingType);
        // With a hook the answer is true whatever the hook does; only the real handler can report
        // a call that could not go.
        return true;
    }
    return ZelRequestHandler::invoke(api, params, delegate, loadingType);
}

void setInvokeHook(InvokeHook h) {
    calls_detail::hook() = std::move(h);
    // Runs for a new hook as well as for nullptr, so adapters made under the former hook are let
    // go.
    calls_detail::caught().clear();
}

void showFailureAlert(const std::string& message, std::weak_ptr<myspin::AlertViewDelegate> delegate) {
    myspin::AlertView::createWithTitle("获取行程失败", message, std::move(delegate), std::string("取消"),
                                       std::string("重试"))
        ->show();
}

std::string failureText(const ZelService& service, const ns::ErrorPtr& error) {
    // The server's message wins over the error. Without one, a null error or one of another domain
    // gives the busy text.
    if (auto message = request_entry::errorBlockMessage(service.data())) return *message;
    return error && error->domain() == ns::kURLErrorDomain ? kNoNetworkText : kServerBusyText;
}

bool readableTrips(const ns::Value& list, const char* flightKey, const char* entryKey) {
    if (!list.isArray()) return false;
    // An empty list skips the loop and counts as readable.
    for (const ns::Value& entry : list.asArray()) {
        const ns::Value& trip = entryKey ? entry[entryKey] : entry;
        if (!trip.isDictionary() || !trip[flightKey].isString()) return false;
    }
    return true;
}

ui::Color hex(const char* text) { return qorinColor::hexColor(text); }

ui::LabelPtr label(const cg::Rect& frame, double fontSize, const ui::Color& color, ui::TextAlignment alignment,
                   const std::string& text) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setText(text);
    return l;
}

void framePanel(ui::View& panel) {
    panel.setBackgroundColor(hex("#18191d"));
    panel.layer()->setBorderColor(hex("#3a3d50"));
    panel.layer()->setBorderWidth(2);
    panel.layer()->setCornerRadius(4);
}

}  // namespace myspincar
