// The fare search's data sources: the input check, the two searches' parameters
// against the sample back end, the replies, the history and the default
// cities, and the device sort and stop filter.
#include "TicketTestSupport.h"

#include <algorithm>

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/SearchTicketForInternationalResponse.h"
#include "ZelCore/Models/SearchTicketResponse.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/profile/UserInfo.h"
#include "app/ticket/SearchTicketDataSource.h"
#include "app/ticket/SearchTicketResultListDataSource.h"
#include "ns/FileManager.h"
#include "ZelCore/Utils/FileUtil.h"
#include "ns/UserDefaults.h"

namespace search_requests_test {

using namespace ticket_testing;

// What one search's block was given. The count starts at zero, so a block that never ran is told
// apart from one that ran with neither a reply nor an error.
struct Outcome {
    int calls = 0;
    std::shared_ptr<BaseResponse> reply;
    std::optional<ns::Error> error;
};

class SearchRequestsTest : public TicketTest {
protected:
    // One search through a new data source, answered.
    Outcome search(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest,
                   std::optional<ns::Date> date, std::optional<std::string> airline = std::nullopt,
                   SearchTicketDataSource::TimeRange time = {0, 24}, long page = 1, long sort = 0) {
        // The block holds the outcome by shared pointer, so a callback that came after this method
        // returned would still write to live memory.
        auto outcome = std::make_shared<Outcome>();
        auto source = SearchTicketDataSource::create();
        source->searchTicket(dept, dest, date, airline, time, page, sort, [outcome](const auto& r, const auto& e) {
            ++outcome->calls;
            outcome->reply = r;
            outcome->error = e;
        });
        // Settling must come before the copy below: a callback that arrived later would change
        // only the shared outcome, not the one returned to the test.
        settle();
        return *outcome;
    }
    // Counts 86400 seconds from the moment of the call. The tests format the result down to the
    // day, so the short time between two calls does not matter to them.
    static ns::Date tomorrow() { return ns::Date::now().dateByAddingTimeInterval(86400); }
    // Looks for the file itself, so a history never written is told apart from one that is merely
    // empty.
    static bool historyExists() {
        return ns::FileManager::defaultManager()->fileExistsAtPath(
            FileUtil::documentPath(SearchTicketDataSource::kHistoryFile));
    }
};

// Two cases fail more than one test and so show the order. No cities with yesterday's date gives
// the date's message, not the cities'. The same city twice without a date gives the missing date's
// message. Moving a test inside the check would change which message wins.
TEST_F(SearchRequestsTest, TheInputCheckIsDecidedByTheLastFailingTestAndSendsNothing) {
    const auto now = ns::Date::now();
    const auto yesterday = now.dateByAddingTimeInterval(-86400);
    auto pek = city("PEK", 1), sha = city("SHA", 1), none = City::create();
    struct Case {
        std::shared_ptr<City> dept, dest;
        std::optional<ns::Date> date;
        const char* message;  // "" passes
    } cases[] = {
        {none, none, now, "请输入出发地和目的地"},
        {pek, nullptr, now, "请输入出发地和目的地"},
        {pek, city("PEK", 1), now, "出发地和目的地不能相同"},
        {pek, sha, yesterday, "出发日期应大于当前日期"},
        {none, none, yesterday, "出发日期应大于当前日期"},
        {pek, pek, std::nullopt, "请选择出发日期"},
        {pek, sha, now, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto e = SearchTicketDataSource::checkInputData(c.dept, c.dest, c.date, std::nullopt, {0, 24});
        // An empty message starts with its terminator, so this is true just for the passing case,
        // where no error may come back.
        if (!*c.message) {
            EXPECT_FALSE(e);
            continue;
        }
        // Stops the test here when there is no error, since the lines below dereference it.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code(), -999);
        EXPECT_EQ(e->domain(), BaseResponse::errorDomain());
        EXPECT_EQ(e->localizedDescription(), c.message);
    }
    // A refused search answers at once, sends nothing and records nothing.
    auto refused = search(pek, pek, now);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.reply);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->localizedDescription(), "出发地和目的地不能相同");
    // 79 is the domestic search and 84 the international one. Neither count can be negative, so a
    // sum of zero means that both are zero.
    EXPECT_EQ(count(79) + count(84), 0u);
    EXPECT_FALSE(historyExists());
}

