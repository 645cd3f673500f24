/*
 * Runs web check-in in a web view, stepping in on some of its navigations. viewWillAppear makes
 * the web view and loads an entry address built from the trip and the session. Each navigation
 * then passes through webViewShouldStartLoadWithRequest, which carries out "zelvane" commands,
 * hands the server's own steps to fetch, and lets other pages load directly. A fetched step is
 * gathered in pageBuffer_ by the connection callbacks and given to the web view as HTML;
 * showingFetched_ lets that second load through. busyCount_ drives the spinner across these
 * callbacks.
 */
#include "app/checkin/NewCheckinViewController.h"

#include <cstdio>

#include "app/checkin/CheckinCalls.h"
#include "app/checkin/WalletPassOffer.h"
#include "app/profile/UserInfo.h"
#include "app/services/ProductHosts.h"
#include "app/services/UIDevice+systemVersions.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/InvokedUrlCommand.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

// Both properties are registered with their getter and setter, so access by name goes through the
// same methods as direct calls.
ZEL_DEFINE_CLASS(NewCheckinViewController, [](auto& c) {
    using S = NewCheckinViewController;
    c.property("checkinType", &S::checkinType, &S::setCheckinType);
    c.property("tripData", &S::tripData, &S::setTripData);
})

namespace new_checkin_detail {

constexpr const char* kSelfPath = "/api/vantra/p3/checkinforself?";
constexpr const char* kOtherPath = "/api/vantra/p3/checkinforother?";

// A query value: missing is empty (never "(null)"), everything that may not
// stand in a value escaped.
std::string value(const std::string& v) { return ns::percentEncode(v, {}, ns::kURLReservedCharacters); }
// Takes texts and numbers; a missing key, a null or a list gives an empty value, so the parameter
// keeps its place in the query with nothing after the "=".
std::string trip(const ns::Value& data, const char* key) {
    const ns::Value& v = data[key];
    return value(v.isString() || v.isNumber() ? v.stringValue() : std::string());
}
// The address without its query: the query carries the user's identifiers.
std::string forLog(const std::string& url) { return url.substr(0, url.find('?')); }

// Both addresses must parse: two unreadable ones do not count as the same origin.
bool sameOrigin(const std::string& a, const std::string& b) {
    auto x = productHosts::originOf(a), y = productHosts::originOf(b);
    return x && y && x->scheme == y->scheme && x->host == y->host && x->port == y->port;
}

}  // namespace new_checkin_detail

void NewCheckinViewController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    setTitle("办理乘机手续");
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight() - 64;
    view()->setFrame({0, 0, W, H});
    if (auto pattern = ui::Image::imageNamed("jourBG.png")) view()->setBackgroundColor(ui::Color::colorWithPatternImage(pattern));
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<NewCheckinViewController>(), &NewCheckinViewController::navBackButtonClicked)));
    spinner_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    // The rectangle has no size; its adapted origin serves as the spinner's centre point.
    const cg::Rect c = AdaptiveRectMake(160, 190, 0, 0);
    spinner_->setCenter(c.origin);
    view()->addSubview(spinner_);
}

void NewCheckinViewController::viewWillAppear(bool animated) {
    CheckinScreen::viewWillAppear(animated);
    // The old web view and any error picture leave the screen first, so repeated appearances do
    // not stack views.
    if (webView_) webView_->removeFromSuperview();
    if (errorView_) errorView_->removeFromSuperview();
    wk::WebView::setCommandScheme("zelvane");
    webView_ = wk::WebView::createWithFrame(view()->bounds());
    webView_->setScalesPageToFit(true);
    webView_->setBackgroundColor(ui::Color::whiteColor());
    webView_->setOpaque(false);
    webView_->setDelegate(self<NewCheckinViewController>());
    // Placed below the spinner, which viewDidLoad has already added, so the spinner stays visible
    // over the page.
    view()->insertSubviewBelowSubview(webView_, spinner_.get());
    openCheckinPage();
}

