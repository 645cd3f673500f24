// A reply's "perrcode" is read in one place (BaseResponse::perrcodeOf and
// perrcodeSaysSuccess): a site that reads it by hand ("abc", "0" or null as
// 0) is a failure read as success. This looks through the program's sources
// for such a site.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ns/testing/Fixture.h"

namespace perrcode_readers_test {

namespace fs = std::filesystem;

// The line without what follows "//" (a rough cut: no "//" sits in these texts).
std::string code(const std::string& line) {
    const auto comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

// What is wrong with the line's use of "perrcode", or "" when nothing is.
std::string misuse(const std::string& text) {
    static const std::regex key(R"re("perrcode")re");
    static const std::regex allowed(
        R"re(\["perrcode"\](\.exists\(\)|\.isAbsent\(\)|\)))re");
    const bool throughReader =
        text.find("perrcodeOf(") != std::string::npos || text.find("perrcodeSaysSuccess(") != std::string::npos;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
        const auto at = static_cast<std::size_t>(it->position());
        if (at > 0 && text.compare(at - 1, 1, "[") == 0) {
            std::smatch m;
            const std::string rest = text.substr(at - 1);
            if (!std::regex_search(rest, m, allowed, std::regex_constants::match_continuous))
                return "read by hand";
            if (m[1] == ")" && !throughReader) return "handed to another reader";
            continue;
        }
        // The record's own property name.
        if (at >= 9 && text.compare(at - 9, 9, "property(") == 0) continue;
        return "named elsewhere";
    }
    return "";
}

TEST(PerrcodeReaders, TheTableOfUsesTellsReadersFromHandReadings) {
    struct Case {
        const char* line;
        bool ok;
    };
    const std::vector<Case> cases = {
        {R"(if (BaseResponse::perrcodeOf(presp["perrcode"]) != 0) return;)", true},
        {R"(if (!BaseResponse::perrcodeSaysSuccess(reply["presp"]["perrcode"])) return;)", true},
        {R"(if (!presp["perrcode"].exists()) return;)", true},
        {R"(c.property("perrcode", &R::perrcode, &R::setPerrcode);)", true},
        {R"(if (presp["perrcode"].intValue() != 0) return;)", false},
        {R"(const bool ok = reply["presp"]["perrcode"].integerValue() == 0;)", false},
        {R"(const ns::Value& code = presp["perrcode"];)", false},
        {R"(if (isZero(presp["perrcode"])) save();)", false},
        {R"(if (presp.objectForKey("perrcode").stringValue() == "0") save();)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(misuse(c.line).empty(), c.ok) << c.line;
}

TEST(PerrcodeReaders, NoSiteOfTheProgramReadsTheCodeByHand) {
    const fs::path root = ns::testing::sourceDir();
    ASSERT_TRUE(fs::exists(root / "ZelCore/Models/BaseResponse.cpp")) << "no source tree at " << root;
    std::vector<std::string> found;
    for (const char* top : {"app", "extensions", "ZelCore"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& p = entry.path();
            if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
            const std::string rel = fs::relative(p, root).string();
            if (rel.find("/tests/") != std::string::npos || rel.find("/testhelpers/") != std::string::npos) continue;
            if (rel.rfind("app/testing/", 0) == 0) continue;  // the screen tests' shared library
            if (rel == "ZelCore/Models/BaseResponse.cpp") continue;  // the reader itself
            std::ifstream in(p);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                if (const std::string why = misuse(code(line)); !why.empty())
                    found.push_back(rel + ":" + std::to_string(n) + " (" + why + "): " + line);
        }
    }
    std::string all;
    for (const auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << "read perrcode through BaseResponse::perrcodeOf:\n" << all;
}

}  // namespace perrcode_readers_test
