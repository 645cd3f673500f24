// The sample replies: the template form, and every shipped reply rendered
// for a fixed clock into a sound envelope.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "ReplyTemplate.h"
#include "SampleWorld.h"
#include "ToolTesting.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ns/Bundle.h"
#include "ns/Json.h"
#include "ns/String.h"
#include "ns/testing/Fixture.h"

namespace tools_sample_replies {

// 2026-05-10 14:30:00 in Asia/Shanghai.
const ns::Date kNow = ns::Date::dateWithTimeIntervalSince1970(1778394600);

reply_template::Context context(ns::Date now = kNow) {
    return {now, "http://127.0.0.1:8600", ns::Value::dictionary({{"flightNo", "CA1501"}, {"count", "3"}})};
}

TEST(ReplyTemplate, FillsTimesAddressesAndParameters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{{now|yyyy-MM-dd HH:mm}}", "2026-05-10 14:30"},
        {"{{now+1d|yyyy-MM-dd}}", "2026-05-11"},
        {"{{now-2h30m|HH:mm}}", "12:00"},
        {"{{now+1d-2h|MM-dd HH:mm}}", "05-11 12:30"},
        {"{{today+3d|yyyyMMdd}}", "20260513"},
        {"{{today|HH:mm:ss}}", "00:00:00"},
        {"{{today-30d|yyyy-MM-dd}}", "2026-04-10"},
        {"{{now+1h|ms}}", "1778398200000"},
        {"{{now|s}}", "1778394600"},
        {"{{now+90s|HH:mm:ss}}", "14:31:30"},
        {"{{now|M月d日}}", "5月10日"},
        {"{{base}}/zelvane/getImage?filekey=a.png", "http://127.0.0.1:8600/zelvane/getImage?filekey=a.png"},
        {"航班{{param:flightNo}}于{{now|HH:mm}}起飞", "航班CA1501于14:30起飞"},
        {"{{param:missing}}", ""},
        {"no placeholder {", "no placeholder {"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_EQ(reply_template::renderText(text, context(), &error).value_or("<" + error + ">"), expected) << text;
    }
    // A dotted path reaches into lists by number.
    const reply_template::Context nested{kNow, "", ns::Value::dictionary(
        {{"people", ns::Value::array({ns::Value::dictionary({{"name", "甲"}}), ns::Value::dictionary({{"name", "乙"}})})}})};
    EXPECT_EQ(reply_template::renderText("{{param:people.1.name}}/{{param:people.0.name}}/{{param:people.2.name}}", nested,
                                         nullptr),
              "乙/甲/");
    // "today" is the Shanghai day: at 00:30 there it is already the next day in UTC+8.
    const ns::Date afterMidnight = ns::Date::dateWithTimeIntervalSince1970(1778430600);  // 05-11 00:30
    EXPECT_EQ(reply_template::renderText("{{today|yyyy-MM-dd HH:mm}}", context(afterMidnight), nullptr),
              "2026-05-11 00:00");
}

TEST(ReplyTemplate, NumberFormAndRefusedPlaceholders) {
    const auto rendered = reply_template::render(
        ns::Value::dictionary({{"at", "{{#now|ms}}"},
                               {"count", "{{#param:count}}"},
                               {"text", "{{#param:flightNo}}"},
                               {"list", ns::Value::array({"{{now|HH:mm}}", 7})}}),
        context(), nullptr);
    ASSERT_TRUE(rendered);
    EXPECT_EQ((*rendered)["at"], ns::Value(1778394600000LL));
    EXPECT_EQ((*rendered)["count"], ns::Value(3));
    EXPECT_EQ((*rendered)["text"], ns::Value("CA1501"));  // not a number: stays text
    EXPECT_EQ((*rendered)["list"], ns::Value::array({"14:30", 7}));

    // A parameter's value itself, as the card table hands over its lists.
    auto ctx = context();
    ctx.params.set("cards", ns::Value::array({ns::Value::dictionary({{"ffpId", 9001}})}));
    const auto inserted = reply_template::render(
        ns::Value::dictionary({{"list", "{{=param:cards}}"}, {"none", "{{=param:missing}}"}}), ctx, nullptr);
    ASSERT_TRUE(inserted);
    EXPECT_EQ((*inserted)["list"], ctx.params["cards"]);
    EXPECT_TRUE((*inserted)["none"].isNull());

    for (const char* bad : {"{{yesterday|HH:mm}}", "{{now+1x|HH}}", "{{now+|HH}}", "{{now1d|HH}}", "{{now}}",
                            "{{now|HH", "{{param:}}", "{{Base}}"}) {
        std::string error;
        EXPECT_FALSE(reply_template::render(ns::Value(bad), context(), &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Strings of a rendered reply that still hold a placeholder or a fixed back-end address.
void findLeftovers(const ns::Value& v, const std::string& at, std::vector<std::string>& out) {
    if (v.isString()) {
        if (v.asString().find("{{") != std::string::npos || v.asString().find("127.0.0.1:") != std::string::npos)
            out.push_back(at + ": " + v.asString().substr(0, 80));
    } else if (v.isArray()) {
        for (std::size_t i = 0; i < v.count(); ++i) findLeftovers(v[i], at + "[" + std::to_string(i) + "]", out);
    } else if (v.isDictionary()) {
        for (const auto& [k, item] : v.asDictionary()) findLeftovers(item, at + "." + k, out);
    }
}

// What is wrong with one reply of a file, or "".
std::string checkReply(const ns::Value& reply) {
    if (!reply.isDictionary()) return "the reply is not an object";
    if (reply.contains("presp")) {
        const ns::Value& presp = reply["presp"];
        if (!presp.isDictionary()) return "\"presp\" is not an object";
        if (!presp["perrcode"].isInteger()) return "\"presp.perrcode\" is not an integer";
        if (presp["perrcode"].integerValue() != 0 && !presp["perrmsg"].isString())
            return "an error reply without a \"perrmsg\" text";
    } else if (reply.contains("perrcode") || reply.contains("pdata")) {
        return "\"perrcode\" or \"pdata\" outside \"presp\"";
    }
    const auto text = ns::json::write(reply);
    if (text.empty() || !ns::json::parse(text)) return "the rendered reply is not JSON";
    return "";
}

std::string repliesFolder() { return ns::Bundle::mainBundle()->resourcePath() + "/sample-replies"; }

TEST(SampleReplies, EveryReplyRendersIntoASoundEnvelope) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(repliesFolder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++files;
        EXPECT_TRUE(ZelApi::numberForName(name)) << "no API is named " << name;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ns::Error parseError;
        const auto file = ns::json::parse(text, &parseError);
        ASSERT_TRUE(file) << parseError.userInfo()["NSDebugDescription"].stringValue();
        ASSERT_TRUE(file->isDictionary());
        std::string error;
        // Another base than the usual one shows addresses written out instead of {{base}}.
        auto ctx = context();
        ctx.base = "http://sample.invalid:1";
        const auto rendered = reply_template::render(*file, ctx, &error);
        ASSERT_TRUE(rendered) << error;

        std::vector<ns::Value> replies;
        if (rendered->contains("cases")) {
            ASSERT_TRUE((*rendered)["cases"].isArray());
            for (const auto& c : (*rendered)["cases"].asArray()) {
                EXPECT_TRUE(c["when"].isAbsent() || c["when"].isDictionary());
                replies.push_back(c["reply"]);
            }
            EXPECT_FALSE(replies.empty());
        } else {
            replies.push_back(*rendered);
        }
        for (std::size_t i = 0; i < replies.size(); ++i) {
            EXPECT_EQ(checkReply(replies[i]), "") << "reply " << i;
            std::vector<std::string> leftovers;
            findLeftovers(replies[i], "reply " + std::to_string(i), leftovers);
            for (const auto& l : leftovers) ADD_FAILURE() << "a fixed address or placeholder left: " << l;
        }
    }
    EXPECT_GT(files, 0);
}

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A card or link of a reply that opens a sample web page finds the page, and every picture a page
// shows is one the back end serves.
TEST(SampleReplies, EveryWebPageTheRepliesOpenIsServed) {
    const std::string web = repliesFolder() + "/web/";
    // Pages under /web, and pages the server keeps beside its APIs (served from the same folder).
    const std::regex pageAddress(R"(\{\{base\}\}/(?:web/([^"\\?#\s]+)|zelvane/([^"\\?#\s]+\.html)))");
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(repliesFolder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = fileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), pageAddress), end; it != end; ++it, ++pages) {
            const std::string page = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            EXPECT_TRUE(std::filesystem::is_regular_file(web + page))
                << entry.path().filename().string() << " opens " << (*it)[0].str() << ", which is not served";
        }
    }
    EXPECT_GT(pages, 10);

    const std::regex picture(R"(filekey=([A-Za-z0-9_.-]+))");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(web)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = fileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), picture), end; it != end; ++it)
            EXPECT_TRUE(std::filesystem::is_regular_file(repliesFolder() + "/images/" + (*it)[1].str()))
                << entry.path().lexically_relative(web).string() << " shows " << (*it)[1].str() << ", which is not served";
    }
}

