// The URL entry of the application delegate: the outside services' callbacks
// in their fixed order, the widget's commands, the own-scheme router, and the
// delegate's side of the chat-service and payment-service exchanges.
#include <cctype>
#include <cstdio>

#include "app/shell/AuthResultReceiver.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomeTableMenusView.h"
#include "app/shell/ZelvaneAppDelegate.h"

#include "app/uifoundation/UIImage+Resize.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/InvokedUrlCommand.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Bundle.h"
#include "ns/DateFormatter.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/UUID.h"
#include "services/AlipaySDK.h"
#include "ui/NavigationController.h"

namespace zelvane_app_delegate_url {


// "scheme://host/path?query#fragment" as NSURL cuts it (the query raw).
struct UrlParts {
    std::string scheme, host, query;
    bool hasQuery = false;
};

// Schemes are case-insensitive: ZELVANE:// is zelvane://.
bool sameScheme(const std::string& a, const std::string& b) { return ns::lowercaseString(a) == ns::lowercaseString(b); }

UrlParts cut(const std::string& url) {
    UrlParts p;
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return p;
    p.scheme = url.substr(0, colon);
    std::string rest = url.substr(colon + 1);
    // The fragment goes first, so that a "?" inside it is not taken for the start of a query. The
    // query goes next, so that a "/" or "@" in it cannot shift the host.
    if (auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    if (auto q = rest.find('?'); q != std::string::npos) {
        p.query = rest.substr(q + 1);
        p.hasQuery = true;
        rest.resize(q);
    }
    // Without "//" there is no host, as in "a:b?c=1", yet the query has already been read.
    if (rest.rfind("//", 0) == 0) {
        rest = rest.substr(2);
        p.host = rest.substr(0, rest.find('/'));
        // User info is dropped before the port: in "me:pw@trip:80" the first colon belongs to the
        // user info, and cutting there would leave "me" as the host.
        if (auto at = p.host.rfind('@'); at != std::string::npos) p.host = p.host.substr(at + 1);
        if (auto port = p.host.find(':'); port != std::string::npos) p.host.resize(port);
    }
    return p;
}

// The query's pairs in order: key before the first "=", value after it,
// both raw. A pair without "=" has no value.
struct Pair {
    std::string key;
    std::optional<std::string> value;
};

// For example, "type=trip&x&y=" gives type with "trip", x without a value and y with an empty one.
std::vector<Pair> pairs(const std::string& query) {
    std::vector<Pair> out;
    size_t start = 0;
    // The comparison includes the end, so an empty query yields one pair with an empty key, as
    // does a trailing "&". The loop still ends, because start then moves one past the size.
    while (start <= query.size()) {
        auto amp = query.find('&', start);
        if (amp == std::string::npos) amp = query.size();
        const std::string pair = query.substr(start, amp - start);
        // Only the first "=" separates: "a=b=c" is key "a" with value "b=c".
        if (auto eq = pair.find('='); eq != std::string::npos)
            out.push_back({pair.substr(0, eq), pair.substr(eq + 1)});
        else
            out.push_back({pair, std::nullopt});
        start = amp + 1;
    }
    return out;
}

// The last value of key; a key without any value counts as absent.
std::string lastValue(const std::vector<Pair>& all, const std::string& key) {
    std::string value;
    for (const auto& p : all)
        if (p.key == key && p.value) value = *p.value;
    return value;
}

std::string settingOrEmpty(const char* key) { return ns::Settings::shared()->string(key); }

// Values from another program reach the screens only in the forms they take.
// A flight number: two to eight letters and digits, upper-cased.
std::optional<std::string> flightNumberOf(const std::string& text) {
    // Spaces at the ends are forgiven, those inside are not: " ca123 " becomes "CA123", while "ca
    // 123" gives nothing.
    const std::string t = ns::trimWhitespaceAndNewlines(text);
    if (t.size() < 2 || t.size() > 8) return std::nullopt;
    for (char c : t)
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    return ns::uppercaseString(t);
}

// A day as the screens read it: "yyyyMMdd" (or "yyyy-MM-dd" where asked) of a real date.
std::string dayOf(const std::string& text, const char* format = "yyyyMMdd") {
    const std::string_view f(format);
    // Shape comes before meaning: the length must equal that of the format, and each place must
    // hold a digit, or a dash where the format has one.
    if (text.size() != f.size()) return {};
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i] == '-' ? text[i] != '-' : !std::isdigit(static_cast<unsigned char>(text[i]))) return {};
    const ns::DateFormatter formatter(format);
    const auto date = formatter.dateFromString(text);
    // Formatting the parsed date back catches days that do not exist. "20240230" either fails to
    // parse or comes back as another day, and both give an empty string.
    return date && formatter.stringFromDate(*date) == text ? text : std::string();
}

