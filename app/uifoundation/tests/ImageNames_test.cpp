// Every picture the program asks for by name must be in the bundle. The names
// are read from the sources of app/ and ZelCore/: string literals that end in
// an image extension, the argument of ui::Image::imageNamed, and the image
// arguments of the button and image factories, which often omit the extension.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ns/Bundle.h"
#include "ns/testing/Fixture.h"
#include "ui/Image.h"

namespace image_names_test {

// Both positions index the scanned source. For a raw string, offset is the quote after the R, not
// the R itself. The text stays as spelled in the source: escapes are not resolved, so a backslash
// remains visible to the later checks.
struct Literal {
    std::string text;
    std::size_t offset;  // of the opening quote
    std::size_t end;     // past the closing quote
};

// The string literals of a C++ source, comments and character literals skipped.
std::vector<Literal> stringLiterals(const std::string& s) {
    // The scan only moves forward, so the list comes out in ascending offset order. imageNamesIn
    // relies on that order for its binary search.
    std::vector<Literal> out;
    std::size_t i = 0, n = s.size();
    while (i < n) {
        char c = s[i];
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == '\'') {
            // A digit separator (1'000) is no character literal.
            if (i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))) {
                // Without this step the quote in 1'000 would open a character literal and swallow
                // the source up to the next single quote, strings included. Hex digits count too,
                // for numbers such as 0xAB'CD.
                ++i;
                continue;
            }
            // The character after a backslash is skipped, so '\'' ends at its third quote.
            // Consuming the whole literal also keeps '"' from opening a string.
            for (++i; i < n && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (c == 'R' && i + 1 < n && s[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_'))) {
            std::size_t open = s.find('(', i + 2);
            if (open == std::string::npos) break;
            // The delimiter stands between the quote and the parenthesis. R"x(...)x" has the
            // delimiter x and ends at )x", so a plain )" inside it does not close it.
            std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            std::size_t end = s.find(close, open + 1);
            if (end == std::string::npos) break;
            out.push_back({s.substr(open + 1, end - open - 1), i + 1, end + close.size()});
            i = end + close.size();
        } else if (c == '"') {
            std::string text;
            std::size_t start = i;
            for (++i; i < n && s[i] != '"'; ++i) {
                // Backslash and escaped character are copied as a pair, which keeps an escaped
                // quote from ending the string. "\"quoted.png\"" therefore yields a text whose
                // last dot is followed by png\", which is no image extension.
                if (s[i] == '\\' && i + 1 < n) {
                    text += s[i];
                    ++i;
                }
                text += s[i];
            }
            ++i;
            out.push_back({text, start, i});
        } else {
            ++i;
        }
    }
    return out;
}

// Factories whose arguments at these positions are image names; -1: every
// literal inside the call (lists of names).
struct Factory {
    // Matched as a whole identifier with '(' after it. This is what keeps imageButton apart from
    // imageButtonWithTitle, and setImage from longer names that begin the same way.
    const char* name;
    // Positions count from 0.
    std::vector<int> imageArgs;
    // Tells overloads apart by their number of arguments: addTextFieldTop has an image at position
    // 2 only when it is called with three. With four arguments that position holds ordinary text.
    int arity;  // 0: any
};

const std::vector<Factory>& factories() {
    static const std::vector<Factory> list = {
        {"imageNamed", {0}, 0},
        {"imageButtonWithTitle", {1, 2}, 0},
        {"buttonWithTitle", {1, 2}, 0},
        {"backButtonWithTitle", {1, 2}, 0},
        {"imageButton", {0}, 0},
        {"barButtonItemWithTitle", {1, 2}, 0},
        {"backBarButtonWithTitle", {1, 2}, 0},
        {"longBarButtonWithTitle", {1, 2}, 0},
        {"getButton", {1, 2}, 0},
        {"getImageView", {1}, 0},
        {"imageWithName", {0}, 0},
        {"loadPicFromURL", {1}, 0},
        {"addTextFieldTop", {2}, 3},
        {"setImage", {0}, 0},
        {"setHighlightImage", {0}, 0},
        {"setAryImage", {-1}, 0},
        {"setAryHighlightImage", {-1}, 0},
    };
    return list;
}

// Splits the argument list that starts after the '(' at open into top-level
// argument ranges [begin, end) of the source, skipping string contents.
std::vector<std::pair<std::size_t, std::size_t>> arguments(const std::string& s, std::size_t open) {
    std::vector<std::pair<std::size_t, std::size_t>> args;
    // Counts the brackets open inside the list; a comma separates arguments only at depth 0. For
    // f(a, g(b, c)) the result is two ranges, a and g(b, c), the second with its leading space.
    int depth = 0;
    std::size_t begin = open + 1;
    for (std::size_t i = open + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            // Brackets and commas in a string must not count. An escaped character is stepped over
            // so that \" does not end the string early.
            for (++i; i < s.size() && s[i] != '"'; ++i)
                if (s[i] == '\\') ++i;
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) {
                // An empty list f() gives no argument at all, while an empty piece after a comma
                // still counts as one, which matters for the arity check.
                if (i > begin || !args.empty()) args.emplace_back(begin, i);
                return args;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            args.emplace_back(begin, i);
            begin = i + 1;
        }
    }
    // The list was never closed: only the arguments already ended by a comma are returned.
    return args;
}