// The back end serves the pages of web/ under /web and, for ".html" pages, beside its APIs; nothing
// outside the folder.
TEST(SampleReplies, TheBackEndServesTheWebPages) {
    tool_testing::Backend backend;
    ASSERT_GT(backend.port(), 0);
    const struct {
        const char* path;
        const char* status;
    } cases[] = {
        {"/web/vip.html", "200"},
        {"/web/notice/t3.html", "200"},
        {"/web/ZelAd/pages/otherDetail.do?roleId=7002", "200"},
        {"/zelvane/annual.html", "200"},
        {"/zelvane/points.html?from=menu", "200"},
        {"/web/missing.html", "404"},
        {"/zelvane/missing.html", "404"},
        {"/zelvane/../web/vip.html", "404"},
        {"/zelvane/notice/../vip.html", "404"},
    };
    for (const auto& c : cases) {
        const std::string reply =
            tool_testing::exchange(backend.port(), std::string("GET ") + c.path + " HTTP/1.1\r\n\r\n", 10);
        EXPECT_EQ(reply.substr(0, reply.find("\r\n")), std::string("HTTP/1.1 ") + c.status +
                                                             (c.status[0] == '2' ? " OK" : " Not Found"))
            << c.path;
        if (c.status[0] == '2') {
            EXPECT_NE(reply.find("text/html; charset=utf-8"), std::string::npos) << c.path;
        }
    }
}

