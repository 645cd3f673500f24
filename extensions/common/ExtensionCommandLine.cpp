#include "extensions/common/ExtensionCommandLine.h"

#include <cstdio>

#include "ProgramOptions.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/Value.h"

std::string ExtensionCommandLine::usage(Program program) {
    if (program == Program::Widget)
        return "usage: zelvane-widget [--headless] [--screen WxH] [--system-version V] [--server URL]\n"
               "                      [--settings FILE] [--shots DIR] [--drive FILE] [--scale 1|2]\n"
               "                      [--verbose] [--help] [--version]\n"
               "\n"
               "The Today widget: the next trip and the followed flights that the phone\n"
               "program leaves in the app group, refreshed from the back end each time the\n"
               "Today view shows; a tap opens the phone program (zelvane) at that screen.\n"
               "\n"
               "  --headless          run without a window\n"
               "  --screen WxH        the phone's screen in points (default 320x568)\n"
               "  --system-version V  the phone's system version (default 9.0; 10.0 and later:\n"
               "                      the next trip alone, on a compact platter)\n"
               "  --server URL        the back end, e.g. http://127.0.0.1:8600\n"
               "  --settings FILE     settings merged over the shipped ones\n"
               "  --shots DIR         headless: a PNG of the Today view once it has settled\n"
               "  --drive FILE        headless: walk the widget by the steps in FILE; the Today\n"
               "                      view then shows only at the step \"show\" (and goes at \"hide\")\n"
               "  --scale 1|2         window pixels per point\n"
               "  --verbose           the diagnostic log lines too ($ZELVANE_LOG: error, warning,\n"
               "                      info or debug; by default warnings and errors)\n";
    return "usage: zelvane-watch [--headless] [--watch 38|42] [--system-version V] [--server URL]\n"
           "                     [--settings FILE] [--shots DIR] [--drive FILE] [--glance]\n"
           "                     [--notification JSON [--local]] [--scale 1|2] [--verbose]\n"
           "                     [--help] [--version]\n"
           "\n"
           "The watch extension: home, trips, the next flight and the boarding pass,\n"
           "its glance and its notification screens, beside the phone program (zelvane).\n"
           "\n"
           "  --headless          run without a window\n"
           "  --watch 38|42       the watch's size in millimetres (default: the setting watch.size, 42)\n"
           "  --system-version V  the phone's system version (default 9.0)\n"
           "  --server URL        the back end, e.g. http://127.0.0.1:8600\n"
           "  --settings FILE     settings merged over the shipped ones\n"
           "  --shots DIR         headless: a PNG of each scene once it has settled\n"
           "  --drive FILE        headless: walk the watch by the steps in FILE\n"
           "  --glance            start on the glance\n"
           "  --notification JSON start on the notification scene of that payload's category\n"
           "  --local             ... delivered as a local notification\n"
           "  --scale 1|2         window pixels per point\n"
           "  --verbose           the diagnostic log lines too ($ZELVANE_LOG: error, warning,\n"
           "                      info or debug; by default warnings and errors)\n";
}

ExtensionCommandLine ExtensionCommandLine::parse(Program program, const std::vector<std::string>& args) {
    using program_options::option;
    const bool watch = program == Program::Watch;
    ExtensionCommandLine cl;
    for (std::size_t i = 1; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (watch && a == "--glance") {
            cl.glance = true;
        } else if (watch && a == "--local") {
            cl.localNotification = true;
        } else if (!watch && option(args, i, "--screen", value, cl.error)) {
            cl.screen = program_options::screenSize(value);
            if (cl.error.empty() && !cl.screen) cl.error = "--screen needs WIDTHxHEIGHT in points, e.g. 375x667";
        } else if (watch && option(args, i, "--watch", value, cl.error)) {
            if (cl.error.empty() && value != "38" && value != "42") cl.error = "--watch is 38 or 42";
            cl.watchSize = value == "38" ? 38 : 42;
        } else if (watch && option(args, i, "--notification", value, cl.error)) {
            cl.notification = value;
        } else if (option(args, i, "--system-version", value, cl.error)) {
            if (cl.error.empty() && (value.empty() || value.front() < '0' || value.front() > '9'))
                cl.error = "--system-version needs a version such as 9.0";
            cl.systemVersion = value;
        } else if (option(args, i, "--server", value, cl.error)) {
            cl.server = program_options::serverAddress(value);
            if (cl.error.empty() && !cl.server) cl.error = "--server needs an http:// or https:// address";
        } else if (option(args, i, "--shots", value, cl.error)) {
            if (cl.error.empty() && value.empty()) cl.error = "--shots needs a folder";
            cl.shotsDir = value;
        } else if (option(args, i, "--drive", value, cl.error)) {
            cl.driveFile = value;
        } else if (option(args, i, "--scale", value, cl.error)) {
            if (cl.error.empty() && value != "1" && value != "2") cl.error = "--scale is 1 or 2";
            cl.scale = value == "2" ? 2 : 1;
        } else {
            cl.error = "unknown argument " + a;
        }
    }
    if (cl.error.empty() && cl.localNotification && !cl.notification) cl.error = "--local needs --notification";
    // Pictures and scripts need no display.
    if (cl.shotsDir || cl.driveFile) cl.headless = true;
    return cl;
}

void ExtensionCommandLine::applyToSettings() const {
    if (verbose) ns::setLogLevel(ns::LogLevel::Debug);
    auto settings = ns::Settings::shared();
    if (screen) {
        settings->setOverride("screen.width", ns::Value(screen->first));
        settings->setOverride("screen.height", ns::Value(screen->second));
    }
    if (watchSize) settings->setOverride("watch.size", ns::Value(*watchSize));
    if (systemVersion) settings->setOverride("systemVersion", ns::Value(*systemVersion));
    // The extensions call only the API base.
    if (server) settings->setOverride("api.baseURL", ns::Value(*server + "/zelvane"));
}

int ExtensionCommandLine::refuse(Program program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", program == Program::Widget ? "zelvane-widget" : "zelvane-watch",
                 message.c_str(), usage(program).c_str());
    return 2;
}

std::optional<int> ExtensionCommandLine::answer(Program program, const drive::ProgramSteps& programSteps,
                                                std::optional<std::vector<drive::Step>>& steps) const {
    if (help) {
        std::fputs(usage(program).c_str(), stdout);
        return 0;
    }
    if (!error.empty()) return refuse(program, error);
    if (version) {
        const auto bundle = ns::Bundle::mainBundle();
        std::printf("%s %s\n", bundle->displayName().c_str(), bundle->shortVersionString().c_str());
        return 0;
    }
    if (driveFile) {
        drive::Script script = drive::parseFile(*driveFile, programSteps);
        if (!script.error.empty()) return refuse(program, "drive " + *driveFile + " " + script.error);
        steps = std::move(script.steps);
        // A driven program runs on its own clock: waits and animations take no real time.
        ns::Clock::useVirtualTime(ns::Date::now());
    }
    return std::nullopt;
}
