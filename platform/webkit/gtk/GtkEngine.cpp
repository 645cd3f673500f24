// The web view's engine on WebKitGTK 4.1: one GtkOffscreenWindow per page
// holding a WebKitWebView; every page after the first is made related to a
// live one, so they share one web process. Linked only by programs and tests
// that show web pages; it installs itself when the program starts.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GLibMainContext.h"
#include "PrivateDisplay.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/Timer.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "wk/WebEngine.h"

namespace wk_gtk {

namespace engine_detail {

// Seconds a synchronous script evaluation waits for the page.
constexpr double kEvaluateTimeout = 5;
// Seconds a new size may take to reach the page before a script reads it.
constexpr double kResizeTimeout = 2;
// WebKit turns one smooth-scroll step into this many pixels.
constexpr double kPixelsPerScrollStep = 40;
// Real seconds a page may take to draw a load or an input before the clock
// goes on without it.
constexpr double kDrawHoldLoad = 10;
constexpr double kDrawHoldInput = 1;
// Real seconds a call into the engine's own processes (the cookies) may take
// before the clock goes on without its answer.
constexpr double kCallHold = 10;
// The hold's beat (real seconds): shorter than the loop's quiet period.
constexpr double kHoldBeat = 0.05;
// Real seconds without a new picture after which a page counts as drawn.
constexpr double kDrawStill = 0.3;
// The script message handler of the page functions.
constexpr const char* kHandlerName = "zelvaneBridge";
// A phone's page shows no scroll bar of the desktop's (its own indicator
// only shows while a finger scrolls); the page scrolls as before.
constexpr const char* kNoScrollBars =
    "html, body { scrollbar-width: none !important; }"
    " ::-webkit-scrollbar { display: none !important; width: 0 !important; height: 0 !important; }";

struct Shared {
    WebKitWebContext* context = nullptr;
    WebKitUserContentFilter* frameFilter = nullptr;
    std::vector<WebKitWebView*> views;  // live pages, for related-view
    std::string token;                  // known only to the main frame's page functions
    double scale = 1;
};

inline bool waitFor(const std::function<bool()>& done, double seconds);

// The engine works in real time, in processes of its own, while a driven
// program's clock may run virtually and jumps ahead once the loop has had no
// I/O for a moment (ns/Clock.h): a beating real-time timer keeps it from
// jumping while the engine works on something the program waits for, until
// release(), until done() is true at a beat, or until a limit of real seconds.
class ClockHold {
public:
    ClockHold() = default;
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;
    ~ClockHold() { release(); }

    // A hold under way keeps the later limit; done() replaces the earlier one.
    void hold(double seconds, std::function<bool()> done = {}) {
        const gint64 until = g_get_monotonic_time() + gint64(seconds * G_USEC_PER_SEC);
        if (!state_) state_ = std::make_shared<State>();
        state_->until = std::max(state_->until, until);
        state_->done = std::move(done);
        if (timer_) return;
        std::weak_ptr<State> state = state_;
        timer_ = ns::Timer::timerWithTimeInterval(kHoldBeat, true, [this, state](ns::Timer&) {
            auto s = state.lock();
            if (!s) return;
            if (g_get_monotonic_time() >= s->until || (s->done && s->done())) release();
        });
        timer_->setUsesRealTime(true);
        ns::RunLoop::main().addTimer(timer_, ns::RunLoop::kCommonModes);
    }

    void release() {
        if (auto timer = std::move(timer_)) timer->invalidate();
        timer_.reset();
        state_.reset();
    }

