#pragma once
// For the extension programs' tests: running a program of the build tree,
// driven by a committed walk against the sample back end, with its pictures
// in the test home's shots/, alone or beside the phone program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <utility>

#include "ZelCore/tests/ServiceTesting.h"
#include "ns/testing/Fixture.h"

namespace program_runs {

// A file of the source tree.
inline std::string committed(const std::string& path) {
    std::ifstream in(ns::testing::sourceDir() + "/" + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program of the build tree with its arguments; its status, and what it wrote.
inline int run(const std::string& program, const std::string& arguments, std::string* out) {
    return service_testing::runProgram(
        "/bin/sh", {"-c", "'" + service_testing::buildTreeProgram(program) + "' " + arguments + " 2>&1"}, out, 240);
}

// The arguments of a run driven by the committed walk.
inline std::string driven(const std::string& walk) {
    const std::string home = ns::testing::testHome();
    const std::string file = home + "/" + walk.substr(walk.rfind('/') + 1);
    std::ofstream(file) << committed(walk);
    return "--server " + service_testing::SampleBackendProcess::shared().origin() + " --shots '" + home +
           "/shots' --drive '" + file + "'";
}

// Two programs driven by their walks at the same time: the extension and
// the phone program it talks to.
struct PairRun {
    int status = -1;
    std::string out;
    int phoneStatus = -1;
    std::string phoneOut;
};
inline PairRun runBesidePhone(const std::string& program, const std::string& walk, const std::string& phoneWalk) {
    auto phone = std::async(std::launch::async, [phoneWalk] {
        std::string out;
        const int status = run("app/main/zelvane", driven(phoneWalk), &out);
        return std::make_pair(status, out);
    });
    PairRun r;
    r.status = run(program, driven(walk), &r.out);
    std::tie(r.phoneStatus, r.phoneOut) = phone.get();
    return r;
}

// The programs' tests: the sample back end running, and the programs'
// diagnostic lines on (they tell what the programs were asked).
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
        setenv("ZELVANE_LOG", "debug", 1);
    }
    void TearDown() override { unsetenv("ZELVANE_LOG"); }
};

}  // namespace program_runs
