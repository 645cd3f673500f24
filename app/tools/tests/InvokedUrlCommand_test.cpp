/*
 * Checks how an app URL is cut into a command, path arguments and query options, how a dotted
 * command splits into class and method names, and what becomes of escapes that do not decode. The
 * first test runs over a table: a row's URL is parsed once and the three parts are compared with
 * the row.
 */
#include <gtest/gtest.h>

#include "app/tools/InvokedUrlCommand.h"

namespace invoked_url_command_test {

struct Case {
    const char* url;
    const char* command;
    // Holds at least one entry in the rows below: a URL without a path gives one empty string.
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> options;
};

TEST(InvokedUrlCommand, CutsCommandArgumentsAndOptions) {
    const std::vector<Case> cases = {
        {"zelvane://share/a%20b/c?x=1&y=%E4%B8%AD", "share", {"a b", "c"}, {{"x", "1"}, {"y", "中"}}},
        {"zelvane://share/a/", "share", {"a"}, {}},
        // The final "/" stays when a query follows.
        {"zelvane://share/a/?x=1", "share", {"a", ""}, {{"x", "1"}}},
        {"zelvane://share/", "share", {""}, {}},
        {"zelvane://share", "share", {""}, {}},
        {"zelvane://share?x=1", "share", {""}, {{"x", "1"}}},
        {"ZelvaneProTodayWidget://SubFlightDetail?flightNo=CA1234&flightDate=2016-05-01",
         "SubFlightDetail",
         {""},
         {{"flightNo", "CA1234"}, {"flightDate", "2016-05-01"}}},
        {"ZelvaneProTodayWidget://CheckIn", "CheckIn", {""}, {}},
        // Pieces with no "=" or two are dropped, the last of a key wins, "+" stays.
        {"zelvane://c?a=1&b&c=2=3&a=4", "c", {""}, {{"a", "4"}}},
        {"zelvane://c?x=a+b", "c", {""}, {{"x", "a+b"}}},
        // Chinese in the path counts in UTF-16 units.
        {"zelvane://c/%E4%B8%AD/文?k=v", "c", {"中", "文"}, {{"k", "v"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto cmd = InvokedUrlCommand::newFromUrl(c.url);
        EXPECT_EQ(cmd->command(), c.command);
        EXPECT_EQ(cmd->arguments(), c.arguments);
        const ns::Value options = cmd->options();
        // The loop below looks up expected keys and would miss an extra one; the count catches it.
        // For c?a=1&b&c=2=3&a=4 it must be 1.
        EXPECT_EQ(options.count(), c.options.size());
        for (const auto& [k, v] : c.options) EXPECT_EQ(options[k].stringValue(), v) << k;
    }
}

TEST(InvokedUrlCommand, SplitsADottedCommandOnlyAtItsOneDot) {
    auto dotted = InvokedUrlCommand::newFromUrl("zelvane://checkin.notify/x");
    EXPECT_EQ(dotted->className(), std::optional<std::string>("checkin"));
    EXPECT_EQ(dotted->methodName(), std::optional<std::string>("notify"));
    // Two dots are refused just as none is: neither name is set.
    for (const char* url : {"zelvane://a.b.c", "zelvane://share"}) {
        auto cmd = InvokedUrlCommand::newFromUrl(url);
        EXPECT_FALSE(cmd->className()) << url;
        EXPECT_FALSE(cmd->methodName()) << url;
    }
}

TEST(InvokedUrlCommand, AnEscapeThatIsNotUTF8KeepsItsRawText) {
    // The bytes FF and FE occur nowhere in UTF-8, so neither piece can decode.
    auto cmd = InvokedUrlCommand::newFromUrl("zelvane://c/%FF?k=%FE");
    EXPECT_EQ(cmd->arguments(), std::vector<std::string>{"%FF"});
    EXPECT_EQ(cmd->option("k"), std::optional<std::string>("%FE"));
}

}  // namespace invoked_url_command_test
