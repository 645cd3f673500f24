// zelvane-watch: the watch extension as a program of its own, on a watch's
// screen (window or headless): the app's home and its pages, the glance or a
// notice. It shares the app group of one $ZELVANE_HOME with the phone
// program and reaches it by parent requests, Darwin notifications and
// hand-off.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DriveScript.h"
#include "HeadlessProgram.h"
#include "ProgramSignals.h"
#include "extensions/common/ExtensionCommandLine.h"
#include "extensions/common/ExtensionProcess.h"
#include "extensions/watch/WatchClasses.h"
#include "extensions/watch/WatchDriveSteps.h"
#include "extensions/watch/WatchInterface.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ui/Application.h"
#include "ui/SdlHost.h"
#include "watchkit/InterfaceDevice.h"
#include "watchkit/Watch.h"

namespace watch_main {

using Program = ExtensionCommandLine::Program;

int refuse(const std::string& message) { return ExtensionCommandLine::refuse(Program::Watch, message); }

// The automatic pictures' names: the watch's one screen shows the glance, a
// notice or a page of the app.
std::string screenName(const ui::ViewController&) {
    auto watch = watchkit::Watch::shared();
    if (watch->showing() == watchkit::Watch::Showing::Glance) return "glance";
    if (watch->showing() == watchkit::Watch::Showing::Notification) return "notice";
    auto page = watch->visibleController();
    if (!page) return "";
    if (!page->title().empty()) return page->title();
    static const std::pair<const char*, const char*> pages[] = {{"MainInterfaceController", "home"},
                                                                {"TripsInterfaceController", "trips"},
                                                                {"FlightInterfaceController", "flight"},
                                                                {"PassbookInterfaceController", "boarding-pass"},
                                                                {"CheckinInterfaceController", "checkin"}};
    for (const auto& [cls, name] : pages)
        if (page->className() == cls) return name;
    return "";
}

}  // namespace watch_main

int main(int argc, char** argv) {
    namespace m = watch_main;
    endOnSignals();
    // Its own identity and container before anything reads the bundle or a path.
    extension_process::becomeExtension("Info-watch.json");
    if (std::string why; !ns::Settings::loadFromCommandLine(argc, argv, &why)) return m::refuse(why);
    const auto cl = ExtensionCommandLine::parse(m::Program::Watch, std::vector<std::string>(argv, argv + argc));
    const drive::ProgramSteps programSteps = watchDriveSteps();
    std::optional<std::vector<drive::Step>> steps;
    if (const auto status = cl.answer(m::Program::Watch, programSteps, steps)) return *status;
    std::optional<ns::Value> notice;
    if (cl.notification) {
        notice = ns::json::parse(*cl.notification);
        if (!notice || !notice->isDictionary()) return m::refuse("--notification needs a JSON object");
    }
    cl.applyToSettings();
    // The watch's screen.
    const cg::Size screen = watchkit::InterfaceDevice::screenSizeFor(watchkit::InterfaceDevice::watchSize());
    auto settings = ns::Settings::shared();
    settings->setOverride("screen.width", ns::Value(screen.width));
    settings->setOverride("screen.height", ns::Value(screen.height));
    settings->setOverride("screen.scale", ns::Value(2));
    watchRegisterClasses();
    watchRegisterInterface();

    using Start = watchkit::WatchApplicationDelegate::Start;
    Start start = Start::App;
    ns::Value payload;
    if (notice) {
        start = cl.localNotification ? Start::LocalNotification : Start::RemoteNotification;
        // A local one: the category and alert of "aps", the user info of "s".
        payload = cl.localNotification
                      ? ns::Value::dictionary({{"category", (*notice)["aps"]["category"]},
                                               {"title", (*notice)["aps"]["alert"]},
                                               {"userInfo", (*notice)["s"]}})
                      : *notice;
    } else if (cl.glance) {
        start = Start::Glance;
    }
    const auto makeDelegate = [start, payload] {
        return std::static_pointer_cast<ui::ApplicationDelegate>(
            std::make_shared<watchkit::WatchApplicationDelegate>(start, payload));
    };
    if (cl.headless) {
        HeadlessProgram host(cl.shotsDir, std::move(steps), nullptr, programSteps, "zelvane-watch");
        host.setScreenName(m::screenName);
        if (cl.driveFile) host.setDriveFile(*cl.driveFile);
        const int status = ui::ApplicationMain(argc, argv, makeDelegate, host);
        endBySignalIfOne();
        return status != 0 ? status : host.exitStatus();
    }
    ui::SdlHostOptions options;
    options.scale = cl.scale.value_or(2);
    options.title = ns::Bundle::mainBundle()->displayName() + " · 手表";
    ui::SdlHost host(options);
    const int status = ui::ApplicationMain(argc, argv, makeDelegate, host);
    endBySignalIfOne();
    return status;
}
