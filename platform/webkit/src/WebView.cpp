#include "wk/WebView.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "ca/Layer.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/SharedLibrary.h"
#include "ui/Touch.h"
#include "wk/WebEngine.h"

namespace wk {

ZEL_DEFINE_CLASS_NAMED(WebView, "UIWebView")
ZEL_DEFINE_CLASS_NAMED(ScriptContext, "JSContext")

namespace webview_detail {

PageFactory& engine() {
    static PageFactory f;
    return f;
}

std::string& engineModule() {
    static std::string path;
    return path;
}

// Loads the named module once; its own start-up installs the engine.
void loadEngineModule() {
    static bool tried = false;
    if (tried || engine() || engineModule().empty()) return;
    tried = true;
    // Bound now, so that a module that does not fit the program says so here.
    if (std::string why; !ns::openLibrary(engineModule().c_str(), {}, &why))
        ns::logWarning("web view: the web engine did not load (%s): pages show their placeholder\n", why.c_str());
}

// Points a finger moves before a touch scrolls the page instead of clicking.
constexpr double kDragSlop = 8;

// [scrollWidth, scrollHeight, scrollX, scrollY] of the page, in CSS pixels.
constexpr const char* kGeometryScript =
    "JSON.stringify([document.documentElement.scrollWidth, document.documentElement.scrollHeight,"
    " window.scrollX, window.scrollY])";

// The page's text, for the test driver's look-ups by text.
constexpr const char* kTextScript = "document.body ? document.body.innerText : ''";

std::string& scheme() {
    static std::string s;
    return s;
}

}  // namespace webview_detail

void setEngine(PageFactory factory) { webview_detail::engine() = std::move(factory); }
void WebView::setCommandScheme(const std::string& scheme) { webview_detail::scheme() = scheme; }
const std::string& commandScheme() { return webview_detail::scheme(); }
void setEngineModule(std::string path) { webview_detail::engineModule() = std::move(path); }
bool hasEngine() {
    webview_detail::loadEngineModule();
    return static_cast<bool>(webview_detail::engine());
}

void registerClasses() {
    WebView::classObject();
    ScriptContext::classObject();
}

WebView::~WebView() = default;

void WebView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setContentsGravity(ca::ContentsGravity::TopLeft);
}

Page* WebView::page() {
    if (page_ || pageTried_) return page_.get();
    pageTried_ = true;
    if (!hasEngine()) return nullptr;
    std::weak_ptr<WebView> weak = self<WebView>();
    PageEvents events;
    events.decide = [weak](const ns::URLRequest& request, NavigationType type, std::function<void(bool)> answer) {
        if (auto v = weak.lock())
            v->pageDecide(request, type, std::move(answer));
        else
            answer(false);
    };
    events.started = [weak] {
        if (auto v = weak.lock()) v->pageStarted();
    };
    events.finished = [weak] {
        if (auto v = weak.lock()) v->pageFinished();
    };
    events.failed = [weak](ns::ErrorPtr e) {
        if (auto v = weak.lock()) v->pageFailed(std::move(e));
    };
    events.scriptCall = [weak](const std::string& name, const std::vector<std::string>& args) {
        if (auto v = weak.lock()) v->pageScriptCall(name, args);
    };
    events.contents = [weak](cg::ImageRef image, double scale) {
        if (auto v = weak.lock()) v->pageContents(std::move(image), scale);
    };
    page_ = webview_detail::engine()(std::move(events));
    if (page_) {
        page_->setSize(bounds().size);
        if (scriptContext_)
            for (const auto& [name, fn] : scriptContext_->functions_) page_->addScriptFunction(name);
    }
    return page_.get();
}

void WebView::failWithoutEngine() {
    // As a page that cannot be reached: told on the next turn, as a real load.
    std::weak_ptr<WebView> weak = self<WebView>();
    ns::RunLoop::main().post([weak] {
        if (auto v = weak.lock())
            v->pageFailed(std::make_shared<ns::Error>(kWebViewErrorDomain, kErrorNoEngine, "no web engine"));
    });
}

void WebView::loadRequest(const ns::URLRequest& request) {
    request_ = request;
    if (auto* p = page())
        p->loadURL(request.URL());
    else
        failWithoutEngine();
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    if (auto* p = page())
        p->loadHTML(html, baseURL);
    else
        failWithoutEngine();
}

void WebView::stopLoading() {
    if (page_) page_->stopLoading();
}
void WebView::reload() {
    if (page_) page_->reload();
}
bool WebView::canGoBack() const { return page_ && page_->canGoBack(); }
bool WebView::canGoForward() const { return page_ && page_->canGoForward(); }
void WebView::goBack() {
    if (page_) page_->goBack();
}
void WebView::goForward() {
    if (page_) page_->goForward();
}
std::string WebView::currentURL() const { return page_ ? page_->currentURL() : std::string(); }

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    return evaluate(script).value_or(std::string());
}

std::optional<std::string> WebView::evaluate(const std::string& script) const {
    // The wait runs the loop, which may drop this view (a page that closes
    // its screen): both stay alive until the answer.
    auto keep = std::const_pointer_cast<WebView>(self<WebView>());
    auto page = const_cast<WebView*>(this)->page() ? page_ : nullptr;
    if (!page) return std::nullopt;
    return page->evaluate(script);
}