// A code or a name (city, airline, cabin): at most 32 bytes of printable text.
std::string plainValueOf(const std::string& text) {
    // The limit counts bytes: ten Chinese characters take 30 in UTF-8 and pass, eleven take 33 and
    // do not. A longer value is dropped whole rather than cut, which could split a character.
    if (text.size() > 32) return {};
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return {};
    return text;
}

// Null when there is no controller or it does not take login answers, so each caller tests the
// result and otherwise drops the answer.
AuthResultReceiver* receiver(const std::shared_ptr<ui::ViewController>& vc) {
    return dynamic_cast<AuthResultReceiver*>(vc.get());
}

// A screen by class name, given its input through the keys it declares as
// input (nothing else of outside data reaches it).
ui::ViewControllerPtr screenWithInput(const char* className, const ns::Value& input) {
    // A class that makes no screen gives null back to the caller, and a screen that takes no input
    // data is returned without it.
    auto screen = FunctionProxy::makeScreen(className);
    if (auto* zel = dynamic_cast<ZelUIViewController*>(screen.get())) zel->setInputData(input);
    return screen;
}

void pushOnRootStack(const ui::ViewControllerPtr& screen) {
    if (!screen) return;
    if (auto* nav = FunctionProxy::rootStack()) nav->pushViewController(screen, true);
}

void alert(const std::string& title, const std::string& message, const std::string& button) {
    UIAlertViewUtil::showAlertViewWithTitle(title, message, {}, button);
}

}  // namespace zelvane_app_delegate_url

// Offers the URL to one taker after another and stops at the first that accepts: widget, check-in,
// payment, microblog, the two chat clients, and last the program's own router. Each path returns
// true, also for a URL nobody recognised.
std::optional<bool> ZelvaneAppDelegate::applicationOpenURL(ui::Application&, const std::string& url,
                                                           const std::string&, const ns::Value&) {
    // The scheme only: the rest may carry codes.
    ns::logInfo("opened by a URL of scheme %s\n",
                 ns::escapedForLog(zelvane_app_delegate_url::cut(url).scheme, 64).c_str());
    auto spin = myspin::ServerSDK::sharedInstance();
    spin->start();
    // The car kit is given each URL before the routing starts, because most paths below return
    // early. It takes nothing away from the other takers.
    spin->setLaunchURL(url);
    // A widget command opens pages on the home: before the home is ready (the
    // splash and the install of a first launch) it waits, as other URLs do.
    if (!homePageIsValid_ && zelvane_app_delegate_url::sameScheme(zelvane_app_delegate_url::cut(url).scheme, kTodayWidgetScheme)) {
        // There is one slot only: a later URL that has to wait replaces an earlier one.
        openUrl_ = url;
        return true;
    }
    // The order of the tests is the order of precedence, and a handler that returns true keeps the
    // URL from those after it. A check-in link under one of the program's own schemes must be
    // caught here, or it would reach handleUrl, which looks for a "type" instead.
    if (handleTodayWidget(url) || handleCheckin(url) || handleAliPay(url) || handleSinaWeibo(url) || handleQQ(url))
        return true;
    const bool taken = wx::Api::handleOpenURL(url, this);
    // The address itself may carry codes: only whether it was taken is logged.
    ns::logDebug("chat client %s the URL\n", taken ? "took" : "did not take");
    if (taken) return true;
    if (homePageIsValid_)
        handleUrl(url);
    else
        openUrl_ = url;
    return true;
}

