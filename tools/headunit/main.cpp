// zelvane-headunit: a car head unit of the head-unit protocol, simulated. It
// plugs into the zelvane that runs with the same $ZELVANE_HOME (whose
// head-unit manager waits when "proFordSwitch" is "1"), answers it as a head
// unit does and follows a script of car events, one a line (from --drive FILE,
// or standard input). At the end it prints its record of the session.
// Exit status: 0 the script ran, 1 a step could not be done, 2 usage error.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "common/CommandLine.h"
#include "ns/Clock.h"
#include "ns/Settings.h"
#include "sdl/testing/HeadUnit.h"
#include "ui/UIKitClasses.h"

namespace zel_headunit {

// Drives a simulated head unit through a script, one step at a time. main reads the options, opens
// the script, connects the unit and lets the phone settle; each line is then split into a word and
// its argument and carried out on that same unit. Steps that act on the app are followed by quiet,
// so the next step meets a settled screen. A step reports trouble by filling in fault, which ends
// the loop, yet the session record is still written and the unit disconnected.
const tool_cli::Program kProgram = {
    "zelvane-headunit",
    "usage: zelvane-headunit [--screen WxH] [--no-graphics] [--make NAME] [--manufacturer NAME]\n"
    "                        [--shots DIR] [--drive FILE] [--record FILE] [--settings FILE]\n"
    "\n"
    "Plugs a simulated car head unit into the zelvane of this home ($ZELVANE_HOME) and\n"
    "follows a script of steps, one a line (from FILE, or standard input):\n"
    "\n"
    "  hmi FULL|LIMITED|BACKGROUND|NONE   the level the head unit gives the app\n"
    "  press TEXT         the driver presses the soft button TEXT\n"
    "  choose TEXT        the driver picks the line holding TEXT of the open list\n"
    "  cancel             the driver leaves the list\n"
    "  expect TEXT [S]    waits (at most S seconds, 10) until the screen shows TEXT\n"
    "  wait SECONDS       lets the phone work that long\n"
    "  shot NAME          writes the screen to DIR/NAME.png\n"
    "  disconnect         unplugs; connect plugs in again\n"
    "  # ...              a comment\n"
    "\n"
    "  --screen WxH       the screen in pixels (800x480)\n"
    "  --no-graphics      the display shows no pictures\n"
    "  --make NAME        the vehicle's make in the registration reply (Ford)\n"
    "  --manufacturer NAME the accessory's maker as the phone lists it\n"
    "  --shots DIR        where shot writes (the current folder)\n"
    "  --record FILE      writes the record of the session there instead of printing it\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 the script ran, 1 a step could not be done, 2 usage error.\n"};

// Lets the phone answer: the loop runs until nothing came for half a second.
void quiet(sdl::testing::HeadUnit& u, double atMost = 5) {
    // Growth of the record is the sign of activity. The loop runs in slices of 0.1 s, and each
    // change restarts the half second: if the last entry comes at 1.2 s, the return follows
    // shortly after 1.7 s. A phone that keeps talking is cut off at atMost, which is not treated
    // as an error.
    const double end = ns::Clock::mediaTime() + atMost;
    std::size_t seen = u.record().size();
    double lastChange = ns::Clock::mediaTime();
    while (ns::Clock::mediaTime() < end) {
        // The condition is never true, so this just runs the loop for the whole slice.
        ns::Clock::runUntil([] { return false; }, 0.1);
        if (u.record().size() != seen) {
            seen = u.record().size();
            lastChange = ns::Clock::mediaTime();
        } else if (ns::Clock::mediaTime() - lastChange > 0.5) {
            return;
        }
    }
}

// Removes "\r" too, so scripts with Windows line ends work, as getline cuts only at "\n". For "
// wait 2\r" a is 2 and b is 7, giving the 6 characters "wait 2". A blank line has no first
// character to find and gives an empty string.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    const auto b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace zel_headunit

int main(int argc, char** argv) {
    namespace z = zel_headunit;
    using tool_cli::Match;
    if (std::string why; !ns::Settings::loadFromCommandLine(argc, argv, &why)) return tool_cli::refuse(z::kProgram, why);
    sdl::testing::HeadUnitOptions options;
    std::string shots = ".", drive, recordFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") return tool_cli::printHelp(z::kProgram);
        if (a == "--version") return tool_cli::printVersion(z::kProgram);
        if (a == "--no-graphics") {
            options.graphicSupported = false;
            continue;
        }
        std::string value;
        bool matched = false;
        // Each name is tried until one matches. A match may move i past the value, so the break at
        // the end matters: another attempt would look at the wrong argument.
        for (const char* name : {"--screen", "--make", "--manufacturer", "--shots", "--drive", "--record"}) {
            const Match m = tool_cli::option(argc, argv, i, name, value);
            if (m == Match::No) continue;
            if (m == Match::MissingValue) return tool_cli::refuse(z::kProgram, std::string(name) + " needs a value");
            matched = true;
            const std::string n = name;
            if (n == "--screen") {
                const auto x = value.find('x');
                // "800x480" splits at 3 into 800 and 480, each of which must lie in 100 to 4000.
                // "800x" fails on its empty second half, and "800x480x2" because "480x2" is not a
                // whole number.
                auto w = x == std::string::npos ? std::nullopt : tool_cli::integer(value.substr(0, x), 100, 4000);
                auto h = x == std::string::npos ? std::nullopt : tool_cli::integer(value.substr(x + 1), 100, 4000);
                if (!w || !h) return tool_cli::refuse(z::kProgram, "--screen needs WxH, e.g. 800x480");
                options.width = static_cast<double>(*w);
                options.height = static_cast<double>(*h);
            } else if (n == "--make") {
                options.make = value;
            } else if (n == "--manufacturer") {
                options.manufacturer = value;
            } else if (n == "--shots") {
                shots = value;
            } else if (n == "--drive") {
                drive = value;
            } else {
                recordFile = value;
            }
            break;
        }
        if (!matched) return tool_cli::refuse(z::kProgram, "unknown option \"" + a + "\"");
    }
    // Declared outside the branch because the stream reference below may refer to it until the
    // last line is read. Opening it before the connection means a wrong file name is refused
    // without plugging in.
    std::ifstream file;
    if (!drive.empty()) {
        file.open(drive);
        if (!file) return tool_cli::refuse(z::kProgram, "cannot read " + drive);
    }
    std::istream& in = drive.empty() ? std::cin : file;

