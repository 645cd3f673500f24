// A reply's "perrcode" is read in one place (BaseResponse::perrcodeOf and
// perrcodeSaysSuccess): a site that reads it by hand ("abc", "0" or null as
// 0) is a failure read as success, and so is a reader that takes the reply's
// top-level "code" for its answer without looking at perrcode at all. The
// screens, managers and data sources go further: they read a reply's
// envelope only through ServerReply, which takes no code or no data for a
// failure, never through a record's error() (an absent code is 0 there), and
// they ask a ServerReply whether it succeeded before they take its success
// or act on it, not merely whether it was refused, nor whether its code is
// 0. This looks through the program's sources for such sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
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
    static const std::regex allowed(R"re(\["perrcode"\](\.exists\(\)|\.isAbsent\(\)|\)))re");
    const bool throughReader =
        text.find("perrcodeOf(") != std::string::npos || text.find("perrcodeSaysSuccess(") != std::string::npos;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
        const auto at = static_cast<std::size_t>(it->position());
        if (at > 0 && text.compare(at - 1, 1, "[") == 0) {
            std::smatch m;
            const std::string rest = text.substr(at - 1);
            if (!std::regex_search(rest, m, allowed, std::regex_constants::match_continuous)) return "read by hand";
            if (m[1] == ")" && !throughReader) return "handed to another reader";
            continue;
        }
        // The record's own property name.
        if (at >= 9 && text.compare(at - 9, 9, "property(") == 0) continue;
        return "named elsewhere";
    }
    return "";
}

// The text with comments and the insides of string and character literals
// blanked (line breaks kept), so that braces count as code.
std::string structure(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size();) {
        auto blank = [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to && k < out.size(); ++k)
                if (out[k] != '\n') out[k] = ' ';
        };
        if (text.compare(i, 2, "//") == 0) {
            const std::size_t end = text.find('\n', i);
            blank(i, end);
            i = end == std::string::npos ? text.size() : end;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (text.compare(i, 3, "R\"(") == 0 || text.compare(i, 5, "R\"re(") == 0) {
            const bool re = text[i + 2] == 'r';
            const std::size_t end = text.find(re ? ")re\"" : ")\"", i);
            const std::size_t stop = end == std::string::npos ? text.size() : end + (re ? 4 : 2);
            blank(i + 1, stop);
            i = stop;
        } else if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i];
            std::size_t k = i + 1;
            while (k < text.size() && text[k] != quote && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The outermost blocks below namespace level (functions, and classes as a
// whole), as [begin, end) offsets of the text.
std::vector<std::pair<std::size_t, std::size_t>> readers(const std::string& text) {
    const std::string code = structure(text);
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::vector<bool> isNamespace;  // per open brace
    std::size_t headerStart = 0, blockStart = 0, blockDepth = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '{') {
            // What opens the block, less the preprocessor's lines before it.
            std::istringstream lines(code.substr(headerStart, i - headerStart));
            std::string header, line;
            while (std::getline(lines, line))
                if (const auto first = line.find_first_not_of(" \t"); first != std::string::npos && line[first] != '#')
                    header += line.substr(first) + " ";
            const bool ns = blockDepth == 0 && (header.rfind("namespace", 0) == 0 || header.rfind("extern", 0) == 0);
            isNamespace.push_back(ns);
            if (!ns && blockDepth++ == 0) blockStart = headerStart;
            headerStart = i + 1;
        } else if (c == '}') {
            if (isNamespace.empty()) continue;
            const bool ns = isNamespace.back();
            isNamespace.pop_back();
            if (!ns && --blockDepth == 0) out.emplace_back(blockStart, i + 1);
            headerStart = i + 1;
        } else if (c == ';' && blockDepth == 0) {
            headerStart = i + 1;
        }
    }
    return out;
}

// The line (from 1) of an offset of the text.
int lineAt(const std::string& text, std::size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// The lines (from 1) where a reader takes a whole reply's "code" and never
// looks at its perrcode. A whole reply: the receiver is named reply, is a
// service's data(), or is also read for its "presp".
std::vector<int> codeOnlyReads(const std::string& text) {
    static const std::regex read(R"re(([A-Za-z_][A-Za-z0-9_]*(\(\))?)\["code"\])re");
    const std::string code = structure(text);
    std::vector<int> lines;
    for (const auto& [begin, end] : readers(text)) {
        const std::string body = text.substr(begin, end - begin);
        if (body.find("perrcode") != std::string::npos) continue;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), read); it != std::sregex_iterator(); ++it) {
            const std::size_t at = begin + static_cast<std::size_t>(it->position());
            const std::string receiver = (*it)[1];
            // In a comment or a text the receiver is blanked.
            if (code.compare(at, receiver.size() + 2, receiver + "[\"") != 0) continue;
            if (receiver != "reply" && receiver != "data()" && body.find(receiver + "[\"presp\"]") == std::string::npos)
                continue;
            if (const int n = lineAt(text, at); lines.empty() || lines.back() != n) lines.push_back(n);
        }
    }
    return lines;
}