// This callback reports success without acting on the URL; the routing is done in
// applicationOpenURL.
std::optional<bool> ZelvaneAppDelegate::applicationHandleOpenURL(ui::Application&, const std::string&) { return true; }

// Once the scheme matches, the URL counts as taken even if the command is unknown, so a widget URL
// never reaches the outside services or the own router.
bool ZelvaneAppDelegate::handleTodayWidget(const std::string& url) {
    using namespace zelvane_app_delegate_url;
    if (!sameScheme(cut(url).scheme, kTodayWidgetScheme)) return false;
    auto command = InvokedUrlCommand::newFromUrl(url);
    const std::string name = command->command();
    HomeTableMenusView::closeForEntry();
    // All four commands lead to the same entry, 1002, which the watch's MyTrip word opens too; the
    // details of a single trip or pass are not read from the URL.
    if (name == "MyTrip" || name == "MyTripDetail" || name == "CheckIn" || name == "PassCard") {
        FunctionProxy::backToHome(false);
        FunctionProxy::show(1002);
    } else if (name == "SubFlightDetail") {
        FunctionProxy::backToHome(false);
        // A missing option becomes an empty string, which openFlightStatus treats like a malformed
        // one: no number means no automatic search.
        openFlightStatus(command->option("flightNo").value_or(""), command->option("flightDate").value_or(""));
    } else if (name == "SubFlightList") {
        pushOnRootStack(FunctionProxy::makeScreen("SubscribeListViewController"));
    }
    return true;
}

// Here the whole query is one percent-encoded JSON object, not a list of pairs:
// "?%7B%22param%22%3A1%7D" reads as {"param":1}. The host must match exactly, while the scheme is
// compared without regard to case.
bool ZelvaneAppDelegate::handleCheckin(const std::string& url) {
    using namespace zelvane_app_delegate_url;
    const UrlParts parts = cut(url);
    // Another program's scheme may name the host too: it opens nothing here.
    if (parts.host != kCheckinHost || !isRegisteredScheme(parts.scheme)) return false;
    const auto text = ns::percentDecode(parts.query);
    const auto json = text ? ns::json::parse(*text, nullptr, true) : std::nullopt;
    // A query that cannot be decoded, or that is not a JSON object, opens nothing, yet the URL
    // still counts as taken.
    if (json && json->isDictionary()) openCheckinWithData(*json);
    return true;
}