// A picture address of the sample back end: its file key, or "".
std::string pictureKey(const std::string& s) {
    const std::string mark = "getImage?filekey=";
    const auto at = s.find(mark);
    if (at == std::string::npos) return "";
    const auto from = at + mark.size();
    return s.substr(from, s.find_first_of("&#", from) - from);
}

// Who shows a picture: the item's title and what a tap on it opens.
struct PictureUse {
    std::string title, target, at;
};

ns::Value jsonMember(const ns::Value& v) {
    if (v.isString() && !v.stringValue().empty() && v.stringValue().front() == '{')
        if (auto inner = ns::json::parse(v.stringValue())) return *inner;
    return v;
}

// Every picture of a reply, embedded JSON texts included, with the item that shows it. An icon
// ("icon", "ia") stands for its item; another picture (a banner, a photo) for its item's field.
void collectPictures(const ns::Value& v, const std::string& at, std::map<std::string, std::vector<PictureUse>>& out) {
    const ns::Value inner = jsonMember(v);
    if (inner.isArray()) {
        for (std::size_t i = 0; i < inner.count(); ++i) collectPictures(inner[i], at + "[" + std::to_string(i) + "]", out);
        return;
    }
    if (!inner.isDictionary()) return;
    std::string title;
    for (const char* k : {"title", "property", "ta", "linkTitle"})
        if (title.empty() && inner[k].isString()) title = inner[k].stringValue();
    std::string target = inner.contains("ju") ? inner["ju"].stringValue() : inner["jumpPage"].stringValue();
    const ns::Value pm = jsonMember(inner["pm"]);
    if (pm.isDictionary()) {
        const ns::Value& page = pm["ju"].isDictionary() ? pm["ju"] : pm;
        if (page["url"].isString()) target += " " + page["url"].stringValue();
    }
    for (const auto& [k, item] : inner.asDictionary()) {
        const bool text = item.isString() && !item.stringValue().starts_with('{');
        const std::string key = text ? pictureKey(item.stringValue()) : "";
        if (key.empty()) {
            collectPictures(item, at + "." + k, out);
            continue;
        }
        const bool icon = k == "icon" || k == "ia";
        out[key].push_back({icon ? title : title + "/" + k, icon ? target : "", at + "." + k});
    }
}

