#pragma once
// The browser engine behind wk::WebView. The web view library has no engine
// of its own: a program that shows web pages links one (the WebKitGTK engine,
// zel_webkit_gtk), which installs itself with setEngine at start, or names
// the module that holds it (setEngineModule), loaded at its first use.
//
// A Page is one web view's page. It calls its PageEvents from the main run
// loop (never from inside the engine's own dispatch), in the order things
// happened in the page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cg/Geometry.h"
#include "cg/Image.h"
#include "ns/Error.h"
#include "wk/HTTPCookieStore.h"
#include "wk/WebView.h"

namespace wk {

// How the page reaches its view.
struct WebView::PageEvents {
    // Every navigation but those of the command scheme from frames inside
    // the page, which never load and are not asked about: the request with
    // its address, method and headers as the page made it (no body: the
    // engine does not show it before the load).
    std::function<void(const ns::URLRequest& request, NavigationType type, std::function<void(bool)> answer)> decide;
    std::function<void()> started;
    std::function<void()> finished;
    std::function<void(ns::ErrorPtr)> failed;
    std::function<void(const std::string& name, const std::vector<std::string>& args)> scriptCall;
    // A new picture of the visible part: pixels at scale per point.
    std::function<void(cg::ImageRef image, double scale)> contents;
};

class Page {
public:
    virtual ~Page() = default;
    virtual void loadURL(const std::string& url) = 0;
    virtual void loadHTML(const std::string& html, const std::string& baseURL) = 0;
    virtual void stopLoading() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual std::string currentURL() const = 0;
    // Waits (running the main loop) for the answer: the result as text, or
    // nullopt on an exception, no answer or undefined.
    virtual std::optional<std::string> evaluate(const std::string& script) = 0;
    // window[name] in the main frame of this and every later page, calling
    // PageEvents::scriptCall.
    virtual void addScriptFunction(const std::string& name) = 0;
    // The view's size in points; the page lays itself out again.
    virtual void setSize(cg::Size size) = 0;
    virtual void setZoom(double zoom) = 0;
    // A tap's and a drag's parts, in points of the view.
    virtual void pointer(int phase, cg::Point point) = 0;  // 0 down, 1 moved, 2 up
    virtual void scroll(cg::Vector delta) = 0;
    // The whole page, one pixel per point.
    virtual cg::ImageRef snapshot() = 0;
};

using PageFactory = std::function<std::unique_ptr<Page>(WebView::PageEvents events)>;

// Installs the engine (once, at start). Without one, pages fail to load.
void setEngine(PageFactory factory);
// The engine's libraries cost a start about 0.15 s and 25 MB: a program can
// name the shared module that holds it instead, loaded (once) when a page or
// the cookies are first wanted, which installs itself as a linked one does.
void setEngineModule(std::string path);
// Whether an engine is there, after loading the named module if need be.
bool hasEngine();

// The engine's cookies (wk/HTTPCookieStore.h), shared by every page. The
// completions run on the main run loop.
struct CookieJar {
    std::function<void(std::function<void(std::vector<HTTPCookie>)>)> getAll;
    std::function<void(const HTTPCookie& cookie, std::function<void()>)> remove;
};
void setCookieJar(CookieJar jar);

// The scheme of WebView::setCommandScheme ("" when none).
const std::string& commandScheme();

}  // namespace wk