    bool held() const { return bool(timer_); }

private:
    struct State {
        gint64 until = 0;
        std::function<bool()> done;
    };
    std::shared_ptr<State> state_;
    std::shared_ptr<ns::Timer> timer_;
};

// A hold for one call, released when its answer has been handled.
std::shared_ptr<ClockHold> holdForCall() {
    auto hold = std::make_shared<ClockHold>();
    hold->hold(kCallHold);
    return hold;
}

void onCommandRequest(WebKitURISchemeRequest* request, gpointer);

bool hasScheme(const char* url, const std::string& scheme) {
    return url && !scheme.empty() && g_ascii_strncasecmp(url, scheme.c_str(), scheme.size()) == 0 &&
           url[scheme.size()] == ':';
}

// The command scheme is never loaded: frames inside a page are kept from it
// by a content rule, and the main frame's navigations end at our handler.
void joinCommandScheme(Shared* sh) {
    const std::string& scheme = wk::commandScheme();
    if (scheme.empty() || sh->frameFilter) return;
    webkit_web_context_register_uri_scheme(sh->context, scheme.c_str(), onCommandRequest, nullptr, nullptr);
    char dir[] = "/tmp/zelvane-webrules-XXXXXX";
    if (!mkdtemp(dir)) return;
    WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(dir);
    const std::string rules = "[{\"trigger\":{\"url-filter\":\"^" + scheme +
                              ":\",\"url-filter-is-case-sensitive\":false,\"load-context\":[\"child-frame\"]},"
                              "\"action\":{\"type\":\"block\"}}]";
    GBytes* bytes = g_bytes_new(rules.data(), rules.size());
    struct Result {
        bool done = false;
        WebKitUserContentFilter* filter = nullptr;
    };
    auto result = std::make_shared<Result>();
    webkit_user_content_filter_store_save(
        store, "frames", bytes, nullptr,
        [](GObject* source, GAsyncResult* r, gpointer data) {
            std::unique_ptr<std::shared_ptr<Result>> res(static_cast<std::shared_ptr<Result>*>(data));
            GError* error = nullptr;
            (*res)->filter =
                webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source), r, &error);
            if (error) {
                ns::logWarning("web view: the frame rule did not compile: %s\n", error->message);
                g_error_free(error);
            }
            (*res)->done = true;
        },
        new std::shared_ptr<Result>(result));
    waitFor([&] { return result->done; }, 30);
    g_bytes_unref(bytes);
    g_object_unref(store);
    // The compiled rule lives in memory from here on.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    sh->frameFilter = result->filter;
}

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// GTK's display: the one the program has, the one named for its web pages,
// or else an X server of its own. A headless program keeps DISPLAY unset
// (it decides the window host); only GTK reads it from here on.
bool openDisplay() {
    if (!named("DISPLAY") && named("ZELVANE_WEB_DISPLAY")) setenv("DISPLAY", std::getenv("ZELVANE_WEB_DISPLAY"), 1);
    const bool given = named("DISPLAY") || named("WAYLAND_DISPLAY") || named("GDK_BACKEND");
    if (given && gtk_init_check(nullptr, nullptr)) return true;
    std::string why;
    if (!named("GDK_BACKEND")) {
        if (auto own = startPrivateDisplay(&why)) {
            setenv("DISPLAY", own->c_str(), 1);
            if (gtk_init_check(nullptr, nullptr)) return true;
            why = "the web engine could not open the display of its own Xvfb";
        }
    } else {
        why = "GDK_BACKEND names no usable display";
    }
    ns::logWarning("web view: no display for the web pages (%s): they show their placeholder\n", why.c_str());
    return false;
}

Shared* shared() {
    static Shared* s = []() -> Shared* {
        // Fontconfig on our fonts.conf before GTK's Pango sets it up from a
        // thread of its own (while setenv below would race its getenv).
        ui::startTextSystem();
        // Pixels per point as the screen has them; GTK reads this once.
        double scale = std::max(1.0, std::round(ui::Screen::mainScreen()->scale()));
        if (!std::getenv("GDK_SCALE")) setenv("GDK_SCALE", std::to_string(int(scale)).c_str(), 1);
        if (!openDisplay()) return nullptr;
        auto* sh = new Shared;  // for the process
        GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
        sh->scale = monitor ? std::max(1, gdk_monitor_get_scale_factor(monitor)) : 1;
        // Font sizes as on the phone, whatever the X server says.
        g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", 96 * 1024, nullptr);
        sh->context = webkit_web_context_new_ephemeral();
        webkit_web_context_set_cache_model(sh->context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        std::random_device rd;
        char buf[33];
        std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", rd(), rd(), rd(), rd());
        sh->token = buf;
        return sh;
    }();
    return s;
}

std::string jsString(const std::string& s) { return ns::json::write(ns::Value(s)); }

wk::NavigationType navigationTypeOf(WebKitNavigationType t) {
    switch (t) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
            return wk::NavigationType::LinkClicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
            return wk::NavigationType::FormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
            return wk::NavigationType::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD:
            return wk::NavigationType::Reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
            return wk::NavigationType::FormResubmitted;
        default:
            return wk::NavigationType::Other;
    }
}

