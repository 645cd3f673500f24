// zelvane-widget: the Today widget as a program of its own. Its Today view
// hosts the bundle's principal class (TodayViewController), in a window or
// headless; it shares the app group of one $ZELVANE_HOME with the phone
// program and opens it by the widget's URL scheme.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DriveScript.h"
#include "HeadlessProgram.h"
#include "ProgramSignals.h"
#include "extensions/common/ExtensionCommandLine.h"
#include "extensions/common/ExtensionProcess.h"
#include "extensions/widget/WidgetClasses.h"
#include "extensions/widget/WidgetDriveSteps.h"
#include "nc/TodayView.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Settings.h"
#include "ns/URLOpener.h"
#include "ui/Application.h"
#include "ui/SdlHost.h"

namespace widget_main {

using Program = ExtensionCommandLine::Program;

int refuse(const std::string& message) { return ExtensionCommandLine::refuse(Program::Widget, message); }

// Without a setting, the phone program beside this one when installed, or
// in the same build tree.
void findPhoneProgram() {
    if (const char* p = std::getenv("ZELVANE_PHONE_PROGRAM"); p && *p) return;
    if (!ns::Settings::shared()->string("phoneProgram").empty()) return;
    std::error_code ec;
    const auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return;
    for (const auto& candidate : {dir / "zelvane", dir / "../../app/main/zelvane"})
        if (::access(candidate.c_str(), X_OK) == 0) {
            ns::Settings::shared()->setOverride("phoneProgram",
                                                ns::Value(std::filesystem::weakly_canonical(candidate, ec).string()));
            return;
        }
}

// The phone program this widget starts talks to the same back end, with the
// same settings.
void passOnToThePhone(const ExtensionCommandLine& cl) {
    std::vector<std::string> args;
    if (cl.server) args.insert(args.end(), {"--server", *cl.server});
    if (const std::string settings = ns::Settings::commandLineFile(); !settings.empty()) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(settings, ec);
        args.insert(args.end(), {"--settings", ec ? settings : absolute.string()});
    }
    ns::URLOpener::setLaunchArguments(std::move(args));
}

}  // namespace widget_main

int main(int argc, char** argv) {
    namespace m = widget_main;
    endOnSignals();
    // Its own identity and container before anything reads the bundle or a path.
    extension_process::becomeExtension("Info-widget.json");
    if (std::string why; !ns::Settings::loadFromCommandLine(argc, argv, &why)) return m::refuse(why);
    const auto cl = ExtensionCommandLine::parse(m::Program::Widget, std::vector<std::string>(argv, argv + argc));
    const drive::ProgramSteps programSteps = widgetDriveSteps();
    std::optional<std::vector<drive::Step>> steps;
    if (const auto status = cl.answer(m::Program::Widget, programSteps, steps)) return *status;
    cl.applyToSettings();
    m::findPhoneProgram();
    m::passOnToThePhone(cl);
    widgetRegisterClasses();

    // A script pulls the Today view down itself ("show").
    const bool showAtLaunch = !cl.driveFile;
    const auto makeDelegate = [showAtLaunch] {
        return std::static_pointer_cast<ui::ApplicationDelegate>(
            std::make_shared<nc::TodayApplicationDelegate>(showAtLaunch));
    };
    if (cl.headless) {
        HeadlessProgram host(cl.shotsDir, std::move(steps), nullptr, programSteps, "zelvane-widget");
        // Its one screen, the Today view's host, shows the widget.
        host.setScreenName([](const ui::ViewController&) { return std::string("widget"); });
        if (cl.driveFile) host.setDriveFile(*cl.driveFile);
        const int status = ui::ApplicationMain(argc, argv, makeDelegate, host);
        endBySignalIfOne();
        return status != 0 ? status : host.exitStatus();
    }
    ui::SdlHostOptions options;
    options.scale = cl.scale.value_or(1);
    options.title = "今天 · " + ns::Bundle::mainBundle()->displayName();
    ui::SdlHost host(options);
    const int status = ui::ApplicationMain(argc, argv, makeDelegate, host);
    endBySignalIfOne();
    return status;
}