std::optional<std::array<double, 4>> WebView::geometry() const {
    const auto v = ns::json::parse(evaluate(webview_detail::kGeometryScript).value_or("[]"));
    if (!v || !v->isArray() || v->count() < 4) return std::nullopt;
    return std::array<double, 4>{(*v)[std::size_t{0}].doubleValue(), (*v)[std::size_t{1}].doubleValue(),
                                 (*v)[std::size_t{2}].doubleValue(), (*v)[std::size_t{3}].doubleValue()};
}

std::shared_ptr<ScriptContext> WebView::mainFrameScriptContext() {
    if (!scriptContext_) {
        scriptContext_ = ScriptContext::create();
        scriptContext_->view_ = self<WebView>();
    }
    return scriptContext_;
}

void ScriptContext::setFunction(const std::string& name, Function fn) {
    for (auto& [n, f] : functions_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    functions_.emplace_back(name, std::move(fn));
    if (auto v = view_.lock())
        if (auto* p = v->page()) p->addScriptFunction(name);
}

std::string ScriptContext::evaluateScript(const std::string& script) {
    auto v = view_.lock();
    return v ? v->stringByEvaluatingJavaScriptFromString(script) : std::string();
}

void WebView::setScalesPageToFit(bool on) { scalesPageToFit_ = on; }

cg::Size WebView::contentSize() {
    const cg::Size own = bounds().size;
    const auto g = geometry();
    if (!g) return own;
    return {std::max(own.width, (*g)[0]), std::max(own.height, (*g)[1])};
}

cg::Point WebView::contentOffset() {
    const auto g = geometry();
    return g ? cg::Point{(*g)[2], (*g)[3]} : cg::Point{};
}

void WebView::setContentOffset(cg::Point offset) {
    evaluate("window.scrollTo(" + std::to_string(offset.x) + "," + std::to_string(offset.y) + ");0");
}

cg::Size WebView::sizeThatFits(cg::Size) const {
    const cg::Size own = bounds().size;
    const auto g = geometry();
    return g ? cg::Size{own.width, (*g)[1]} : own;
}

cg::ImageRef WebView::fullPageSnapshot() {
    auto keep = self<WebView>();
    auto page = this->page() ? page_ : nullptr;
    return page ? page->snapshot() : nullptr;
}

void WebView::setFrame(const cg::Rect& frame) {
    ui::View::setFrame(frame);
    sizeChanged();
}

void WebView::setBounds(const cg::Rect& bounds) {
    ui::View::setBounds(bounds);
    sizeChanged();
}

void WebView::sizeChanged() {
    if (page_) page_->setSize(bounds().size);
}

void WebView::touchesBegan(const ui::TouchSet& touches, const ui::EventPtr&) {
    if (touches.empty() || !page()) return;
    touchStart_ = touchLast_ = touches.front()->locationInView(this);
    touchScrolls_ = false;
}

void WebView::touchesMoved(const ui::TouchSet& touches, const ui::EventPtr&) {
    if (touches.empty() || !page_) return;
    const cg::Point p = touches.front()->locationInView(this);
    if (!touchScrolls_ && std::hypot(p.x - touchStart_.x, p.y - touchStart_.y) > webview_detail::kDragSlop)
        touchScrolls_ = true;
    if (touchScrolls_) page_->scroll({touchLast_.x - p.x, touchLast_.y - p.y});
    touchLast_ = p;
}

void WebView::touchesEnded(const ui::TouchSet& touches, const ui::EventPtr&) {
    if (touches.empty() || !page_ || touchScrolls_) return;
    // The click goes where the finger came down, as a tap on a phone.
    page_->pointer(0, touchStart_);
    page_->pointer(2, touchStart_);
}

void WebView::touchesCancelled(const ui::TouchSet&, const ui::EventPtr&) { touchScrolls_ = false; }

bool WebView::scrollWheel(cg::Vector delta) {
    if (!page()) return false;
    page_->scroll(delta);
    return true;
}

// Read when the page has loaded and after each page function, never during
// a walk of the view tree (a read runs the loop).
std::string WebView::visibleText() const { return pageText_; }

void WebView::readPageText() { pageText_ = evaluate(webview_detail::kTextScript).value_or(std::string()); }

void WebView::pageDecide(const ns::URLRequest& request, NavigationType type, std::function<void(bool)> answer) {
    bool load = true;
    if (auto d = delegate()) load = d->webViewShouldStartLoadWithRequest(*this, request, type).value_or(true);
    answer(load);
}

void WebView::pageStarted() {
    loading_ = true;
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
}

void WebView::pageFinished() {
    loading_ = false;
    if (scalesPageToFit_ && page_) {
        const cg::Size content = contentSize();
        const double w = bounds().size.width;
        if (content.width > w && w > 0) page_->setZoom(w / content.width);
    }
    readPageText();
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::pageFailed(ns::ErrorPtr error) {
    loading_ = false;
    if (auto d = delegate()) d->webViewDidFailLoadWithError(*this, error);
}

void WebView::pageScriptCall(const std::string& name, const std::vector<std::string>& args) {
    if (!scriptContext_) return;
    // Copied: the function may replace itself or close the view.
    ScriptContext::Function fn;
    for (const auto& [n, f] : scriptContext_->functions_)
        if (n == name) fn = f;
    if (fn) fn(args);
    readPageText();
}

void WebView::pageContents(cg::ImageRef image, double scale) {
    layer()->setContentsScale(scale);
    layer()->setContents(std::move(image));
}

}  // namespace wk
