/*
 * Shows a web page that can steer its own screen in two ways: through script functions set up in
 * viewDidLoad, and through command addresses caught before they load. Both are obeyed only while
 * the page is a product page. A share command stores its options and puts up a button; share()
 * reads them when it is tapped. The title found after loading decides whether back() closes the
 * screen or steps through the page history.
 */
#include "app/tools/ActivitiesWebViewController.h"

#include "app/services/ProductHosts.h"
#include "app/sharing/ShareManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelAction.h"
#include "ns/String.h"
#include "ns/URLConnection.h"
#include "ui/NavigationController.h"

// The routers that open it by class name hand over "url" and "title" (and
// may set "dynamicTitle") as its input, before its view loads.
ZEL_DEFINE_CLASS(ActivitiesWebViewController, [](auto& c) {
    c.property("url", &ActivitiesWebViewController::url, &ActivitiesWebViewController::setUrl).input();
    c.property("title", &ActivitiesWebViewController::title, &ActivitiesWebViewController::setTitle).input();
    c.property("dynamicTitle", &ActivitiesWebViewController::dynamicTitle,
               &ActivitiesWebViewController::setDynamicTitle)
        .input();
})

namespace activities_web {

// Both sides are lowered, so a page may write a command's name in any case.
bool sameWord(const std::string& a, std::string_view b) { return ns::lowercaseString(a) == ns::lowercaseString(b); }

}  // namespace activities_web

void ActivitiesWebViewController::viewDidLoad() {
    CommonWebview::viewDidLoad();
    jscontext_ = webView_->mainFrameScriptContext();
    // Each holds the screen weakly; a page that is not a product page is not obeyed.
    std::weak_ptr<ActivitiesWebViewController> weak = self<ActivitiesWebViewController>();
    // The check runs at each call and not at set-up, so a function stops working once the screen
    // has moved on to a page that is not the product's.
    auto obeyed = [weak]() -> std::shared_ptr<ActivitiesWebViewController> {
        auto me = weak.lock();
        return me && me->pageIsProductPage() ? me : nullptr;
    };
    jscontext_->setFunction("addCloseButton", [obeyed](const std::vector<std::string>&) {
        if (auto me = obeyed()) me->addCloseButtonOnNavigationBar();
    });
    jscontext_->setFunction("closeWebView", [obeyed](const std::vector<std::string>&) {
        if (auto me = obeyed()) me->closeCurrentHtmlWindow();
    });
    jscontext_->setFunction("addRightNavButton", [obeyed](const std::vector<std::string>& args) {
        // Without a title there is nothing to show.
        if (args.empty()) return;
        if (auto me = obeyed()) me->addRightButtonOnNavigationBar(args[0]);
    });
}

// Ordinary addresses load as usual. A command address never loads, whether it is obeyed or not,
// because it is an order and not a page.
std::optional<bool> ActivitiesWebViewController::webViewShouldStartLoadWithRequest(wk::WebView&,
                                                                                   const ns::URLRequest& request,
                                                                                   wk::NavigationType) {
    const std::string& url = request.URL();
    if (!isCommandURL(url)) return true;
    if (!pageIsProductPage()) return false;
    auto command = InvokedUrlCommand::newFromUrl(url);
    // The right button is settled before the command is carried out, since the command may close
    // this screen.
    handleRightNavButton(command);
    turntoWebViewOrNativeView(command, url);
    return false;
}

// Every command other than share clears the right button, including one the page put up through
// addRightNavButton.
void ActivitiesWebViewController::handleRightNavButton(const InvokedUrlCommandPtr& command) {
    if (command && activities_web::sameWord(command->command(), "share"))
        handleShareButon(command);
    else
        navigationItem()->setRightBarButtonItem(nullptr);
}

// All five values are overwritten, so nothing from an earlier share command is mixed in. Without a
// shareUrl the screen's own address is shared, and only the exact value 1 asks for a screenshot.
void ActivitiesWebViewController::handleShareButon(const InvokedUrlCommandPtr& command) {
    needShareScreenshot_ = command->option("screenshot") == std::optional<std::string>("1");
    shareContent_ = command->option("shareString").value_or("");
    shareTitle_ = command->option("shareTitle").value_or("");
    shareIcon_ = command->option("shareIcon").value_or("");
    shareUrl_ = command->option("shareUrl").value_or(url_);
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "分享", zelAction(self<ActivitiesWebViewController>(), &ActivitiesWebViewController::share)));
}

void ActivitiesWebViewController::turntoWebViewOrNativeView(const InvokedUrlCommandPtr& command,
                                                            const std::string& url) {
    if (activities_web::sameWord(command->command(), "turnToWebView"))
        turnToWebView(url);
    else if (activities_web::sameWord(command->command(), "turnToNativeView"))
        turnToNativeView(url);
}

void ActivitiesWebViewController::turnToWebView(const std::string&) {}

