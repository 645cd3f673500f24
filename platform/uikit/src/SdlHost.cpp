// Built outside the unity batches: the X11 headers that SDL_syswm.h brings
// (included last, below) define macros such as None and Bool.
#include "ui/SdlHost.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ca/Renderer.h"
#include "ca/Transaction.h"
#include "ns/RunLoop.h"
#include "ns/SharedLibrary.h"
#include "ns/Timer.h"
#include "ui/Application.h"
#include "ui/Pasteboard.h"
#include "ui/Screen.h"
#include "ui/TextInput.h"

// Declared here in the global namespace so that Sdl can hold a pointer to a function taking this
// type before SDL_syswm.h supplies the definition.
struct SDL_SysWMinfo;

namespace ui {
namespace sdl_host_detail {

// Seconds between ticks of both repeating timers, the one that animates and the one that polls for
// events.
constexpr double kFrameInterval = 1.0 / 60;
// Points a wheel notch scrolls.
constexpr double kWheelStep = 40;
// After the views' update cycle and the layer commit.
constexpr int kPresentOrder = 3000000;
// Touch identifier of the left mouse button; identifiers for real fingers start one above it, so
// the two cannot collide.
constexpr int kMouseFinger = 1;

// SDL and the thirty-odd libraries it brings (X11, Wayland, sound) would
// cost every start, a headless one too, tens of milliseconds: they load with
// the first window instead.
#define ZEL_SDL_FUNCTIONS(X)                                                                                      \
    X(SDL_SetHint) X(SDL_GetError) X(SDL_free) X(SDL_UpdateWindowSurface) X(SDL_StartTextInput)                 \
    X(SDL_StopTextInput) X(SDL_SetSurfaceBlendMode) X(SDL_SetClipboardText) X(SDL_HasClipboardText)            \
    X(SDL_GetClipboardText) X(SDL_QuitSubSystem) X(SDL_Quit) X(SDL_PumpEvents) X(SDL_PollEvent)                \
    X(SDL_InitSubSystem) X(SDL_HasEvents) X(SDL_GetWindowSurface) X(SDL_GetWindowSize) X(SDL_GetWindowID)      \
    X(SDL_GetMouseState) X(SDL_FreeSurface) X(SDL_DestroyWindow) X(SDL_CreateWindow)                           \
    X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_UpperBlit)

// One function pointer per name in the list above. Each member has the name of the SDL function it
// stands for, so a call reads api->SDL_Foo(). A further function needs only an entry in that list:
// the member and its lookup both expand from it.
struct Sdl {
// decltype takes the exact signature from SDL's header without evaluating the name, so it creates
// no link-time reference to the library.
#define ZEL_SDL_POINTER(name) decltype(&::name) name = nullptr;
    ZEL_SDL_FUNCTIONS(ZEL_SDL_POINTER)
#undef ZEL_SDL_POINTER
    // Declared by SDL_syswm.h, which comes last in this file.
    SDL_bool (*SDL_GetWindowWMInfo)(SDL_Window*, struct ::SDL_SysWMinfo*) = nullptr;
};

// The library's functions, or nullptr (with the reason) when it or one of them is missing.
const Sdl* sdl(std::string* why = nullptr) {
    // Static like the result, so that calls after a failed load can still report the reason.
    static std::string failure;
    // The initialiser runs once, on the first call. A failed load is remembered too: later calls
    // return nullptr again without another attempt.
    static const Sdl* loaded = []() -> const Sdl* {
        // Not freed after a successful load, because the host and the clipboard closures keep
        // plain pointers to it.
        auto* s = new Sdl;  // for the process
#define ZEL_SDL_SLOT(name) ns::LibraryFunction{#name, reinterpret_cast<void**>(&s->name)},
        if (!ns::openLibrary("libSDL2-2.0.so.0", {ZEL_SDL_FUNCTIONS(ZEL_SDL_SLOT)}, &failure)) {
            delete s;
            return nullptr;
        }
#undef ZEL_SDL_SLOT
        // Optional: without it the host only loses the display connection's descriptor.
        ns::openLibrary("libSDL2-2.0.so.0",
                        {{"SDL_GetWindowWMInfo", reinterpret_cast<void**>(&s->SDL_GetWindowWMInfo)}});
        return s;
    }();
    if (why) *why = failure;
    return loaded;
}

// The display connection's descriptor, when SDL runs on X11 (defined at the end of this file).
int displayConnection(const Sdl& sdl, SDL_Window* window);

// Depth-first search that stops at the first layer with an animation. When nothing animates, it
// visits the whole tree.
bool animates(const ca::Layer& layer) {
    if (!layer.animationKeys().empty()) return true;
    for (const auto& s : layer.sublayers())
        if (animates(*s)) return true;
    return false;
}

}  // namespace sdl_host_detail