// A Cairo surface (premultiplied native-endian ARGB) as a bitmap of
// width x height pixels, scale pixels per point of the surface.
cg::ImageRef imageOf(cairo_surface_t* source, int width, int height, double scale) {
    if (!source || width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(copy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    const unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        std::uint8_t* out = rgba.data() + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            out[0] = std::uint8_t(p >> 16);
            out[1] = std::uint8_t(p >> 8);
            out[2] = std::uint8_t(p);
            out[3] = std::uint8_t(p >> 24);
            out += 4;
        }
    }
    cairo_surface_destroy(copy);
    return cg::Image::createWithRGBA(std::size_t(width), std::size_t(height), rgba.data(), std::size_t(width) * 4,
                                     true);
}

// Runs the main loop until done() or the real-time limit; the program waits
// for the engine here, so its clock does too.
inline bool waitFor(const std::function<bool()>& done, double seconds) {
    joinGLibToRunLoop();
    ClockHold hold;
    hold.hold(seconds);
    return ns::RunLoop::main().runUntil(done, seconds);
}

// The navigation's request as the page made it: address, method, headers.
ns::URLRequest requestOf(WebKitURIRequest* uriRequest) {
    const char* uri = webkit_uri_request_get_uri(uriRequest);
    ns::URLRequest request(uri ? std::string(uri) : std::string());
    if (const char* method = webkit_uri_request_get_http_method(uriRequest)) request.setHTTPMethod(method);
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest))
        soup_message_headers_foreach(
            headers,
            [](const char* name, const char* value, gpointer data) {
                static_cast<ns::URLRequest*>(data)->setValue(std::string(value), name);
            },
            &request);
    return request;
}

// The engine's cookie jar: the web context's cookie manager.
WebKitCookieManager* cookieManager() {
    Shared* sh = shared();
    if (!sh) return nullptr;
    return webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(sh->context));
}

void allCookies(std::function<void(std::vector<wk::HTTPCookie>)> done) {
    WebKitCookieManager* manager = cookieManager();
    if (!manager) {
        ns::RunLoop::main().post([done = std::move(done)] { done({}); });
        return;
    }
    joinGLibToRunLoop();
    // The answer comes from the engine's network process, which a first call
    // starts: the clock waits for it.
    using Done = std::function<void(std::vector<wk::HTTPCookie>)>;
    done = [hold = holdForCall(), done = std::move(done)](std::vector<wk::HTTPCookie> cookies) {
        done(std::move(cookies));
    };
    webkit_cookie_manager_get_all_cookies(
        manager, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Done> done(static_cast<Done*>(data));
            std::vector<wk::HTTPCookie> out;
            GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            for (GList* l = list; l; l = l->next) {
                auto* c = static_cast<SoupCookie*>(l->data);
                out.push_back({soup_cookie_get_name(c), soup_cookie_get_value(c),
                               soup_cookie_get_domain(c) ? soup_cookie_get_domain(c) : "",
                               soup_cookie_get_path(c) ? soup_cookie_get_path(c) : ""});
            }
            g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
            // From the run loop, never from inside GLib's dispatch.
            ns::RunLoop::main().post([done = std::move(*done), out = std::move(out)] { done(out); });
        },
        new Done(std::move(done)));
}