TEST_F(SearchRequestsTest, ADomesticRouteSendsTheDomesticSearchWithItsParameters) {
    // This stored value is the one expected back as "company" in each domestic request below.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("ZEL"), "COMPANY");
    // Hours go out as four digits: 8 becomes "0800", and 24 becomes "2400" rather than "0000".
    // Sorts 0 to 4 each have an order name; 5 has none, and the request then leaves the key out.
    const struct {
        SearchTicketDataSource::TimeRange time;
        const char *start, *end;
        long sort;
        const char* order;  // "" for none
    } cases[] = {{{0, 24}, "0000", "2400", 0, "time_up"},   {{8, 12}, "0800", "1200", 1, "time_down"},
                 {{9, 10}, "0900", "1000", 2, "price_up"}, {{12, 24}, "1200", "2400", 3, "price_down"},
                 {{0, 8}, "0000", "0800", 4, "airCorp"},   {{0, 24}, "0000", "2400", 5, ""}};
    // Each search settles before the next begins, so the requests are recorded in the table's
    // order and request i belongs to case i.
    for (const auto& c : cases) search(city("PEK", 1), city("SHA", 1), tomorrow(), std::nullopt, c.time, 2, c.sort);
    auto params = sent(79);
    // Must stop the test on a wrong count, because the loop uses the request's index to read the
    // table of six cases.
    ASSERT_EQ(params.size(), 6u);
    for (std::size_t i = 0; i < params.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& p = params[i];
        EXPECT_EQ(p["rbeg3code"].stringValue(), "PEK");
        EXPECT_EQ(p["rend3code"].stringValue(), "SHA");
        EXPECT_EQ(p["rbegdate"].stringValue(), private_::stringWithDate(tomorrow(), "yyyyMMdd"));
        EXPECT_EQ(p["rbegtime"].stringValue(), cases[i].start);
        EXPECT_EQ(p["rendtime"].stringValue(), cases[i].end);
        EXPECT_EQ(p["risreturn"], ns::Value(0));
        // With no airline given, the domestic search sends this one word, meaning no restriction,
        // rather than an empty array.
        EXPECT_EQ(p["raircorparray"], ns::Value::array({"不限制"}));
        EXPECT_EQ(p["company"].stringValue(), "ZEL");
        EXPECT_EQ(p["page"], ns::Value(2));
        // The key must be missing altogether when the case names no order; an empty text in its
        // place would fail here.
        EXPECT_EQ(p["order"].isAbsent(), !*cases[i].order);
        if (*cases[i].order) {
            EXPECT_EQ(p["order"].stringValue(), cases[i].order);
        }
    }
    // An empty string counts as a given airline: it is sent as it is and not replaced by the word
    // for no restriction. Only a missing value gets that word.
    search(city("PEK", 1), city("SHA", 1), tomorrow(), std::string());
    EXPECT_EQ(sent(79).back()["raircorparray"], ns::Value::array({""}));
    EXPECT_EQ(count(84), 0u);
}

// One city with iscivil 0 is enough, on either side of the route: the first search has it as the
// arrival, the second as the departure.
TEST_F(SearchRequestsTest, AnyForeignCitySendsTheInternationalSearch) {
    search(city("PVG", 1), city("LAX", 0), tomorrow(), std::string("CA"), {8, 24});
    search(city("LAX", 0), city("PVG", 1), tomorrow(), std::string());
    auto outcome = search(city("PVG", 1), city("LAX", 0), tomorrow());
    auto params = sent(84);
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(count(79), 0u);
    EXPECT_EQ(params[0]["airlines"], ns::Value::array({"CA"}));
    // An empty airline and a missing one both become an empty array here, unlike in the domestic
    // search, which keeps the two apart.
    EXPECT_EQ(params[1]["airlines"], ns::Value(ns::Array{}));
    EXPECT_EQ(params[2]["airlines"], ns::Value(ns::Array{}));
    EXPECT_EQ(params[0]["departureCity"].stringValue(), "PVG");
    EXPECT_EQ(params[0]["arrivalCity"].stringValue(), "LAX");
    EXPECT_EQ(params[0]["startTime"].stringValue(), "0800");
    EXPECT_EQ(params[0]["endTime"].stringValue(), "2400");
    EXPECT_EQ(params[0]["directFlightOnly"], ns::Value(false));
    EXPECT_EQ(params[0]["company"].stringValue(), "");
    // The helper passed page 1 and sort 0, yet neither reaches the international request.
    EXPECT_TRUE(params[0]["page"].isAbsent());
    EXPECT_TRUE(params[0]["order"].isAbsent());

    // The cast gives null for a reply of another class, so the check below also proves which model
    // the search built.
    auto reply = std::dynamic_pointer_cast<SearchTicketForInternationalResponse>(outcome.reply);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(reply->ticketInfoArray().size(), 4u);
    // The reply carries the parameters of the request that it answers.
    EXPECT_EQ(reply->ticketparams()["departureCity"].stringValue(), "PVG");
}