// The host tells the two kinds of answer apart. Another host under the same scheme is not taken
// and goes on to the next handlers.
bool ZelvaneAppDelegate::handleAliPay(const std::string& url) {
    using namespace zelvane_app_delegate_url;
    const UrlParts parts = cut(url);
    // Only the scheme registered for the payment service's return may carry its answers.
    const std::string scheme = settingOrEmpty("alipay.scheme");
    // The empty setting has to be refused explicitly, because a URL without a scheme is cut to an
    // empty one and would match it.
    if (scheme.empty() || ns::lowercaseString(parts.scheme) != ns::lowercaseString(scheme)) return false;
    auto service = alipay::Service::defaultService();
    if (parts.host == "platformapi") {
        // Only the answer to this program's own authorisation, once.
        if (!service->takePendingAuthorisation(alipay::Service::resultFromURL(url)["state"].stringValue())) {
            ns::logWarning("payment service answer refused: not one this program asked for\n");
            // A refused answer still counts as taken, so it is not offered to the handlers that
            // follow.
            return true;
        }
        // The block may run after this method has returned, so it holds the delegate weakly and
        // does nothing once the delegate is gone.
        std::weak_ptr<ZelvaneAppDelegate> weak = self<ZelvaneAppDelegate>();
        service->processAuthResult(url, [weak](const ns::Value& result) {
            const ns::Value& code = result["resultCode"];
            ns::logDebug("payment service authorisation: resultCode %s\n",
                         ns::escapedForLog(code.stringValue(), 16).c_str());
            auto self = weak.lock();
            // A missing code is tested before its number is read; only 200 lets the authorisation
            // code go on to the login screen.
            if (!self || code.isNil() || code.intValue() != 200) return;
            if (auto* r = receiver(self->authViewController_.lock()))
                r->aliLoginSuccess(ns::Value::dictionary(
                    {{"rcerttype", 4}, {"ruserkey", result["authCode"]}, {"period", "7200"}}));
        });
        return true;
    }
    if (parts.host == "safepay") {
        service->processAuth_V2Result(url, [](const ns::Value& result) {
            std::string authCode;
            // The first part with a value wins. "auth_code=" is ten characters long, so a part
            // must be longer to carry a code: "auth_code=ab" gives "ab", and a bare "auth_code="
            // is passed over.
            for (const auto& part : ns::componentsSeparatedByString(result["result"].stringValue(), "&"))
                if (part.size() > 10 && part.rfind("auth_code=", 0) == 0) {
                    authCode = part.substr(10);
                    break;
                }
            // The code itself is a credential: only whether one came is logged.
            ns::logDebug("payment service authorisation result: %s\n",
                         authCode.empty() ? "no auth code" : "auth code received");
        });
        return true;
    }
    return false;
}

// The URL is passed on whole and unread; whoever observes the notification has to take it apart.
bool ZelvaneAppDelegate::handleSinaWeibo(const std::string& url) {
    if (!zelvane_app_delegate_url::sameScheme(zelvane_app_delegate_url::cut(url).scheme, kWeiboScheme)) return false;
    // The URL rides in the user info ({"url": ...}): it is no object here.
    ns::NotificationCenter::defaultCenter()->postNotificationName("sinaweibosso", nullptr,
                                                                  ns::Value::dictionary({{"url", url}}));
    return true;
}

bool ZelvaneAppDelegate::handleQQ(const std::string& url) {
    using namespace zelvane_app_delegate_url;
    const std::string appId = settingOrEmpty("qq.appId");
    // The scheme is made of "tencent" and the app id, so an id of 1234 gives "tencent1234". With
    // no id set, the bare word "tencent" would match, hence the first test.
    if (appId.empty() || !sameScheme(cut(url).scheme, "tencent" + appId)) return false;
    tencent::OAuth::HandleOpenURL(url);
    return true;
}

// Gathers the schemes from the bundle's info dictionary, where each URL type can list several. An
// entry that is missing or not an array adds nothing.
std::vector<std::string> ZelvaneAppDelegate::registeredURLSchemes() {
    std::vector<std::string> schemes;
    const ns::Value& types = ns::Bundle::mainBundle()->infoDictionary()["CFBundleURLTypes"];
    for (size_t i = 0; types.isArray() && i < types.count(); ++i) {
        const ns::Value& list = types[i]["CFBundleURLSchemes"];
        for (size_t j = 0; list.isArray() && j < list.count(); ++j) schemes.push_back(list[j].stringValue());
    }
    return schemes;
}

// An empty list of schemes refuses everything, so handleUrl and handleCheckin depend on the bundle
// declaring them.
bool ZelvaneAppDelegate::isRegisteredScheme(const std::string& scheme) {
    for (const auto& s : registeredURLSchemes())
        if (zelvane_app_delegate_url::sameScheme(s, scheme)) return true;
    return false;
}

