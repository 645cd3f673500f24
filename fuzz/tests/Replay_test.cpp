// Every input of the fuzz corpora and every crash the fuzzers found, through
// its target once: what once failed stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "ns/testing/Fixture.h"

namespace fuzz_replay_test {

using Target = int (*)(const std::uint8_t*, std::size_t);

// The files under fuzz/corpus/<name> and fuzz/crashes/<name>.
std::vector<std::filesystem::path> inputsOf(const std::string& name) {
    std::vector<std::filesystem::path> out;
    for (const char* kind : {"corpus", "crashes"}) {
        std::error_code ec;
        const auto dir = std::filesystem::path(ns::testing::sourceDir()) / "fuzz" / kind / name;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.is_regular_file()) out.push_back(e.path());
    }
    return out;
}

void replay(const std::string& name, Target target, std::size_t atLeast) {
    zel_fuzz::initialise();
    const auto inputs = inputsOf(name);
    EXPECT_GE(inputs.size(), atLeast) << "the corpus of " << name << " is missing";
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.string());
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

TEST(FuzzReplay, Json) { replay("json", zel_fuzz::json, 10); }
TEST(FuzzReplay, PropertyList) { replay("plist", zel_fuzz::propertyList, 10); }
TEST(FuzzReplay, Reply) { replay("reply", zel_fuzz::reply, 10); }
TEST(FuzzReplay, Frames) { replay("frames", zel_fuzz::frames, 10); }
TEST(FuzzReplay, IndexFile) { replay("indexdat", zel_fuzz::indexFile, 10); }
TEST(FuzzReplay, Shape) { replay("shape", zel_fuzz::shape, 10); }
TEST(FuzzReplay, ImageFile) { replay("image", zel_fuzz::imageFile, 10); }
TEST(FuzzReplay, WebAddress) { replay("weburl", zel_fuzz::webAddress, 10); }
TEST(FuzzReplay, UrlCommand) { replay("urlcommand", zel_fuzz::urlCommand, 10); }
TEST(FuzzReplay, QrText) { replay("qrtext", zel_fuzz::qrText, 10); }
TEST(FuzzReplay, CodePicture) { replay("codepicture", zel_fuzz::codePicture, 10); }
TEST(FuzzReplay, ImageCodec) { replay("codec", zel_fuzz::imageCodec, 10); }
TEST(FuzzReplay, HeadUnitFrames) { replay("sdlframes", zel_fuzz::headUnitFrames, 10); }
TEST(FuzzReplay, HeadUnitMessages) { replay("sdlmessages", zel_fuzz::headUnitMessages, 10); }
TEST(FuzzReplay, HeadUnitRpc) { replay("sdlrpc", zel_fuzz::headUnitRpc, 10); }

}  // namespace fuzz_replay_test
