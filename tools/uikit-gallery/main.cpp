// uikit-gallery: pages of the standard controls, written as PNG files or
// shown in a desktop window (see kProgram for the options).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <variant>

#include "Gallery.h"
#include "common/CommandLine.h"
#include "ns/Clock.h"
#include "ns/Date.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Timer.h"
#include "ns/Value.h"
#include "ui/Application.h"
#include "ui/HeadlessWindowHost.h"
#include "ui/SdlHost.h"
#include "ui/UIKitClasses.h"

namespace gallery {
namespace main_detail {

// The list is a static inside the function, so it is built on the first call. A page registered
// while other static objects are still being constructed, before main(), therefore finds a working
// vector whatever the order of the source files.
std::vector<Page>& registry() {
    static std::vector<Page> p;
    return p;
}

const tool_cli::Program kProgram = {
    "uikit-gallery",
    "usage: uikit-gallery [--out DIR] [--page NAME] [--settings FILE]\n"
    "       uikit-gallery --window [--page NAME] [--scale 1|2] [--quit-after SECONDS] [--settings FILE]\n"
    "       uikit-gallery --list\n"
    "\n"
    "Pages of the standard controls, for people to look at.\n"
    "\n"
    "  --out DIR           write each page as DIR/NAME.png (default: ./uikit-gallery)\n"
    "  --page NAME         only this page (--list shows the names)\n"
    "  --window            show one page (the first, or NAME) in a desktop window; needs a\n"
    "                      display (DISPLAY or WAYLAND_DISPLAY)\n"
    "  --scale 1|2         the window's pixels per point (default 1)\n"
    "  --quit-after SECONDS  close the window by itself\n"
    "  --settings FILE     the settings file (default $ZELVANE_SETTINGS, else the shipped one)\n"
    "  --list              the page names\n"
    "  --help, --version\n"};

// Defaults stand for "not given": an empty page means no name was chosen, an empty scale leaves
// the host's own default, and a quitAfter of 0 sets no timer.
struct Options {
    std::string out = "uikit-gallery";
    std::string page;
    bool window = false;
    bool list = false;
    std::string scale;
    double quitAfter = 0;
};

// The options, or the exit status of a refused command line.
std::variant<Options, int> parse(int argc, char** argv) {
    Options o;
    bool windowOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        tool_cli::Match match = tool_cli::Match::No;
        // Tries one option name on the current argument. The outcome stays in match, so once a
        // name has matched or its value is missing, later calls no longer ask tool_cli::option().
        // After MissingValue each call answers false, and the chain of tests falls through to the
        // "needs a value" branch below.
        auto takes = [&](const char* name) {
            if (match == tool_cli::Match::No) match = tool_cli::option(argc, argv, i, name, value);
            return match == tool_cli::Match::Yes && arg.rfind(name, 0) == 0;
        };
        if (arg == "--window") {
            o.window = true;
        } else if (arg == "--list") {
            o.list = true;
        } else if (takes("--out")) {
            if (value.empty()) return tool_cli::refuse(kProgram, "--out needs a folder");
            o.out = value;
        } else if (takes("--page")) {
            o.page = value;
        } else if (takes("--scale")) {
            if (value != "1" && value != "2") return tool_cli::refuse(kProgram, "--scale is 1 or 2, not \"" + value + "\"");
            o.scale = value;
            windowOnly = true;
        } else if (takes("--quit-after")) {
            // The lower bound of 1 keeps 0 free for "no timer", which main() tests with quitAfter
            // > 0.
            const auto seconds = tool_cli::integer(value, 1, 86400);
            if (!seconds)
                return tool_cli::refuse(kProgram, "--quit-after needs whole seconds from 1, not \"" + value + "\"");
            o.quitAfter = double(*seconds);
            windowOnly = true;
        } else if (takes("--settings")) {
            // read by the settings themselves
        } else if (match == tool_cli::Match::MissingValue) {
            return tool_cli::refuse(kProgram, arg + " needs a value");
        } else {
            return tool_cli::refuse(kProgram, "unknown option \"" + arg + "\"");
        }
    }
    // Checked after the loop, so the order of the options does not matter: "--scale 2 --window" is
    // as good as "--window --scale 2".
    if (windowOnly && !o.window) return tool_cli::refuse(kProgram, "--scale and --quit-after need --window");
    return o;
}

bool hasDisplay() {
    // A variable that is set but empty counts as not set. A driver named in SDL_VIDEODRIVER is
    // enough by itself, and main() leaves such a choice in place because its setenv() does not
    // overwrite.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

// An empty name picks the first page, which is the first by name when the list comes from pages().
// The result points into the caller's vector, so that vector must outlive it and stay unchanged.
// Null means no match or no pages at all.
const Page* findPage(const std::vector<Page>& all, const std::string& name) {
    if (all.empty()) return nullptr;
    if (name.empty()) return &all.front();
    auto it = std::find_if(all.begin(), all.end(), [&](const Page& p) { return p.name == name; });
    return it == all.end() ? nullptr : &*it;
}

// Builds its page into a new window once the application has launched. It holds its own copy of
// the page and keeps the window in a member, so both last as long as the delegate.
class WindowDelegate : public ui::ApplicationDelegate {
public:
    explicit WindowDelegate(Page page) : page_(std::move(page)) {}
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ns::Value&) override {
        window_ = ui::Window::create();
        page_.build(*window_);
        window_->makeKeyAndVisible();
        return true;
    }

private:
    Page page_;
    ui::WindowPtr window_;
};

// Draws the pages one after another through a single host and prints the path of each picture. An
// empty "only" means every page. The first picture that cannot be written ends the run with status
// 1; those written before it stay on disk.
int writePages(const std::vector<Page>& all, const std::string& only, const std::string& out) {
    // The clock starts at the present date but moves only as the code below advances it, so a
    // page's settling time need not be waited for.
    ns::Clock::useVirtualTime(ns::Date::now());
    std::error_code ec;
    // Passing ec keeps a failure here from throwing; a folder that already exists is not an error.
    std::filesystem::create_directories(out, ec);
    ui::HeadlessWindowHost host;
    int written = 0;
    for (const auto& page : all) {
        if (!only.empty() && page.name != only) continue;
        auto window = ui::Window::create();
        page.build(*window);
        window->makeKeyAndVisible();
        // A limit of 0 seconds gives work that is already due its turn without waiting for more.
        // It comes before the clock is advanced, so that what showing the window has queued can
        // start first.
        ns::RunLoop::main().runInMode(ns::RunLoop::kDefaultMode, 0, false);
        if (page.settle > 0) ns::Clock::advanceBy(page.settle);
        const std::string path = out + "/" + page.name + ".png";
        ns::Error error;
        if (!host.writePNG(path, &error)) {
            std::fprintf(stderr, "uikit-gallery: %s: %s\n", path.c_str(), error.localizedDescription().c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
        // A field left editing would keep the keyboard up over the next page.
        window->endEditing(true);
        ns::RunLoop::main().runInMode(ns::RunLoop::kDefaultMode, 0, false);
        // writePNG() is given no window, only a path, so the finished page has to be hidden before
        // the next one is shown and drawn.
        window->setHidden(true);
        ++written;
    }
    // Without this test a run that matched nothing would end with status 0 and no picture.
    if (written == 0) {
        std::fprintf(stderr, "uikit-gallery: no page named %s (--list shows them)\n", only.c_str());
        return 1;
    }
    return 0;
}

}  // namespace main_detail

PageRegistration::PageRegistration(Page page) { main_detail::registry().push_back(std::move(page)); }

// Returns a sorted copy and leaves the registry in the order of registration. Sorting by name
// makes the listing, the order of the pictures and the default window page independent of that
// order.
std::vector<Page> pages() {
    auto all = main_detail::registry();
    std::sort(all.begin(), all.end(), [](const Page& a, const Page& b) { return a.name < b.name; });
    return all;
}

}  // namespace gallery

int main(int argc, char** argv) {
    namespace g = gallery::main_detail;
    // A negative result means that neither help nor version was asked for; otherwise it is the
    // exit status.
    if (int done = tool_cli::helpOrVersion(g::kProgram, argc, argv); done >= 0) return done;
    const auto parsed = g::parse(argc, argv);
    // parse() has already reported the problem when it returns an int, so only the status is
    // passed on.
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const auto& options = std::get<g::Options>(parsed);
    if (std::string why; !ns::Settings::loadFromCommandLine(argc, argv, &why)) return tool_cli::refuse(g::kProgram, why);
    ui::registerClasses();
    const auto all = gallery::pages();
    // A page that does not exist is a usage error, told before anything is drawn.
    if (!options.page.empty() && !g::findPage(all, options.page))
        return tool_cli::refuse(g::kProgram, "no page named \"" + options.page + "\" (--list shows them)");
    if (options.list) {
        for (const auto& page : all) std::printf("%s\n", page.name.c_str());
        return 0;
    }
    if (!options.window) return g::writePages(all, options.page, options.out);

    const gallery::Page* page = g::findPage(all, options.page);
    // A wrong name was refused above, so null here means that no page is registered.
    if (!page) {
        std::fprintf(stderr, "uikit-gallery: no page named %s (--list shows them)\n", options.page.c_str());
        return 1;
    }
    if (!g::hasDisplay()) {
        std::fprintf(stderr,
                     "uikit-gallery: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                     "without --window the pages are written as PNG files\n");
        return 1;
    }
    // Only a real display: SDL's fallback drivers would open an invisible
    // window and run for ever when the display named is not there.
    setenv("SDL_VIDEODRIVER", "x11,wayland", 0);
    // Ends the window run by itself, for tests under Xvfb.
    std::shared_ptr<ns::Timer> quitTimer;
    if (options.quitAfter > 0)
        quitTimer = ns::Timer::scheduledTimerWithTimeInterval(options.quitAfter, false,
                                                              [](ns::Timer&) { ns::RunLoop::main().stop(); });
    ui::SdlHostOptions hostOptions;
    // "1" and no --scale at all both keep the default of SdlHostOptions.
    if (options.scale == "2") hostOptions.scale = 2;
    ui::SdlHost host(hostOptions);
    const gallery::Page chosen = *page;
    // The lambda captures by reference, which holds because chosen and host live in main() until
    // ApplicationMain returns. The delegate receives its own copy of the page.
    return ui::ApplicationMain(
        argc, argv, [&] { return std::make_shared<gallery::main_detail::WindowDelegate>(chosen); }, host);
}