// What a line outside the records does with the envelope by itself: names
// "presp" (however it is read) or asks perrcodeOf for a code, where
// ServerReply should be asked.
std::string envelopeReadByHand(const std::string& line) {
    for (const char* byHand : {"\"presp\"", "perrcodeOf(", "perrcodeSaysSuccess("})
        if (line.find(byHand) != std::string::npos) return byHand;
    return std::string();
}

// The lines (from 1) where a reader takes a reply's data part without its
// code: through the records' reply_values::dataPart, which ignores the code,
// or the success of a ServerReply made only for it (a temporary is never
// asked whether it succeeded).
std::vector<int> dataWithoutCode(const std::string& text) {
    const std::string code = structure(text);
    std::vector<int> lines;
    auto add = [&](std::size_t at) {
        if (const int n = lineAt(code, at); lines.empty() || lines.back() != n) lines.push_back(n);
    };
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<std::size_t> hits;
    for (std::size_t at = code.find("dataPart("); at != std::string::npos; at = code.find("dataPart(", at + 1))
        if (at == 0 || !isName(code[at - 1])) hits.push_back(at);
    for (std::size_t at = code.find("ServerReply("); at != std::string::npos; at = code.find("ServerReply(", at + 1)) {
        if (at > 0 && isName(code[at - 1])) continue;
        std::size_t close = at + 11;  // the opening parenthesis
        for (int depth = 0; close < code.size(); ++close) {
            if (code[close] == '(') ++depth;
            if (code[close] == ')' && --depth == 0) break;
        }
        if (code.compare(close + 1, 10, ".success()") == 0) hits.push_back(at);
    }
    std::sort(hits.begin(), hits.end());
    for (std::size_t at : hits) add(at);
    return lines;
}

// A line of a finding and what is wrong there.
using Slip = std::pair<int, std::string>;

