// zelvane-sample-backend: the local back end that speaks the server envelope.
// Once it listens it prints "listening on http://127.0.0.1:PORT" on standard
// output (scripts and tests read that line); it serves until SIGINT or SIGTERM.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "SampleBackend.h"
#include "ZelCore/ZelCoreClasses.h"
#include "common/CommandLine.h"
#include "ns/Settings.h"

namespace sample_backend_main {

// The test of the help text reads it by its shape: the first line lists each option in brackets,
// and each option has an entry that begins with two spaces and its name. A new option needs both,
// and the test's count raised.
const tool_cli::Program kProgram = {
    "zelvane-sample-backend",
    "usage: zelvane-sample-backend [--port N] [--replies DIR] [--replies-over DIR] [--fault FAULT] [--log] [--settings FILE]\n"
    "\n"
    "The local back end: answers the Zelvane programs' API calls from sample replies,\n"
    "on 127.0.0.1 only.\n"
    "\n"
    "  --port N         listen on 127.0.0.1:N; default 8600, the address of the shipped\n"
    "                   settings; 0 takes a free port. A port in use is refused.\n"
    "  --replies DIR    the sample replies (default: sample-replies in the resources folder,\n"
    "                   $ZELVANE_RESOURCES or the build's)\n"
    "  --replies-over DIR\n"
    "                   files answering in place of the same files of the replies\n"
    "                   (API_NAME.json, images/, web/); the others answer as before.\n"
    "                   A reply answered from DIR changes none of the back end's state\n"
    "                   (cards, beans, reviews, exchanges, seats, follows)\n"
    "  --fault FAULT    apply to every call: delay:MS, drop, malformed or status:CODE\n"
    "                   (status:CODE answers an error page under that status; a call\n"
    "                   can ask for a fault itself with the parameter \"_sample\")\n"
    "  --log            one line per request on standard error\n"
    "  --settings FILE  the settings file (default $ZELVANE_SETTINGS, else the shipped one);\n"
    "                   its API addresses give the paths served\n"
    "  --help           this text\n"
    "  --version        the name and version\n"
    "\n"
    "Prints \"listening on http://127.0.0.1:PORT\" once it listens; serves until interrupted.\n"};

// How long SIGINT or SIGTERM waits for the replies under way: a moment for one going out, not for one
// still being made.
constexpr auto kStopGrace = std::chrono::milliseconds(250);

// Room for many idle connections: the soft descriptor limit up to the hard one.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // The target is the hard limit, but 65536 at most: a hard limit of 4096 gives 4096, one of
    // 1048576 or none at all gives 65536. A soft limit already that high is left alone.
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? 65536 : std::min<rlim_t>(limit.rlim_max, 65536);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        // The result is not looked at: if the system refuses, the back end serves with the limit
        // it had.
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace sample_backend_main

// Ends with 0 after help, version or a finished run, with 1 when the replies cannot be loaded or
// the port not opened, and with the status of refuse() for a bad command line.
int main(int argc, char** argv) {
    namespace m = sample_backend_main;
    using tool_cli::Match;
    const auto& program = m::kProgram;
    // A negative result means neither help nor version was asked for; otherwise it is the exit
    // status.
    if (int done = tool_cli::helpOrVersion(program, argc, argv); done >= 0) return done;

    SampleBackend::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        Match match = Match::No;
        // Tries one option name against the current argument. Once an attempt has set match to
        // something other than No, later names are not tried, so a missing value falls through the
        // whole chain to its own branch below.
        auto takes = [&](const char* name) {
            if (match == Match::No) match = tool_cli::option(argc, argv, i, name, value);
            return match == Match::Yes && arg.rfind(name, 0) == 0;
        };
        if (arg == "--log") {
            options.log = true;
        } else if (takes("--port")) {
            const auto port = tool_cli::integer(value, 0, 65535);
            if (!port) return tool_cli::refuse(program, "--port needs a number from 0 to 65535, not \"" + value + "\"");
            options.port = int(*port);
        } else if (takes("--replies")) {
            // With an error code the check does not throw: a path that cannot be examined counts
            // as no folder and is refused like one.
            std::error_code ec;
            if (!std::filesystem::is_directory(value, ec))
                return tool_cli::refuse(program, "--replies needs a folder; " + value + " is not a folder");
            options.repliesDir = value;
        } else if (takes("--replies-over")) {
            std::error_code ec;
            if (!std::filesystem::is_directory(value, ec))
                return tool_cli::refuse(program, "--replies-over needs a folder; " + value + " is not a folder");
            options.repliesOver = value;
        } else if (takes("--fault")) {
            if (!SampleBackend::isFault(value))
                return tool_cli::refuse(program, "--fault needs delay:MS, drop, malformed or status:CODE, not \"" +
                                                     value + "\"");
            options.fault = value;
        } else if (takes("--settings")) {
            // Read below, by the settings themselves.
        } else if (match == Match::MissingValue) {
            // Must stand before the last branch, or "--port" without a number would be called an
            // unknown option.
            return tool_cli::refuse(program, arg + " needs a value");
        } else {
            return tool_cli::refuse(program, "unknown option \"" + arg + "\"");
        }
    }
    if (std::string why; !ns::Settings::loadFromCommandLine(argc, argv, &why)) return tool_cli::refuse(program, why);
    zelCoreRegisterClasses();
    m::raiseDescriptorLimit();

    // The signals are taken by one waiting thread, not by the server's.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads started from here on inherit this mask, so it has to be set before the back end is
    // made. A signal that comes while the replies load stays pending until the waiter takes it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    SampleBackend backend(options);
    std::string error;
    if (!backend.load(&error)) {
        std::fprintf(stderr, "zelvane-sample-backend: %s\n", error.c_str());
        return 1;
    }
    const int port = backend.listen(&error);
    if (port <= 0) {
        std::fprintf(stderr, "zelvane-sample-backend: cannot listen on 127.0.0.1:%d (%s)%s\n", options.port,
                     error.c_str(),
                     options.port != 0 ? "; is another back end running? --port 0 takes a free port" : "");
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%d\n", port);
    // Standard output into a pipe is buffered in full; without the flush a script waiting for this
    // line would not see it while the back end serves.
    std::fflush(stdout);

    std::mutex ranMutex;
    std::condition_variable ranOut;
    bool ran = false;
    std::thread waiter([&] {
        int sig = 0;
        // Takes a blocked signal as an ordinary return, so what follows runs in a normal thread
        // and may lock and call stop(), which a signal handler could not do freely.
        sigwait(&signals, &sig);
        backend.stop();
        // A worker still filling a large reply is not waited for: the signal ends the program.
        std::unique_lock lock(ranMutex);
        // The predicate covers a run() that ended before the wait began. On a timeout the main
        // thread is still inside run(), so the process leaves at once, without destructors or the
        // join below.
        if (!ranOut.wait_for(lock, m::kStopGrace, [&] { return ran; })) std::_Exit(0);
    });
    backend.run();
    {
        std::lock_guard lock(ranMutex);
        // Set under the mutex and before the signal to the waiter, so a run that ended by itself
        // is seen as done and the waiter does not sit out the grace time.
        ran = true;
    }
    ranOut.notify_all();
    // run() also ends on its own (a failed poll): wake the waiter.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // The waiter uses this function's locals by reference, and destroying a thread that was not
    // joined would terminate the program.
    waiter.join();
    return 0;
}
