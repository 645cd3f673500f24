#include "ns/testing/Fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ns/Clock.h"
#include "ns/Dispatch.h"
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

std::string sourceDir() {
    const char* s = std::getenv("ZELVANE_SOURCE_DIR");
    return s ? s : ".";
}

void installFixture() { ::testing::UnitTest::GetInstance()->listeners().Append(new fixture_detail::FixtureListener); }

}  // namespace ns::testing
