// The phone program's entry: the command line, then the platform's
// application loop with ZelvaneAppDelegate, in a window or headless.
// The drive-script format is described in DriveScript.h.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DriveScript.h"
#include "HeadlessProgram.h"
#include "PhoneDriveSteps.h"
#include "ProgramSignals.h"
#include "ZelCore/Utils/CoreAlertPresenter.h"
#include "app/AppClasses.h"
#include "app/car/LockViewController.h"
#include "app/services/ServiceUI.h"
#include "app/shell/AlertBridge.h"
#include "app/shell/CustomStatusBar.h"
#include "app/shell/SplishViewController.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/uifoundation/ZelServiceUI.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/URLOpener.h"
#include "ui/Application.h"
#include "ui/RemoteNotifications.h"
#include "ui/SdlHost.h"
#include "wk/WebEngine.h"

namespace zelvane_main {

int refuse(const std::string& message) {
    std::fprintf(stderr, "zelvane: %s\n%s", message.c_str(), CommandLine::usage());
    return 2;
}

// The automatic pictures' names of the screens without a title.
std::string untitledScreenName(const ui::ViewController& screen) {
    if (const auto* splash = dynamic_cast<const SplishViewController*>(&screen))
        return splash->guideView() && splash->guideView()->superview() ? "guide" : "launch";
    if (dynamic_cast<const LockViewController*>(&screen)) return "car-lock-screen";
    return "";
}

}  // namespace zelvane_main

int main(int argc, char** argv) {
    namespace m = zelvane_main;
    // Blocked before any thread starts, so that only the loop hears them.
    endOnSignals();
    if (std::string why; !ns::Settings::loadFromCommandLine(argc, argv, &why)) return m::refuse(why);
    CommandLine cl = CommandLine::parse(std::vector<std::string>(argv, argv + argc));
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (!cl.error.empty()) return m::refuse(cl.error);
    if (cl.version) {
        // As every program and tool of the tree words it: its name and version.
        std::printf("zelvane %s\n", ns::Bundle::mainBundle()->shortVersionString().c_str());
        return 0;
    }

    // A program that runs already takes the URL; this one then ends.
    if (cl.openUrl && ns::URLOpener::handToRunningProgram(*cl.openUrl)) {
        std::fprintf(stderr, "zelvane: the running program took the URL\n");
        return 0;
    }
    // Without a display a window shows nowhere: say so, and run headless.
    if (!cl.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        ns::logWarning("no display (DISPLAY is not set): running headless%s\n",
                       cl.shotsDir ? "" : "; --shots DIR keeps a picture of each screen");
        cl.headless = true;
    }

    std::optional<std::vector<drive::Step>> steps;
    if (cl.driveFile) {
        drive::Script script = drive::parseFile(*cl.driveFile, phoneDriveSteps(cl.shotsDir.value_or("")));
        if (!script.error.empty()) return drive::refuseScript("zelvane", *cl.driveFile, script.error);
        steps = std::move(script.steps);
        // A driven program runs on its own clock: waits and animations take no real time.
        ns::Clock::useVirtualTime(ns::Date::now());
    }
    cl.applyToSettings();

    // The web engine waits beside the program until a page is first shown.
    std::error_code ec;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    wk::setEngineModule((folder / "zelvane-web-engine.so").string());

    appRegisterClasses();
    // The lower layers' loading view, notices and alerts.
    ServiceUI::setShared(std::make_shared<ZelServiceUI>());
    CoreAlertPresenter::setPresenter(std::make_shared<AlertBridge>());

    std::vector<std::string> args{argv[0]};
    if (cl.openUrl) {
        args.emplace_back(ns::URLOpener::kLaunchArgument);
        args.push_back(*cl.openUrl);
    }
    if (cl.push) {
        args.emplace_back(ui::RemoteNotifications::kLaunchArgument);
        args.push_back(*cl.push);
    }
    std::vector<char*> argvOut;
    for (auto& a : args) argvOut.push_back(a.data());
    argvOut.push_back(nullptr);
    int argcOut = static_cast<int>(args.size());
    const auto makeDelegate = [] {
        // The phone program hears URLs opened elsewhere and the watch's requests.
        auto app = ui::Application::sharedApplication();
        if (!app->listenForOpenedURLs()) ns::logWarning("URLs opened from elsewhere go to the other running program\n");
        if (!app->listenForWatchKitRequests()) ns::logWarning("the watch's requests go to the other running program\n");
        return std::static_pointer_cast<ui::ApplicationDelegate>(ZelvaneAppDelegate::create());
    };

    if (cl.headless) {
        HeadlessProgram host(
            cl.shotsDir, std::move(steps),
            []() -> std::shared_ptr<ui::Window> {
                auto delegate = ZelvaneAppDelegate::sharedAppDelegate();
                auto bar = delegate ? delegate->customStatusBar() : nullptr;
                if (bar) bar->updateLook();
                return bar;
            },
            phoneDriveSteps(cl.shotsDir.value_or("")));
        host.setScreenName(m::untitledScreenName);
        if (cl.driveFile) host.setDriveFile(*cl.driveFile);
        const int status = ui::ApplicationMain(argcOut, argvOut.data(), makeDelegate, host);
        // The shared objects go in order while the host lives, not at exit.
        ns::resetSingletons();
        endBySignalIfOne();
        return status != 0 ? status : host.exitStatus();
    }
    ui::SdlHostOptions options;
    options.scale = cl.scale.value_or(1);
    ui::SdlHost host(options);
    const int status = ui::ApplicationMain(argcOut, argvOut.data(), makeDelegate, host);
    ns::resetSingletons();
    endBySignalIfOne();
    return status;
}
