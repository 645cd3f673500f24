#include "app/car/MySpinCalls.h"

#include <set>

#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Font.h"

namespace myspincar {

namespace calls_detail {
InvokeHook& hook() {
    static InvokeHook h;
    return h;
}

std::string session() { return LocalDataManager::getSID().value_or(""); }

// One call of a car screen, bound to the session it was asked under. It
// lives in the set below until the call ends, so its delegate need not
// keep it (a test's call, until the test's hook goes: it may be answered
// more than once).
class SessionCall : public ZelServiceDelegate, public std::enable_shared_from_this<SessionCall> {
public:
    explicit SessionCall(std::weak_ptr<ZelServiceDelegate> target) : target_(std::move(target)), session_(session()) {}

    static std::set<std::shared_ptr<SessionCall>>& live() {
        static std::set<std::shared_ptr<SessionCall>> calls;
        return calls;
    }
    void ended() {
        if (!hook()) live().erase(shared_from_this());
    }

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& s) override {
        if (auto t = target()) t->serviceDidStartLoad(s);
    }
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& s) override {
        const auto keep = shared_from_this();
        ended();
        if (auto t = target()) t->serviceDidFinishLoad(s);
    }
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& s, const ns::ErrorPtr& error) override {
        const auto keep = shared_from_this();
        ended();
        if (auto t = target()) t->serviceDidFailLoadWithError(s, error);
    }
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& s) override {
        const auto keep = shared_from_this();
        ended();
        if (auto t = target()) t->serviceDidCancelLoad(s);
    }

private:
    // The delegate while the session is the one the call was asked under.
    std::shared_ptr<ZelServiceDelegate> target() const {
        return session_ == session() ? target_.lock() : nullptr;
    }

    std::weak_ptr<ZelServiceDelegate> target_;
    std::string session_;
};
}  // namespace calls_detail

ns::Value flightStatusApi() {
    return ns::Value::dictionary({{"API", 58}, {"APIKey", "API_FLIGHTSTATUS_SEARCHBYFLIGHTNOFOSPIN"}});
}

bool askFlightStatus(const std::string& flightNo, std::string date, const std::string& from, const std::string& to,
                     const std::shared_ptr<ZelServiceDelegate>& delegate) {
    std::erase(date, '-');
    return invoke(flightStatusApi(),
                  ns::Value::dictionary({{"rflycode", flightNo}, {"rdate", date}, {"rstartcity", from}, {"rendcity", to}}),
                  delegate, 0);
}

bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType) {
    auto call = std::make_shared<calls_detail::SessionCall>(delegate);
    calls_detail::SessionCall::live().insert(call);
    if (auto& h = calls_detail::hook()) {
        h(api, params, call, loadingType);
        return true;
    }
    if (ZelRequestHandler::invoke(api, params, call, loadingType)) return true;
    call->ended();  // refused unsent: no ending will come
    return false;
}

void setInvokeHook(InvokeHook h) {
    calls_detail::hook() = std::move(h);
    calls_detail::SessionCall::live().clear();
}

void showFailureAlert(const std::string& message, std::weak_ptr<myspin::AlertViewDelegate> delegate) {
    myspin::AlertView::createWithTitle("获取行程失败", message, std::move(delegate), std::string("取消"),
                                       std::string("重试"))
        ->show();
}

bool isStillToFly(const std::string& ticketStatus) {
    return ticketStatus == "OPEN FOR USE" || ticketStatus == "CHECKED IN";
}

bool readableTrips(const ns::Value& list, const char* flightKey, const char* entryKey) {
    if (!list.isArray()) return false;
    for (const ns::Value& entry : list.asArray()) {
        const ns::Value& trip = entryKey ? entry[entryKey] : entry;
        if (!trip.isDictionary() || !trip[flightKey].isString()) return false;
    }
    return true;
}

std::string str(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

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