ns::Value renderedFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto file = ns::json::parse(text);
    if (!file) return ns::Value();
    return reply_template::render(*file, context(), nullptr).value_or(ns::Value());
}

// Every picture a reply names is one the back end serves, and on the tool box, the services,
// the home and a trip's services each picture says one thing: two items share it only when
// they have one title or open one page.
TEST(SampleReplies, EveryPictureIsServedAndShowsOneThing) {
    const std::set<std::string> oneThingEach = {"API_TOOLSBOX_GETCONFIGURE", "API_GETSERVICERULER",
                                                "API_HOMEPAGE_GETCONFIGURE", "API_MYJOURNEYNEW_GETDETAIL"};
    std::map<std::string, std::vector<PictureUse>> shown;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(repliesFolder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        const ns::Value rendered = renderedFile(entry.path());
        ASSERT_FALSE(rendered.isAbsent() || rendered.isNull()) << name;
        std::map<std::string, std::vector<PictureUse>> found;
        collectPictures(rendered, name, found);
        for (const auto& [key, uses] : found) {
            ++pictures;
            EXPECT_TRUE(std::filesystem::is_regular_file(repliesFolder() + "/images/" + key))
                << uses.front().at << " names " << key << ", which the back end does not serve";
            if (oneThingEach.contains(name)) shown[key].insert(shown[key].end(), uses.begin(), uses.end());
        }
    }
    EXPECT_GT(pictures, 60);
    for (const auto& [key, uses] : shown)
        for (const auto& a : uses)
            for (const auto& b : uses)
                if (a.title != b.title && (a.target.empty() || a.target != b.target)) {
                    ADD_FAILURE() << key << " shows both " << a.title << " (" << a.at << ") and " << b.title << " ("
                                  << b.at << ")";
                    return;
                }
    EXPECT_GT(shown.size(), 30u);
}

// The page ids a reply's items and messages open, embedded JSON texts included, each with where it stands.
void collectPageIds(const ns::Value& v, const std::string& at, std::vector<std::pair<std::string, std::string>>& out) {
    const ns::Value inner = jsonMember(v);
    if (inner.isArray()) {
        for (std::size_t i = 0; i < inner.count(); ++i) collectPageIds(inner[i], at + "[" + std::to_string(i) + "]", out);
        return;
    }
    if (!inner.isDictionary()) return;
    for (const auto& [k, item] : inner.asDictionary()) {
        const bool jump = k == "ju" || k == "ja" || k == "jb" || k == "jc" || k == "jumpPage" || k == "jumpValue";
        if (jump && item.isInteger()) out.emplace_back(std::to_string(item.integerValue()), at + "." + k);
        else if (jump && item.isString() && !item.stringValue().empty()) out.emplace_back(item.stringValue(), at + "." + k);
        else collectPageIds(item, at + "." + k, out);
    }
}