// Routes the program's own links by their "type". A URL of a foreign scheme or without a "?" is
// ignored before the menu is closed, whereas an unknown type closes the menu and opens nothing.
void ZelvaneAppDelegate::handleUrl(const std::string& url) {
    using namespace zelvane_app_delegate_url;
    const UrlParts parts = cut(url);
    if (!isRegisteredScheme(parts.scheme) || !parts.hasQuery) return;
    HomeTableMenusView::closeForEntry();
    const auto all = pairs(parts.query);
    // "type=trip&type=baggage" opens the homepage. In "type&type=trip" the first one has no value,
    // so the search goes on to the second. The other keys work the other way round: lastValue
    // takes their last value.
    for (const auto& pair : all) {
        // A "type" without a value counts as absent.
        if (pair.key != "type" || !pair.value) continue;
        const std::string& type = *pair.value;
        if (type == "flightdynamic")
            openFlightStatus(lastValue(all, "flightNo"), lastValue(all, "date"));
        else if (type == "ticketsearch")
            openTicketSearch(lastValue(all, "from"), lastValue(all, "to"), lastValue(all, "aircorp"),
                             lastValue(all, "date"));
        else if (type == "baggage")
            openBaggageSearch(lastValue(all, "from"), lastValue(all, "to"), lastValue(all, "aircorp"),
                              lastValue(all, "cabin"));
        else if (type == "trip" || type == "map")
            FunctionProxy::openHomepage();
        return;  // only the first "type" counts
    }
}

void ZelvaneAppDelegate::openFlightStatus(const std::string& flightNo, const std::string& flightDate) {
    using namespace zelvane_app_delegate_url;
    // Without a number of the right form the search opens empty and waits.
    const auto number = flightNumberOf(flightNo);
    // Only the number decides on the automatic search. A day that is not valid is passed as empty
    // and does not stop it.
    pushOnRootStack(screenWithInput("SearchFlightViewController",
                                    ns::Value::dictionary({{"autoSearch", number.has_value()},
                                                           {"flightNo", number.value_or("")},
                                                           {"flightDate", dayOf(flightDate)}})));
}

void ZelvaneAppDelegate::openTicketSearch(const std::string& from, const std::string& to, const std::string& airline,
                                          const std::string& flyDate) {
    using namespace zelvane_app_delegate_url;
    // The link writes its day "yyyyMMdd"; "yyyy-MM-dd" is read as well.
    std::string day = dayOf(flyDate);
    // The formats differ in length, eight characters against ten, so a text can satisfy only one
    // of them and the order of the attempts does not change the result.
    if (day.empty()) day = dayOf(flyDate, "yyyy-MM-dd");
    ns::Value input = ns::Value::dictionary({{"autoSearch", true}, {"flightDate", day}});
    // The cities and the airline are looked up in the local data, so the screen receives the
    // result of the lookup and not the text of the link.
    input.set("deptCity", ns::Value(LocalDataManager::getCityByCode(plainValueOf(from))));
    input.set("destCity", ns::Value(LocalDataManager::getCityByCode(plainValueOf(to))));
    input.set("airline", ns::Value(LocalDataManager::getAirlineByCodeOrName(plainValueOf(airline))));
    if (auto screen = zelvane_app_delegate_url::screenWithInput("SearchTicketViewController", input))
        FunctionProxy::showWithController(screen);
}

void ZelvaneAppDelegate::openBaggageSearch(const std::string& from, const std::string& to, const std::string& aircorp,
                                           const std::string& cabin) {
    using zelvane_app_delegate_url::plainValueOf;
    // Unlike the ticket search, this hands over the texts themselves, without a lookup; a value
    // that plainValueOf refuses arrives empty.
    if (auto screen = zelvane_app_delegate_url::screenWithInput(
            "BaggageViewController", ns::Value::dictionary({{"autoSearch", true},
                                                            {"from", plainValueOf(from)},
                                                            {"to", plainValueOf(to)},
                                                            {"aircorp", plainValueOf(aircorp)},
                                                            {"cabin", plainValueOf(cabin)}})))
        FunctionProxy::showWithController(screen);
}