void removeCookie(const wk::HTTPCookie& cookie, std::function<void()> done) {
    WebKitCookieManager* manager = cookieManager();
    if (!manager) {
        ns::RunLoop::main().post(std::move(done));
        return;
    }
    SoupCookie* c =
        soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(), cookie.path.c_str(), -1);
    using Done = std::function<void()>;
    done = [hold = holdForCall(), done = std::move(done)] { done(); };
    webkit_cookie_manager_delete_cookie(
        manager, c, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Done> done(static_cast<Done*>(data));
            webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            ns::RunLoop::main().post(std::move(*done));
        },
        new Done(std::move(done)));
    soup_cookie_free(c);
}

class GtkPage final : public wk::Page {
public:
    explicit GtkPage(wk::WebView::PageEvents events) : events_(std::move(events)) {
        Shared* sh = shared();
        joinGLibToRunLoop();
        alive_ = std::make_shared<GtkPage*>(this);
        window_ = gtk_offscreen_window_new();
        g_object_ref_sink(window_);
        content_ = webkit_user_content_manager_new();
        WebKitSettings* settings = webkit_settings_new();
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        webkit_settings_set_default_charset(settings, "utf-8");
        webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        if (sh->views.empty()) {
            view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", sh->context, "settings", settings,
                                                 "user-content-manager", content_, nullptr));
        } else {
            view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", sh->views.front(), "settings",
                                                 settings, "user-content-manager", content_, nullptr));
        }
        g_object_unref(settings);
        joinCommandScheme(sh);
        if (sh->frameFilter) webkit_user_content_manager_add_filter(content_, sh->frameFilter);
        WebKitUserStyleSheet* style = webkit_user_style_sheet_new(
            kNoScrollBars, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(content_, style);
        webkit_user_style_sheet_unref(style);
        g_object_set_data(G_OBJECT(view_), "zel-page", this);
        sh->views.push_back(view_);
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        setSize({320, 480});
        gtk_widget_show_all(window_);

        webkit_user_content_manager_register_script_message_handler(content_, kHandlerName);
        g_signal_connect(content_, (std::string("script-message-received::") + kHandlerName).c_str(),
                         G_CALLBACK(onScriptMessage), this);
        g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onProcessTerminated), this);
        g_signal_connect(window_, "damage-event", G_CALLBACK(onDamage), this);
    }

    ~GtkPage() override {
        releaseDrawHold();
        alive_.reset();
        g_signal_handlers_disconnect_by_data(view_, this);
        g_signal_handlers_disconnect_by_data(window_, this);
        g_signal_handlers_disconnect_by_data(content_, this);
        // The view may outlive the page (a call still under way holds it).
        g_object_set_data(G_OBJECT(view_), "zel-page", nullptr);
        webkit_web_view_stop_loading(view_);
        auto& views = shared()->views;
        views.erase(std::remove(views.begin(), views.end(), view_), views.end());
        gtk_widget_destroy(window_);
        g_object_unref(window_);
        g_object_unref(content_);
    }

    void loadURL(const std::string& url) override {
        // A request without address leaves the page blank.
        if (url.empty()) return;
        holdUntilDrawn(kDrawHoldLoad);
        webkit_web_view_load_uri(view_, url.c_str());
    }
    void loadHTML(const std::string& html, const std::string& baseURL) override {
        holdUntilDrawn(kDrawHoldLoad);
        webkit_web_view_load_html(view_, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
    }
    void stopLoading() override { webkit_web_view_stop_loading(view_); }
    void reload() override { webkit_web_view_reload(view_); }
    bool canGoBack() const override { return webkit_web_view_can_go_back(view_); }
    bool canGoForward() const override { return webkit_web_view_can_go_forward(view_); }
    void goBack() override { webkit_web_view_go_back(view_); }
    void goForward() override { webkit_web_view_go_forward(view_); }
    std::string currentURL() const override {
        const char* uri = webkit_web_view_get_uri(view_);
        return uri ? uri : "";
    }

    std::optional<std::string> evaluate(const std::string& script) override {
        waitForSize();
        return evaluateNow(script, kEvaluateTimeout);
    }

    void addScriptFunction(const std::string& name) override {
        // Top frame only, and the token stays inside the closure: a frame of
        // another site in the page can neither see nor forge these calls.
        const std::string source =
            "(function(){var h=window.webkit&&window.webkit.messageHandlers&&window.webkit.messageHandlers." +
            std::string(kHandlerName) + ";if(!h)return;var t=" + jsString(shared()->token) + ";window[" +
            jsString(name) + "]=function(){var a=[];for(var i=0;i<arguments.length;i++)a.push(String(arguments[i]));" +
            "h.postMessage(JSON.stringify({t:t,f:" + jsString(name) + ",a:a}));};})();";
        WebKitUserScript* us = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content_, us);
        webkit_user_script_unref(us);
        // The page already shown gets it too.
        webkit_web_view_evaluate_javascript(view_, source.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    void setSize(cg::Size size) override {
        const int w = std::max(1, int(std::lround(size.width)));
        const int h = std::max(1, int(std::lround(size.height)));
        if (w == width_ && h == height_) return;
        width_ = w;
        height_ = h;
        resizePending_ = true;
        // Both: the window keeps its default size, the child asks for the new one.
        gtk_window_set_default_size(GTK_WINDOW(window_), w, h);
        gtk_widget_set_size_request(GTK_WIDGET(view_), w, h);
        gtk_window_resize(GTK_WINDOW(window_), w, h);
    }

    void setZoom(double zoom) override { webkit_web_view_set_zoom_level(view_, zoom); }

    void pointer(int phase, cg::Point point) override {
        GdkWindow* win = gtk_widget_get_window(GTK_WIDGET(view_));
        if (!win) return;
        GdkEvent* e = gdk_event_new(phase == 0   ? GDK_BUTTON_PRESS
                                    : phase == 2 ? GDK_BUTTON_RELEASE
                                                 : GDK_MOTION_NOTIFY);
        GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(win));
        gdk_event_set_device(e, gdk_seat_get_pointer(seat));
        if (phase == 1) {
            e->motion.window = GDK_WINDOW(g_object_ref(win));
            e->motion.send_event = TRUE;
            e->motion.time = eventTime();
            e->motion.x = e->motion.x_root = point.x;
            e->motion.y = e->motion.y_root = point.y;
            e->motion.state = GDK_BUTTON1_MASK;
        } else {
            e->button.window = GDK_WINDOW(g_object_ref(win));
            e->button.send_event = TRUE;
            e->button.time = eventTime();
            e->button.x = e->button.x_root = point.x;
            e->button.y = e->button.y_root = point.y;
            e->button.button = 1;
            e->button.state = phase == 2 ? GDK_BUTTON1_MASK : 0;
        }
        gtk_widget_event(GTK_WIDGET(view_), e);
        gdk_event_free(e);
        if (phase == 2) holdUntilDrawn(kDrawHoldInput);
    }

    void scroll(cg::Vector delta) override {
        GdkWindow* win = gtk_widget_get_window(GTK_WIDGET(view_));
        if (!win) return;
        GdkEvent* e = gdk_event_new(GDK_SCROLL);
        GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(win));
        gdk_event_set_device(e, gdk_seat_get_pointer(seat));
        e->scroll.window = GDK_WINDOW(g_object_ref(win));
        e->scroll.send_event = TRUE;
        e->scroll.time = eventTime();
        e->scroll.x = width_ / 2.0;
        e->scroll.y = height_ / 2.0;
        e->scroll.direction = GDK_SCROLL_SMOOTH;
        e->scroll.delta_x = delta.dx / kPixelsPerScrollStep;
        e->scroll.delta_y = delta.dy / kPixelsPerScrollStep;
        gtk_widget_event(GTK_WIDGET(view_), e);
        gdk_event_free(e);
        holdUntilDrawn(kDrawHoldInput);
    }

    cg::ImageRef snapshot() override {
        waitForSize();
        struct State {
            bool done = false;
            int pointWidth = 0;
            cg::ImageRef image;
        };
        auto state = std::make_shared<State>();
        state->pointWidth = width_;
        auto* holder = new std::shared_ptr<State>(state);
        webkit_web_view_get_snapshot(
            view_, WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::shared_ptr<State>> h(static_cast<std::shared_ptr<State>*>(data));
                cairo_surface_t* s = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
                if (s) {
                    double sx = 1, sy = 1;
                    cairo_surface_get_device_scale(s, &sx, &sy);
                    const int w = cairo_image_surface_get_width(s), hgt = cairo_image_surface_get_height(s);
                    // One pixel per point: the surface is in device pixels,
                    // with or without its device scale set.
                    const double px = sx > 1 ? sx : std::max(1.0, double(w) / std::max(1, (*h)->pointWidth));
                    (*h)->image = imageOf(s, int(std::lround(w / px)), int(std::lround(hgt / px)), sx > 1 ? 1 : 1 / px);
                    cairo_surface_destroy(s);
                }
                (*h)->done = true;
            },
            holder);
        waitFor([&] { return state->done; }, kEvaluateTimeout);
        return state->image;
    }

