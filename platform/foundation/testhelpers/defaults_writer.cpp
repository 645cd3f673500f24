// The other process of the user-defaults tests. It shares the test's home
// through $ZELVANE_HOME.
//   defaults_writer write SUITE PREFIX COUNT  sets PREFIX-i to i for i < COUNT
//   defaults_writer echo SUITE                waits for "ping", then sets "pong" to it
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "ns/UserDefaults.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string_view mode = argv[1];
    auto suite = ns::UserDefaults::createWithSuiteName(argv[2]);
    if (!suite) return 2;
    if (mode == "write" && argc == 5) {
        std::string prefix = argv[3];
        long count = std::strtol(argv[4], nullptr, 10);
        for (long i = 0; i < count; ++i)
            if (!suite->setInteger(i, prefix + "-" + std::to_string(i))) return 1;
        return suite->synchronize() ? 0 : 1;
    }
    if (mode == "echo") {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto ping = suite->stringForKey("ping")) return suite->setObject(ns::Value(*ping), "pong") ? 0 : 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::fprintf(stderr, "defaults_writer: no ping\n");
        return 1;
    }
    return 2;
}
