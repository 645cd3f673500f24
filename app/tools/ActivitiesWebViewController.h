#pragma once
// The web page screen of every server-hosted page of the program, with the
// two-way bridge: page functions ("addCloseButton", "closeWebView",
// "addRightNavButton") and commands of the scheme "zelvane" ("share",
// "turnToWebView", "turnToNativeView") from the page; "closeTrv()" (the
// page's veto before leaving), "openTrvIntro()" and "document.title" from
// the program. Only the main frame of a product page (scheme and host of
// the setting "web.productOrigins") commands the program; other pages load,
// their commands are ignored.

#include <memory>
#include <optional>
#include <string>

#include "app/tools/CommonWebview.h"
#include "app/tools/InvokedUrlCommand.h"
#include "ui/Image.h"
#include "wk/WebView.h"

class ActivitiesWebViewController : public CommonWebview {
    ZEL_OBJECT(ActivitiesWebViewController, CommonWebview)
public:
    static constexpr const char* kBackHomeTitle = "我的2015";

    void viewDidLoad() override;

    // The standard back button: closes when isBackHome, else goes back in
    // the page history, else closes.
    void back() override;
    // Dismisses a presented screen (or one in a presented stack), else pops it.
    virtual void closeCurrentHtmlWindow();
    virtual void share();
    virtual void handleRightNavButton(const InvokedUrlCommandPtr& command);
    virtual void handleShareButon(const InvokedUrlCommandPtr& command);
    virtual void turntoWebViewOrNativeView(const InvokedUrlCommandPtr& command, const std::string& url);
    // Hook: nothing here.
    virtual void turnToWebView(const std::string& url);
    // Pushes an activity page for the options "targetURL" and "title".
    virtual void turnToDefaultWebView(const std::string& url);
    virtual void turnToNativeView(const std::string& url);
    virtual void addCloseButtonOnNavigationBar();
    virtual void addRightButtonOnNavigationBar(const std::string& title);
    virtual void rightButtonFunctionComeFromJS();
    virtual void backButtonWithTextAlertWithJavaScript();
    virtual void closeButtonOperationOnNavigationBar();

    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView& webView, const ns::URLRequest& request,
                                                          wk::NavigationType type) override;
    void webViewDidFinishLoad(wk::WebView& webView) override;

    // The share picture: the fetched shareIcon, a full-page screenshot, or none.
    ui::ImagePtr sharePicture();

    const std::optional<std::string>& shareContent() const { return shareContent_; }
    void setShareContent(std::optional<std::string> v) { shareContent_ = std::move(v); }
    const std::optional<std::string>& shareTitle() const { return shareTitle_; }
    void setShareTitle(std::optional<std::string> v) { shareTitle_ = std::move(v); }
    const std::optional<std::string>& shareUrl() const { return shareUrl_; }
    void setShareUrl(std::optional<std::string> v) { shareUrl_ = std::move(v); }
    const std::optional<std::string>& shareIcon() const { return shareIcon_; }
    void setShareIcon(std::optional<std::string> v) { shareIcon_ = std::move(v); }
    bool dynamicTitle() const { return dynamicTitle_; }
    void setDynamicTitle(bool v) { dynamicTitle_ = v; }
    bool isBackHome() const { return isBackHome_; }
    void setIsBackHome(bool v) { isBackHome_ = v; }
    const std::shared_ptr<wk::ScriptContext>& jscontext() const { return jscontext_; }
    bool needShareScreenshot() const { return needShareScreenshot_; }

private:
    std::optional<std::string> shareContent_, shareTitle_, shareUrl_, shareIcon_;
    bool dynamicTitle_ = false;
    bool isBackHome_ = false;
    std::shared_ptr<wk::ScriptContext> jscontext_;
    bool needShareScreenshot_ = false;
};

using ActivitiesWebViewControllerPtr = std::shared_ptr<ActivitiesWebViewController>;