// The whole argument is one literal, maybe spelled std::string("...").
bool isBareLiteral(const std::string& s, std::size_t begin, const Literal& lit) {
    // Looks only at what stands between the start of the argument and the opening quote; isPrefix
    // covers what follows the literal. With blanks removed, prefix + "x" leaves prefix+ and is
    // refused. The literal must not start before begin, or the length would wrap around.
    std::string before = s.substr(begin, lit.offset - begin);
    before.erase(std::remove_if(before.begin(), before.end(), [](unsigned char c) { return std::isspace(c); }),
                 before.end());
    return before.empty() || before == "std::string(" || before == "std::string{";
}

bool hasImageExtension(const std::string& t) {
    // The last dot decides, and case is ignored: a.PNG is an image name, a.png.txt is not.
    auto dot = t.rfind('.');
    if (dot == std::string::npos) return false;
    std::string e = t.substr(dot + 1);
    // The cast is needed because tolower is undefined for negative values, and the bytes of
    // non-ASCII names can be negative as plain char.
    for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == "png" || e == "jpg" || e == "jpeg" || e == "gif";
}

// "logo_" + code: the start of a name built at run time, not a name.
bool isPrefix(const std::string& s, const Literal& l) {
    // Begins just past the closing quote; blanks and line breaks before the plus do not matter.
    std::size_t i = l.end;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return i < s.size() && s[i] == '+';
}

// Paths, addresses, format strings and bare suffixes are not names of our pictures.
bool looksLikeResourceName(const std::string& t) {
    // An empty argument means that the caller passes no image, and a leading dot marks a suffix to
    // be appended to a name.
    if (t.empty() || t.front() == '.') return false;
    // The check goes byte by byte against ASCII characters, so UTF-8 names such as 雪.png pass. The
    // backslash is refused because literals keep their escapes unresolved.
    for (unsigned char c : t)
        if (c == '/' || c == ':' || c == '%' || c == '\\' || c == '<' || c == '*' || c == '{' || std::isspace(c))
            return false;
    return true;
}