// Everything between the window and the application. Input reaches pump() from the descriptor
// watch or the poll timer, handle() turns each event into touches, scrolling or text, and
// present() draws the result. The run loop observer also calls present() before each wait, so
// changes that did not come from input get drawn as well. A non-null window marks the host as
// running; the other methods test it before they touch SDL.
struct SdlHost::Impl {
    SdlHostOptions options;
    Application* app = nullptr;
    const sdl_host_detail::Sdl* api = nullptr;  // with the window
    SDL_Window* window = nullptr;
    std::unique_ptr<ca::Renderer> renderer;
    int fd = -1;
    std::shared_ptr<ns::Timer> frameTimer;  // while something animates
    std::shared_ptr<ns::Timer> pollTimer;   // when there is no descriptor to watch
    ns::RunLoop::ObserverId observer = 0;
    std::uint64_t frames = 0;
    bool mouseDown = false;
    bool shown = false;
    bool terminating = false;

    // Window pixels to the application's points: at scale 2, pixel (300, 80) becomes point (150,
    // 40).
    cg::Point toPoints(int x, int y) const { return {x / options.scale, y / options.scale}; }

    // SDL's finger ids as touch identifiers, clear of the mouse's.
    std::vector<std::pair<SDL_FingerID, int>> fingers;
    // Only counts up, so a number is not given to a second finger: two fingers get 2 and 3, and
    // the next one after they lift gets 4.
    int nextFinger = sdl_host_detail::kMouseFinger + 1;
    int fingerIdentifier(SDL_FingerID id, TouchPhase phase) {
        for (auto it = fingers.begin(); it != fingers.end(); ++it)
            if (it->first == id) {
                const int n = it->second;
                // Read into n first, since erasing invalidates the iterator. SDL may use the same
                // finger id for a later touch, which must then start under a new number.
                if (phase == TouchPhase::Ended) fingers.erase(it);
                return n;
            }
        const int n = nextFinger++;
        // Only a finger that goes down is remembered. A move or lift with an unknown id gets a
        // fresh number and leaves no entry behind.
        if (phase == TouchPhase::Began) fingers.emplace_back(id, n);
        return n;
    }

    // Makes a timer on the main run loop that calls the given member function every
    // kFrameInterval. It captures this as a plain pointer, so stop() has to invalidate it before
    // the Impl goes away.
    std::shared_ptr<ns::Timer> repeating(void (Impl::*step)()) {
        auto t = ns::Timer::timerWithTimeInterval(sdl_host_detail::kFrameInterval, true,
                                                  [this, step](ns::Timer&) { (this->*step)(); });
        ns::RunLoop::main().addTimer(t, ns::RunLoop::kCommonModes);
        return t;
    }

    void pump() {
        // The window is tested again before every poll because handling an event can lead to
        // stop(), which clears it and shuts SDL down. present() makes the same test for itself.
        SDL_Event e;
        while (window && api->SDL_PollEvent(&e)) handle(e);
        present();
    }