// How each ServerReply a reader names is read, per reader: its success
// taken, or (one it made itself) only asked whether it was refused, without
// asking whether it succeeded, itself or through the folders' one failure
// helper failedWithAlert; or its code compared with 0 for the answer, where
// a code of 0 may come without its data. A ServerReply a function is handed
// may be only a failure to tell, so asking it whether it was refused is fine.
std::vector<Slip> replySlips(const std::string& text) {
    static const std::regex named(R"re(ServerReply\s*(&\s*)?([A-Za-z_]\w*)\s*[({;,)=])re");
    static const std::regex zero(R"re(^\s*[!=]=\s*0\b)re");
    const std::string code = structure(text);
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<Slip> out;
    for (const auto& [begin, end] : readers(text)) {
        const std::string body = code.substr(begin, end - begin);
        for (std::size_t k = body.find("ServerReply"); k != std::string::npos; k = body.find("ServerReply", k + 1)) {
            std::smatch m;
            const std::string here = body.substr(k, 80);
            if ((k > 0 && isName(body[k - 1])) ||
                !std::regex_search(here, m, named, std::regex_constants::match_continuous))
                continue;
            const std::string name = m[2];
            const bool handed = m[1].matched;
            // Where the name is used as what follows it, at the start of a word.
            auto uses = [&](const std::string& what) {
                std::vector<std::size_t> at;
                for (std::size_t k = body.find(what); k != std::string::npos; k = body.find(what, k + 1))
                    if (k == 0 || !isName(body[k - 1])) at.push_back(k);
                return at;
            };
            const bool asked = !uses(name + ".succeeded()").empty() || !uses("failedWithAlert(" + name + ",").empty();
            if (!asked) {
                if (const auto at = uses(name + ".success()"); !at.empty())
                    out.emplace_back(lineAt(code, begin + at[0]),
                                     name + "'s success taken, never asked whether it succeeded");
                if (const auto at = uses(name + ".refused()"); !at.empty() && !handed)
                    out.emplace_back(lineAt(code, begin + at[0]), name + " asked only whether it was refused");
            }
            // r.code() != 0, r.code() == 0, !r.code()
            const std::string read = name + ".code()";
            for (std::size_t at : uses(read)) {
                const std::size_t before = at == 0 ? std::string::npos : body.find_last_not_of(" \t", at - 1);
                const bool negated = before != std::string::npos && body[before] == '!';
                if (negated || std::regex_search(body.substr(at + read.size(), 8), zero)) {
                    out.emplace_back(lineAt(code, begin + at), name + "'s code compared with 0");
                    break;
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The lines (from 1) where a screen, a manager or a data source takes a
// reply record's error() for the reply's outcome: the records read an absent
// code as success.
std::vector<int> recordErrorReads(const std::string& text) {
    if (text.find("error()") == std::string::npos) return {};
    const std::string code = structure(text);
    std::vector<int> lines;
    for (std::size_t at = code.find("error()"); at != std::string::npos; at = code.find("error()", at + 1)) {
        const bool member = (at >= 1 && code[at - 1] == '.') || (at >= 2 && code.compare(at - 2, 2, "->") == 0);
        if (const int n = lineAt(code, at); member && (lines.empty() || lines.back() != n)) lines.push_back(n);
    }
    return lines;
}

// The records read the envelope as their own (an absent code is 0 there),
// and ServerReply is the screens' reader of it.
bool readsTheEnvelopeItself(const std::string& rel) { return rel.rfind("ZelCore/Models/", 0) == 0; }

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

TEST(PerrcodeReaders, TheEnvelopeReadByHandIsFound) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {R"(if (BaseResponse::perrcodeOf(presp["perrcode"]) != 0) return;)", true},
        {R"(const ns::Value& presp = reply["presp"];)", true},
        {R"(if (!BaseResponse::perrcodeSaysSuccess(x)) return;)", true},
        {R"(const ns::Value& presp = reply.asDictionary().get("presp");)", true},
        {R"(const ServerReply r(reply); if (!r.succeeded()) return fail(r.message("失败"));)", false},
        {R"(use(r.success()["pdata"]);)", false},
    };
    for (const auto& [line, byHand] : cases) EXPECT_EQ(!envelopeReadByHand(line).empty(), byHand) << line;
}

// A source text and the lines a finder should name in it.
struct LinesCase {
    const char* text;
    std::vector<int> lines;
};

TEST(PerrcodeReaders, AReaderOfTheCodeAloneIsFoundAndOneThatChecksPerrcodeIsNot) {
    const std::vector<LinesCase> cases = {
        {"void a(const ns::Value& reply) {\n  if (reply[\"code\"].intValue() != 0) return;\n}\n", {2}},
        {"#include \"a.h\"\nnamespace n {\nlong perrcode(const ns::Value& reply);\nvoid a() {\n"
         "  const long c = service->data()[\"code\"].intValue();\n}\n}\n",
         {5}},
        {"void a(const ns::Value& r) {\n  if (r[\"code\"].exists()) return;\n  use(r[\"presp\"][\"pdata\"]);\n}\n",
         {2}},
        // Checked beside it, or the code of a record rather than of the reply.
        {"void a(const ns::Value& reply) {\n  if (perrcode(reply) != 0 || reply[\"code\"] != 0) return;\n}\n", {}},
        {"void a(const ns::Value& reply) {\n  if (!BaseResponse::perrcodeSaysSuccess(reply[\"presp\"][\"perrcode\"]))\n"
         "    return;\n  if (reply[\"code\"].intValue() != 0) return;\n}\n",
         {}},
        {"void a(const ns::Value& pdata) {\n  code_ = pdata[\"code\"].stringValue();\n}\n", {}},
        // Each function on its own: a check in another does not count.
        {"void a(const ns::Value& reply) {\n  check(reply[\"presp\"][\"perrcode\"]);\n}\n"
         "void b(const ns::Value& reply) {\n  if (reply[\"code\"] != 0) return;\n}\n",
         {5}},
        // Not code: a comment, a text, a brace in a text.
        {"void a(const ns::Value& reply) {\n  // reply[\"code\"]\n  log(\"{ reply[\\\"code\\\"]\");\n}\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(codeOnlyReads(c.text), c.lines) << c.text;
}

TEST(PerrcodeReaders, DataTakenWithoutItsCodeIsFound) {
    const std::vector<LinesCase> cases = {
        {"void a(const ns::Value& reply) {\n  use(reply_values::dataPart(reply)[\"list\"]);\n}\n", {2}},
        {"void a(const ns::Value& reply) {\n  use(ServerReply(reply).success()[\"list\"]);\n}\n", {2}},
        // Asked whether it succeeded; a temporary asked for its message only;
        // another name; a comment.
        {"void a(const ns::Value& reply) {\n  const ServerReply r(reply);\n  if (r.succeeded()) use(r.success());\n}\n",
         {}},
        {"void a(const ZelService& s) {\n  tell(ServerReply(s.data()).message(\"失败\"));\n}\n", {}},
        {"void a(const ns::Value& reply) {\n  if (auto* d = initWithDataPart(reply)) use(*d);\n}\n", {}},
        {"void a() {\n  // dataPart(reply)\n}\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(dataWithoutCode(c.text), c.lines) << c.text;
}

TEST(PerrcodeReaders, AServerReplyIsAskedWhetherItSucceededBeforeItIsActedOn) {
    const std::vector<LinesCase> cases = {
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  if (!r.succeeded()) return;\n  "
         "use(r.success());\n}\n",
         {}},
        // Never asked; asked only whether it was refused, with or without
        // its success taken after.
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  use(r.success()[\"list\"]);\n}\n", {3}},
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  if (r.refused()) return say(r.message());\n"
         "  done();\n}\n",
         {3}},
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  if (r.refused()) return;\n  "
         "use(r.success());\n}\n",
         {3, 4}},
        // Asked through the folders' one failure helper.
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  if (failedWithAlert(r, \"失败\")) return;\n"
         "  use(r.success());\n}\n",
         {}},
        // A reply a function is handed: telling its refusal is fine, taking its success is not.
        {"void tell(const ServerReply& reply) {\n  if (reply.refused()) say(reply.message());\n}\n", {}},
        {"void b(const ServerReply& reply) {\n  use(reply.success());\n}\n", {2}},
        // A code of 0 says nothing of the data; another code may be told apart.
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  if (r.code() != 0) return;\n  done();\n}\n", {3}},
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  if (!r.code()) done();\n}\n", {3}},
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  if (!r.succeeded() && r.code() == 10000) "
         "auth();\n}\n",
         {}},
        // Each function on its own; a comment or a text is no reading.
        {"void a(const ServerReply& r) {\n  check(r.succeeded());\n}\nvoid b(const ServerReply& r) {\n"
         "  use(r.success());\n}\n",
         {5}},
        {"void a(const ns::Value& v) {\n  const ServerReply r(v);\n  // r.success()\n  log(\"r.refused()\");\n}\n", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> lines;
        for (const auto& [line, why] : replySlips(c.text)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(PerrcodeReaders, ARecordsErrorTakenForTheOutcomeIsFound) {
    const std::vector<LinesCase> cases = {
        {"void a() {\n  if (responseModel && !responseModel->error()) save();\n}\n", {2}},
        {"void a(const R& r) {\n  block(r, r.error());\n}\n", {2}},
        {"void a() {\n  // model->error()\n  if (hasError() || errorText().empty()) return;\n}\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(recordErrorReads(c.text), c.lines) << c.text;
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
            if (rel.rfind("app/testing/", 0) == 0) continue;         // the screen tests' shared library
            if (rel == "ZelCore/Models/BaseResponse.cpp") continue;  // the reader itself
            std::ifstream in(p);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::istringstream lines(text);
            std::string line;
            const bool throughServerReply = !readsTheEnvelopeItself(rel);
            for (int n = 1; std::getline(lines, line); ++n) {
                if (const std::string why = misuse(code(line)); !why.empty())
                    found.push_back(rel + ":" + std::to_string(n) + " (" + why + "): " + line);
                else if (const std::string read = envelopeReadByHand(code(line)); throughServerReply && !read.empty())
                    found.push_back(rel + ":" + std::to_string(n) + " (" + read + " outside ServerReply): " + line);
            }
            const bool takesData = text.find("dataPart(") != std::string::npos || text.find("ServerReply(") != std::string::npos;
            if (throughServerReply && takesData)
                for (int n : dataWithoutCode(text))
                    found.push_back(rel + ":" + std::to_string(n) + " (data without its code)");
            if (text.find("ServerReply") != std::string::npos)
                for (const auto& [n, why] : replySlips(text))
                    found.push_back(rel + ":" + std::to_string(n) + " (" + why + ")");
            if (rel.rfind("ZelCore/", 0) != 0)
                for (int n : recordErrorReads(text))
                    found.push_back(rel + ":" + std::to_string(n) +
                                    " (a record's error(), where ServerReply is asked)");
            if (text.find("[\"code\"]") == std::string::npos) continue;
            for (int n : codeOnlyReads(text))
                found.push_back(rel + ":" + std::to_string(n) + " (code without perrcode)");
        }
    }
    std::string all;
    for (const auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << "read perrcode through BaseResponse::perrcodeOf, and a reply's envelope through "
                                  "ServerReply:\n"
                               << all;
}

}  // namespace perrcode_readers_test