void ZelvaneAppDelegate::openCheckinWithData(const ns::Value& data) {
    // The entry type and the trip are set one by one: the check-in screen's
    // input data would become its trip data whole.
    auto screen = FunctionProxy::makeScreen("CheckinNoticeController");
    if (!screen) return;
    screen->setValueForKey("checkinType", ns::Value(3));
    // Only the "param" member of the link's JSON reaches the screen; anything beside it is
    // ignored.
    screen->setValueForKey("data", data["param"]);
    FunctionProxy::showWithController(screen);
}

// Opens the trips entry and has its screen fetch the flights again.
void ZelvaneAppDelegate::openTrip() {
    FunctionProxy::show(1002);
    // The stack is read after show, so that a trips screen which show has put there can be found.
    auto* nav = FunctionProxy::rootStack();
    if (!nav) return;
    // Searches from the bottom of the stack and syncs only the first screen that supports it;
    // without one, nothing more happens.
    for (const auto& vc : nav->viewControllers())
        if (auto* trips = dynamic_cast<FlightSyncing*>(vc.get())) {
            trips->syncFlight();
            break;
        }
}

void ZelvaneAppDelegate::loginAuthWithController(std::shared_ptr<ui::ViewController> controller) {
    // The screen is held weakly, so something else must keep it alive until the answer comes. One
    // slot serves the chat login, the payment authorisation and the payment result, and the latest
    // caller replaces the one before.
    authViewController_ = std::move(controller);
    if (!wx::Api::isWXAppInstalled()) {
        zelvane_app_delegate_url::alert("提醒", "对不起，您未安装微信，请先下载安装微信!", "确定");
        return;
    }
    // A login answer is accepted only with this state.
    weChatState_ = ns::UUID::create().UUIDString();
    wx::Api::sendReq(ns::Value::dictionary({{"kind", "auth"},
                                            {"scope", "snsapi_message,snsapi_userinfo,snsapi_friend,snsapi_contact"},
                                            {"state", weChatState_}}));
}

void ZelvaneAppDelegate::aliAuthWithController(std::shared_ptr<ui::ViewController> controller, const std::string&,
                                               const std::string&) {
    authViewController_ = std::move(controller);
}

// The kind of message follows from what is filled in: a link wins over an image, and an image over
// plain text. With a link the image serves only as its thumbnail. A flag of 1 gives scene 0, any
// other value scene 1.
void ZelvaneAppDelegate::sendWeixinContent(const std::string& content, const std::string& title,
                                           const std::string& image, const std::string& urlParameter, int flag) {
    ns::Value request = ns::Value::dictionary({{"kind", "message"}, {"scene", flag == 1 ? 0 : 1}});
    if (!urlParameter.empty()) {
        request.set("title", ns::Value(title));
        request.set("description", ns::Value(content));
        request.set("thumb", ns::Value(image));
        request.set("webpageUrl", ns::Value(urlParameter));
    } else if (!image.empty()) {
        request.set("title", ns::Value(title));
        request.set("description", ns::Value(content));
        request.set("thumb", ns::Value(image));
        request.set("image", ns::Value(image));
    } else {
        request.set("text", ns::Value(content));
        request.set("bText", ns::Value(true));
    }
    const bool sent = wx::Api::sendReq(request);
    // The flag is only ever raised here: if a second share cannot be sent, the first may still be
    // waiting for its answer, and a plain assignment would make onResp refuse that. onResp lowers
    // it again.
    weChatSharePending_ = weChatSharePending_ || sent;
    ns::logDebug("%s\n", sent ? "sendTextContent success" : "sendTextContent failed");
}

