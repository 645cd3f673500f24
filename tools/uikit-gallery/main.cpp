// uikit-gallery [--out DIR] [--page NAME] [--window [--scale 1|2] [--quit-after SECONDS]] [--settings FILE]
//
// Without --window: builds each page in a window of the screen's size and
// writes DIR/NAME.png (DIR defaults to "uikit-gallery"), in virtual time so
// that animations are caught where the page asks. With --window: shows one
// page (the first, or NAME) in a desktop window.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "Gallery.h"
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

std::vector<Page>& registry() {
    static std::vector<Page> p;
    return p;
}

// Takes "--name VALUE" or "--name=VALUE" (or a bare "--name" flag when
// wantsValue is false) out of argv.
bool takeArgument(int& argc, char** argv, std::string_view name, bool wantsValue, std::string* value) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        int taken = 0;
        if (a == name) {
            if (wantsValue && i + 1 >= argc) return false;
            if (wantsValue) *value = argv[i + 1];
            taken = wantsValue ? 2 : 1;
        } else if (wantsValue && a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
            *value = std::string(a.substr(name.size() + 1));
            taken = 1;
        } else {
            continue;
        }
        for (int j = i; j + taken <= argc; ++j) argv[j] = argv[j + taken];
        argc -= taken;
        return true;
    }
    return false;
}

const Page* findPage(const std::vector<Page>& all, const std::string& name) {
    if (all.empty()) return nullptr;
    if (name.empty()) return &all.front();
    auto it = std::find_if(all.begin(), all.end(), [&](const Page& p) { return p.name == name; });
    return it == all.end() ? nullptr : &*it;
}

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

int writePages(const std::vector<Page>& all, const std::string& only, const std::string& out) {
    ns::Clock::useVirtualTime(ns::Date::now());
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    ui::HeadlessWindowHost host;
    int written = 0;
    for (const auto& page : all) {
        if (!only.empty() && page.name != only) continue;
        auto window = ui::Window::create();
        page.build(*window);
        window->makeKeyAndVisible();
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
        window->setHidden(true);
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "uikit-gallery: no page named %s\n", only.c_str());
        return 1;
    }
    return 0;
}

}  // namespace main_detail

PageRegistration::PageRegistration(Page page) { main_detail::registry().push_back(std::move(page)); }

std::vector<Page> pages() {
    auto all = main_detail::registry();
    std::sort(all.begin(), all.end(), [](const Page& a, const Page& b) { return a.name < b.name; });
    return all;
}

}  // namespace gallery

int main(int argc, char** argv) {
    if (!ns::Settings::loadFromCommandLine(argc, argv)) return 2;
    ui::registerClasses();
    std::string out = "uikit-gallery", only;
    gallery::main_detail::takeArgument(argc, argv, "--out", true, &out);
    gallery::main_detail::takeArgument(argc, argv, "--page", true, &only);
    const bool inWindow = gallery::main_detail::takeArgument(argc, argv, "--window", false, nullptr);
    const auto all = gallery::pages();
    if (!inWindow) return gallery::main_detail::writePages(all, only, out);

    const gallery::Page* page = gallery::main_detail::findPage(all, only);
    if (!page) {
        std::fprintf(stderr, "uikit-gallery: no page named %s\n", only.c_str());
        return 1;
    }
    // Ends the window run by itself, for tests under Xvfb.
    std::string quitAfter;
    std::shared_ptr<ns::Timer> quitTimer;
    if (gallery::main_detail::takeArgument(argc, argv, "--quit-after", true, &quitAfter)) {
        const double seconds = ns::Value(quitAfter).doubleValue();
        quitTimer = ns::Timer::scheduledTimerWithTimeInterval(seconds, false, [](ns::Timer&) { ns::RunLoop::main().stop(); });
    }
    ui::SdlHost host(ui::SdlHost::optionsFromCommandLine(argc, argv));
    const gallery::Page chosen = *page;
    return ui::ApplicationMain(
        argc, argv, [&] { return std::make_shared<gallery::main_detail::WindowDelegate>(chosen); }, host);
}