// Opens the command's targetURL in a further screen of this class. A command without a title
// passes an empty one, and a screen with an empty title takes the page's own after loading.
void ActivitiesWebViewController::turnToDefaultWebView(const std::string& url) {
    auto command = InvokedUrlCommand::newFromUrl(url);
    const std::string target = command->option("targetURL").value_or("");
    // An address from a page opens only if it is one of the product's own.
    if (!productHosts::isAllowedWebURL(target)) return;
    auto page =
        CommonWebview::createWithUrl<ActivitiesWebViewController>(target, command->option("title").value_or(""));
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

// Only closeTheWebView has an effect. Unlike the command's name, this value must match in case as
// well.
void ActivitiesWebViewController::turnToNativeView(const std::string& url) {
    if (InvokedUrlCommand::newFromUrl(url)->option("controllerName") == std::optional<std::string>("closeTheWebView"))
        closeCurrentHtmlWindow();
}

void ActivitiesWebViewController::webViewDidFinishLoad(wk::WebView&) {
    // With dynamicTitle_ the title follows the page at each load; otherwise the page's title is
    // used only while the screen has none. This must come before the comparison below, which reads
    // the result.
    if (dynamicTitle_ || title().empty()) setTitle(webView_->stringByEvaluatingJavaScriptFromString("document.title"));
    isBackHome_ = title() == kBackHomeTitle;
    indicatorView_->stopAnimating();
}

// The home page closes the screen even if the web view has a history; other pages step back first
// and close only when nothing is left.
void ActivitiesWebViewController::back() {
    if (isBackHome_)
        closeCurrentHtmlWindow();
    else if (webView_ && webView_->canGoBack())
        webView_->goBack();
    else
        closeCurrentHtmlWindow();
}

// The page is asked first: if closeTrv() returns true, it has dealt with the tap itself. Otherwise
// the home mark is cleared, so that back() goes through the history even on the home page.
void ActivitiesWebViewController::backButtonWithTextAlertWithJavaScript() {
    if (webView_->stringByEvaluatingJavaScriptFromString("closeTrv()") == "true") return;
    isBackHome_ = false;
    back();
}

// Puts the same question to the page, but then closes the whole screen instead of stepping back.
void ActivitiesWebViewController::closeButtonOperationOnNavigationBar() {
    if (webView_->stringByEvaluatingJavaScriptFromString("closeTrv()") == "true") return;
    closeCurrentHtmlWindow();
}

// Presentation is checked first. If the navigation controller itself was presented, all of it is
// dismissed, even when this screen is not the first on its stack. With neither a presenter nor a
// navigation controller nothing happens.
void ActivitiesWebViewController::closeCurrentHtmlWindow() {
    auto* nav = navigationController();
    if (presentingViewController() || (nav && nav->presentingViewController()))
        dismissViewControllerAnimated(true);
    else if (nav)
        nav->popViewControllerAnimated(true);
}

// Replaces the left items with a back and a close button, both of which ask the page through
// closeTrv() before they act.
void ActivitiesWebViewController::addCloseButtonOnNavigationBar() {
    auto me = self<ActivitiesWebViewController>();
    navigationItem()->setLeftBarButtonItems(
        {qorinBarButton::getZelvaneBackAndTextButton(
             zelAction(me, &ActivitiesWebViewController::backButtonWithTextAlertWithJavaScript)),
         qorinBarButton::getCloseBarButtonItem(
             "关闭", zelAction(me, &ActivitiesWebViewController::closeButtonOperationOnNavigationBar))});
}

void ActivitiesWebViewController::addRightButtonOnNavigationBar(const std::string& title) {
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        title,
        zelAction(self<ActivitiesWebViewController>(), &ActivitiesWebViewController::rightButtonFunctionComeFromJS)));
}

// The page chooses the button's title but not its action: a tap always calls the page's
// openTrvIntro().
void ActivitiesWebViewController::rightButtonFunctionComeFromJS() {
    webView_->stringByEvaluatingJavaScriptFromString("openTrvIntro()");
}

// An icon named by the page takes precedence; the screenshot is used only when there is none and
// the page asked for it. A null result means sharing without a picture.
ui::ImagePtr ActivitiesWebViewController::sharePicture() {
    const std::string icon = shareIcon_.value_or("");
    if (icon.empty()) {
        if (!needShareScreenshot_ || !webView_) return nullptr;
        auto shot = webView_->fullPageSnapshot();
        return shot ? ui::Image::imageWithCGImage(shot) : nullptr;
    }
    // A picture from the web only: a page must not share the program's files.
    const std::string scheme = ns::lowercaseString(icon.substr(0, icon.find(':')));
    if (scheme != "http" && scheme != "https") return nullptr;
    ns::URLResponse response;
    ns::Error error;
    // The request is synchronous, so share() goes on only after the picture has arrived or failed.
    const auto bytes = ns::URLConnection::sendSynchronousRequest(ns::URLRequest(icon), &response, &error);
    return bytes ? ui::Image::imageWithData(*bytes) : nullptr;
}

// Uses what the last share command stored, with empty text for values never set. The content is
// passed twice because two parameters take it.
void ActivitiesWebViewController::share() {
    ShareManager::shareImage(sharePicture(), shareUrl_.value_or(""), shareTitle_.value_or(""),
                             shareContent_.value_or(""), shareContent_.value_or(""),
                             self<ActivitiesWebViewController>(), false,
                             {"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"});
}