    ui::registerClasses();
    auto unit = sdl::testing::HeadUnit::createWithOptions(options);
    std::string error;
    if (!unit->connect(&error, 10)) {
        std::fprintf(stderr, "zelvane-headunit: %s\n", error.c_str());
        return 1;
    }
    // Lets the exchange that follows the connection die down, so the first step does not act on a
    // half-built screen.
    z::quiet(*unit);
    int status = 0;
    std::string line;
    // n also counts blank lines and comments, so the number in a message is the line's place in
    // the script. status is tested before getline, so nothing more is read after a failed step.
    for (int n = 1; status == 0 && std::getline(in, line); ++n) {
        line = z::trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Only the first space separates: "press Show map" gives "press" and "Show map". Without a
        // space, substr takes the whole line as the word and the argument is empty.
        const auto sp = line.find(' ');
        const std::string word = line.substr(0, sp);
        const std::string rest = sp == std::string::npos ? std::string() : z::trim(line.substr(sp + 1));
        std::string fault;
        if (word == "hmi") {
            unit->sendHMIStatus(rest);
        } else if (word == "press") {
            if (!unit->pressSoftButton(rest)) fault = "no soft button " + rest;
        } else if (word == "choose") {
            if (!unit->choose(rest)) fault = "no line with " + rest;
        } else if (word == "cancel") {
            if (!unit->cancelInteraction()) fault = "no pick list";
        } else if (word == "expect") {
            std::string text = rest;
            double seconds = 10;
            // A whole number from 0 to 600 after the last space is taken as the time limit: "Gate
            // 5" waits 5 s for "Gate". A text that itself ends in a number therefore needs a limit
            // behind it, as in "Gate 12 10". A single word has no space, so "12" alone is looked
            // for as text for 10 s.
            if (const auto last = rest.rfind(' '); last != std::string::npos)
                if (auto s = tool_cli::integer(rest.substr(last + 1), 0, 600)) {
                    seconds = static_cast<double>(*s);
                    text = rest.substr(0, last);
                }
            if (!ns::Clock::runUntil([&] { return unit->shows(text, false); }, seconds)) fault = "not shown: " + text;
        } else if (word == "wait") {
            // Fractions are refused, as the parser accepts digits only: "1.5" is a fault, "0" is
            // not.
            auto s = tool_cli::integer(rest, 0, 600);
            if (!s) fault = "wait needs whole seconds";
            else ns::Clock::runUntil([] { return false; }, static_cast<double>(*s));
        } else if (word == "shot") {
            // The tests on the name come first and short-circuit, so nothing is written for a bad
            // one. Refusing "/" keeps the picture directly in the chosen folder.
            if (rest.empty() || rest.find('/') != std::string::npos || !unit->renderToPNG(shots + "/" + rest + ".png"))
                fault = "cannot write the shot " + rest;
        } else if (word == "disconnect") {
            unit->disconnect();
        } else if (word == "connect") {
            if (!unit->connect(&error, 10)) fault = error;
        } else {
            fault = "unknown step " + word;
        }
        // expect and wait have already run the loop for as long as the script asked, and shot only
        // writes the present screen, so these three need no settling.
        if (fault.empty() && word != "expect" && word != "wait" && word != "shot") z::quiet(*unit);
        if (!fault.empty()) {
            std::fprintf(stderr, "zelvane-headunit: line %d: %s\n", n, fault.c_str());
            status = 1;
        }
    }
    // Taken before the final disconnect, so the record ends with the script and not with the
    // unplugging below. It is written after a failed step too, when it is most useful.
    const std::string record = unit->recordText();
    if (recordFile.empty()) {
        // Inserting into a stream that failed to open fails as well, so one test covers both
        // cases. A record that cannot be written turns the status to 1 even if every step ran.
        std::fputs(record.c_str(), stdout);
    } else if (std::ofstream out(recordFile); !(out << record)) {
        std::fprintf(stderr, "zelvane-headunit: cannot write %s\n", recordFile.c_str());
        status = 1;
    }
    unit->disconnect();
    return status;
}
