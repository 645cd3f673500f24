// zelvane-push: a push message for the phone program, as the push service
// would bring it. A running program gets it over the app group's process
// channel; with --launch a program that is not running is started with it as
// its launch option. Exit status: 0 delivered or started, 1 not delivered,
// 2 usage error.

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "ns/Json.h"
#include "ns/ProcessChannel.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ui/RemoteNotifications.h"

// POSIX leaves this declaration to the program. launch() passes it on, so the started program
// inherits this one's environment, ZELVANE_HOME included.
extern char** environ;

namespace zel_push {

const tool_cli::Program kProgram = {
    "zelvane-push",
    "usage: zelvane-push [--alert TEXT] [--title TEXT] [--jump-value PAGE] [--jump-type N]\n"
    "                    [--pm JSON] [--msg-id N] [--category NAME] [--payload JSON]\n"
    "                    [--opened | --action ID]\n"
    "                    [--launch [--program PATH] [-- PROGRAM-OPTIONS...]]\n"
    "\n"
    "Hands a push message to the running zelvane of this home ($ZELVANE_HOME).\n"
    "\n"
    "  --alert TEXT       the message text (\"aps\" / \"alert\")\n"
    "  --title TEXT       the alert's title\n"
    "  --jump-value PAGE  the six-digit page id to open (none: the message centre)\n"
    "  --jump-type N      handed to the page router with the page id\n"
    "  --pm JSON          the page's data, as JSON text\n"
    "  --msg-id N         the server's message id (reported read when opened)\n"
    "  --category NAME    the message's category (\"aps\" / \"category\"), e.g. OpenCki\n"
    "  --payload JSON     the whole payload instead of the options above\n"
    "  --opened           the user opened the message from outside the program\n"
    "                     (default: it arrives while the program is in front)\n"
    "  --action ID        the user chose that action of the category's (e.g. checkin)\n"
    "  --launch           when no program is running, start it with the message\n"
    "  --program PATH     the program to start (default $ZELVANE_PHONE_PROGRAM, the\n"
    "                     setting \"phoneProgram\", else the zelvane of this build)\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 delivered (or started), 1 not delivered, 2 usage error.\n"};

// The first source that is not empty wins: the option, the environment variable, the setting, then
// a path worked out from this executable. Run as /b/tools/zelvane-push/zelvane-push, three parent
// steps lead to /b and the result is /b/app/main/zelvane. If the link cannot be read the result is
// empty, which launch() refuses.
std::string programPath(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* p = std::getenv("ZELVANE_PHONE_PROGRAM"); p && *p) return p;
    if (auto s = ns::Settings::shared()->string("phoneProgram"); !s.empty()) return s;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (self.parent_path().parent_path().parent_path() / "app/main/zelvane").string();
}

// Starts the program with the extra options first and the payload, as JSON text, as the last
// argument. Status 0 means that the process was started; nothing here waits for it or learns
// whether it took the message.
int launch(const std::string& program, const ns::Value& payload, const std::vector<std::string>& extra) {
    if (program.empty() || access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "zelvane-push: no program to start at \"%s\"\n", program.c_str());
        return 1;
    }
    std::vector<std::string> args = {program};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(ui::RemoteNotifications::kLaunchArgument);
    args.push_back(ns::json::write(payload));
    // posix_spawn wants a null-terminated array of writable char pointers. They point into the
    // strings of args, so args must not grow or change from here until the call is done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own detaches the started program from this terminal, so it can go on
    // running after the terminal is closed.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    // The path is used as it stands, with no search through PATH. The error number is the return
    // value and not errno, hence strerror(rc) below.
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        std::fprintf(stderr, "zelvane-push: cannot start %s: %s\n", program.c_str(), std::strerror(rc));
        return 1;
    }
    std::printf("started %s (pid %d) with the message\n", program.c_str(), static_cast<int>(pid));
    return 0;
}

}  // namespace zel_push

