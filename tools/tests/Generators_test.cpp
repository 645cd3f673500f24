// The generated files of the tree are what their generators write: each
// tools/sample-backend/gen_*.py run into a temporary folder writes the tree's
// files byte for byte, so that neither is edited without the other.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ToolTesting.h"
#include "ns/testing/Fixture.h"

namespace tools_generators {

namespace fs = std::filesystem;

// Runs each generator script into an empty scratch folder, then walks what it wrote and compares
// every regular file with the one at the same relative path in the source tree. A file the tree
// lacks reads as an empty string here, so it shows as a mismatch unless the generated one is empty
// too. The comparison starts from the scratch folder: a tree file that no script writes is not
// noticed.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Generators, EachWritesTheTreesFiles) {
    const fs::path tree = ns::testing::sourceDir();
    std::vector<fs::path> generators;
    for (const auto& e : fs::directory_iterator(tree / "tools" / "sample-backend"))
        if (e.path().filename().string().rfind("gen_", 0) == 0 && e.path().extension() == ".py")
            generators.push_back(e.path());
    // Without this floor, a changed prefix or extension would leave the loop nothing to run and
    // the test would pass.
    ASSERT_GE(generators.size(), 7u);
    for (const auto& generator : generators) {
        SCOPED_TRACE(generator.filename().string());
        // The process id keeps test processes running at once apart; clearing first keeps
        // leftovers from being counted as written.
        const fs::path out = fs::temp_directory_path() / ("generated-" + std::to_string(getpid()));
        fs::remove_all(out);
        fs::create_directories(out);
        const auto r = tool_testing::run("/usr/bin/env", {"python3", generator.string(), "--out", out.string()},
                                         {.timeoutSeconds = 120, .setEnvironment = {"PYTHONDONTWRITEBYTECODE=1"}});
        EXPECT_EQ(r.status, 0) << r.err;
        int written = 0;
        for (const auto& e : fs::recursive_directory_iterator(out)) {
            if (!e.is_regular_file()) continue;
            ++written;
            const fs::path relative = fs::relative(e.path(), out);
            // Compared inside EXPECT_TRUE so that a failure prints the message below, not two
            // whole files.
            EXPECT_TRUE(contents(e.path()) == contents(tree / relative))
                << relative.string() << " is not what " << generator.filename().string()
                << " writes: run it, or change it to write what the file now says";
        }
        EXPECT_GT(written, 0);
        fs::remove_all(out);
    }
}

}  // namespace tools_generators
