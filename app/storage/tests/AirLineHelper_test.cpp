/*
 * Checks airline look-ups, keyword search, batch writes and logo addresses against a database
 * table. Before a test body runs, the fixture swaps the airline rows for four known ones with
 * deliberate gaps: an empty logo, a NULL logo, a NULL English name and a modify time that is no
 * number. Data goes in through SQL or as AirLine records, and comes back through the helper's
 * queries or a direct count. The expectations keep a value, an empty value and none apart, since
 * callers get different answers for a blank column, a missing row and a database that cannot be
 * opened.
 */
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/AirLineHelper.h"
#include "app/storage/AirlineIconMap.h"
#include "ns/Settings.h"

namespace airline_helper_test {

constexpr const char* kCaLogo = "http://127.0.0.1:8600/zelvane/getImage?filekey=airline_CA.png";

// AK matches "air" by its Name, CA by its English name; HU has no logo column value at all.
constexpr const char* kFixture = R"sql(
DELETE FROM ZEL_AIRLINE;
INSERT INTO ZEL_AIRLINE (Code, Name, NameEn, IconURL, ModifyTime, IsUse) VALUES
 ('CA', '中国国际航空', '//5BAGkAcgAgAEMAaABpAG4AYQA=', '//5oAHQAdABwADoALwAvADEAMgA3AC4AMAAuADAALgAxADoAOAA2ADAAMAAvAHoAZQBsAHYAYQBuAGUALwBnAGUAdABJAG0AYQBnAGUAPwBmAGkAbABlAGsAZQB5AD0AYQBpAHIAbABpAG4AZQBfAEMAQQAuAHAAbgBnAA==', '1451606400000', 1),
 ('MU', '中国东方航空', '//5DAGgAaQBuAGEAIABFAGEAcwB0AGUAcgBuAA==', '', '1451606400999', 1),
 ('AK', 'AirAsia 亚航', NULL, '', '7', 0),
 ('HU', '海南航空', NULL, NULL, 'x', 1);
)sql";

// Reduces a result to its codes in order, with "?" for a row without one. A missing list and an
// empty list both come out as an empty vector, so a test that means "none" compares the list
// itself with nullopt.
std::vector<std::string> codes(const std::optional<AirLineHelper::AirLineList>& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& a : *list) out.push_back(a->code.value_or("?"));
    return out;
}

// Leaves the English name and the logo unset, and the modify time too unless one is passed; the
// batch test depends on these gaps to see what is stored for them.
std::shared_ptr<AirLine> airline(const char* code, int isUse, std::optional<std::string> modifyTime = std::nullopt) {
    auto a = AirLine::create();
    a->code = code;
    a->name = std::string(code) + "航空";
    a->isUse = isUse;
    a->modifyTime = std::move(modifyTime);
    return a;
}


class AirLineHelperTest : public StorageTest {
protected:
    // The database has to be installed before the fixture runs, because the fixture deletes from
    // and inserts into a table that must already exist.
    void SetUp() override {
        StorageTest::SetUp();
        install(DbHelper::kPrimaryDB);
        exec(DbHelper::kPrimaryDB, kFixture);
    }
};

// The shipped table names a logo by its picture key: it is asked of the
// configured picture server, not of a fixed address.
TEST_F(AirLineHelperTest, ALogoKeyIsAskedOfTheConfiguredPictureServer) {
    // The port differs from the one in CA's stored address, so the result shows which source was
    // used: the base set here plus "/getImage?filekey=" and the key for ZH, the stored text
    // unchanged for CA.
    ns::Settings::shared()->setOverride("api.imageFrontBaseURL", ns::Value("http://127.0.0.1:45001/zelvane"));
    exec(DbHelper::kPrimaryDB,
         "INSERT INTO ZEL_AIRLINE (Code, Name, NameEn, IconURL, ModifyTime, IsUse) VALUES "
         "('ZH', '深圳航空', NULL, '//5hAGkAcgBsAGkAbgBlAF8AWgBIAC4AcABuAGcA', '1', 1);");
    EXPECT_EQ(AirLineHelper().queryByCode("ZH")->iconUrl,
              "http://127.0.0.1:45001/zelvane/getImage?filekey=airline_ZH.png");
    EXPECT_EQ(AirLineHelper().queryByCode("CA")->iconUrl, kCaLogo);  // a full address as it is
}