// The same choice of link, image or text as in the overload above, but for an image in memory,
// which has to be sent as JPEG data.
void ZelvaneAppDelegate::sendWeixinContent(const std::string& content, const std::string& title,
                                           const ui::ImagePtr& image, const std::string& urlParameter, int flag) {
    ns::Value request = ns::Value::dictionary({{"kind", "message"}, {"scene", flag == 1 ? 0 : 1}});
    // The thumbnail is scaled to a width of 100 and compressed at 0.8 to keep it small. If the
    // image cannot be scaled or encoded, empty data is sent instead of failing the share.
    auto thumbnail = [&image] {
        auto small = image ? Resize::scaleToWidthAspectFit(*image, 100) : nullptr;
        return ns::Value(ui::ImageJPEGRepresentation(small, 0.8).value_or(ns::Data()));
    };
    if (!urlParameter.empty()) {
        request.set("title", ns::Value(title));
        request.set("description", ns::Value(content));
        // A link may be shared without an image; the thumbnail key is then left out altogether.
        if (image) request.set("thumbData", thumbnail());
        request.set("webpageUrl", ns::Value(urlParameter));
    } else if (image) {
        request.set("title", ns::Value(title));
        request.set("description", ns::Value(content));
        request.set("thumbData", thumbnail());
        // The shared picture itself keeps its size and goes out at full JPEG quality, unlike its
        // thumbnail.
        request.set("imageData", ns::Value(ui::ImageJPEGRepresentation(image, 1.0).value_or(ns::Data())));
    } else {
        request.set("text", ns::Value(content));
        request.set("bText", ns::Value(true));
    }
    const bool sent = wx::Api::sendReq(request);
    weChatSharePending_ = weChatSharePending_ || sent;
    ns::logDebug("%s\n", sent ? "sendTextContent success" : "sendTextContent failed");
}

void ZelvaneAppDelegate::onReq(const ns::Value& request) {
    // Requests from the chat client are only logged, with the kind escaped and cut to 32 because
    // it comes from outside the program.
    ns::logDebug("chat client request %s\n", ns::escapedForLog(request["kind"].stringValue(), 32).c_str());
}

// A response has one kind, so at most one of the three blocks below applies. Shares end in an
// alert or the callback, while logins and payments go to the screen kept in authViewController_
// and are dropped if it is gone.
void ZelvaneAppDelegate::onResp(const wx::Response& response) {
    using namespace zelvane_app_delegate_url;
    using Kind = wx::Response::Kind;
    if (response.kind == Kind::SendMessage) {
        // Only the answer to a share this program handed over, once.
        if (!weChatSharePending_) {
            ns::logWarning("chat share answer refused: no share under way\n");
            return;
        }
        // Lowered before the callback runs, so that a share started inside the callback can raise
        // it again and have its own answer accepted.
        weChatSharePending_ = false;
        if (response.errCode != 0)
            alert("发送媒体消息结果", "发送失败，请稍后再试", "OK");
        else if (shareCallbackBlock_)
            shareCallbackBlock_();
        else
            alert("发送媒体消息结果", "发送成功", "OK");
    }
    if (response.kind == Kind::Auth && !response.code.empty()) {
        // Only the answer to the login this program started.
        if (weChatState_.empty() || response.state != weChatState_) {
            ns::logWarning("chat login answer refused: not one this program asked for\n");
            return;
        }
        // The state is used up by the first matching answer, so a repeat of the same answer is
        // refused above.
        weChatState_.clear();
        const std::string url = settingOrEmpty("weChat.oauthBaseURL") + "access_token?appid=" +
                                settingOrEmpty("weChat.appId") + "&secret=" + settingOrEmpty("weChat.appSecret") +
                                "&code=" + response.code + "&grant_type=authorization_code";
        // The code is not exchanged here: the login screen receives the finished address and makes
        // the request itself.
        if (auto* r = receiver(authViewController_.lock())) r->httpRequestByUrl(url);
    }
    if (response.kind == Kind::Pay)
        if (auto* r = receiver(authViewController_.lock())) r->wxAuthSuccess(std::to_string(response.errCode));
}
