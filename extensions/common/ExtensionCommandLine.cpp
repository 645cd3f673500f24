/*
 * Turns the arguments of the widget and watch programs into options, answers those that end the
 * program at once, and passes the rest on as setting overrides. parse() comes first and throws
 * nothing of its own: it keeps the first problem as text in error, and answer() later prints it.
 * answer() returns an exit status when the program should stop, or nothing when it should go on,
 * and on the way loads the drive script if one was named. The options both programs share are
 * handled by common code, and only the watch's own are read here.
 */
#include "extensions/common/ExtensionCommandLine.h"

#include <cstdio>

#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Settings.h"
#include "ns/Value.h"

// The text ends with its own newline, as neither refuse() nor answer() adds one. The std::string
// around the first literal makes each + that follows join strings, since two literals cannot be
// added. An option added to parse() needs its line here too.
std::string ExtensionCommandLine::usage(Program program) {
    using namespace program_options;
    if (program == Program::Widget)
        return std::string(
                   "usage: zelvane-widget [--headless] [--screen WxH] [--system-version V] [--server URL]\n"
                   "                      [--settings FILE] [--shots DIR] [--drive FILE] [--scale 1|2]\n"
                   "                      [--verbose] [--help] [--version]\n"
                   "\n"
                   "The Today widget: the next trip and the followed flights that the phone\n"
                   "program leaves in the app group, refreshed from the back end each time the\n"
                   "Today view shows; a tap opens the phone program (zelvane) at that screen.\n"
                   "\n") +
               kHeadlessHelp + kScreenHelp +
               "  --system-version V  the phone's system version (default 9.0; 10.0 and later:\n"
               "                      the next trip alone, on a compact platter)\n" +
               kServerAndSettingsHelp +
               "  --shots DIR         headless: a PNG of the Today view once it has settled\n"
               "  --drive FILE        headless: walk the widget by the steps in FILE (- for standard\n"
               "                      input); the Today view then shows only at the step \"show\"\n"
               "                      (and goes at \"hide\")\n" +
               kScaleAndVerboseHelp;
    return std::string(
               "usage: zelvane-watch [--headless] [--watch 38|42] [--system-version V] [--server URL]\n"
               "                     [--settings FILE] [--shots DIR] [--drive FILE] [--glance]\n"
               "                     [--notification JSON [--local]] [--scale 1|2] [--verbose]\n"
               "                     [--help] [--version]\n"
               "\n"
               "The watch extension: home, trips, the next flight and the boarding pass,\n"
               "its glance and its notification screens, beside the phone program (zelvane).\n"
               "\n") +
           kHeadlessHelp +
           "  --watch 38|42       the watch's size in millimetres (default: the setting watch.size, 42)\n"
           "  --system-version V  the phone's system version (default 9.0)\n" +
           kServerAndSettingsHelp +
           "  --shots DIR         headless: a PNG of each scene once it has settled\n"
           "  --drive FILE        headless: walk the watch by the steps in FILE (- for standard\n"
           "                      input): the phone's common ones (tap TEXT, wait-text TEXT,\n"
           "                      shot NAME, signal NAME, ...)\n"
           "                      and close, deactivate, activate, glance, open-glance,\n"
           "                      notification JSON, local-notification CATEGORY TITLE JSON,\n"
           "                      dismiss-notification\n"
           "  --glance            start on the glance\n"
           "  --notification JSON start on the notification scene of that payload's category\n"
           "  --local             ... delivered as a local notification\n" +
           kScaleAndVerboseHelp;
}

ExtensionCommandLine ExtensionCommandLine::parse(Program program, const std::vector<std::string>& args) {
    using program_options::option;
    const bool watch = program == Program::Watch;
    ExtensionCommandLine cl;
    // Starts at 1 to skip the program's name and stops at the first error, so later arguments
    // cannot replace the message. "--bogus --help" is therefore refused, while "--help --bogus"
    // still prints the help, because answer() looks at help before error.
    for (std::size_t i = 1; i < args.size() && cl.error.empty(); ++i) {
        // Shared options are tried first; the last argument is true for the widget only, the
        // program whose usage lists --screen.
        if (cl.readCommon(args, i, !watch)) continue;
        const std::string& a = args[i];
        std::string value;
        if (watch && a == "--glance") {
            cl.glance = true;
        } else if (watch && a == "--local") {
            cl.localNotification = true;
        } else if (watch && option(args, i, "--watch", value, cl.error)) {
            // The value is judged only if option() reported no error, so that its message is kept.
            // For "--watch 40" the size becomes 42, but the error set here ends the loop and
            // answer() refuses the command line.
            if (cl.error.empty() && value != "38" && value != "42") cl.error = "--watch is 38 or 42";
            cl.watchSize = value == "38" ? 38 : 42;
        } else if (watch && option(args, i, "--notification", value, cl.error)) {
            cl.notification = value;
        } else {
            // The watch's options land here for the widget too, as each branch above tests watch
            // first: "zelvane-widget --glance" is an unknown option.
            cl.error = "unknown option \"" + a + "\"";
        }
    }
    // Checked after the loop because the two options may come in either order; an earlier error is
    // kept.
    if (cl.error.empty() && cl.localNotification && !cl.notification) cl.error = "--local needs --notification";
    cl.finishCommon();
    return cl;
}

// Overrides only what was given on the command line: without --watch, the watch.size setting stays
// as it is.
void ExtensionCommandLine::applyToSettings() const {
    applyCommonSettings();
    auto settings = ns::Settings::shared();
    if (watchSize) settings->setOverride("watch.size", ns::Value(*watchSize));
    // The extensions call only the API base.
    if (server) settings->setOverride("api.baseURL", ns::Value(*server + "/zelvane"));
}

const char* ExtensionCommandLine::name(Program program) {
    return program == Program::Widget ? "zelvane-widget" : "zelvane-watch";
}

// Prints the message and then the whole usage to stderr, whereas help that was asked for goes to
// stdout. Returns 2 for the caller to use as its exit status.
int ExtensionCommandLine::refuse(Program program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", name(program), message.c_str(), usage(program).c_str());
    return 2;
}

// Leaves steps untouched unless a drive file was read without error, so a caller can tell a run
// without a script from one whose script is empty.
std::optional<int> ExtensionCommandLine::answer(Program program, const drive::ProgramSteps& programSteps,
                                                std::optional<std::vector<drive::Step>>& steps) const {
    if (help) {
        std::fputs(usage(program).c_str(), stdout);
        return 0;
    }
    if (!error.empty()) return refuse(program, error);
    if (version) {
        // As every program and tool of the tree words it: its name and version.
        std::printf("%s %s\n", name(program), ns::Bundle::mainBundle()->shortVersionString().c_str());
        return 0;
    }
    if (driveFile) {
        // programSteps tells the parser which steps this program has of its own. A script with an
        // error ends the program here, before any step has run and before the clock is changed.
        drive::Script script = drive::parseFile(*driveFile, programSteps);
        if (!script.error.empty()) return drive::refuseScript(name(program), *driveFile, script.error);
        steps = std::move(script.steps);
        // A driven program runs on its own clock: waits and animations take no real time.
        ns::Clock::useVirtualTime(ns::Date::now());
    }
    return std::nullopt;
}