// Image names a source asks for.
std::set<std::string> imageNamesIn(const std::string& s) {
    // Three passes feed one set: literals with an image extension anywhere, literals assigned to a
    // suitably named variable, and arguments of the listed factories. A name found by several
    // passes appears once.
    std::set<std::string> names;
    auto literals = stringLiterals(s);
    for (const auto& l : literals)
        if (hasImageExtension(l.text) && looksLikeResourceName(l.text)) names.insert(l.text);

    auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };

    // A named constant: kRingBackImage = "betloadingback" (not kImageName, a key).
    for (const auto& l : literals) {
        std::size_t i = l.offset;
        while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]))) --i;
        // The nearest non-blank character before the literal must be an assignment sign. The
        // character before that one rules out the comparisons ==, !=, <= and >=.
        if (i == 0 || s[i - 1] != '=' || (i > 1 && std::string("=!<>").find(s[i - 2]) != std::string::npos)) continue;
        --i;
        while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]))) --i;
        std::size_t end = i;
        while (i > 0 && isIdent(s[i - 1])) --i;
        // The identifier left of the sign, read backwards. It is empty if something else stands
        // there, such as a closing bracket, and then matches no ending.
        std::string var = s.substr(i, end - i);
        for (auto& c : var) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only the ending counts, in any case: kRingBackImage qualifies, while kImageName and
        // imageURL merely contain the word.
        bool named = var.ends_with("image") || var.ends_with("icon");
        if (named && looksLikeResourceName(l.text) && !isPrefix(s, l)) names.insert(l.text);
    }

    for (const auto& f : factories()) {
        std::string fn = f.name;
        // This search runs over the raw source and so also hits calls inside comments. They yield
        // nothing, because stringLiterals skipped the comments and has no literal at those
        // positions.
        for (std::size_t at = s.find(fn); at != std::string::npos; at = s.find(fn, at + 1)) {
            // The match is the tail of a longer identifier. A qualifier such as ui::Image::
            // passes, since a colon is no identifier character.
            if (at > 0 && isIdent(s[at - 1])) continue;
            std::size_t open = at + fn.size();
            while (open < s.size() && std::isspace(static_cast<unsigned char>(s[open]))) ++open;
            if (open >= s.size() || s[open] != '(') continue;
            auto args = arguments(s, open);
            if (f.arity && static_cast<int>(args.size()) != f.arity) continue;
            for (int index : f.imageArgs) {
                for (std::size_t a = 0; a < args.size(); ++a) {
                    // A negative index matches no single position, so every argument is visited.
                    if (index >= 0 && static_cast<std::size_t>(index) != a) continue;
                    auto [b, e] = args[a];
                    // Finds the first literal at or after the start of the argument; the loop
                    // below then stops at the argument's end.
                    auto first = std::lower_bound(literals.begin(), literals.end(), b,
                                                  [](const Literal& l, std::size_t at) { return l.offset < at; });
                    for (auto it = first; it != literals.end() && it->offset < e; ++it) {
                        const Literal& l = *it;
                        // A positional argument must be the literal itself, not an expression or
                        // nested call containing one. Lists are exempt, because {"tool_a",
                        // "tool_b"} is a single argument whose names stand behind a brace and a
                        // comma.
                        if (index >= 0 && !isBareLiteral(s, b, l)) continue;
                        if (looksLikeResourceName(l.text) && !isPrefix(s, l)) names.insert(l.text);
                    }
                }
            }
        }
    }
    return names;
}

std::string readFile(const std::filesystem::path& p) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty
    // string, without an error.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The source tree the build was configured from.
std::filesystem::path sourceRoot() {
    std::filesystem::path root = ns::testing::sourceDir();
    // An empty path tells the caller that the configured directory is absent or is not this source
    // tree.
    return std::filesystem::is_directory(root / "app" / "uifoundation") ? root : std::filesystem::path();
}

// name -> the first source files that ask for it
std::map<std::string, std::vector<std::string>> imageNamesInSources(const std::filesystem::path& root) {
    std::map<std::string, std::vector<std::string>> uses;
    for (const char* top : {"app", "ZelCore"}) {
        if (!std::filesystem::is_directory(root / top)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h" && ext != ".mm") continue;
            std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
            // Test sources name pictures that need not exist, as the cases below do. The generic
            // form of the path makes the slashes match on every platform.
            if (rel.find("/tests/") != std::string::npos || rel.find("/testhelpers/") != std::string::npos) continue;
            // The names of one file form a set, so a file is listed once per name however often it
            // uses it. The order of the files is that of the directory walk, which is unspecified.
            for (const auto& name : imageNamesIn(readFile(entry.path()))) uses[name].push_back(rel);
        }
    }
    return uses;
}

