// What the sample back end refuses to serve: a world that contradicts itself
// (at its start, status 1, the fault named) and, among the override replies,
// anything but a readable regular file of a sane size (an error block naming
// it); and SIGTERM ends it at once.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "ToolTesting.h"
#include "ns/Bundle.h"

namespace tools_sample_backend_refusals {

namespace fs = std::filesystem;
using tool_testing::program;
using tool_testing::run;

const std::string kBackend = "sample-backend/zelvane-sample-backend";
const std::string kCall = "call/zelvane-call";

fs::path freshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The back end refuses to start on a world that contradicts itself, as it refuses a bad option: its
// reason, and status 1.
TEST(SampleBackendRefusals, AWorldThatContradictsItselfStopsTheStart) {
    // The bundle, but for its world: links to everything else.
    const fs::path bundle = ns::Bundle::mainBundle()->resourcePath();
    const fs::path folder = freshFolder("bad-world");
    for (const auto& entry : fs::directory_iterator(bundle))
        if (entry.path().filename() != "sample-world.json")
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    std::ifstream in(bundle / "sample-world.json");
    std::string world((std::istreambuf_iterator<char>(in)), {});
    const std::string planned = R"("std": "14:20", "sta": "16:35")";
    ASSERT_NE(world.find(planned), std::string::npos);
    world.replace(world.find(planned), planned.size(), R"("std": "14:20", "sta": "12:35")");
    std::ofstream(folder / "sample-world.json") << world;

    const auto r =
        run(program(kBackend), {"--port", "0"}, {.setEnvironment = {"ZELVANE_RESOURCES=" + folder.string()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("zelvane-sample-backend: the sample world " + (folder / "sample-world.json").string() +
                         ": flight HU7601 arrives (12:35) before it leaves (14:20)"),
              std::string::npos)
        << r.err;
    fs::remove_all(folder);
}

// A folder, a link to one, a pipe and a file too large in the override folder each answer an error block
// naming it, the pictures too; the back end serves on, and SIGTERM ends it at once though a pipe is open.
TEST(SampleBackendRefusals, OverrideEntriesThatAreNoFilesAreErrorsNamingThem) {
    const fs::path over = freshFolder("odd-replies");
    fs::create_directory(over / "API_STARTUP.json");
    fs::create_directory_symlink(over / "API_STARTUP.json", over / "API_GETSERVICERULER.json");
    ASSERT_EQ(mkfifo((over / "API_HOMEVIEW_UPDATE.json").c_str(), 0600), 0);
    fs::create_directory(over / "images");
    ASSERT_EQ(mkfifo((over / "images" / "head_120_120.png").c_str(), 0600), 0);
    {
        std::ofstream large(over / "API_TOOLSBOX_GETCONFIGURE.json");
        large << "{\"reply\": \"" << std::string(9u << 20, 'x') << "\"}";
    }
    tool_testing::Backend backend({"--port", "0", "--replies-over", over.string()});
    ASSERT_GT(backend.port(), 0);
    const struct {
        const char* api;
        std::string said;
    } cases[] = {
        {"API_STARTUP", (over / "API_STARTUP.json").string() + " is a folder"},
        {"API_GETSERVICERULER", (over / "API_GETSERVICERULER.json").string() + " is a folder"},
        {"API_HOMEVIEW_UPDATE", (over / "API_HOMEVIEW_UPDATE.json").string() + " is not a regular file"},
        {"API_TOOLSBOX_GETCONFIGURE", (over / "API_TOOLSBOX_GETCONFIGURE.json").string() + " is larger than 8 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.api);
        const auto r = run(program(kCall), {"--server", backend.origin(), c.api, "{}"}, {.timeoutSeconds = 10});
        EXPECT_EQ(r.status, 1);
        // zelvane-call prints the block as JSON, which writes "/" as "\/".
        std::string said = c.said;
        for (std::size_t at = said.find('/'); at != std::string::npos; at = said.find('/', at + 2))
            said.insert(at, "\\");
        EXPECT_NE((r.out + r.err).find(said), std::string::npos) << r.out << r.err;
    }
    const std::string picture = tool_testing::exchange(backend.port(),
                                                       "GET /zelvane/getImage?filekey=head_120_120.png HTTP/1.1\r\n"
                                                       "Host: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(picture.rfind("HTTP/1.1 500", 0), 0u) << picture;
    EXPECT_NE(picture.find("head_120_120.png is not a regular file"), std::string::npos) << picture;
    // Served on: a file of the sample replies still answers.
    EXPECT_EQ(run(program(kCall), {"--server", backend.origin(), "API_SYSTEM_INSTALL", "{}"}).status, 0);

    // A pipe held open by a reader and a writer, so that nothing about it ends by itself.
    const int reader = open((over / "API_HOMEVIEW_UPDATE.json").c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = open((over / "API_HOMEVIEW_UPDATE.json").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const auto took = backend.terminate(30);
    EXPECT_GE(took, 0) << "still running 30 s after SIGTERM";
    EXPECT_LT(took, 1.0);
    close(reader);
    close(writer);
    fs::remove_all(over);
}

}  // namespace tools_sample_backend_refusals
