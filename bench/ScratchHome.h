#pragma once
// A fresh temporary folder as the benchmark's $ZELVANE_HOME, removed when it goes.
// The process-wide instances start again with it, as they do for each test:
// the standard defaults of an earlier home would say its databases are in
// place, and the new home would get none.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "ns/Singleton.h"

namespace bench {

struct ScratchHome {
    std::string path;
    ScratchHome() {
        char tmpl[] = "/tmp/zelvane-bench-XXXXXX";
        if (const char* dir = mkdtemp(tmpl)) path = dir;
        use();
    }
    ~ScratchHome() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    void use() const {
        setenv("ZELVANE_HOME", path.c_str(), 1);
        ns::resetSingletons();
    }
};

}  // namespace bench