// A checkinType_ other than the two known values loads nothing.
void NewCheckinViewController::openCheckinPage() {
    if (checkinType_ == kForOther)
        openCheckinForOtherPage();
    else if (checkinType_ == kForSelf)
        openCheckinForSelfPage();
}

std::pair<std::optional<std::string>, std::shared_ptr<UserInfo>> NewCheckinViewController::sessionForPage() {
    // The session and the traveller's identity go only to a secure product
    // page; any other page opens without them.
    if (!productHosts::isSecureProductURL(ns::Settings::shared()->string("api.baseURL"))) return {};
    return {LocalDataManager::getSID(), LocalDataManager::getActiveUser()};
}

// Builds the query from the trip, with the airline cut from the flight number: "XY1234" gives
// "XY", while a text of two characters or fewer gives an empty airline. Every variable part goes
// through value or trip, so a "&" inside a name cannot start a new parameter. Without a session
// "sid" is left out, but "uid", "mobile" and "name" stay with empty values.
std::optional<std::string> NewCheckinViewController::selfPageAddress() const {
    using namespace new_checkin_detail;
    const auto cid = LocalDataManager::getClientID();
    if (!cid) return std::nullopt;
    const auto [sid, user] = sessionForPage();
    const std::string flight = tripData_["pflynum"].isString() ? tripData_["pflynum"].stringValue() : std::string();
    const std::string airline = flight.size() > 2 ? flight.substr(0, 2) : std::string();
    std::string q = kSelfPath;
    q += "cid=" + value(*cid) + "&uid=" + value(user ? user->uid : std::string());
    if (sid) q += "&sid=" + value(*sid);
    q += "&certNo=&certType=NI&tktNo=" + trip(tripData_, "pflytknum") + "&coupon=" + trip(tripData_, "pcoupon") +
         "&airline=" + value(airline) + "&mobile=" + value(user ? user->mobile : std::string()) +
         "&name=" + value(user ? user->chnName : std::string()) + "&deptCity=" + trip(tripData_, "pbegaddress") +
         "&flightNo=" + trip(tripData_, "pflynum") + "&flightDate=" + trip(tripData_, "pflydate") +
         "&destCity=" + trip(tripData_, "pendaddress");
    return ns::Settings::shared()->string("api.baseURL") + q;
}

std::optional<std::string> NewCheckinViewController::otherPageAddress() const {
    using namespace new_checkin_detail;
    const auto cid = LocalDataManager::getClientID();
    if (!cid) return std::nullopt;
    const auto [sid, user] = sessionForPage();
    std::string q = kOtherPath;
    q += "cid=" + value(*cid);
    // Unlike the page for oneself, this one drops "uid" altogether when there is no user or the id
    // is empty.
    if (user && !user->uid.empty()) q += "&uid=" + value(user->uid);
    if (sid) q += "&sid=" + value(*sid);
    return ns::Settings::shared()->string("api.baseURL") + q;
}

void NewCheckinViewController::openCheckinForSelfPage() {
    if (auto address = selfPageAddress()) load(*address);
}

void NewCheckinViewController::openCheckinForOtherPage() {
    if (auto address = otherPageAddress()) load(*address);
}

// Needs webView_, which viewWillAppear creates before it calls openCheckinPage. The HTML and base
// of an earlier fetched step are cleared, so the loaded fields describe this page alone.
void NewCheckinViewController::load(const std::string& address) {
    loadedAddress_ = address;
    loadedHTML_.clear();
    loadedBase_.clear();
    webView_->loadRequest(ns::URLRequest(address));
}

// The spinner runs while the count is at least 1. A fetch adds 1 before it starts, and finishing,
// failing or a bad status takes 1 off, so a single fetch goes 0, 1, 0. A new way of ending a fetch
// must take its 1 off too.
void NewCheckinViewController::updateRequestCount(long step) {
    busyCount_ += step;
    if (busyCount_ < 1)
        spinner_->stopAnimating();
    else
        spinner_->startAnimating();
}

