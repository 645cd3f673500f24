#include "ns/testing/Fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ns/Clock.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/ReplyPatience.h"
#include "ns/RunLoop.h"
#include "ns/Singleton.h"

namespace ns::testing {
namespace fixture_detail {

std::string& homeSlot() {
    static std::string h;
    return h;
}

std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> h;
    return h;
}

class FixtureListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        char tmpl[] = "/tmp/zelvane-test-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        homeSlot() = dir ? dir : "/tmp";
        setenv("ZELVANE_HOME", homeSlot().c_str(), 1);
        resetSingletons();
        ns::resetDispatch();
        ns::RunLoop::resetMain();
        // 2016-05-10 08:00:00 UTC
        ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(1462867200));
        ns::replyPatience::setSeconds(ns::replyPatience::kDefaultSeconds);
        // A test that looks at log lines sets the level it needs.
        ns::resetLogLevel();
        for (auto& h : hooks()) h();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Workers and the main loop's timers first: they may still use singletons.
        ns::resetDispatch();
        ns::RunLoop::resetMain();
        resetSingletons();
        if (!std::getenv("ZEL_KEEP_TEST_HOME") && homeSlot().rfind("/tmp/zelvane-test-", 0) == 0) {
            std::error_code ec;
            std::filesystem::remove_all(homeSlot(), ec);
        }
    }
};

}  // namespace fixture_detail

const std::string& testHome() { return fixture_detail::homeSlot(); }

void addBeforeEachTest(std::function<void()> hook) { fixture_detail::hooks().push_back(std::move(hook)); }

const std::string& buildDir() {
    static const std::string dir = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        for (auto d = exe.parent_path(); !ec && !d.empty(); d = d.parent_path()) {
            if (std::filesystem::exists(d / "CMakeCache.txt", ec)) return d.string();
            if (d == d.root_path()) break;
        }
        return std::string();
    }();
    return dir;
}

const std::string& sourceDir() {
    static const std::string dir = [] {
        std::ifstream cache(buildDir() + "/CMakeCache.txt");
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        for (std::string line; std::getline(cache, line);)
            if (line.rfind(key, 0) == 0) return line.substr(key.size());
        return std::string();
    }();
    return dir;
}

void installFixture() { ::testing::UnitTest::GetInstance()->listeners().Append(new fixture_detail::FixtureListener); }

}  // namespace ns::testing