private:
    static guint32 eventTime() { return guint32(g_get_monotonic_time() / 1000); }

    std::optional<std::string> evaluateNow(const std::string& script, double timeout) {
        struct State {
            bool done = false;
            std::optional<std::string> result;
        };
        auto state = std::make_shared<State>();
        auto* holder = new std::shared_ptr<State>(state);
        webkit_web_view_evaluate_javascript(
            view_, script.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::shared_ptr<State>> h(static_cast<std::shared_ptr<State>*>(data));
                JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
                if (v) {
                    if (!jsc_value_is_undefined(v)) {
                        char* text = jsc_value_to_string(v);
                        if (text) (*h)->result = text;
                        g_free(text);
                    }
                    g_object_unref(v);
                }
                (*h)->done = true;
            },
            holder);
        waitFor([&] { return state->done; }, timeout);
        return state->result;
    }

    // A script that reads the layout runs only once the page has the size
    // last asked for (or kResizeTimeout has passed).
    void waitForSize() {
        if (!resizePending_) return;
        resizePending_ = false;
        const std::string want = std::to_string(width_) + " " + std::to_string(height_);
        const gint64 deadline = g_get_monotonic_time() + gint64(kResizeTimeout * G_USEC_PER_SEC);
        while (g_get_monotonic_time() < deadline) {
            if (evaluateNow("window.innerWidth+' '+window.innerHeight", kResizeTimeout).value_or("") == want) return;
            bool tick = false;
            ns::RunLoop::main().post([&tick] { tick = true; });
            waitFor([&] { return tick; }, 0.05);
        }
    }

    void post(std::function<void(GtkPage&)> fn) {
        std::weak_ptr<GtkPage*> alive = alive_;
        ns::RunLoop::main().post([alive, fn = std::move(fn)] {
            if (auto p = alive.lock()) fn(**p);
        });
    }

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* self = static_cast<GtkPage*>(data);
        auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
        // Copied first: reading the headers may free the address text the request handed out.
        const ns::URLRequest request = requestOf(webkit_navigation_action_get_request(action));
        const std::string url = request.URL();
        const auto navType = navigationTypeOf(webkit_navigation_action_get_navigation_type(action));
        const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
        if (hasScheme(url.c_str(), wk::commandScheme())) {
            // Let it go on: a frame's is blocked by the rule, the main
            // frame's reaches onCommandRequest, which asks the delegate.
            if (newWindow) {
                webkit_policy_decision_ignore(decision);
            } else {
                self->pendingCommands_.emplace_back(request, navType);
                webkit_policy_decision_use(decision);
            }
            return TRUE;
        }
        // Decided from the run loop: the delegate may close the page. Held
        // until then (released unanswered when the page is gone first).
        std::shared_ptr<WebKitPolicyDecision> held(WEBKIT_POLICY_DECISION(g_object_ref(decision)),
                                                   [](WebKitPolicyDecision* d) { g_object_unref(d); });
        self->post([held, request, navType, newWindow](GtkPage& page) {
            page.events_.decide(request, navType, [&page, held, url = request.URL(), newWindow](bool load) {
                // A page has one window: a new-window link opens in place.
                if (load && newWindow) {
                    webkit_policy_decision_ignore(held.get());
                    webkit_web_view_load_uri(page.view_, url.c_str());
                } else if (load) {
                    webkit_policy_decision_use(held.get());
                } else {
                    webkit_policy_decision_ignore(held.get());
                    page.releaseDrawHold();  // nothing loads
                }
            });
        });
        return TRUE;
    }

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<GtkPage*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            self->failed_ = false;
            self->holdUntilDrawn(kDrawHoldLoad);
            // It may be a command's load, which is nobody's business: held
            // until the command arrives or the load shows it is a real one.
            if (!self->pendingCommands_.empty()) {
                self->heldStart_ = true;
                return;
            }
            self->post([](GtkPage& p) { p.events_.started(); });
            return;
        }
        if (self->commandLoad_) {
            if (event == WEBKIT_LOAD_FINISHED) {
                self->commandLoad_ = false;
                self->releaseDrawHold();  // nothing new to draw
            }
            return;
        }
        self->releaseStart();
        if (event == WEBKIT_LOAD_COMMITTED) self->pendingCommands_.clear();
        if (event == WEBKIT_LOAD_FINISHED) {
            self->afterNextFrame();
            if (self->failed_) return;  // the failure was the end of this load
            self->post([](GtkPage& p) { p.events_.finished(); });
        }
    }

    void releaseStart() {
        if (!heldStart_) return;
        heldStart_ = false;
        post([](GtkPage& p) { p.events_.started(); });
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
        auto* self = static_cast<GtkPage*>(data);
        if (self->commandLoad_ || hasScheme(uri, wk::commandScheme())) return TRUE;
        self->releaseStart();
        self->failed_ = true;
        self->releaseDrawHold();
        auto e = std::make_shared<ns::Error>(wk::kWebViewErrorDomain, long(error ? error->code : 0),
                                             std::string(error && error->message ? error->message : ""));
        self->post([e](GtkPage& p) { p.events_.failed(e); });
        return TRUE;  // no error page: the page keeps what it showed
    }

    static void onProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
        ns::logInfo("web view: the web process ended; reloading\n");
        webkit_web_view_reload(view);
    }

    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
        auto* self = static_cast<GtkPage*>(data);
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (!value || !jsc_value_is_string(value)) return;
        char* text = jsc_value_to_string(value);
        auto message = ns::json::parse(text ? text : "");
        g_free(text);
        if (!message || (*message)["t"].stringValue() != shared()->token) return;
        std::string name = (*message)["f"].stringValue();
        std::vector<std::string> args;
        for (const auto& a : (*message)["a"].asArray()) args.push_back(a.stringValue());
        self->post([name, args](GtkPage& p) { p.events_.scriptCall(name, args); });
    }

    static gboolean onDamage(GtkWidget*, GdkEvent*, gpointer data) {
        auto* self = static_cast<GtkPage*>(data);
        if (!self->contentsPending_) {
            self->contentsPending_ = true;
            self->post([](GtkPage& p) { p.updateContents(); });
        }
        return FALSE;
    }

    void updateContents() {
        contentsPending_ = false;
        cairo_surface_t* s = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window_));
        const double scale = shared()->scale;
        if (auto image = imageOf(s, int(width_ * scale), int(height_ * scale), scale)) events_.contents(image, scale);
        lastContents_ = g_get_monotonic_time();
        if (loadFinished_) drawnAfterFinish_ = true;
    }

    // The page's next frame, painted in the web process after the load's
    // end: from then on the window's picture shows the page. The window
    // draws once more, for a page whose pictures all came before.
    void afterNextFrame() {
        struct Asked {
            std::weak_ptr<GtkPage*> alive;
            unsigned load;
        };
        const char* body = "return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(1))));";
        webkit_web_view_call_async_javascript_function(
            view_, body, -1, nullptr, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
                JSCValue* v =
                    webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
                if (v) g_object_unref(v);
                auto p = asked->alive.lock();
                // Only the frame of the load still held: a newer one waits for its own.
                if (!p || !(*p)->drawHold_.held() || !(*p)->holdForLoad_ || (*p)->load_ != asked->load) return;
                (*p)->loadFinished_ = true;
                gtk_widget_queue_draw(GTK_WIDGET((*p)->view_));
            },
            new Asked{alive_, load_});
    }

    // The clock waits (ClockHold) until the page is drawn and its pictures
    // have been still for a moment, or until the limit of real seconds. A
    // load is drawn once a picture came after a frame the page painted after
    // its end (afterNextFrame); an input needs no picture.
    void holdUntilDrawn(double seconds) {
        if (seconds >= kDrawHoldLoad) {
            ++load_;
            loadFinished_ = false;
            drawnAfterFinish_ = false;
            holdForLoad_ = true;
        } else if (!drawHold_.held()) {
            holdForLoad_ = false;
        }
        lastInput_ = g_get_monotonic_time();
        drawHold_.hold(seconds, [this] { return drawn(); });
    }

    bool drawn() const {
        const bool still =
            g_get_monotonic_time() - std::max(lastContents_, lastInput_) >= gint64(kDrawStill * G_USEC_PER_SEC);
        return still && (!holdForLoad_ || drawnAfterFinish_);
    }

    void releaseDrawHold() {
        drawHold_.release();
        holdForLoad_ = false;
    }