    void handle(const SDL_Event& e) {
        using sdl_host_detail::kMouseFinger;
        switch (e.type) {
            case SDL_QUIT:
                close();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        close();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The window's content may be lost although no layer changed, so
                        // needsRender() alone would not bring it back.
                        if (renderer) renderer->setNeedsFullRedraw();
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        // Only gates the frame timer in present(); a hidden or minimised window
                        // still renders changes, but does not tick for animations.
                        shown = true;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        shown = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID. They are
                // skipped because the finger events below already deliver them, and one tap would
                // otherwise arrive as two touches.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown = true;
                    app->handleTouch(kMouseFinger, TouchPhase::Began, toPoints(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held: a touch has no hovering state.
                if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                    app->handleTouch(kMouseFinger, TouchPhase::Moved, toPoints(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    app->handleTouch(kMouseFinger, TouchPhase::Ended, toPoints(e.button.x, e.button.y));
                }
                break;
            // Touch screens: each finger is its own touch, so pinches and turns
            // reach the recognisers as on the device (SDL's multigesture
            // summary is not needed).
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 0, h = 0;
                api->SDL_GetWindowSize(window, &w, &h);
                // Finger positions come as fractions of the window, not pixels. In a window 640
                // pixels wide at scale 2, x = 0.5 gives 0.5 * 640 / 2 = 160 points.
                const cg::Point p{e.tfinger.x * w / options.scale, e.tfinger.y * h / options.scale};
                const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                app->handleTouch(fingerIdentifier(e.tfinger.fingerId, phase), phase, p);
                break;
            }
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The wheel event's x and y are amounts turned, not a position, so the pointer's
                // place is asked for separately.
                api->SDL_GetMouseState(&x, &y);
                // With the flipped direction SDL reports the opposite sign; multiplying by -1
                // brings it back. One notch of y = 1 gives a vertical delta of -40 normally and
                // +40 when flipped.
                const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                // Turned away from the person (y > 0) shows what lies above.
                app->handleScrollWheel(toPoints(x, y), {e.wheel.x * sdl_host_detail::kWheelStep * flip,
                                                        -e.wheel.y * sdl_host_detail::kWheelStep * flip});
                break;
            }
            case SDL_TEXTINPUT:
                // Typed characters arrive here as UTF-8, already composed by the keyboard layout
                // or input method; without a focused text input they are dropped.
                if (auto input = app->textInput()) input->insertText(e.text.text);
                break;
            case SDL_KEYDOWN:
                key(e.key.keysym);
                break;
            default:
                break;
        }
    }

    // Handles keys that yield no text. Ctrl+Z stands in for shaking the device and is tested
    // before the text input is fetched, so it works with no field focused.
    void key(const SDL_Keysym& k) {
        if (k.sym == SDLK_z && (k.mod & KMOD_CTRL)) {
            app->handleShake();
            return;
        }
        auto input = app->textInput();
        if (!input) return;
        switch (k.sym) {
            case SDLK_BACKSPACE:
                input->deleteBackward();
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                input->returnKeyPressed();
                break;
            case SDLK_LEFT:
                input->moveInsertionPoint(TextDirection::Left);
                break;
            case SDLK_RIGHT:
                input->moveInsertionPoint(TextDirection::Right);
                break;
            case SDLK_UP:
                input->moveInsertionPoint(TextDirection::Up);
                break;
            case SDLK_DOWN:
                input->moveInsertionPoint(TextDirection::Down);
                break;
            default:
                break;
        }
    }

    void close() {
        // One closing can produce both a window close and SDL_QUIT; the flag lets only the first
        // reach the application.
        if (terminating) return;
        terminating = true;
        app->terminate();
    }

    // Draws what changed and keeps the frame timer running while something animates.
    void present() {
        if (!window || !renderer) return;
        // Commits pending layer changes first, so that needsRender() and animates() judge the
        // current tree.
        ca::Transaction::flush();
        ca::Layer& root = *app->screenLayer();
        if (renderer->needsRender(root)) {
            renderer->render(root);
            blit();
        }
        const bool animating = shown && sdl_host_detail::animates(root);
        if (animating && !frameTimer) {
            // The timer calls back into present(), which ends it once no animation is left or the
            // window is hidden. An idle window therefore has no frame ticks.
            frameTimer = repeating(&Impl::present);
        } else if (!animating && frameTimer) {
            frameTimer->invalidate();
            frameTimer.reset();
        }
        // Drawing may have read input into the display library's queue, where
        // the descriptor no longer shows it.
        api->SDL_PumpEvents();
        // Posted instead of called, because pump() ends in present() and a direct call would nest
        // the two.
        if (api->SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) ns::RunLoop::main().post([this] { pump(); });
    }

    void blit() {
        // Fetched for each frame, since SDL invalidates the window surface when the window changes
        // size.
        SDL_Surface* target = api->SDL_GetWindowSurface(window);
        if (!target) return;
        // Wraps the renderer's pixels without copying them, so the renderer must keep them until
        // the blit is done. Freeing this surface leaves the pixels alone.
        SDL_Surface* frame = api->SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(renderer->pixels()), int(renderer->pixelWidth()), int(renderer->pixelHeight()),
            32, int(renderer->bytesPerRow()), SDL_PIXELFORMAT_ARGB8888);
        if (!frame) return;
        // Surfaces with an alpha channel blend by default; the finished frame has to replace the
        // old content, not mix with it.
        api->SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        api->SDL_UpperBlit(frame, nullptr, target, nullptr);
        api->SDL_FreeSurface(frame);
        api->SDL_UpdateWindowSurface(window);
        ++frames;
    }