int main(int argc, char** argv) {
    namespace z = zel_push;
    using tool_cli::Match;
    if (std::string why; !ns::Settings::loadFromCommandLine(argc, argv, &why)) return tool_cli::refuse(z::kProgram, why);
    ns::Value payload = ns::Value::dictionary({});
    // Kept apart from payload until the loop is over, so that --payload wins wherever it stands
    // among the options.
    std::optional<ns::Value> whole;
    bool opened = false, launchIfNeeded = false;
    std::string program, category, action;
    std::vector<std::string> extra;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string value;
        // Answers whether the current argument is the named option and, if so, leaves its text in
        // value. A missing value is thrown and ends up in the catch below.
        auto take = [&](const char* name) {
            Match m = tool_cli::option(argc, argv, i, name, value);
            if (m == Match::MissingValue) throw std::string(name) + " needs a value";
            return m == Match::Yes;
        };
        // Refusals in this block are thrown as std::string and turned into a usage error in one
        // place. A new one must be a std::string too: a bare literal is a const char* and would
        // pass the handler by.
        try {
            if (a == "--help") return tool_cli::printHelp(z::kProgram);
            if (a == "--version") return tool_cli::printVersion(z::kProgram);
            if (a == "--opened") {
                opened = true;
            } else if (a == "--launch") {
                launchIfNeeded = true;
            } else if (a == "--") {
                // What follows "--" belongs to the program to start and is not examined here. With
                // "--launch -- --x 1" extra becomes {"--x", "1"}; with nothing after it, extra is
                // empty.
                extra.assign(argv + i + 1, argv + argc);
                break;
            } else if (take("--alert")) {
                payload.set("aps", ns::Value::dictionary({{"alert", value}}));
            } else if (take("--title")) {
                payload.set("title", value);
            } else if (take("--jump-value")) {
                // Stays text, so an id with leading zeros such as 001234 arrives unchanged.
                payload.set("jumpValue", value);
            } else if (take("--jump-type")) {
                auto n = tool_cli::integer(value, 0, 999999);
                if (!n) throw std::string("--jump-type needs a number");
                payload.set("jumpType", *n);
            } else if (take("--pm")) {
                // Handed on as the text it is, without being parsed here.
                payload.set("pm", value);
            } else if (take("--msg-id")) {
                auto n = tool_cli::integer(value, 0, 999999999);
                if (!n) throw std::string("--msg-id needs a number");
                payload.set("msgId", *n);
            } else if (take("--category")) {
                category = value;
            } else if (take("--action")) {
                action = value;
            } else if (take("--payload")) {
                auto parsed = ns::json::parse(value);
                // Valid JSON is not enough: an array or a number is refused too, because the
                // payload has to be a dictionary of keys.
                if (!parsed || !parsed->isDictionary()) throw std::string("--payload needs a JSON object");
                whole = *parsed;
            } else if (take("--program")) {
                program = value;
            } else {
                throw "unknown option \"" + a + "\"";
            }
        } catch (const std::string& why) {
            return tool_cli::refuse(z::kProgram, why);
        }
    }
    // A message says something: its text, or a whole payload.
    if (!whole && !payload.contains("aps"))
        return tool_cli::refuse(z::kProgram, "no message: --alert TEXT (or --payload JSON) is needed");
    // Replaces what --alert, --title, the jump options, --pm and --msg-id have gathered; nothing
    // is merged.
    if (whole) payload = *whole;
    // Comes after the replacement, so --category also applies to a payload given whole. The
    // category joins what "aps" already holds: {"alert": "Hi"} becomes {"alert": "Hi", "category":
    // "OpenCki"}.
    if (!category.empty()) {
        ns::Value aps = payload["aps"];
        aps.set("category", category);
        payload.set("aps", aps);
    }
    ns::Value message = ns::Value::dictionary({{"userInfo", payload}, {"opened", opened}});
    // The key is left out when no action was chosen, so its presence alone tells the two cases
    // apart.
    if (!action.empty()) message.set("action", action);

    auto channel = ns::ProcessChannel::createWithRoles(ui::RemoteNotifications::kSenderRole,
                                                       ui::RemoteNotifications::kChannelRole);
    // -1 means no answer yet. Either callback sets 0 or 1, which is what ends the wait below. Both
    // write to these locals by reference.
    int status = -1;
    bool notRunning = false;
    channel->sendMessage(
        message,
        [&](ns::Value reply) {
            status = reply["delivered"].boolValue() ? 0 : 1;
            if (status != 0) std::fprintf(stderr, "zelvane-push: the program did not take the message\n");
        },
        [&](const ns::Error& error) {
            // A program that cannot be reached is only noted here, without a message, because
            // --launch may still turn it into a success. Status is set all the same, or the loop
            // would wait out its full time.
            notRunning = error.code() == ns::kProcessChannelErrorNotReachable;
            if (!notRunning) std::fprintf(stderr, "zelvane-push: %s\n", error.localizedDescription().c_str());
            status = 1;
        });
    // Waits at most 30 seconds; a status still negative afterwards means that neither callback has
    // run.
    ns::RunLoop::main().runUntil([&] { return status >= 0; }, 30);
    if (status < 0) {
        std::fprintf(stderr, "zelvane-push: no answer from the program\n");
        return 1;
    }
    // Has to be tested before status is returned, since status is already 1 in this case. Only an
    // unreachable program leads to a launch: after a timeout or a refused message one may well be
    // running, and a second is not started.
    if (notRunning) {
        // The new program gets the payload itself, not the dictionary with "userInfo" around it
        // that goes over the channel.
        if (launchIfNeeded) return z::launch(z::programPath(program), payload, extra);
        std::fprintf(stderr, "zelvane-push: zelvane is not running (--launch starts it with the message)\n");
        return 1;
    }
    if (status == 0) std::printf("delivered\n");
    return status;
}