TEST_F(AirLineHelperTest, LookUpsFillBothSetsOfNames) {
    AirLineHelper helper;
    auto ca = helper.queryByCode("CA");
    ASSERT_TRUE(ca);
    // A stored row has a positive ID; the record returned for an unknown code has 0.
    EXPECT_GT(ca->ID, 0);
    EXPECT_EQ(ca->name, "中国国际航空");
    EXPECT_EQ(ca->aircorpName, "中国国际航空");
    EXPECT_EQ(ca->nameEn, "Air China");
    EXPECT_EQ(ca->aircorpENG, "Air China");
    EXPECT_EQ(ca->airCode, "CA");
    EXPECT_EQ(ca->iconUrl, kCaLogo);
    // One method takes either form: the Chinese name leads to MU, and the code MU leads back to
    // the name.
    EXPECT_EQ(helper.queryByNameOrCode("中国东方航空")->code, "MU");
    EXPECT_EQ(helper.queryByNameOrCode("MU")->name, "中国东方航空");
    EXPECT_EQ(helper.queryByCode("AK")->nameEn, std::nullopt);

    // No row: a record made by init.
    auto none = helper.queryByCode("ZZ");
    // The pointer is set even though no row matched, so a caller has to test the code or the ID to
    // learn whether the airline exists.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->name, "");
    EXPECT_EQ(none->code, std::nullopt);
    EXPECT_EQ(none->ID, 0);

    // Withdrawn airlines are listed and found too.
    EXPECT_EQ(codes(helper.queryAll()), (std::vector<std::string>{"CA", "MU", "AK", "HU"}));
    EXPECT_EQ(codes(helper.queryByKeyword("air")), (std::vector<std::string>{"CA", "AK"}));
    // Case is ignored: "AIR" finds the same two rows as "air", CA through its English name and AK
    // through its Name.
    EXPECT_EQ(codes(helper.queryByKeyword("AIR")), (std::vector<std::string>{"CA", "AK"}));
    EXPECT_EQ(codes(helper.queryByKeyword("MU")), (std::vector<std::string>{"MU"}));
    EXPECT_EQ(codes(helper.queryByKeyword("东方")), (std::vector<std::string>{"MU"}));
    // The apostrophe would end a quoted SQL literal if the text were pasted into the statement.
    EXPECT_EQ(codes(helper.queryByKeyword("O'Neil")), (std::vector<std::string>{}));
}

TEST_F(AirLineHelperTest, LogoLookUpAsksTheIconMapFirst) {
    AirLineHelper helper;
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::string("CA")), kCaLogo);
    // MU's column holds empty text and gives "", while HU's NULL gives none, just as an unknown
    // code does.
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::string("MU")), "");
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::string("HU")), std::nullopt);
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::string("ZZ")), std::nullopt);

    // CA's map address differs from its table address, so the next result can only have come from
    // the map.
    AirlineIconMap::sharedInstance()->replace(ns::Value::dictionary({{"CA", "http://map/ca.png"}, {"", "x"}}));
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::string("CA")), "http://map/ca.png");
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::string("MU")), "");  // not in the map: the table
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::nullopt), std::nullopt);  // no code skips the map
    blockDatabase(DbHelper::kPrimaryDB);
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::string("CA")), "http://map/ca.png");  // no database needed
}