    // Loads SDL, opens the window and hooks it into the main run loop. The three failures have
    // their own codes: 3 for the library, 1 for video, 2 for the window. Each returns before
    // anything is registered with the run loop, and window stays null, so stop() then does
    // nothing.
    bool start(Application& application, ns::Error* error) {
        app = &application;
        std::string why;
        api = sdl_host_detail::sdl(&why);
        if (!api) {
            if (error) *error = ns::Error("ZelUIKitErrorDomain", 3, why);
            return false;
        }
        // Keeps SDL from turning SIGINT and SIGTERM into quit events. SDL reads this hint during
        // initialisation, so it must be set before that.
        api->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window's own framebuffer (shared memory on X11), not one through GL: a
        // frame is a plain copy, and no GL driver is loaded.
        api->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (api->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = ns::Error("ZelUIKitErrorDomain", 1, std::string(api->SDL_GetError()));
            return false;
        }
        const cg::Size size = Screen::mainScreen()->bounds().size;
        // Comes before the window because the renderer's pixel size decides the window's size.
        renderer = std::make_unique<ca::Renderer>(size, options.scale, Color::blackColor());
        window = api->SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  int(renderer->pixelWidth()), int(renderer->pixelHeight()), SDL_WINDOW_SHOWN);
        if (!window) {
            if (error) *error = ns::Error("ZelUIKitErrorDomain", 2, std::string(api->SDL_GetError()));
            renderer.reset();
            api->SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        shown = true;
        // The closures capture the function table, not this, as the table outlives the host. Text
        // from SDL_GetClipboardText belongs to the caller and has to go back through SDL_free.
        Pasteboard::setDesktopClipboard({[api = api]() -> std::optional<std::string> {
                                             if (!api->SDL_HasClipboardText()) return std::nullopt;
                                             char* text = api->SDL_GetClipboardText();
                                             std::string out = text ? text : "";
                                             api->SDL_free(text);
                                             return out;
                                         },
                                         [api = api](const std::string& text) { api->SDL_SetClipboardText(text.c_str()); }});
        api->SDL_StartTextInput();
        fd = sdl_host_detail::displayConnection(*api, window);
        // With a descriptor the run loop sleeps until input arrives; without one, events are
        // polled 60 times a second.
        if (fd >= 0)
            ns::RunLoop::main().addFileDescriptor(fd, ns::RunLoop::kRead, [this](int, unsigned) { pump(); });
        else
            pollTimer = repeating(&Impl::pump);
        // Runs as the loop is about to sleep, so all changes made during one turn end up in one
        // frame.
        observer = ns::RunLoop::main().addObserver(
            ns::RunLoop::BeforeWaiting, [this](ns::RunLoop::Activity) { present(); }, sdl_host_detail::kPresentOrder);
        present();
        return true;
    }