TEST_F(SearchRequestsTest, RepliesKeepTheirParametersAndCarryTheServersErrors) {
    auto ok = search(city("PEK", 1), city("SHA", 1), tomorrow());
    auto reply = std::dynamic_pointer_cast<SearchTicketResponse>(ok.reply);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(ok.error);
    // The size is 8 although the reply holds 5 fares, so it must not be taken for the length of
    // the array.
    EXPECT_EQ(reply->size(), 8);
    EXPECT_EQ(reply->pageSize(), 5);
    EXPECT_EQ(reply->ticketArray().size(), 5u);
    EXPECT_EQ(reply->ticketparams()["rbeg3code"].stringValue(), "PEK");

    // This route passes the input check, as its two codes differ and the date is good, so the
    // error is the back end's own, with its code and text.
    auto refused = search(city("ZZZ", 1), city("SHA", 1), tomorrow());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), 3001);
    EXPECT_EQ(refused.error->localizedDescription(), "暂无该航线的机票信息");
    // A failed reply comes as its error alone, with no model to show.
    EXPECT_FALSE(refused.reply);

    auto empty = search(city("NOD", 1), city("SHA", 1), tomorrow());
    ASSERT_TRUE(empty.error);
    // The input check uses -999 as well, so the code alone does not tell a refused input from this
    // reply.
    EXPECT_EQ(empty.error->code(), -999);
}

// Both searches use the same data source and block; only the server changes between them.
TEST_F(SearchRequestsTest, AFailedCallReachesTheBlockWithNeitherReplyNorErrorAndIsStillRecorded) {
    auto source = SearchTicketDataSource::create();
    std::vector<bool> heard;  // true: an error came
    // Adds true when a reply or an error came, and false when the block ran with neither. A block
    // that never ran would add nothing, so the length of the list also counts the calls.
    auto block = [&heard](const auto& r, const auto& e) { heard.push_back(r || e); };
    source->searchTicket(city("PEK", 1), city("SHA", 1), tomorrow(), std::nullopt, {0, 24}, 1, 0, block);
    settle();
    useClosedPort();
    // The route differs from the first search's, so the newest history entry shows which of the
    // two wrote it: "CAN" can come only from this failed call.
    source->searchTicket(city("CAN", 1, "广州"), city("PEK", 1, "北京"), tomorrow(), std::nullopt, {0, 24}, 1, 0,
                         block);
    settle();
    dismissAlerts();
    // Puts the sample server back once the failed call has settled.
    useBackend();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(searchHistory::read(SearchTicketDataSource::kHistoryFile).back()["startCode"].stringValue(), "CAN");
}