TEST_F(AirLineHelperTest, BatchUpdateAndInsert) {
    AirLineHelper helper;
    EXPECT_FALSE(helper.updateAirlineArray({}));  // nothing ran

    // The four records take four paths: a known code with isUse 1 is rewritten, a known code with
    // 0 is deleted, isUse 2 leaves the row alone, and an unknown code with 0 is still inserted.
    auto renamed = airline("CA", 1, std::string("1600000000000"));
    renamed->nameEn = "Air China Ltd";
    auto withdrawn = airline("MU", 0);
    auto newWithdrawn = airline("ZH", 0, std::string(""));
    auto untouched = airline("HU", 2);
    ASSERT_TRUE(helper.updateAirlineArray({renamed, withdrawn, untouched, newWithdrawn}));

    EXPECT_EQ(helper.queryByCode("CA")->nameEn, "Air China Ltd");
    // The fixture gave CA a logo, so an update overwrites columns the record leaves unset instead
    // of keeping their old values.
    EXPECT_EQ(helper.queryByCode("CA")->iconUrl, "");  // a record without a logo stores ""
    // A deleted row shows up as a record without a code, because the look-up does not return null
    // for a missing row.
    EXPECT_EQ(helper.queryByCode("MU")->code, std::nullopt);
    EXPECT_EQ(helper.queryByCode("HU")->name, "海南航空");
    auto zh = helper.queryByCode("ZH");
    EXPECT_EQ(zh->isUse, 0);  // inserted although withdrawn
    EXPECT_EQ(zh->modifyTime, "0");
    EXPECT_EQ(codes(helper.queryAll()), (std::vector<std::string>{"CA", "AK", "HU", "ZH"}));
    // The stamps are compared as numbers. As text, AK's "7" would beat "1600000000000", and HU's
    // "x" would beat both.
    EXPECT_EQ(helper.queryLargestTimeStamp(), "1600000000000");

    ASSERT_TRUE(helper.insert(*airline("3U", 1)));
    EXPECT_EQ(helper.queryByCode("3U")->modifyTime, "0");
    EXPECT_EQ(scalar(DbHelper::kPrimaryDB, "SELECT count(*) FROM ZEL_AIRLINE WHERE Code = '3U' AND NameEn IS NULL"), 1);

    // The server's keys differ from the column names (airCode fills code), and its numeric
    // modifyTime becomes decimal text.
    auto fromServer = AirLine::createWithData(ns::Value::dictionary({{"airCode", "GS"},
                                                                      {"aircorpName", "天津航空"},
                                                                      {"aircorpENG", "Tianjin Airlines"},
                                                                      {"iconUrl", "http://i/gs.png"},
                                                                      {"modifyTime", 1700000000000LL},
                                                                      {"isUse", 1}}));
    EXPECT_EQ(fromServer->code, "GS");
    EXPECT_EQ(fromServer->modifyTime, "1700000000000");
    // Built from an empty dictionary, the name stays none, whereas the record returned for an
    // unknown code has "".
    EXPECT_EQ(AirLine::createWithData(ns::Value::emptyDictionary())->name, std::nullopt);
    ASSERT_TRUE(helper.updateAirlineArray({fromServer}));
    EXPECT_EQ(helper.flightIconUrlqueryByCode(std::string("GS")), "http://i/gs.png");
}

TEST_F(AirLineHelperTest, EmptyTableAndUnopenableDatabase) {
    exec(DbHelper::kPrimaryDB, "DELETE FROM ZEL_AIRLINE");
    AirLineHelper helper;
    // An empty table gives "1", not none; none is kept for a database that cannot be opened, as
    // below.
    EXPECT_EQ(helper.queryLargestTimeStamp(), "1");
    EXPECT_EQ(codes(helper.queryAll()), (std::vector<std::string>{}));
    blockDatabase(DbHelper::kPrimaryDB);
    EXPECT_EQ(helper.queryAll(), std::nullopt);
    EXPECT_EQ(helper.queryByKeyword("air"), std::nullopt);
    // Here the look-up does give null, unlike the blank record for an unknown code, so callers
    // have to handle both.
    EXPECT_EQ(helper.queryByCode("CA"), nullptr);
    EXPECT_EQ(helper.queryLargestTimeStamp(), std::nullopt);
    EXPECT_FALSE(helper.insert(*airline("CA", 1)));
    EXPECT_FALSE(helper.updateAirlineArray({airline("CA", 1)}));
}

}  // namespace airline_helper_test