// A tile, tool or message of the sample world opens a page the program's page table knows, so a tap
// on it leads somewhere.
TEST(SampleReplies, EveryPageTheRepliesOpenIsInThePageTable) {
    const std::string table = fileText(ns::Bundle::mainBundle()->resourcePath() + "/ViewControllerConfigure.xml");
    ASSERT_FALSE(table.empty());
    std::set<std::string> known;
    const std::regex entry(R"(<id>([0-9]+)</id>)");
    for (std::sregex_iterator it(table.begin(), table.end(), entry), end; it != end; ++it) known.insert((*it)[1].str());
    std::vector<std::pair<std::string, std::string>> opened;
    for (const auto& file : std::filesystem::directory_iterator(repliesFolder())) {
        if (file.path().extension() != ".json") continue;
        collectPageIds(renderedFile(file.path()), file.path().stem().string(), opened);
    }
    EXPECT_GT(opened.size(), 50u);
    for (const auto& [id, at] : opened)
        EXPECT_TRUE(known.contains(id)) << at << " opens page " << id << ", which the page table does not name";
}

// The replies of every file, rendered, with the request members their case chooses by; the cases
// of another session ("when" names "rsid") are left out, as its trips are not the sample user's.
std::vector<std::pair<std::string, ns::Value>> userReplies() {
    std::vector<std::pair<std::string, ns::Value>> out;
    for (const auto& entry : std::filesystem::directory_iterator(repliesFolder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        const ns::Value file = renderedFile(entry.path());
        if (!file["cases"].isArray()) {
            out.emplace_back(name, file);
            continue;
        }
        for (const auto& c : file["cases"].asArray())
            if (!c["when"].contains("rsid")) out.emplace_back(name, c["reply"]);
    }
    return out;
}

// Every object of a reply, embedded JSON texts included.
void eachObject(const ns::Value& v, const std::function<void(const ns::Value&)>& f) {
    const ns::Value inner = jsonMember(v);
    if (inner.isArray())
        for (const auto& e : inner.asArray()) eachObject(e, f);
    if (!inner.isDictionary()) return;
    f(inner);
    for (const auto& [k, item] : inner.asDictionary()) eachObject(item, f);
}

// The first of the keys the object gives as non-empty text, "" when none.
std::string firstText(const ns::Value& o, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (o[k].isString() && !o[k].stringValue().empty() && o[k].stringValue() != "--") return o[k].stringValue();
    return "";
}

// A passenger has one frequent-flyer number with each airline: on the boarding pass, the seat
// maps and the seat information.
TEST(SampleReplies, EachPassengerHasOneFrequentFlyerNumberWithAnAirline) {
    std::map<std::string, std::set<std::string>> numbers;  // "name airline" -> numbers
    std::map<std::string, std::string> where;
    for (const auto& [name, reply] : userReplies()) {
        eachObject(reply, [&](const ns::Value& o) {
            const std::string passenger = firstText(o, {"passengerName", "cnName", "pname"});
            if (passenger.empty()) return;
            std::string airline = firstText(o, {"ffpType"}), number = ns::digitsOf(firstText(o, {"ffpNum"}));
            if (const std::string ffp = firstText(o, {"ffp"}); !ffp.empty()) {
                airline = ffp.substr(0, ffp.find_first_of("0123456789 "));
                number = ns::digitsOf(ffp);
            }
            if (number.empty()) return;
            numbers[passenger + " " + airline].insert(number);
            where[passenger + " " + airline] += "\n  " + number + " (" + name + ")";
        });
    }
    EXPECT_FALSE(numbers.empty());
    for (const auto& [who, found] : numbers) EXPECT_EQ(found.size(), 1u) << who << ":" << where[who];
}

// The home's miles are the sample traveller's; a traveller who has not logged in sees no account's
// trip, miles or cards.
TEST(SampleReplies, TheHomesMileageIsTheTravellersAndNoOnesWithoutASession) {
    ASSERT_EQ(SampleWorld::sharedProblem(), "");
    ASSERT_NE(SampleWorld::shared().sampleTraveller(), nullptr);
    const std::string mileage = std::to_string(SampleWorld::shared().sampleTraveller()->mileage);

    // The home as the sample traveller's session gets it.
    SampleWorld::View view(SampleWorld::shared(), kNow, kNow);
    view.setMe(SampleWorld::shared().sampleTraveller()->uid);
    std::ifstream in(repliesFolder() + "/API_HOMEPAGE_GETCONFIGURE.json");
    const auto file = ns::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(file);
    const ns::Value home = reply_template::render(*file, {kNow, "", ns::Value(), &view}, nullptr).value_or(ns::Value());
    ASSERT_TRUE(home["cases"].isArray());
    // What each layout's miles card (template 20), statistics card (16) and 常旅客 card (12) say.
    auto cards = [](const ns::Value& reply) {
        std::map<long, std::string> out;
        eachObject(reply, [&](const ns::Value& o) {
            if (!o["tdata"].isDictionary()) return;
            const ns::Value& d = o["tdata"];
            const long id = o["templateId"].integerValue();
            if (id == 20) out[id] = d["te"].stringValue();
            if (id == 16) out[id] = d["tc"].stringValue();
            if (id == 12 && d["title"].stringValue() == "常旅客") out[id] = d["ta"].stringValue() + " " + d["tb"].stringValue();
        });
        return out;
    };
    int loggedOut = 0;
    for (const auto& c : home["cases"].asArray()) {
        const auto found = cards(c["reply"]);
        if (c["when"].contains("rsid")) {
            ++loggedOut;
            EXPECT_TRUE(c["when"]["rsid"].isNull());
            EXPECT_FALSE(found.contains(20)) << found.at(20);
            EXPECT_FALSE(found.contains(16)) << found.at(16);
            ASSERT_TRUE(found.contains(12));
            EXPECT_EQ(found.at(12).find("张卡"), std::string::npos) << found.at(12);
            EXPECT_EQ(found.at(12).find("里程"), std::string::npos) << found.at(12);
            const ns::Value& data = c["reply"]["presp"]["pdata"];
            EXPECT_FALSE(data.contains("tripFlightInfo"));
            EXPECT_FALSE(data["isHaveFutureTrip"].boolValue());
            continue;
        }
        for (long id : {20L, 16L}) {
            if (found.contains(id)) {
                EXPECT_EQ(ns::digitsOf(found.at(id)), mileage) << "template " << id;
            }
        }
    }
    EXPECT_EQ(loggedOut, 1);
}

// The home belongs to no season: the back end answers on any day of the year, so its banners and cards
// name no holiday.
TEST(SampleReplies, TheHomeNamesNoSeason) {
    std::ifstream in(repliesFolder() + "/API_HOMEPAGE_GETCONFIGURE.json");
    const std::string home((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(home.empty());
    for (const char* season : {"五一", "国庆", "春节", "春运", "中秋", "元旦", "圣诞", "暑期", "寒假"})
        EXPECT_EQ(home.find(season), std::string::npos) << season;
}

// Every API the programs name in their code can be tried against the back end.
TEST(SampleReplies, EveryApiTheCodeCallsHasAReply) {
    const std::string source = ns::testing::sourceDir();
    ASSERT_FALSE(source.empty()) << "no source tree in the build's configuration";
    const std::regex apiName("\"(API_[A-Z0-9_]+)\"");
    std::set<std::string> named;
    for (const char* dir : {"app", "ZelCore", "extensions"}) {
        const std::filesystem::path root = std::filesystem::path(source) / dir;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto& p = entry.path();
            if (p.string().find("/tests/") != std::string::npos || p.filename() == "ApiNumbers.h") continue;
            if (p.extension() != ".cpp" && p.extension() != ".h") continue;
            std::ifstream in(p);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), apiName), end; it != end; ++it)
                if (ZelApi::numberForName((*it)[1].str())) named.insert((*it)[1].str());
        }
    }
    EXPECT_FALSE(named.empty());
    for (const auto& name : named)
        EXPECT_TRUE(std::filesystem::exists(repliesFolder() + "/" + name + ".json")) << "no sample reply for " << name;
}

}  // namespace tools_sample_replies
