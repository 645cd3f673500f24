#pragma once
// UIWebView: a view that shows one web page. The page itself runs in a
// browser engine (see wk/WebEngine.h); without an engine in the program
// every load fails with the error "no web engine".
//
// Everything happens on the main thread. The delegate hears of loads from
// the main run loop, never from inside the engine, so a delegate may close
// the screen that holds the view or evaluate scripts synchronously.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cg/Geometry.h"
#include "cg/Image.h"
#include "ns/Error.h"
#include "ns/URLRequest.h"
#include "ui/View.h"

namespace wk {

class Page;
class ScriptContext;
class WebView;

// UIWebViewNavigationType, UIKit's values.
enum class NavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5
};

// Error domain and codes of the view's own failures.
inline constexpr const char* kWebViewErrorDomain = "WebKitErrorDomain";
inline constexpr long kErrorNoEngine = 1;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // nullopt: does not answer (the load goes ahead). The request carries
    // the navigation's method and headers (not its body). For the command
    // scheme (WebView::setCommandScheme) it is asked only for the main
    // frame's navigations.
    virtual std::optional<bool> webViewShouldStartLoadWithRequest(WebView& webView, const ns::URLRequest& request,
                                                                  NavigationType type) {
        (void)webView, (void)request, (void)type;
        return std::nullopt;
    }
    virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFailLoadWithError(WebView& webView, const ns::ErrorPtr& error) {
        (void)webView, (void)error;
    }
};

class WebView : public ui::View {
    ZEL_VIEW(WebView, ui::View)
public:
    ~WebView() override;
    void initWithFrame(const cg::Rect& frame) override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WebViewDelegate>& d) { delegate_ = d; }

    void loadRequest(const ns::URLRequest& request);
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void stopLoading();
    void reload();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    bool isLoading() const { return loading_; }
    // The address of the page shown ("" before the first load).
    std::string currentURL() const;
    // The program's own scheme ("zelvane"), set once before the first page:
    // its addresses are never loaded, in any frame. A navigation of the main
    // frame to one reaches the delegate's should-start (the answer does not
    // matter); one of a frame inside the page is dropped unheard, so a page
    // cannot lend its commands to the sites it frames.
    static void setCommandScheme(const std::string& scheme);
    // The last request handed to loadRequest.
    const ns::URLRequest& request() const { return request_; }

    // Runs a script in the page's main frame and waits for its answer: the
    // result as text (stringByEvaluatingJavaScriptFromString:). "" for an
    // exception, undefined, a page that does not answer within a few seconds
    // or no page at all.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

    // The script context of the main frame (the JSContext of the page): the
    // functions set on it stay for every later page of this view.
    std::shared_ptr<ScriptContext> mainFrameScriptContext();

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on);

    // The page's scroll geometry in points: its content size (at least the
    // view's size) and offset (scrollView.contentSize / contentOffset).
    cg::Size contentSize();
    cg::Point contentOffset();
    void setContentOffset(cg::Point offset);

    // The width stays; the height becomes the page's content height. Like
    // the scripts above, it waits for the page (running the main loop).
    cg::Size sizeThatFits(cg::Size size) const override;

    // The whole page at one pixel per point (null without a page).
    cg::ImageRef fullPageSnapshot();

    void setFrame(const cg::Rect& frame) override;
    void setBounds(const cg::Rect& bounds) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    bool scrollWheel(cg::Vector delta) override;
    // The page's text as of its last load or page function.
    std::string visibleText() const override;

    // The engine's side (wk/WebEngine.h).
    struct PageEvents;

private:
    friend struct PageEvents;
    friend class ScriptContext;
    Page* page();
    void sizeChanged();
    void pageDecide(const ns::URLRequest& request, NavigationType type, std::function<void(bool)> answer);
    void pageStarted();
    void pageFinished();
    void pageFailed(ns::ErrorPtr error);
    void pageScriptCall(const std::string& name, const std::vector<std::string>& args);
    void pageContents(cg::ImageRef image, double scale);
    void failWithoutEngine();
    std::optional<std::string> evaluate(const std::string& script) const;
    std::optional<std::array<double, 4>> geometry() const;
    void readPageText();

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<Page> page_;  // shared: its type is the engine's
    bool pageTried_ = false;
    std::shared_ptr<ScriptContext> scriptContext_;
    ns::URLRequest request_;
    bool loading_ = false;
    bool scalesPageToFit_ = false;
    // Touches: a tap goes to the page as a click, a drag scrolls it.
    cg::Point touchStart_{};
    cg::Point touchLast_{};
    bool touchScrolls_ = false;
    std::string pageText_;
};

using WebViewPtr = std::shared_ptr<WebView>;

// JSContext of a page: named functions the page's scripts can call.
class ScriptContext : public ns::Object {
    ZEL_OBJECT(ScriptContext, ns::Object)
public:
    using Function = std::function<void(const std::vector<std::string>& arguments)>;
    // context[name] = block: the page calls window.name(...); the arguments
    // arrive as their string forms. Calls come from the main frame only.
    void setFunction(const std::string& name, Function fn);
    // evaluateScript: the result's string form, as the view's evaluation.
    std::string evaluateScript(const std::string& script);

private:
    friend class WebView;
    std::weak_ptr<WebView> view_;
    std::vector<std::pair<std::string, Function>> functions_;
};

// Registers the classes of the web view library.
void registerClasses();

}  // namespace wk
