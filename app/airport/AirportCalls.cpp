/*
 * Gathers what the airport screens have in common: sending requests, showing and hiding the
 * loading state, notices, dialling, the remembered airport, pushing screens, and building labels
 * and tables. Requests pass through invoke, which uses a replaceable hook if one is set and
 * ZelRequestHandler otherwise. Most functions hold no state; the hook and the dialler are single
 * objects kept for the life of the program, and the remembered airport lives in the user defaults.
 */
#include "app/airport/AirportCalls.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/services/ZelRequestHandler.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/ticket/TicketCalls.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Object.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace airport {

namespace calls_detail {

InvokeHook& hook() {
    // Created on first use, so setting the hook does not depend on the order in which static
    // objects of different files are initialised.
    static InvokeHook h;
    return h;
}

constexpr const char* kHistoryAirport = "historyAirport";

// Dials what the alert shows when "确定" is chosen, by the program's one
// rule for numbers: anything but digits, blanks and dial marks is not dialled.
class Dialer : public ui::AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override {
        // Index 1 is "确定", as askToDial gives "取消" as the cancel button and one further button.
        // The number is read from the alert's message, so that text must stay the bare number. If
        // ticket::dial returns false, a notice is shown.
        if (index == 1 && !ticket::dial(alert.message())) CustomAlertView::getInstance()->show(kNoNumberNotice);
    }
};

std::shared_ptr<Dialer> dialer() {
    // One instance serves all alerts, since it keeps nothing between calls. Being static, it
    // outlives the alert that refers to it.
    static auto d = std::make_shared<Dialer>();
    return d;
}

}  // namespace calls_detail

ns::Value api(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }

bool invoke(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
            long loadingType) {
    if (calls_detail::hook()) {
        // The hook stands in for the server, not for the network.
        if (!ZelRequestHandler::connectedToNetwork()) return false;
        calls_detail::hook()(api, params, delegate, loadingType);
        return true;
    }
    return ZelRequestHandler::invoke(api, params, delegate, loadingType);
}

// Setting an empty hook sends later calls to ZelRequestHandler again.
void setInvokeHook(InvokeHook h) { calls_detail::hook() = std::move(h); }

void startLoading(const std::shared_ptr<ZelService>& service) {
    if (service) LoadingView::getInstance()->showLoadingWithService(service);
}

// A null service, or one with loading style 0, hides the plain activity indicator; other styles
// close the loading view for that service. Callers can therefore pass on whatever their callback
// received.
void endLoading(const std::shared_ptr<ZelService>& service) {
    if (service && service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}

void alert(const std::string& title, const std::string& message, const std::string& button) {
    // An empty title is passed as no title at all, not as an empty string.
    UIAlertViewUtil::showAlertViewWithTitle(title.empty() ? std::nullopt : std::optional<std::string>(title), message,
                                            {}, button);
}

void fetchFailed() { CustomAlertView::getInstance()->show(kFetchFailedNotice); }

void fetchFailed(const ServerReply& reply) { CustomAlertView::getInstance()->show(reply.message(kFetchFailedNotice)); }

void askToDial(const std::string& number) {
    UIAlertViewUtil::showAlertViewWithTitle("拨打电话", number, calls_detail::dialer(), "取消", {"确定"});
}

void fitLabel(ui::View& label) {
    cg::Rect f = label.frame();
    // Clears the old size but keeps the origin, so the fit does not start from the size left by an
    // earlier text. Callers place the label afterwards.
    f.size = {0, 0};
    label.setFrame(f);
    label.sizeToFit();
}

std::string text(const ns::Value& v) {
    // Absent and null values become an empty string, so screens can show optional fields without
    // testing them first.
    if (v.isAbsent() || v.isNull()) return "";
    return v.stringValue();
}

std::optional<std::string> storedAirport() {
    return ns::UserDefaults::standardUserDefaults()->stringForKey(calls_detail::kHistoryAirport);
}

void storeAirport(const std::string& code) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value(code), calls_detail::kHistoryAirport);
    // Written out at once instead of waiting for a later save.
    defaults->synchronize();
}

std::string knownAirportOr(const std::optional<std::string>& code) {
    // Accepts the result of storedAirport directly. A missing, empty or unknown code gives "PEK",
    // so the caller gets either a code with a known name or that default.
    if (code && !code->empty() && LocalDataManager::getAirportNameByCode(*code)) return *code;
    return "PEK";
}

std::string airportName(const std::string& code) { return LocalDataManager::getAirportNameByCode(code).value_or(""); }

std::shared_ptr<ui::ViewController> makeScreen(const std::string& className, const ns::Value& inputs,
                                               const std::string& placeholderTitle) {
    return flightsearch::makeScreen(className, inputs, placeholderTitle);
}

void push(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& screen) {
    // A null screen or a screen outside a navigation controller makes this do nothing, so callers
    // may pass a screen that was never chosen.
    if (!screen) return;
    if (auto* nav = from.navigationController()) nav->pushViewController(screen, true);
}

}  // namespace airport

std::string airport::weatherImageName(const std::string& weather, const std::string& suffix) {
    // The order decides when a text holds several marks, as the first match wins: "雷阵雨" gives
    // thurder because 雷 stands before 雨, and "雨夹雪" gives snow. The kinds are parts of image names
    // and have to match them letter for letter.
    static const std::pair<const char*, const char*> kinds[] = {{"雪", "snow"},     {"霾", "haze"},     {"雷", "thurder"},
                                                                {"雨", "rainy"},    {"阴", "overcast"}, {"云", "cloud"},
                                                                {"沙", "wind"}};
    for (const auto& [mark, kind] : kinds)
        if (weather.find(mark) != std::string::npos) return std::string("newaiport_weather_") + kind + suffix;
    // Reached when none of the marks occurs, an empty text included.
    return "newaiport_weather_sun" + suffix;
}

std::shared_ptr<ui::Label> airport::makeLabel(const cg::Rect& frame, double fontSize320, const char* colour) {
    auto l = ui::Label::createWithFrame(frame);
    // The size is given for the 320 design and converted here, so callers should pass it unscaled.
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(fontSize320)));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

std::shared_ptr<ui::TableView> airport::makePlainTable(const cg::Rect& frame,
                                                       const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                                                       const std::shared_ptr<ui::TableViewDelegate>& delegate) {
    auto table = ui::TableView::createWithFrame(frame, ui::TableViewStyle::Plain);
    // The table holds only weak pointers, so the caller must keep the data source and delegate
    // alive for as long as the table is in use.
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(dataSource));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(delegate));
    table->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    table->setSeparatorColor(ui::Color::clearColor());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    return table;
}
