/*
 * Checks city and airport look-ups, keyword search, section lists, writes and the stored form of
 * English names against a table of eight known rows. The fixture is loaded again for each test, so
 * a test may delete or rewrite rows freely. Records pass through CityHelper in both directions:
 * English names are encoded as Base64 of UTF-16 when written and decoded when read or searched.
 * Other tests pin the time stamps kept in the user defaults and the results when the database
 * cannot be opened. The last one runs a writer thread against reads on the test's own thread.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/CityHelper.h"
#include "app/storage/Utf16Base64.h"
#include "ns/Clock.h"
#include "ns/UserDefaults.h"

namespace city_helper_test {

// Table order differs from name order on purpose (北海 before 北京). BHY's
// English name is stored big-endian, CAN's is not Base64, WUH matches "bei"
// only through its English name, NAY is out of use, HKG and CDG are international.
constexpr const char* kFixture = R"sql(
DELETE FROM ZEL_CITY;
INSERT INTO ZEL_CITY (CityCode, CityMiniName, CityName, CNbabla, County, Iscivil, IsUse, ModifyTime, Province, Scale, Summary, Type, X, Y, Enname) VALUES
 ('BHY', '北海', '北海', '福成机场', '中国', 1, 1, '1451606400000', '广西', '', 'Beihai', '1', '109.29', '21.54', '/v8AQgBlAGkAaABhAGk='),
 ('PEK', '北京', '北京', '首都国际机场', '中国', 1, 1, '1451606400123', '北京', '', 'beijing', '1', '116.59', '40.08', '//5CAGUAaQBqAGkAbgBnAA=='),
 ('NAY', '北京', '北京', '南苑机场', '中国', 1, 0, '1499999999999', '北京', '', 'beijing', '1', '116.39', '39.78', '//5CAGUAaQBqAGkAbgBnAA=='),
 ('CAN', '广州', '广州', '白云国际机场', '中国', 1, 1, '1451606400001', '广东', '', 'guangzhou', '1', '113.30', '23.39', 'not base64!'),
 ('WUH', '武汉', '武汉', '天河国际机场', '中国', 1, 1, 'n/a', '湖北', '', 'wuhan', '1', '114.21', '30.78', '//5XAHUAaABhAG4AIABIAHUAYgBlAGkA'),
 ('XIY', '西安', '西安', '咸阳国际机场', '中国', 1, 1, '1451606400002', '陕西', '', 'xian', '1', '108.75', '34.45', '//5YAGkAJwBhAG4A'),
 ('HKG', '香港', '香港', '香港国际机场', '中国', 0, 1, '1451606400003', '', '', 'xianggang', '1', '113.92', '22.31', '//5IAG8AbgBnACAASwBvAG4AZwA='),
 ('CDG', '巴黎', '巴黎', '戴高乐机场', '法国', 0, 1, '1451606400004', '', '', 'bali', '1', '2.55', '49.01', '//5QAGEAcgBpAHMA');
)sql";

// Keeps the order of the result, because several tests check order as well as content. A missing
// list becomes an empty vector here, so tests for none compare the list directly.
std::vector<std::string> codes(const std::optional<CityHelper::CityList>& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& c : *list) out.push_back(c->cityCode.value_or("?"));
    return out;
}

// Builds a domestic record whose English name, coordinates and province stay unset. The airport
// name is derived from the city name, so passing another name changes both.
std::shared_ptr<City> city(const char* code, int isUse, const char* name = "新城") {
    auto c = City::create();
    c->cityCode = code;
    c->cityName = name;
    c->cNbabla = std::string(name) + "机场";
    c->iscivil = 1;
    c->isUse = isUse;
    c->summary = "xincheng";
    c->modifyTime = "1500000000000";
    return c;
}


class CityHelperTest : public StorageTest {
protected:
    // The installed database supplies the table, and the fixture then replaces all its rows, so
    // counts and orders below depend only on the eight rows above.
    void SetUp() override {
        StorageTest::SetUp();
        install(DbHelper::kPrimaryDB);
        exec(DbHelper::kPrimaryDB, kFixture);
    }
};

TEST_F(CityHelperTest, LookUpsByCodeAndName) {
    CityHelper helper;
    auto pek = helper.findCityByCode("PEK");
    ASSERT_TRUE(pek);
    EXPECT_EQ(pek->cityName, "北京");
    EXPECT_EQ(pek->cNbabla, "首都国际机场");
    EXPECT_EQ(pek->iscivil, 1);
    EXPECT_EQ(pek->isUse, 1);
    EXPECT_EQ(pek->enname, "Beijing");
    EXPECT_EQ(pek->scale, "");
    EXPECT_EQ(helper.findAirportByCode("BHY")->enname, "Beihai");  // big-endian mark honoured
    EXPECT_EQ(helper.findCityByCode("CAN")->enname, std::nullopt);  // not Base64

    // No row: a new record, not none; the name look-ups give none.
    auto missing = helper.findCityByCode("ZZZ");
    // A missing code is recognised by the empty cityCode, not by a null pointer.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->cityCode, std::nullopt);
    EXPECT_EQ(missing->cityName, std::nullopt);
    EXPECT_EQ(missing->isUse, 0);
    EXPECT_EQ(helper.findCityNameByCode("ZZZ"), std::nullopt);
    EXPECT_EQ(CityHelper::getCityNameByCode("PEK"), "北京");
    EXPECT_EQ(CityHelper::getAirportNameByCode("PEK"), "首都国际机场");
    EXPECT_EQ(CityHelper::getAirportCodeByName("白云国际机场"), "CAN");
    // The same method accepts a city name as well as an airport name. NAY carries the city name 北京
    // too, but the expected answer is PEK.
    EXPECT_EQ(CityHelper::getAirportCodeByName("北京"), "PEK");
    EXPECT_EQ(CityHelper::getAirportCodeByName("北"), std::nullopt);  // exact comparison

    // X holds the longitude and Y the latitude: PEK's 116.59 and 40.08 have to land in the right
    // members, although the latitude is listed first here.
    CityLocation pekAt = helper.findLocationByCode("PEK");
    EXPECT_DOUBLE_EQ(pekAt.latitude, 40.08);
    EXPECT_DOUBLE_EQ(pekAt.longitude, 116.59);
    // An unknown code gives 0 and 0, so the result alone does not tell a caller that nothing was
    // found.
    CityLocation nowhere = helper.findLocationByCode("ZZZ");
    EXPECT_EQ(nowhere.latitude, 0);
    EXPECT_EQ(nowhere.longitude, 0);
}

TEST_F(CityHelperTest, SearchMatchesEveryRuleInTableOrder) {
    // The type is compared with Iscivil, not with the Type column: HKG has Type '1' but Iscivil 0,
    // and is found under "0".
    struct Case {
        const char* text;
        const char* type;
        std::vector<std::string> expected;
    };
    // NAY's Summary would match "bei" and its Iscivil is 1, yet it is absent from each expected
    // list because IsUse is 0. A plain "%" therefore gives five of the six domestic rows.
    const Case cases[] = {
        {"bei", "1", {"BHY", "PEK", "WUH"}},  // Summary prefix, any case; WUH by its English name
        {"BEI", "1", {"BHY", "PEK", "WUH"}},
        {"PEK", "1", {"PEK"}},                // code
        {"pek", "1", {"PEK"}},
        {"白云", "1", {"CAN"}},               // airport name
        {"广", "1", {"CAN"}},                 // city name
        {"xi'an", "1", {"XIY"}},              // an apostrophe is matched as typed
        {"kong", "0", {"HKG"}},
        {"bei", "0", {}},
        {"%", "1", {"BHY", "PEK", "CAN", "WUH", "XIY"}},  // "%" keeps its meaning
        {"'; DROP TABLE ZEL_CITY; --", "1", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(CityHelper().findCityBykeyword(c.text, c.type)), c.expected) << c.text << " / " << c.type;
    // All eight rows are still there after the text containing a DROP statement was searched for,
    // so it was treated as data.
    EXPECT_EQ(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_CITY"), 8);
}

TEST_F(CityHelperTest, SectionsAndTypeLists) {
    CityHelper helper;
    // In-use domestic rows whose Summary begins with B or b, by name.
    EXPECT_EQ(codes(helper.findCitySectionGroupBykeyword("B", "1")), (std::vector<std::string>{"PEK", "BHY"}));
    EXPECT_EQ(codes(helper.findCitySectionGroupBykeyword("b", "0")), (std::vector<std::string>{"CDG"}));
    EXPECT_EQ(codes(helper.findCitySectionGroupBykeyword("Q", "1")), (std::vector<std::string>{}));
    // The airport variant takes no type, so domestic and international rows come together, here in
    // table order.
    EXPECT_EQ(codes(helper.findAirportSectionGroupBykeyword("b")), (std::vector<std::string>{"BHY", "PEK", "CDG"}));
    EXPECT_EQ(codes(helper.findCityByType("0")), (std::vector<std::string>{"HKG", "CDG"}));
}

TEST_F(CityHelperTest, SingleWritesAndTheEnglishNameForm) {
    CityHelper helper;
    auto fresh = city("NEW", 1);
    EXPECT_FALSE(helper.isAirportExist("NEW"));
    EXPECT_EQ(helper.db(), nullptr);  // the check leaves no connection behind
    ASSERT_TRUE(helper.insertAirport(*fresh));
    EXPECT_TRUE(helper.isAirportExist("NEW"));
    // An unset English name is stored as empty text and reads back as "", which differs from the
    // none given for CAN's undecodable column.
    EXPECT_EQ(scalar(DbHelper::kPrimaryDB, "SELECT length(Enname) FROM ZEL_CITY WHERE CityCode = 'NEW'"), 0);
    EXPECT_EQ(helper.findCityByCode("NEW")->enname, "");

    fresh->cityName = "新城二";
    fresh->enname = "New Town";
    ASSERT_TRUE(helper.updateAirport(*fresh));
    auto back = helper.findCityByCode("NEW");
    EXPECT_EQ(back->cityName, "新城二");
    EXPECT_EQ(back->enname, "New Town");
    // Only the English name contains "town", and the column holds its Base64 form, so the search
    // has to compare the decoded text.
    EXPECT_EQ(codes(helper.findCityBykeyword("town", "1")), (std::vector<std::string>{"NEW"}));
    EXPECT_FALSE(helper.updateAllAirport({fresh}));

}

TEST_F(CityHelperTest, StoredTextForm) {
    // A text of none means the decoder refuses the input. Four Base64 characters carry three
    // bytes, so "//5C" leaves a single byte after the two-byte mark, half of a UTF-16 unit. A lone
    // surrogate is not refused: it becomes U+FFFD, whose UTF-8 bytes are EF BF BD.
    struct Case {
        const char* stored;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"//5CAGUAaQBqAGkAbgBnAA==", "Beijing"},  // FF FE, little-endian
        {"/v8AQgBlAGkAaABhAGk=", "Beihai"},        // FE FF, big-endian
        {"QgBlAGkA", "Bei"},                       // no mark: little-endian
        {"//492ADe", "\xF0\x9F\x98\x80"},          // a surrogate pair
        {"//4A2A==", "\xEF\xBF\xBD"},              // a lone surrogate
        {"", ""},
        {"//5CAGU", std::nullopt},     // not whole groups
        {"//5CAA", std::nullopt},      // padding missing
        {"//5C", std::nullopt},        // an odd number of bytes
        {"//5C AGUA", std::nullopt},   // a character outside the alphabet
        {"//5CAGU=A===", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(utf16Base64Decode(c.stored), c.text) << c.stored;
    // Encoding and then decoding must give the text back, also for Chinese characters, an
    // apostrophe and a character that needs a surrogate pair.
    for (const char* text : {"Beijing", "北京 O'Neil", "\xF0\x9F\x98\x80 Tokyo"})
        EXPECT_EQ(utf16Base64Decode(utf16Base64Encode(text)), text);
    // The encoder writes the little-endian mark first, but empty text stays empty and gets no
    // mark.
    EXPECT_EQ(utf16Base64Encode("Beijing"), "//5CAGUAaQBqAGkAbgBnAA==");
    EXPECT_EQ(utf16Base64Encode(""), "");
}

TEST_F(CityHelperTest, BatchesFollowTheInUseFlag) {
    CityHelper helper;
    // A flag of 0 deletes a known code and does nothing for an unknown one; the airline batch
    // differs, as it inserts an unknown withdrawn record.
    auto gone = city("PEK", 0);
    auto neverThere = city("ZZZ", 0);
    auto added = city("NEW", 1);
    auto refreshed = city("CAN", 1, "广州新");
    // The null entry is skipped: the batch still succeeds and the other four records take effect.
    ASSERT_TRUE(helper.updateAirports({gone, neverThere, added, refreshed, nullptr}));
    EXPECT_FALSE(helper.isAirportExist("PEK"));
    EXPECT_FALSE(helper.isAirportExist("ZZZ"));
    EXPECT_TRUE(helper.isAirportExist("NEW"));
    EXPECT_EQ(CityHelper::getCityNameByCode("CAN"), "广州新");

    ASSERT_TRUE(helper.insertAirports({city("AAA", 1), city("AAB", 1)}));
    EXPECT_EQ(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_CITY WHERE CityCode IN ('AAA', 'AAB')"), 2);

    // A record from the server's airport list.
    auto fromServer = City::createWithData(ns::Value::dictionary(
        {{"cityCode", "SRV"}, {"cityName", "服务"}, {"cnbabla", "服务机场"}, {"country", "中国"}, {"isCivil", "1"},
         {"isUse", 1}, {"modifyTime", "1600000000000"}, {"summary", "fuwu"}, {"engName", "Server"}}));
    // The server's country fills county and its isCivil text "1" becomes the number 1. Of the keys
    // left out, scale becomes "" while x stays none.
    EXPECT_EQ(fromServer->county, "中国");
    EXPECT_EQ(fromServer->iscivil, 1);
    EXPECT_EQ(fromServer->scale, "");
    EXPECT_EQ(fromServer->x, std::nullopt);
    ASSERT_TRUE(helper.updateAirports({fromServer}));
    EXPECT_EQ(helper.findCityByCode("SRV")->enname, "Server");
}

TEST_F(CityHelperTest, LargestModifyTime) {
    CityHelper helper;
    // 13-digit stamps, digit for digit; NAY is out of use but counts; "n/a" is 0.
    EXPECT_EQ(helper.queryMaximumModifyTime(), "1499999999999");
    exec(DbHelper::kPrimaryDB, "DELETE FROM ZEL_CITY");
    // An empty table gives "1", while a database that cannot be opened gives none.
    EXPECT_EQ(helper.queryMaximumModifyTime(), "1");
}

TEST_F(CityHelperTest, UnopenableDatabaseGivesNone) {
    blockDatabase(DbHelper::kPrimaryDB);
    CityHelper helper;
    EXPECT_EQ(helper.findCityByCode("PEK"), nullptr);
    EXPECT_EQ(helper.findCitySectionGroupBykeyword("B", "1"), std::nullopt);
    EXPECT_EQ(helper.findCityBykeyword("bei", "1"), std::nullopt);
    EXPECT_EQ(helper.queryMaximumModifyTime(), std::nullopt);
    // The result is the same 0 as for an unknown code, and the false on the next line likewise
    // does not tell a missing airport from a failed open.
    EXPECT_EQ(helper.findLocationByCode("PEK").latitude, 0);
    EXPECT_FALSE(helper.isAirportExist("PEK"));
    EXPECT_FALSE(helper.insertAirport(*city("NEW", 1)));
    EXPECT_FALSE(helper.updateAirports({city("NEW", 1)}));
}

TEST_F(CityHelperTest, CityListTimeStamp) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // Passing none leaves both keys absent; a real stamp also records the moment it was set.
    CityHelper::setUpdateCityListTimeStamp(std::nullopt);
    EXPECT_FALSE(defaults->objectForKey("ratimestamp").exists());
    EXPECT_FALSE(defaults->objectForKey("lastratimestamp").exists());
    CityHelper::setUpdateCityListTimeStamp(std::string("20160510"));
    EXPECT_EQ(CityHelper::getUpdateCityListTimeStamp(), "20160510");
    ASSERT_TRUE(CityHelper::getLastUpdateCityListTime());
    // Exact equality holds only if the clock gives the same time now as when the stamp was stored.
    EXPECT_EQ(CityHelper::getLastUpdateCityListTime()->timeIntervalSince1970(), ns::Date::now().timeIntervalSince1970());
}

// The start-up reply writes on a background queue while screens read: the
// readers wait for the batch's lock instead of failing.
TEST_F(CityHelperTest, ReadsDuringABackgroundBatchWait) {
    // Codes run from Q000 to Q399, so the batch never touches PEK, the row the readers check.
    CityHelper::CityList batch;
    for (int i = 0; i < 400; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "Q%03d", i);
        batch.push_back(city(code, 1));
    }
    // Both values are shared between the two threads, so they are atomic.
    std::atomic<bool> done{false};
    std::atomic<int> batchesOk{0};
    // The batch and both counters are captured by reference, so they must outlive the thread. The
    // writer makes its own CityHelper each round and shares none with the reader.
    std::thread writer([&] {
        for (int round = 0; round < 5; ++round)
            if (CityHelper().updateAirports(batch)) ++batchesOk;
        done = true;
    });
    int reads = 0, failures = 0;
    // The second condition guarantees at least 20 reads even if the writer finishes first.
    while (!done || reads < 20) {
        auto pek = CityHelper().findCityByCode("PEK");
        if (!pek || pek->cityName != "北京") ++failures;
        ++reads;
    }
    // The thread must be joined before it goes out of scope, because destroying a joinable
    // std::thread ends the program.
    writer.join();
    EXPECT_EQ(batchesOk, 5);
    EXPECT_EQ(failures, 0);
    // Five rounds of the same 400 codes leave 400 rows, not 2000: later rounds update what the
    // first one inserted.
    EXPECT_EQ(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_CITY WHERE CityCode LIKE 'Q%'"), 400);
}

}  // namespace city_helper_test