// The steps build on each other: no history and no user, then a stored user, then a growing
// history. The same data source is asked throughout, so it has to look at the stored state again
// on each call.
TEST_F(SearchRequestsTest, TheHistoryIsBoundedKeepsOneOfEqualEntriesAndGivesTheDefaultCities) {
    auto source = SearchTicketDataSource::create();
    EXPECT_EQ(*source->getDefaultDeptCity()->cityCode, "PEK");
    EXPECT_EQ(*source->getDefaultDestCity()->cityCode, "SHA");
    // A logged-in user's city is the departure, never the arrival.
    auto user = UserInfo::create();
    user->sid = "SIDTICKET";
    user->city = "CAN";
    ASSERT_TRUE(LocalDataManager::saveUserInfoWithModel(user));
    EXPECT_EQ(*source->getDefaultDeptCity()->cityCode, "CAN");
    EXPECT_EQ(*source->getDefaultDestCity()->cityCode, "SHA");

    EXPECT_FALSE(historyExists());
    // This search runs through another data source. The defaults read below still follow it,
    // because the history is kept in a file and not in the object.
    search(city("CAN", 1, "广州"), city("PEK", 1, "北京"), tomorrow(), std::string("CZ"), {8, 12});
    ASSERT_TRUE(historyExists());
    auto first = searchHistory::read(SearchTicketDataSource::kHistoryFile);
    ASSERT_EQ(first.size(), 1u);
    // Compares the whole dictionary, so a missing or an additional key fails as well. The hours
    // are stored in the form the request uses: 8 as "0800" and 12 as "1200".
    EXPECT_EQ(first[0], ns::Value::dictionary({{"startCity", "广州"},
                                               {"endCity", "北京"},
                                               {"newFlyTime", private_::stringWithDate(tomorrow(), "yyyyMMdd")},
                                               {"startCode", "CAN"},
                                               {"endCode", "PEK"},
                                               {"flyFirstTime", "0800"},
                                               {"flySecondTime", "1200"},
                                               {"airportCode", "CZ"}}));
    // The user's city is CAN too, so it is the arrival, changed from SHA to PEK, that shows the
    // history at work.
    EXPECT_EQ(*source->getDefaultDeptCity()->cityCode, "CAN");
    EXPECT_EQ(*source->getDefaultDestCity()->cityCode, "PEK");

    // An entry without an airline has no "airportCode"; an equal one moves to the end.
    search(city("PEK", 1), city("SHA", 1), tomorrow());
    // Repeats the first search in every field. Three searches therefore leave two entries: PEK to
    // SHA, then CAN to PEK.
    search(city("CAN", 1, "广州"), city("PEK", 1, "北京"), tomorrow(), std::string("CZ"), {8, 12});
    auto history = searchHistory::read(SearchTicketDataSource::kHistoryFile);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_TRUE(history[0]["airportCode"].isAbsent());
    EXPECT_EQ(history[1]["startCode"].stringValue(), "CAN");

    // Bounded: the oldest entries go.
    for (int h = 0; h < 24; ++h) source->saveHistory(ns::Value::dictionary({{"startCode", "PEK"}, {"flyFirstTime", h}}));
    EXPECT_LE(searchHistory::read(SearchTicketDataSource::kHistoryFile).size(), searchHistory::kAppendCap + 2);

    // A code that no longer names a city falls through to the next default.
    source->saveHistory(ns::Value::dictionary({{"startCity", "无"}, {"endCity", "无"}, {"newFlyTime", "x"},
                                               {"startCode", "QQQ"}, {"endCode", "QQQ"},
                                               {"flyFirstTime", "0000"}, {"flySecondTime", "2400"}}));
    EXPECT_EQ(*source->getDefaultDestCity()->cityCode, "SHA");
}

using FareList = SearchTicketResultListDataSource::FareList;

// Turns fares into their flight numbers so that whole orders can be compared as lists of text. A
// fare without a leading leg becomes "?", which keeps the length and the other places right.
std::vector<std::string> numbers(const FareList& list) {
    std::vector<std::string> out;
    for (const auto& f : list) {
        // For a route of several legs this is the first one: CA1838 followed by CA925 is listed as
        // CA1838.
        auto leg = SearchTicketResultListDataSource::leadingLeg(f);
        out.push_back(leg ? leg->flightStatusModel()->flightNo().stringValue() : "?");
    }
    return out;
}