bool NewCheckinViewController::isServerAddress(const std::string& url) {
    return new_checkin_detail::sameOrigin(url, ns::Settings::shared()->string("api.baseURL"));
}

// The marker is looked for before the "?" only: a "zelvanecki" inside a parameter does not make an
// address a step. The host must match as well, so another site with the same path is left to the
// web view.
bool NewCheckinViewController::isOwnStep(const std::string& url) {
    auto origin = productHosts::originOf(url);
    if (!origin || (origin->scheme != "http" && origin->scheme != "https") || !isServerAddress(url)) return false;
    const std::string path = new_checkin_detail::forLog(url);
    return path.find(kOwnStepMarker) != std::string::npos;
}

std::string NewCheckinViewController::pageURL() const { return webView_ ? webView_->currentURL() : std::string(); }

// Returns false to keep the web view from loading the address and true to let it load. Commands
// always end in false, since their scheme names no page. The origin tested for them is that of the
// page now shown, not of the command's own address. For a step the order of tests matters: the
// load of fetched HTML must be recognised before the repeat test, because without a redirect its
// address equals lastReqUrl_.
std::optional<bool> NewCheckinViewController::webViewShouldStartLoadWithRequest(wk::WebView&, const ns::URLRequest& request,
                                                                               wk::NavigationType) {
    const std::string& url = request.URL();
    ns::logDebug("check-in page %s\n", new_checkin_detail::forLog(url).c_str());
    const std::size_t colon = url.find(':');
    if (colon != std::string::npos && url.substr(0, colon) == "zelvane") {
        // Only the server's own check-in pages may ask the program for anything.
        if (!isServerAddress(pageURL())) return false;
        auto command = InvokedUrlCommand::newFromUrl(url);
        if (command->command() == "checkin.eboardingpass") {
            if (!systemVersions::support60LaterSDK()) {
                checkinCalls::alert(std::string("登机牌提醒"), std::string("您的系统不支持Passbook,该功能需IOS6.0及更高版本！"),
                                    "确定");
            } else {
                ns::Value params = ns::Value::emptyDictionary();
                // Kept until the reply comes, when replyArrived compares the pass with it.
                passTicket_ = command->option("tktNo").value_or("");
                if (auto t = command->option("tktNo")) params.set("ticketNo", *t);
                if (auto c = command->option("coupon")) params.set("coupon", *c);
                send(checkinCalls::kWalletPass, params);
            }
        } else if (command->command() == "checkin.notify") {
            // Without a "mobile" option nothing opens; a missing "msg" gives an empty message
            // body.
            if (auto mobile = command->option("mobile")) displaySMS(command->option("msg").value_or(""), {*mobile});
        }
        return false;
    }
    if (isOwnStep(url)) {
        // The step the program fetched, now shown from its text under its own address.
        if (showingFetched_ && url == loadedBase_) {
            // Good for one load: cleared here, so a later navigation to the same address is judged
            // like any other step.
            showingFetched_ = false;
            return true;
        }
        if (url == lastReqUrl_) {
            ns::logDebug("url is repeated\n");
            return false;
        }
        // Count and address are set before the fetch starts, so the callbacks find the count
        // raised and a repeat of this address is already refused.
        updateRequestCount(1);
        lastReqUrl_ = url;
        fetch(request);
        return false;
    }
    return true;
}

// The buffer is dropped first, so bytes of an earlier step cannot end up in this one. The
// connection gets a weak reference to the screen as its delegate.
void NewCheckinViewController::fetch(const ns::URLRequest& request) {
    pageBuffer_.reset();
    connection_ = ns::URLConnection::createWithRequest(request, std::weak_ptr<ns::URLConnectionDelegate>(
                                                                    self<NewCheckinViewController>()));
}

