/*
 * Shows a web page in a web view with a spinner, and handles two things the page can lead to: a
 * share button on product addresses and a login command. Each navigation request passes through
 * webViewShouldStartLoadWithRequest, which sets the button and looks for the command. A command
 * from an accepted page either answers at once with the stored session or opens the login screen,
 * whose success returns through loginDidSuccess. Both ways end in the same script call, made only
 * after the page's address is checked.
 */
#include "app/airport/AirportBusinessController.h"

#include <cstdio>

#include "app/login/JourneyLoginInViewController.h"
#include "app/profile/UserInfo.h"
#include "app/services/ProductHosts.h"
#include "app/sharing/ShareManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/CommonWebview.h"
#include "app/tools/InvokedUrlCommand.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIView+ZelScreenshot.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ns/String.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AirportBusinessController, [](auto& c) {
    using S = AirportBusinessController;
    // Both inputs are read in viewDidLoad, so they have to be set before the view loads.
    // webLoadString is also the reference for the later origin checks.
    c.property("webLoadString", &S::webLoadString, &S::setWebLoadString).input();
    c.property("scalesPageToFit", &S::scalesPageToFit, &S::setScalesPageToFit).input();
})

namespace shop_detail {

// Gives an empty string both when no user is active and when the user has no session id, so
// callers need one test only.
std::string activeSid() {
    auto user = LocalDataManager::getActiveUser();
    return user && user->sid ? *user->sid : "";
}

bool sameOrigin(const std::string& a, const std::string& b) {
    // An address without a readable origin matches nothing, not even itself. Otherwise scheme,
    // host and port must all agree, so the same host on another port counts as different.
    const auto x = productHosts::originOf(a), y = productHosts::originOf(b);
    return x && y && x->scheme == y->scheme && x->host == y->host && x->port == y->port;
}

}  // namespace shop_detail

void AirportBusinessController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<AirportBusinessController>();
    activityView_ = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    const cg::Rect area = ZelExtend::clientRect(*this);
    activityView_->setCenter({area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
    view()->addSubview(activityView_);
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &AirportBusinessController::back)));
    webView_ = wk::WebView::createWithFrame(
        {0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight() - 20 - 44});
    webView_->setBackgroundColor(ui::Color::whiteColor());
    webView_->setDelegate(me);
    webView_->setScalesPageToFit(scalesPageToFit_);
    webView_->setOpaque(false);
    // Non-ASCII and spaces escaped; an address's own escapes and separators stay.
    CommonWebview::loadAllowedPage(*webView_, ns::percentEncode(webLoadString_, "%#"));
    // Placed below the spinner, which was added earlier; on top, the opaque page area would cover
    // it.
    view()->insertSubviewBelowSubview(webView_, activityView_.get());
}

void AirportBusinessController::viewDidUnload() { webLoadString_.clear(); }

// Steps back through the page history first, and leaves the screen only when the web view has no
// earlier page.
void AirportBusinessController::back() {
    if (webView_ && webView_->canGoBack()) {
        webView_->goBack();
        return;
    }
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Counts loads in progress, as a page can start several. Two starts give 2, the first finish gives
// 1 and the spinner goes on, the second gives 0 and stops it. The count is kept even while there
// is no spinner.
void AirportBusinessController::updateRequestCount(long change) {
    loadingCount_ += change;
    if (!activityView_) return;
    if (loadingCount_ < 1)
        activityView_->stopAnimating();
    else
        activityView_->startAnimating();
}

bool AirportBusinessController::mayAskForLogin(const std::string& shownAddress) const {
    // The session id goes only to the start page's own secure product origin.
    return productHosts::isSecureProductURL(webLoadString_) && shop_detail::sameOrigin(shownAddress, webLoadString_);
}

std::optional<bool> AirportBusinessController::webViewShouldStartLoadWithRequest(wk::WebView& webView,
                                                                                const ns::URLRequest& request,
                                                                                wk::NavigationType) {
    const std::string& url = request.URL();
    auto me = self<AirportBusinessController>();
    // Decided anew for each request, so the share button goes away when the next address is not a
    // product page.
    if (url.find(kProductPagePath) != std::string::npos)
        navigationItem()->setRightBarButtonItem(
            qorinBarButton::defaultBarButtonItem("分享", zelAction(me, &AirportBusinessController::share)));
    else
        navigationItem()->setRightBarButtonItem(nullptr);
    const auto origin = productHosts::originOf(url);
    // The command scheme is recognised from the lower-cased text or from the parsed origin, so the
    // letter case of the scheme does not matter and an address that yields no origin can still
    // match.
    const bool command = ns::lowercaseString(url).rfind("zelvane:", 0) == 0 || (origin && origin->scheme == "zelvane");
    if (!command) return true;
    auto invoked = InvokedUrlCommand::newFromUrl(url);
    if (!invoked || ns::lowercaseString(invoked->command()) != "zelairportbusiness.login") return true;
    // Checks the page on show, not the requested address, which is the command itself and says
    // nothing about who sent it.
    if (!mayAskForLogin(webView.currentURL())) {
        ns::logWarning("airport shop: login asked by a page outside the shop's origin\n");
        return true;
    }
    // With a session at hand the login screen is skipped and the page gets its answer through the
    // same method that a finished login uses.
    if (!shop_detail::activeSid().empty()) {
        loginDidSuccess(0);
        return true;
    }
    auto login = JourneyLoginInViewController::createWithFullScreen(true, 0);
    login->setDelegate(std::weak_ptr<LoginDelegate>(me));
    login->setAuthDelegate(WXAuthLoginDelegate::ofApplication());
    presentViewController(UIUtils::createNavigationControllerWithViewController(login, "", nullptr, 1001), true);
    return true;
}

std::string AirportBusinessController::loginScript(const std::string& sid) {
    std::string literal;
    // The bytes are taken as unsigned so that UTF-8 bytes of 0x80 and above do not turn negative
    // and fall into the control range below 0x20.
    for (unsigned char c : sid) {
        switch (c) {
            case '\\': literal += "\\\\"; break;
            case '\'': literal += "\\'"; break;
            case '"': literal += "\\\""; break;
            // Angle brackets are written as escapes so that the literal can never contain a script
            // end tag, while the script still reads the same characters.
            case '<': literal += "\\x3c"; break;
            case '>': literal += "\\x3e"; break;
            case '\n': literal += "\\n"; break;
            case '\r': literal += "\\r"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    // Byte 0x01 becomes \x01, four characters and the terminator, which fits the 8
                    // byte buffer.
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    literal += buf;
                } else {
                    literal += char(c);
                }
        }
    }
    // A value of a'b gives loginSussecc('a\'b'), so a quote in the value cannot end the string
    // early.
    return "loginSussecc('" + literal + "')";
}

void AirportBusinessController::loginDidSuccess(long) {
    // Checked again here because the web view may show another page by the time the login ends.
    // The session id is then not handed over.
    if (!webView_ || !mayAskForLogin(webView_->currentURL())) return;
    webView_->stringByEvaluatingJavaScriptFromString(loginScript(shop_detail::activeSid()));
}

void AirportBusinessController::share() {
    if (!webView_) return;
    auto image = ZelScreenshot::screenImage(*webView_, webView_->bounds());
    // An absent or zero-width picture ends the action quietly, without opening the share step.
    if (!image || image->size().width <= 0) return;
    ShareManager::shareImage(image, "机场商品", "机场商品", "机场商品", self<AirportBusinessController>());
}
