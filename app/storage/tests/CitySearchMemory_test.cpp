// The keyword search answers from rows kept in memory for texts without
// LIKE's wildcards: it must give what the query gives, row for row, and see
// every change of the table at once.

#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/CityHelper.h"

namespace city_search_memory_test {

class CitySearchMemoryTest : public StorageTest {
protected:
    // The query itself, as the search ran it before rows were kept in memory.
    static std::vector<std::string> byQuery(const std::string& text, int type) {
        DbHelper helper;
        std::vector<std::string> codes;
        if (!helper.openDataBase(DbHelper::kPrimaryDB)) return codes;
        StorageResultSet rs = helper.db()->executeQuery(
            "SELECT CityCode FROM ZEL_CITY WHERE IsUse = 1 AND Iscivil = ?2 AND (Summary LIKE ?1 || '%' "
            "OR CNbabla LIKE '%' || ?1 || '%' OR CityName LIKE '%' || ?1 || '%' "
            "OR CityCode LIKE '%' || ?1 || '%' OR decoded_text(Enname) LIKE '%' || ?1 || '%')",
            {ns::Value(text), ns::Value(type)});
        while (rs.next()) codes.push_back(rs.stringForColumnIndex(0).value_or("?"));
        return codes;
    }
    static std::vector<std::string> bySearch(const std::string& text, int type) {
        std::vector<std::string> codes;
        auto found = CityHelper().findCityBykeyword(text, std::to_string(type));
        if (found)
            for (const auto& c : *found) codes.push_back(c->cityCode.value_or("?"));
        return codes;
    }
};

TEST_F(CitySearchMemoryTest, SameRowsAsTheQuery) {
    install(DbHelper::kPrimaryDB);
    // Rows the shipped table lacks: NULL and odd columns, a text type, a damaged English name.
    exec(DbHelper::kPrimaryDB,
         "INSERT INTO ZEL_CITY (CityCode, CityName, CNbabla, Iscivil, IsUse, Summary, Enname) VALUES "
         "('ZZ1', NULL, '测试BEI机场', 1, 1, NULL, NULL),"
         "('ZZ2', '某地', NULL, '1', 1, 'Beiqu', 'not base64!'),"
         "('ZZ3', '别处', '别处机场', 'x', 1, 'beibei', NULL),"
         "('ZZ4', 'Ä城', 'ä机场', 1, '1', 'aecheng', NULL),"
         "('ZZ5', '停用', '停用机场', 1, 0, 'beijing', NULL)");
    const char* texts[] = {"bei",      "BEI", "Bei",   "pek", "PEK", "an",      "上海", "机场",
                           "xi'an",    "",    " ",     "ä",   "Ä",   "beijing", "z",    "ZZ",
                           "shanghai", "New", "Tokyo", "\\",  "[b]", "国际",    "e"};
    for (int type : {1, 0, 2}) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + " type " + std::to_string(type));
            EXPECT_EQ(bySearch(text, type), byQuery(text, type));
        }
    }
    // Wildcards keep their meaning through the query.
    EXPECT_EQ(bySearch("b%g", 1), byQuery("b%g", 1));
    EXPECT_EQ(bySearch("P_K", 1), (std::vector<std::string>{"PEK"}));
}

TEST_F(CitySearchMemoryTest, SeesEveryChangeAtOnce) {
    install(DbHelper::kPrimaryDB);
    EXPECT_EQ(bySearch("qqq", 1), std::vector<std::string>{});
    auto c = City::create();
    c->cityCode = "QQQ";
    c->cityName = "新城";
    c->cNbabla = "新城机场";
    c->iscivil = 1;
    c->isUse = 1;
    c->summary = "xincheng";
    ASSERT_TRUE(CityHelper().insertAirport(*c));
    EXPECT_EQ(bySearch("qqq", 1), std::vector<std::string>{"QQQ"});
    c->cityName = "旧城";
    ASSERT_TRUE(CityHelper().updateAirport(*c));
    EXPECT_EQ(bySearch("旧城", 1), std::vector<std::string>{"QQQ"});
    EXPECT_EQ(bySearch("新城", 1), std::vector<std::string>{"QQQ"});  // still its airport name
    exec(DbHelper::kPrimaryDB, "UPDATE ZEL_CITY SET IsUse = 0 WHERE CityCode = 'QQQ'");
    EXPECT_EQ(bySearch("qqq", 1), std::vector<std::string>{});

    // A replaced file is read afresh; a missing one gives nothing.
    install(DbHelper::kPrimaryDB);
    EXPECT_EQ(bySearch("PEK", 1), std::vector<std::string>{"PEK"});
    blockDatabase(DbHelper::kPrimaryDB);
    EXPECT_FALSE(CityHelper().findCityBykeyword("PEK", "1"));
}

}  // namespace city_search_memory_test