    void stop() {
        // Makes a second call harmless, such as the destructor's after an explicit stop().
        if (!window) return;
        // The watch goes first: SDL_Quit closes the connection, and the system may then give the
        // same number to another file.
        if (fd >= 0) ns::RunLoop::main().removeFileDescriptor(fd);
        fd = -1;
        ns::RunLoop::main().removeObserver(observer);
        for (auto* t : {&frameTimer, &pollTimer})
            if (*t) {
                (*t)->invalidate();
                t->reset();
            }
        // Cleared while SDL still runs, so the pasteboard is not left with closures that call into
        // a library already shut down.
        Pasteboard::setDesktopClipboard({});
        api->SDL_StopTextInput();
        api->SDL_DestroyWindow(window);
        window = nullptr;
        renderer.reset();
        shown = false;
        // Shuts down every SDL subsystem in the process, not just video.
        api->SDL_Quit();
    }
};

SdlHost::SdlHost(SdlHostOptions options) : impl_(std::make_unique<Impl>()) {
    // Only scales 1 and 2 exist here; any other value, zero included, becomes 1, so the divisions
    // by scale are well defined.
    if (options.scale != 2) options.scale = 1;
    impl_->options = std::move(options);
}

SdlHost::~SdlHost() { impl_->stop(); }

// Takes the first --scale option, in either spelling, out of argv and leaves the rest for the
// application. Later ones stay in place, as does a final --scale with no value.
SdlHostOptions SdlHost::optionsFromCommandLine(int& argc, char** argv) {
    SdlHostOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string_view value;
        int taken = 0;
        if (a == "--scale" && i + 1 < argc) {
            value = argv[i + 1];
            taken = 2;
        } else if (a.rfind("--scale=", 0) == 0) {
            value = a.substr(8);
            taken = 1;
        } else {
            continue;
        }
        // Only the exact text 2 selects scale 2; any other value means 1.
        o.scale = value == "2" ? 2 : 1;
        // The bound includes argv[argc], so the closing null pointer moves along. For {app,
        // --scale, 2, x, null} with argc 4, x moves to index 1 and null to index 2, and argc
        // becomes 2.
        for (int j = i; j + taken <= argc; ++j) argv[j] = argv[j + taken];
        argc -= taken;
        break;
    }
    return o;
}

bool SdlHost::start(Application& application, ns::Error* error) {
    // Starting a running host succeeds without change; the application passed in is then ignored.
    if (impl_->window) return true;
    return impl_->start(application, error);
}

void SdlHost::stop() { impl_->stop(); }

bool SdlHost::isShown() const { return impl_->window && impl_->shown; }

// Handles waiting events and draws at once, without waiting for the run loop; does nothing when
// there is no window.
void SdlHost::pumpEvents() {
    if (impl_->window) impl_->pump();
}

// Zero is not a valid SDL window id, so it can mean that there is no window.
std::uint32_t SdlHost::windowID() const { return impl_->window ? impl_->api->SDL_GetWindowID(impl_->window) : 0; }

std::uint64_t SdlHost::framesPresented() const { return impl_->frames; }

}  // namespace ui

// ---- X11 (last: its macros must not reach the code above) -------------------

#include <SDL_syswm.h>

namespace ui::sdl_host_detail {

// Gives the run loop something to wait on. The result is -1 under another video driver, such as
// Wayland, or when the optional lookup failed, and start() then falls back to the poll timer.
int displayConnection(const Sdl& sdl, SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version to learn which struct layout the caller was built with, so it must
    // be filled in before the query.
    SDL_VERSION(&info.version);
    if (sdl.SDL_GetWindowWMInfo && sdl.SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)sdl;
    (void)window;
#endif
    return -1;
}

}  // namespace ui::sdl_host_detail
