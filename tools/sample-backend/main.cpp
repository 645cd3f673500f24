// zelvane-sample-backend: the local back end that speaks the server envelope.
//
//   zelvane-sample-backend [--port N] [--replies DIR] [--log] [--settings FILE]
//                          [--fault delay:MS|drop|malformed|status:CODE]
//
// --port 0 (the default) picks a free port. Once it listens it prints
// "listening on http://127.0.0.1:PORT" on standard output. It serves until
// SIGINT or SIGTERM.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "SampleBackend.h"
#include "ZelCore/ZelCoreClasses.h"
#include "ns/Settings.h"
#include "ns/Value.h"

namespace sample_backend_main {

int usage(const char* message) {
    if (message) std::fprintf(stderr, "zelvane-sample-backend: %s\n", message);
    std::fprintf(stderr,
                 "usage: zelvane-sample-backend [--port N] [--replies DIR] [--log] [--settings FILE]\n"
                 "                              [--fault delay:MS|drop|malformed|status:CODE]\n");
    return 2;
}

// The value of "--name VALUE" or "--name=VALUE" at argv[i]; advances i.
bool option(int argc, char** argv, int& i, const char* name, std::string& value) {
    const std::size_t n = std::strlen(name);
    if (std::strncmp(argv[i], name, n) != 0) return false;
    if (argv[i][n] == '=') {
        value = argv[i] + n + 1;
        return true;
    }
    if (argv[i][n] != '\0' || i + 1 >= argc) return false;
    value = argv[++i];
    return true;
}

}  // namespace sample_backend_main

int main(int argc, char** argv) {
    namespace m = sample_backend_main;
    if (!ns::Settings::loadFromCommandLine(argc, argv)) return m::usage("--settings needs a readable JSON file");
    zelCoreRegisterClasses();

    SampleBackend::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (std::strcmp(argv[i], "--log") == 0) {
            options.log = true;
        } else if (m::option(argc, argv, i, "--port", value)) {
            const ns::Value v(value);
            options.port = v.intValue();
            if (options.port < 0 || options.port > 65535 || value.empty()) return m::usage("bad --port");
        } else if (m::option(argc, argv, i, "--replies", value)) {
            options.repliesDir = value;
        } else if (m::option(argc, argv, i, "--fault", value)) {
            options.fault = value;
        } else {
            return m::usage((std::string("unknown argument ") + argv[i]).c_str());
        }
    }

    // The signals are taken by one waiting thread, not by the server's.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    SampleBackend backend(options);
    std::string error;
    if (!backend.load(&error)) {
        std::fprintf(stderr, "zelvane-sample-backend: %s\n", error.c_str());
        return 1;
    }
    const int port = backend.bind();
    if (port <= 0) {
        std::fprintf(stderr, "zelvane-sample-backend: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);

    std::thread waiter([&backend, signals] {
        int sig = 0;
        sigwait(&signals, &sig);
        backend.stop();
    });
    const bool ok = backend.run();
    // run() also ends on its own (a failed listen): wake the waiter.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ok ? 0 : 1;
}
