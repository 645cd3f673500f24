#pragma once
// For the extension programs' tests: running a program of the build tree,
// driven by a committed walk against the sample back end, with its pictures
// in the test home's shots/.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace program_runs