public:
    // The main frame's navigation to the command scheme: asked once, never loaded.
    void command(const std::string& url) {
        auto it = std::find_if(pendingCommands_.begin(), pendingCommands_.end(),
                               [&](const auto& p) { return p.first.URL() == url; });
        // A picture or script of that scheme is no command.
        if (it == pendingCommands_.end()) return;
        const auto type = it->second;
        const ns::URLRequest request = it->first;
        pendingCommands_.erase(it);
        if (heldStart_) {
            heldStart_ = false;
            commandLoad_ = true;
        }
        post([request, type](GtkPage& p) { p.events_.decide(request, type, [](bool) {}); });
    }

private:
    wk::WebView::PageEvents events_;
    std::shared_ptr<GtkPage*> alive_;
    // Command-scheme navigations let through, until they reach the handler
    // (those of frames never do; a new page forgets them).
    std::vector<std::pair<ns::URLRequest, wk::NavigationType>> pendingCommands_;
    bool commandLoad_ = false;
    bool heldStart_ = false;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    int width_ = 0, height_ = 0;
    bool resizePending_ = false;
    bool failed_ = false;
    bool contentsPending_ = false;
    // The hold of the clock while the page draws (holdUntilDrawn), and the
    // count of loads it was held for.
    ClockHold drawHold_;
    unsigned load_ = 0;
    gint64 lastContents_ = 0;
    gint64 lastInput_ = 0;
    bool holdForLoad_ = false;
    bool loadFinished_ = false;
    bool drawnAfterFinish_ = false;
};

void onCommandRequest(WebKitURISchemeRequest* request, gpointer) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    auto* page = view ? static_cast<GtkPage*>(g_object_get_data(G_OBJECT(view), "zel-page")) : nullptr;
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    if (page && uri) page->command(uri);
    GError* error = g_error_new_literal(g_quark_from_static_string("zelvane-command"), 1, "a command is not loaded");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// Installs the engine when the program starts (this library is linked as
// objects, so the installer is never dropped).
struct Installer {
    Installer() {
        wk::setCookieJar({allCookies, removeCookie});
        wk::setEngine([](wk::WebView::PageEvents events) -> std::unique_ptr<wk::Page> {
            if (!shared()) return nullptr;
            return std::make_unique<GtkPage>(std::move(events));
        });
    }
};
const Installer installer;

}  // namespace engine_detail

}  // namespace wk_gtk