// Decides by status and final address what becomes of the body. Outside 200 to 299 the fetch ends
// here: the count goes down, the connection is cancelled and the error picture appears.
void NewCheckinViewController::connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>& c,
                                                            const ns::URLResponse& r) {
    if (r.statusCode() < 200 || r.statusCode() > 299) {
        ns::logDebug("%s request to %s failed with statusCode=%ld\n", "connectionDidReceiveResponse",
                     new_checkin_detail::forLog(r.URL()).c_str(), r.statusCode());
        updateRequestCount(-1);
        c->cancel();
        connection_.reset();
        goError();
        return;
    }
    // A step that was sent on to another address is fetched but never shown.
    if (isOwnStep(r.URL())) {
        // An engaged but empty buffer is the sign that the body is wanted;
        // connectionDidReceiveData and connectionDidFinishLoading both test for it.
        pageBuffer_ = ns::Data();
        // The response's address, not the requested one, is kept, so after a redirect within the
        // server the links resolve against where the page really came from.
        bufferURL_ = r.URL();
    }
}

void NewCheckinViewController::connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>&, const ns::Data& data) {
    if (pageBuffer_) pageBuffer_->insert(pageBuffer_->end(), data.begin(), data.end());
}

void NewCheckinViewController::connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>&) {
    updateRequestCount(-1);
    connection_.reset();
    if (!pageBuffer_) return;
    loadedHTML_.assign(pageBuffer_->begin(), pageBuffer_->end());
    // Must be set before loadHTMLString, because webViewShouldStartLoadWithRequest compares the
    // address of that load with it.
    loadedBase_ = bufferURL_;
    loadedAddress_ = bufferURL_;
    pageBuffer_.reset();
    // With its own address as base, the step's links and origin stay its own.
    showingFetched_ = true;
    if (webView_) webView_->loadHTMLString(loadedHTML_, loadedBase_);
}

void NewCheckinViewController::connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>&, const ns::Error&) {
    updateRequestCount(-1);
    connection_.reset();
    pageBuffer_.reset();
    goError();
}

// Takes the web view off the screen but keeps the object; the next viewWillAppear replaces it. An
// earlier error picture is removed first, so two failures leave one picture.
void NewCheckinViewController::goError() {
    if (webView_) webView_->removeFromSuperview();
    if (errorView_) errorView_->removeFromSuperview();
    view()->setBackgroundColor(ui::Color::whiteColor());
    errorView_ = ui::ImageView::createWithFrame({17, 40, 285, 307});
    errorView_->setImage(ui::Image::imageNamed("checkin_error.png"));
    view()->addSubview(errorView_);
}

void NewCheckinViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != checkinCalls::kWalletPass) return;
    // The page names no flight: the ticket it asked for must be the pass's.
    walletPassOffer::offer(reply, passTicket_, "", navigationController(), self<NewCheckinViewController>());
}

void NewCheckinViewController::addPassesViewControllerDidFinish(pk::AddPassesViewController& controller) {
    walletPassOffer::close(controller);
}

void NewCheckinViewController::displaySMS(const std::string& body, const std::vector<std::string>& recipients) {
    // On a device that cannot send texts the request ends silently, before a composer is made.
    if (!mf::MessageComposeViewController::canSendText()) return;
    auto composer = mf::MessageComposeViewController::create();
    composer->setBody(body);
    composer->setRecipients(recipients);
    composer->setMessageComposeDelegate(self<NewCheckinViewController>());
    presentViewController(composer, true);
}

void NewCheckinViewController::messageComposeViewControllerDidFinishWithResult(mf::MessageComposeViewController& controller,
                                                                              mf::MessageComposeResult result) {
    // Sent and cancelled messages close without a word; the composer is dismissed in every case.
    if (result == mf::MessageComposeResult::Failed) checkinCalls::alert(std::nullopt, std::string("短信发送失败！"), "关闭");
    controller.dismissViewControllerAnimated(true);
}