TEST_F(SearchRequestsTest, TheDeviceSortsByTimePriceAndAirlineKeepingEqualKeys) {
    // Holds the ties on purpose: MU1 and ZZ3 leave at the same time, and HU4 and MU6 cost the same
    // although one price is written "1240" and the other "1240.00".
    const FareList fares = {fare("MU1", "09:00", "880"), fare("CA2", "07:30", "0"), fare("ZZ3", "09:00", "680"),
                            fare("HU4", "", "1240"),     fare("CA5", "21:05", ""), fare("MU6", "12:00", "1240.00"),
                            fare("FM7", "10:00", "0.50")};
    using S = SearchTicketResultListDataSource;
    // The first condition names the key: time, price or airline. The second is the direction, 1
    // rising and 2 falling. Falling is not the rising order reversed: MU1 stays ahead of ZZ3 both
    // ways, and fares without the key stay last both ways.
    struct Case {
        const char* one;
        long two;
        std::vector<std::string> order;
    } cases[] = {
        // HU4 has no departure time: it keeps the end, as fares without a price do.
        {"时间", 1, {"CA2", "MU1", "ZZ3", "FM7", "MU6", "CA5", "HU4"}},
        {"时间", 2, {"CA5", "MU6", "FM7", "MU1", "ZZ3", "CA2", "HU4"}},
        // "0.50" shows no price, as "0" and "" do: those keep the end.
        {"价格", 1, {"ZZ3", "MU1", "HU4", "MU6", "CA2", "CA5", "FM7"}},
        {"价格", 2, {"HU4", "MU6", "MU1", "ZZ3", "CA2", "CA5", "FM7"}},
        // The airline table's order (CA MU CZ HU ...), then unknown codes.
        {"航空公司", 0, {"CA2", "CA5", "MU1", "MU6", "HU4", "FM7", "ZZ3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.one) + std::to_string(c.two));
        auto sorted = S::sortWithConditionOne(c.one, c.two, fares);
        ASSERT_TRUE(sorted);
        EXPECT_EQ(numbers(*sorted), c.order);
    }
    // A negative price is none.
    EXPECT_EQ(numbers(*S::sortWithConditionOne("价格", 1, {fare("CA1", "08:00", "-5"), fare("HU2", "09:00", "680")})),
              (std::vector<std::string>{"HU2", "CA1"}));
    // An unknown direction or key gives no list at all, rather than the fares unsorted.
    EXPECT_FALSE(S::sortWithConditionOne("时间", 3, fares));
    EXPECT_FALSE(S::sortWithConditionOne("距离", 1, fares));
    // The sorts returned lists of their own; the one passed in still has its first order.
    EXPECT_EQ(numbers(fares), (std::vector<std::string>{"MU1", "CA2", "ZZ3", "HU4", "CA5", "MU6", "FM7"}));
    // The hour and the minutes are read as one number, so "08:35" becomes 835 and compares
    // correctly with other times. The hour needs both digits: "8:35" gives 0.
    EXPECT_EQ(S::subTime("08:35"), 835);
    EXPECT_EQ(S::subTime("8:35"), 0);
}

// Enough fares for the sort to merge runs, not only insert: equal prices and
// the unpriced fares keep the list's order.
TEST_F(SearchRequestsTest, ALongListKeepsTheOrderOfEqualFares) {
    // Six prices repeated over 120 fares. "680" stands at places 1 and 4 and the unpriced "" and
    // "0" at 2 and 5, so each of these two groups has 40 fares that compare as equal.
    const std::vector<std::string> prices = {"880", "680", "", "1240", "680", "0"};
    FareList fares;
    for (int i = 0; i < 120; ++i) fares.push_back(fare("F" + std::to_string(i), "08:00", prices[i % 6]));
    // The fares of each price given, in the list's order, one price after the other.
    auto byPrice = [&](std::vector<std::vector<std::string>> groups) {
        std::vector<std::string> out;
        for (const auto& group : groups)
            for (int i = 0; i < 120; ++i)
                if (std::count(group.begin(), group.end(), prices[i % 6])) out.push_back("F" + std::to_string(i));
        return out;
    };
    using S = SearchTicketResultListDataSource;
    EXPECT_EQ(numbers(*S::sortWithConditionOne("价格", 1, fares)), byPrice({{"680"}, {"880"}, {"1240"}, {"", "0"}}));
    EXPECT_EQ(numbers(*S::sortWithConditionOne("价格", 2, fares)), byPrice({{"1240"}, {"880"}, {"680"}, {"", "0"}}));
    // One departure time for all: the list as it was.
    EXPECT_EQ(numbers(*S::sortWithConditionOne("时间", 2, fares)), numbers(fares));
}

TEST_F(SearchRequestsTest, TheStopFilterDropsEveryFareThatStopsAtAll) {
    using S = SearchTicketResultListDataSource;
    // The last argument is the number of stops. An empty one counts as none, so CZ4 stays beside
    // MU1.
    const FareList domestic = {fare("MU1", "07:00", "1", "0"), fare("CA2", "08:00", "1", "1"),
                               fare("HU3", "09:00", "1", "2"), fare("CZ4", "10:00", "1", "")};
    EXPECT_EQ(numbers(S::filterNoStopArray(domestic)), (std::vector<std::string>{"MU1", "CZ4"}));
    // A stop on any leg drops the route: the second has 0 on its first leg but 2 on its next.
    // Changing planes is not a stop, so the third stays with its two legs, which give no stop
    // count.
    const FareList routes = {
        route({ns::Value::dictionary({{"flightNo", "MU583"}, {"stop", 0}})}),
        route({ns::Value::dictionary({{"flightNo", "MU523"}, {"stop", 0}}),
               ns::Value::dictionary({{"flightNo", "MU577"}, {"stop", 2}})}),
        route({ns::Value::dictionary({{"flightNo", "CA1838"}}), ns::Value::dictionary({{"flightNo", "CA925"}})}),
    };
    EXPECT_EQ(numbers(S::filterNoStopArray(routes)), (std::vector<std::string>{"MU583", "CA1838"}));
    EXPECT_TRUE(S::filterNoStopArray({}).empty());
}

}  // namespace search_requests_test