TEST(ImageNames, ScannerFindsNamesInCallsAndSkipsWhatIsNoPicture) {
    struct Case {
        const char* source;
        std::set<std::string> names;
    };
    // Each source is scanned alone and the whole set compared, so a name too many fails just like
    // a missing one. The two addTextFieldTop calls check the arity rule; the last case checks that
    // the scan is back in step after a raw string and a digit separator.
    const Case cases[] = {
        {R"(auto a = ui::Image::imageNamed("betloadingback");)", {"betloadingback"}},
        {R"(auto b = ui::Image::imageNamed ( std::string("nav_goback") );)", {"nav_goback"}},
        {R"(UIUtils::imageButtonWithTitle(std::nullopt, "loading_close.png", "", zelAction(t, &T::close),
                ui::ControlEvents::TouchUpInside, {0, 0, 19, 19});)",
         {"loading_close.png"}},
        {R"(qorinButton::buttonWithTitle("首页", "btn_bg", "btn_bg_h", a, e);)", {"btn_bg", "btn_bg_h"}},
        {R"(bar->setAryImage({"tool_a", "tool_b"}); bar->setImage("tool_c", 2);)", {"tool_a", "tool_b", "tool_c"}},
        {R"(form->addTextFieldTop(10, "手机号", "mobile_icon"); form->addTextFieldTop(10, "标题", "占位", "说明");)",
         {"mobile_icon"}},
        // Not ours: addresses, paths, suffixes, format strings, comments, names built from a prefix.
        {R"(// imageNamed("in_a_comment.png")
            /* "block.png" */ load("http://host/a.png"); f("/sample/b.png"); code + ".png";
            snprintf(buf, n, "%s.png", c); imageNamed(prefix + "x"); imageNamed("logo_" + code + ".png");)",
         {}},
        {R"(const char* w[] = {"雪.png", "home_雪.png"}; char q = '"'; auto s = "\"quoted.png\"";)",
         {"雪.png", "home_雪.png"}},
        {R"(constexpr const char* kRingBackImage = "betloadingback";
            std::string imageURL = "x"; kImageName = "Key"; title = "y";)",
         {"betloadingback"}},
        {R"x(auto r = R"(raw "inner.png")"; int big = 1'000; auto t = "after.png";)x", {"after.png"}},
    };
    for (const auto& c : cases) EXPECT_EQ(imageNamesIn(c.source), c.names) << c.source;
}

TEST(ImageNames, EveryPictureTheProgramAsksForIsInTheBundle) {
    auto root = sourceRoot();
    // Stops the test here, as an empty root would make the later paths relative to the working
    // directory.
    ASSERT_FALSE(root.empty()) << "source tree not found in the build's configuration";
    auto uses = imageNamesInSources(root);

    // Airline logos are named at run time from the flight number: every
    // airline of the shipped reference data has one.
    const std::string seed = readFile(root / "resources" / "db" / "PrimaryDB.sql");
    // Captures the two-character code that is the first value of the row: a row beginning ('CA'
    // asks for CA.png.
    const std::regex airline(R"(INSERT INTO ZEL_AIRLINE \([^)]*\) VALUES \('([A-Z0-9]{2})')");
    int airlines = 0;
    // The iterator keeps references into seed and airline, so both must outlive the loop. The
    // default-constructed end marks the point where no match is left.
    for (std::sregex_iterator it(seed.begin(), seed.end(), airline), end; it != end; ++it, ++airlines)
        uses[(*it)[1].str() + ".png"].push_back("(airline logo)");
    // If the data file is unreadable or its format changes, no row matches and the logo check
    // would otherwise pass without checking anything.
    EXPECT_GT(airlines, 0) << "no airlines found in resources/db/PrimaryDB.sql";

    // Gathers all missing names first, so that one run reports the complete list instead of
    // stopping at the first.
    std::ostringstream missing;
    for (const auto& [name, files] : uses) {
        if (ui::Image::imageNamed(name)) continue;
        // Each entry was created by a push_back, so there is a first file. A name used in three
        // files is reported with the first one and "and 2 more".
        missing << "\n  " << name << "  (" << files.front();
        if (files.size() > 1) missing << " and " << files.size() - 1 << " more";
        missing << ")";
    }
    EXPECT_TRUE(missing.str().empty()) << "pictures missing from " << ns::Bundle::mainBundle()->resourcePath()
                                       << "/images:" << missing.str();

    // The navigation bar opens its background as a file of its own, not through the named lookup.
    EXPECT_TRUE(ns::Bundle::mainBundle()->pathForResource("navBG", "png", "images"));
}

// The reverse direction of the test above: whatever is in the images directory must load, whether
// or not a source asks for it. The walk does not descend, so each direct entry has to be a
// picture.
TEST(ImageNames, EveryShippedPictureDecodes) {
    std::filesystem::path dir = ns::Bundle::mainBundle()->resourcePath() + "/images";
    // Must hold before the walk, because directory_iterator throws on a path it cannot open.
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_TRUE(ui::Image::imageWithContentsOfFile(entry.path().string())) << entry.path();
    }
}

}  // namespace image_names_test
