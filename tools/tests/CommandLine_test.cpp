// The developer tools' command lines: help, version, refused options and
// values, and the failures they name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ToolTesting.h"

namespace tools_command_line {

using tool_testing::program;
using tool_testing::run;

// Paths are handed to program(), and the part after the last slash is the name the program gives
// itself in its messages.
const std::string kBackend = "sample-backend/zelvane-sample-backend";
const std::string kCall = "call/zelvane-call";
const std::string kGallery = "uikit-gallery/uikit-gallery";
const std::string kPush = "zelvane-push/zelvane-push";
const std::string kPhone = "../app/main/zelvane";
const std::string kWidget = "../extensions/widget/zelvane-widget";
const std::string kWatch = "../extensions/watch/zelvane-watch";
const std::string kHeadUnit = "headunit/zelvane-headunit";
const std::string kMapgen = "indoormap/zelvane-mapgen";

// One command line with its expected outcome. The two texts are looked for as parts of the output,
// not compared whole.
struct Case {
    std::string tool;
    std::vector<std::string> args;
    int status;
    std::string inOut;  // expected in stdout
    std::string inErr;  // expected in stderr
};

// Status 0 is an answer to a question, 2 a command line that was refused. Each refusal has to
// quote the option or value at fault, so the rows spell out that part of the message.
TEST(ToolCommandLine, HelpVersionAndRefusedArguments) {
    const std::vector<Case> cases = {
        {kBackend, {"--help"}, 0, "usage: zelvane-sample-backend", ""},
        {kBackend, {"-h"}, 0, "--port N", ""},
        {kBackend, {"--version"}, 0, "zelvane-sample-backend 4.4.108", ""},
        {kBackend, {"--bogus"}, 2, "", "unknown option \"--bogus\""},
        {kBackend, {"--port", "abc"}, 2, "", "--port needs a number from 0 to 65535, not \"abc\""},
        {kBackend, {"--port=70000"}, 2, "", "not \"70000\""},
        {kBackend, {"--port"}, 2, "", "--port needs a value"},
        {kBackend, {"--fault", "bogus"}, 2, "", "--fault needs delay:MS, drop, malformed or status:CODE"},
        {kBackend, {"--fault", "status:99"}, 2, "", "not \"status:99\""},
        {kBackend, {"--replies", "/nonexistent"}, 2, "", "/nonexistent is not a folder"},
        {kBackend, {"--replies-over", "/nonexistent"}, 2, "", "--replies-over needs a folder; /nonexistent"},
        {kCall, {"--help"}, 0, "usage: zelvane-call", ""},
        {kCall, {"-h"}, 0, "--list", ""},
        {kCall, {"--version"}, 0, "zelvane-call 4.4.108", ""},
        {kCall, {"--bogus", "API_SYSTEM_INSTALL"}, 2, "", "unknown option \"--bogus\""},
        {kCall, {}, 2, "", "no API name"},
        {kCall, {"API_NO_SUCH_THING"}, 2, "", "unknown API name \"API_NO_SUCH_THING\""},
        {kCall, {"--server", "nonsense", "API_SYSTEM_INSTALL"}, 2, "", "--server needs a URL"},
        {kCall, {"API_SYSTEM_INSTALL", "{\"flightNo\": "}, 2, "", "the parameters are not JSON: "},
        {kCall, {"API_SYSTEM_INSTALL", "[1]"}, 2, "", "must be a JSON object"},
        {kCall, {"API_SYSTEM_INSTALL", "{}", "extra"}, 2, "", "too many arguments"},
        {kGallery, {"--help"}, 0, "usage: uikit-gallery", ""},
        {kGallery, {"--version"}, 0, "uikit-gallery 4.4.108", ""},
        {kGallery, {"--bogus"}, 2, "", "unknown option \"--bogus\""},
        {kGallery, {"--window", "--scale", "3"}, 2, "", "--scale is 1 or 2, not \"3\""},
        {kGallery, {"--window", "--quit-after", "soon"}, 2, "", "--quit-after needs whole seconds"},
        {kGallery, {"--quit-after", "1"}, 2, "", "need --window"},
        {kGallery, {"--page", "nope"}, 2, "", "no page named \"nope\""},
        {kGallery, {"--window", "--page", "nope"}, 2, "", "no page named \"nope\""},
        {kPush, {}, 2, "", "no message: --alert TEXT (or --payload JSON) is needed"},
        {kPush, {"--title", "x", "--jump-value", "190000"}, 2, "", "no message"},
    };
    for (const auto& c : cases) {
        // The trace shows the whole command line, since many rows share a tool and a failure would
        // otherwise not tell which row it was.
        std::string line = c.tool;
        for (const auto& a : c.args) line += " " + a;
        SCOPED_TRACE(line);
        const auto r = run(program(c.tool), c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // An empty text is found at position 0 of any string, so a row that leaves one empty
        // demands nothing of that stream.
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
        // A refused command line shows the usage with the reason.
        if (c.status == 2) {
            EXPECT_NE(r.err.find("usage: "), std::string::npos) << r.err;
        }
    }
}

// A settings file that cannot be used is refused as a bad option is, by
// every program that takes one: status 2, the file, the key and the value.
TEST(ToolCommandLine, EveryProgramRefusesASettingsFileItCannotUse) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("bad-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string wide = (folder / "wide.json").string(), missing = (folder / "missing.json").string();
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // program reads it. Several values are out of place, but the message is expected to begin with
    // the width.
    std::ofstream(wide) << R"({"screen": {"width": "wide", "height": -5, "scale": 7}})";
    // Eight programs with two files each make sixteen runs; the second file is deliberately not
    // created.
    for (const std::string& tool : {kPhone, kWidget, kWatch, kBackend, kCall, kGallery, kPush, kHeadUnit}) {
        const std::string name = tool.substr(tool.rfind('/') + 1);
        for (const auto& [file, why] : {std::pair{wide, std::string(R"(: screen.width is "wide", not )")},
                                        std::pair{missing, std::string(": cannot be read: No such file")}}) {
            SCOPED_TRACE(name + " --settings " + file);
            // In the folder: a program that took the file would write its pictures there.
            const auto r = run(program(tool), {"--settings", file}, {.directory = folder.string()});
            EXPECT_EQ(r.status, 2);
            // Searching backwards from position 0 can only match at the very start, so the message
            // must open standard error, with nothing printed before it.
            EXPECT_EQ(r.err.rfind(name + ": --settings " + file + why, 0), 0u) << r.err;
            // The file has to be refused outright, not reported as a warning while the program
            // goes on with other values.
            EXPECT_EQ(r.err.find("warning:"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("usage: "), std::string::npos) << r.err;
        }
    }
    std::filesystem::remove_all(folder);
}

// The back end's help says what each option of its usage line does.
TEST(ToolCommandLine, TheBackendsHelpDescribesEveryOptionItLists) {
    const std::string help = run(program(kBackend), {"--help"}).out;
    const std::string usage = help.substr(0, help.find('\n'));
    // The usage line does not show these two in brackets, so they are put in by hand.
    std::vector<std::string> options{"--help", "--version"};
    // Takes what stands between "[" and the next space or "]": "[--port N]" gives "--port" and
    // "[--log]" gives "--log". The next search starts one character on, past the bracket just
    // read.
    for (std::size_t at = usage.find("[--"); at != std::string::npos; at = usage.find("[--", at + 1))
        options.push_back(usage.substr(at + 1, usage.find_first_of(" ]", at) - at - 1));
    // Six options in brackets and the two put in by hand. The fixed count catches a usage line
    // that was read wrongly, and has to change when an option is added.
    ASSERT_EQ(options.size(), 8u) << usage;
    for (const auto& option : options) {
        SCOPED_TRACE(option);
        // The newline and two spaces find the option's own entry rather than a mention in the
        // text, and the space after the name keeps "--replies" from matching "--replies-over".
        const std::size_t at = help.find("\n  " + option + " ");
        ASSERT_NE(at, std::string::npos) << help;
        // Words after its value's name, on its line or, for a long option, the next.
        std::size_t end = help.find('\n', at + 1);
        // Position at is the newline before the entry, so the 3 skips it and the two spaces. For
        // "--port" this leaves " N", the padding and the description.
        std::string said = help.substr(at + 3 + option.size(), end - at - 3 - option.size());
        // Value names are in capitals, so a rest without small letters, such as " DIR" after
        // "--replies-over", holds no description and the next line is taken instead.
        if (said.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
            said = help.substr(end + 1, help.find('\n', end + 1) - end - 1);
        // If the next line is already another option's entry, this option has no words of its own.
        EXPECT_EQ(said.rfind("  --", 0), std::string::npos) << said;
        EXPECT_NE(said.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << said;
    }
}

// Every program and tool words its version and an unknown option alike.
TEST(ToolCommandLine, OneWordingForTheVersionAndAnUnknownOption) {
    // The map tool is in this list but not in the one for settings files.
    for (const std::string& tool : {kPhone, kWidget, kWatch, kBackend, kCall, kGallery, kPush, kHeadUnit, kMapgen}) {
        const std::string name = tool.substr(tool.rfind('/') + 1);
        SCOPED_TRACE(name);
        const auto version = run(program(tool), {"--version"});
        EXPECT_EQ(version.status, 0);
        // Compared whole, so a program may print nothing beside its name and version; a new
        // version number has to be changed here too.
        EXPECT_EQ(version.out, name + " 4.4.108\n");
        const auto bogus = run(program(tool), {"--bogus"});
        EXPECT_EQ(bogus.status, 2);
        // Only the first line is compared, because the usage follows the reason.
        EXPECT_EQ(bogus.err.substr(0, bogus.err.find('\n')), name + ": unknown option \"--bogus\"");
    }
}

// A drive script comes on standard input as "-"; a bad step is named by its
// line alone, without the usage.
TEST(ToolCommandLine, TheProgramsReadADriveScriptFromStandardInput) {
    int port;  // nothing listens there: a free one, closed again
    {
        // The port is known only while the back end lives; the block ends its life before the port
        // is used.
        tool_testing::Backend gone;
        port = gone.port();
    }
    const std::string closed = "http://127.0.0.1:" + std::to_string(port);
    for (const std::string& tool : {kPhone, kWidget, kWatch}) {
        const std::string name = tool.substr(tool.rfind('/') + 1);
        SCOPED_TRACE(name);
        // The script goes through the shell's printf, which turns the two characters \n into a
        // line break. It stands in single quotes and serves as the format, so a script here must
        // hold no single quote and no percent sign. The status of the pipe is that of its last
        // command, the program.
        const auto piped = [&](const std::string& script) {
            return run("/bin/sh", {"-c", "printf '" + script + "' | '" + program(tool) + "' --headless --server " +
                                             closed + " --drive -"});
        };
        // The server address leads nowhere, so this also shows that a script without calls of its
        // own runs to its end without a back end.
        const auto good = piped("wait 1\\nquit\\n");
        EXPECT_EQ(good.status, 0) << good.err;
        const auto bad = piped("wait 1\\nbogus-step\\n");
        EXPECT_EQ(bad.status, 2);
        // The whole of standard error is compared, which is what proves that no usage follows. The
        // line number counts from 1.
        EXPECT_EQ(bad.err, name + ": drive (standard input) line 2: unknown step \"bogus-step\"\n");
        // A step that cannot be done: the script, the line and the step as written.
        const auto failed = piped("wait 1\\n  tap 没有的字 \\n");
        // A step that is understood but cannot be done gives 1, where an unknown step gives 2. The
        // script indents the step and ends it with a space; the message shows it without either.
        EXPECT_EQ(failed.status, 1);
        EXPECT_NE(failed.err.find(name + ": drive (standard input) line 2: tap 没有的字: no visible view shows \"没有的字\"\n"),
                  std::string::npos)
            << failed.err;
    }
}

// Without a display the phone program's answers to --version and --help are
// all it prints: no word about running headless.
TEST(ToolCommandLine, ThePhoneAnswersVersionAndHelpAloneWithoutADisplay) {
    for (const char* option : {"--version", "--help"}) {
        SCOPED_TRACE(option);
        // All three variables are removed, so the outcome does not depend on the desktop or the
        // driver setting of the machine that runs the test.
        const auto r = run(program(kPhone), {option}, {.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
        EXPECT_EQ(r.status, 0);
        // Standard error must be empty, since a notice about the missing display would land beside
        // the answer.
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(r.out.empty());
    }
}

TEST(ToolCommandLine, GalleryHelpWritesNothingAndAWindowNeedsADisplay) {
    const auto folder = std::filesystem::temp_directory_path() / ("gallery-help-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Run inside a new, empty folder, so that any file the program writes to its working directory
    // shows up in the check below.
    const auto help = run(program(kGallery), {"--help"}, {.directory = folder.string()});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);

    // The time limit keeps the test from hanging if a window should open after all, since no
    // --quit-after is given.
    const auto window = run(program(kGallery), {"--window"},
                            {.timeoutSeconds = 20, .unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
    // The command line itself is in order, so this is a failure with 1 and not a refusal with 2.
    EXPECT_EQ(window.status, 1);
    EXPECT_NE(window.err.find("no display"), std::string::npos) << window.err;
    // A display named but not there: a failure too, not an invisible window.
    const auto absent = run(program(kGallery), {"--window"},
                            {.timeoutSeconds = 20,
                             .unsetEnvironment = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                             .setEnvironment = {"DISPLAY=:7391"}});
    // With the other two variables unset, only the named display can be tried, and nothing else
    // may take its place.
    EXPECT_EQ(absent.status, 1) << absent.err;
}

// The first back end holds its port for the whole test, so the second is sure to meet a port in
// use.
TEST(ToolCommandLine, BackendRefusesAPortInUse) {
    tool_testing::Backend first;
    ASSERT_GT(first.port(), 0);
    const auto second = run(program(kBackend), {"--port", std::to_string(first.port())});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())), std::string::npos)
        << second.err;
    // Scripts take that line as the sign that the back end is ready, so a failed start must not
    // print it.
    EXPECT_EQ(second.out.find("listening on"), std::string::npos);
}

TEST(ToolCommandLine, CallListsTheApisAndNamesTheAddressItCannotReach) {
    const auto list = run(program(kCall), {"--list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), std::string::npos);
    // The list has to mark calls that have a sample reply and close with words on them, not just
    // print names.
    EXPECT_NE(list.out.find("yes"), std::string::npos);
    EXPECT_NE(list.out.find("with a sample reply"), std::string::npos);

    // A port nothing listens on: a free one, closed again.
    int port;
    {
        tool_testing::Backend gone;
        port = gone.port();
    }
    const auto refused = run(program(kCall), {"--server", "http://127.0.0.1:" + std::to_string(port), "API_SYSTEM_INSTALL"});
    // An address that cannot be reached gives 2, while a server that answers with an error gives
    // 1, as the tests below expect.
    EXPECT_EQ(refused.status, 2);
    // Only the origin was given on the command line; the message must show the full address, with
    // the path that was added to it.
    EXPECT_NE(refused.err.find("cannot connect to http://127.0.0.1:" + std::to_string(port) + "/zelvane/"),
              std::string::npos)
        << refused.err;
}

// "perrcode" must be an integer number; anything else is not a success.
TEST(ToolCommandLine, CallTakesOnlyAnIntegerCodeAsSuccess) {
    const auto folder = std::filesystem::temp_directory_path() / ("call-codes-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        // Each case is chosen by the "code" parameter of the call. The last has no condition and
        // so answers what the others leave, here "zero", with the one reply that counts as
        // success.
        std::ofstream(folder / "API_SYSTEM_INSTALL.json") << R"({"cases": [
            {"when": {"rparams.code": "text"}, "reply": {"presp": {"perrcode": "0"}}},
            {"when": {"rparams.code": "half"}, "reply": {"presp": {"perrcode": 0.5}}},
            {"when": {"rparams.code": "null"}, "reply": {"presp": {"perrcode": null}}},
            {"when": {"rparams.code": "array"}, "reply": {"presp": {"perrcode": [0]}}},
            {"when": {"rparams.code": "none"}, "reply": {"presp": {"perrmsg": ""}}},
            {"when": {"rparams.code": "one"}, "reply": {"presp": {"perrcode": 1}}},
            {"reply": {"presp": {"perrcode": 0, "pdata": {}}}}]})";
    }
    // Port 0 takes a free port, so tests running side by side do not collide.
    tool_testing::Backend backend({"--port", "0", "--replies", folder.string()});
    ASSERT_GT(backend.port(), 0);
    // Text, fraction, null, list and a missing code must fail although some of them look like
    // zero; "one" is a proper integer that reports an error.
    const std::vector<std::pair<std::string, int>> codes = {
        {"text", 1}, {"half", 1}, {"null", 1}, {"array", 1}, {"none", 1}, {"one", 1}, {"zero", 0}};
    for (const auto& [code, status] : codes) {
        SCOPED_TRACE(code);
        const auto r = run(program(kCall), {"--server", backend.origin(), "API_SYSTEM_INSTALL", "{\"code\": \"" + code + "\"}"});
        EXPECT_EQ(r.status, status) << r.err;
        // "one" is left out because its failure is the server's own error code, not a code of the
        // wrong kind.
        if (status == 1 && code != "one") {
            EXPECT_NE(r.err.find("not an integer number"), std::string::npos) << r.err;
        }
    }
    std::filesystem::remove_all(folder);
}

// A status fault answers an error page, as a failing server does: the call
// fails and says which status came, and the back end's log names it.
TEST(ToolCommandLine, AnErrorStatusIsAFailureTheCallAndTheLogName) {
    // The fault applies to every call, so the request below needs no parameter to ask for it.
    tool_testing::Backend backend({"--port", "0", "--fault", "status:503", "--log"}, true);
    ASSERT_GT(backend.port(), 0);
    const auto r = run(program(kCall), {"--server", backend.origin(), "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
                                        R"({"flightNo": "CA1501"})"});
    EXPECT_EQ(r.status, 1) << r.err;
    // The error page must not reach standard output, where a script would take it for a reply.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("answered HTTP status 503"), std::string::npos) << r.err;
    // The message gives both reasons: the status and the body that could not be read as a reply.
    EXPECT_NE(r.err.find("not a JSON object"), std::string::npos) << r.err;
    // The log is complete only once the back end has stopped, so it is read from stop() and
    // checked afterwards.
    const std::string log = backend.stop();
    EXPECT_NE(log.find("API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO encrypt="), std::string::npos) << log;
    EXPECT_NE(log.find(" -> status 503 Service Unavailable ("), std::string::npos) << log;
}

// An overlay answers for the files it holds; every other call keeps the shipped reply.
TEST(ToolCommandLine, RepliesOverTakeThePlaceOfTheirFilesOnly) {
    const auto folder = std::filesystem::temp_directory_path() / ("replies-over-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // A file without "cases" gives the same reply to every call of its API, whatever the
    // parameters.
    std::ofstream(folder / "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO.json")
        << R"({"reply": {"presp": {"perrcode": 1001, "perrmsg": "查询失败"}}})";
    tool_testing::Backend backend({"--port", "0", "--replies-over", folder.string()});
    ASSERT_GT(backend.port(), 0);
    const auto changed = run(program(kCall), {"--server", backend.origin(), "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
                                              R"({"flightNo": "CA1501"})"});
    // The overlay's code 1001 is an integer other than 0, so the call ends with 1.
    EXPECT_EQ(changed.status, 1) << changed.err;
    // Both streams are searched together: the test asks that the server's message is shown, not
    // where.
    EXPECT_NE((changed.out + changed.err).find("查询失败"), std::string::npos) << changed.out << changed.err;
    // The overlay folder holds no file for this API, so a success here shows that the shipped
    // replies are still in use.
    const auto kept = run(program(kCall), {"--server", backend.origin(), "API_HOMEVIEW_UPDATE", "{}"});
    EXPECT_EQ(kept.status, 0) << kept.err;
    std::filesystem::remove_all(folder);
}

}  // namespace tools_command_line
