/*
 * Checks how a flight status record is filled from two reply shapes, a current one and an older
 * one that names many members differently. A table pairs each text field with its member in either
 * shape, and two tests walk it: one with every listed member present, one with none. The other
 * tests cover what the table can't express: kinds of values, fall-backs, number parsing and the
 * nested list of stops. The tests share only the constant table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "RecordTesting.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"

namespace flight_status_record_test {

using record_testing::json;

// Text fields and the member of each reply shape that feeds them (nullptr:
// that shape leaves the field nil).
struct TextKey {
    const char* field;
    const char* current;
    // The null pointer also changes what a missing member gives in the older shape: the field is
    // nil, where a field with a member reads as empty text.
    const char* older;
};
// A row added here is covered by both the filled and the missing test. The current name equals the
// field name in each row, while older names can differ a lot or only in case: carousel comes from
// baggageTurn, planeType from planetype.
constexpr TextKey kTextKeys[] = {
    {"flightNo", "flightNo", "pflycode"},
    {"airlineName", "airlineName", "pname"},
    {"airlineCode", "airlineCode", nullptr},
    {"flightStatus", "flightStatus", "pstatus"},
    {"flightSubStatus", "flightSubStatus", nullptr},
    {"deptCity", "deptCity", "pcity1"},
    {"destCity", "destCity", "pcity2"},
    {"deptAirportName", "deptAirportName", "pairport1"},
    {"destAirportName", "destAirportName", "pairport2"},
    {"deptCityCode", "deptCityCode", nullptr},
    {"destCityCode", "destCityCode", nullptr},
    {"std", "std", "pplantime1"},
    {"sta", "sta", "pplantime2"},
    {"deptFlightDate", "deptFlightDate", "pdate1"},
    {"destFlightDate", "destFlightDate", "pdate2"},
    {"actualDeptDate", "actualDeptDate", nullptr},
    {"actualDestDate", "actualDestDate", nullptr},
    {"estimateDeptDate", "estimateDeptDate", nullptr},
    {"estimateDestDate", "estimateDestDate", nullptr},
    {"deptTimeZone", "deptTimeZone", "deptTimeZone"},
    {"destTimeZone", "destTimeZone", "destTimeZone"},
    {"etd", "etd", "ptd"},
    {"eta", "eta", "pta"},
    {"atd", "atd", "prealtime1"},
    {"ata", "ata", "prealtime2"},
    {"deptGate", "deptGate", "pgate1"},
    {"destExit", "destExit", "exit"},
    {"deptTerminal", "deptTerminal", "pterminal1"},
    {"destTerminal", "destTerminal", "pterminal2"},
    {"carousel", "carousel", "baggageTurn"},
    {"ckiCounter", "ckiCounter", "ckiCounter"},
    {"preFlightNo", "preFlightNo", "preflightno"},
    {"preFlightStatus", "preFlightStatus", "preflightstatus"},
    {"preFlightStatusDesc", "preFlightStatusDesc", nullptr},
    {"deptTemp", "deptTemp", "ptemp1"},
    {"destTemp", "destTemp", "ptemp2"},
    {"deptWeather", "deptWeather", "deptWeather"},
    {"destWeather", "destWeather", "destWeather"},
    {"planeType", "planeType", "planetype"},
    {"hostAirline", "hostAirline", nullptr},
    {"flyTimeDesc", "flyTimeDesc", "flightDuration"},
    {"flyDistanceDesc", "flyDistanceDesc", nullptr},
    {"flyTime", "flyTime", "flyTime"},
    {"planeAge", "planeAge", "planeage"},
    {"planeRegNo", "planeRegNo", nullptr},
    {"preDeptCity", "preDeptCity", nullptr},
    {"preDestCity", "preDestCity", nullptr},
    {"msgTitle", "msgTitle", nullptr},
    {"msgContent", "msgContent", nullptr},
    {"msgUrl", "msgUrl", nullptr},
    {"flyMapTitle", "flyMapTitle", "flyMapTitle"},
    {"punctualityRate", "punctualityRate", "ontime"},
    {"meal", "meal", "pmeal"},
    {"etdOrAtdTitle", "etdOrAtdTitle", "etdOrAtdTitle"},
    {"etaOrAtaTitle", "etaOrAtaTitle", "etaOrAtaTitle"},
    {"etdOrAtd", "etdOrAtd", "etdOrAtd"},
    {"etaOrAta", "etaOrAta", "etaOrAta"},
    {"destAlternateTime", "destAlternateTime", "destAlternateTime"},
    {"deptAlternateTime", "deptAlternateTime", "deptAlternateTime"},
    {"alternateAirport", "alternateAirport", "alternateAirport"},
    {"hostFlightDesc", "hostFlightDesc", nullptr},
};

TEST(FlightStatusRecord, EachShapeFillsItsFields) {
    ns::Value current = ns::Value::emptyDictionary();
    ns::Value older = ns::Value::emptyDictionary();
    for (const TextKey& k : kTextKeys) {
        // Each value is made from its own key and a prefix for the shape, so a mix-up shows its
        // source. For deptCity the current shape gives "c-deptCity" and the older one "o-pcity1".
        current.set(k.current, std::string("c-") + k.current);
        if (k.older) older.set(k.older, std::string("o-") + k.older);
    }
    // The distances are set apart from the table, because the older shape has one member for two
    // fields and a row can hold only one field.
    older.set("flightDistance", "1178");
    current.set("flyDistance", "c-flyDistance");
    current.set("distanceDesc", "c-distanceDesc");

    auto now = FlightStatusInfoModel::createWithData(current);
    auto old = FlightStatusInfoModel::createWithFlyStatusData(older);
    for (const TextKey& k : kTextKeys) {
        SCOPED_TRACE(k.field);
        EXPECT_EQ(now->valueForKey(k.field), ns::Value(std::string("c-") + k.current));
        // The older shape must leave a field without a member nil. Filling it with empty text
        // would hide that the shape does not know the field.
        if (k.older)
            EXPECT_EQ(old->valueForKey(k.field), ns::Value(std::string("o-") + k.older));
        else
            EXPECT_TRUE(old->valueForKey(k.field).isNil());
    }
    EXPECT_EQ(now->flyDistance(), ns::Value("c-flyDistance"));
    EXPECT_EQ(now->distanceDesc(), ns::Value("c-distanceDesc"));
    // One older member feeds both distance fields.
    EXPECT_EQ(old->flyDistance(), ns::Value("1178"));
    EXPECT_EQ(old->distanceDesc(), ns::Value("1178"));
}

TEST(FlightStatusRecord, MissingMembers) {
    // No reply at all and an empty reply must give the same record, so both go through the same
    // checks.
    for (const ns::Value& d : {ns::Value(), ns::Value::emptyDictionary()}) {
        auto now = FlightStatusInfoModel::createWithData(d);
        auto old = FlightStatusInfoModel::createWithFlyStatusData(d);
        for (const TextKey& k : kTextKeys) {
            SCOPED_TRACE(k.field);
            EXPECT_EQ(now->valueForKey(k.field), ns::Value(""));
            // In the older shape, empty text means that the member was missing, and nil means that
            // the shape has no such member.
            EXPECT_EQ(old->valueForKey(k.field), k.older ? ns::Value("") : ns::Value());
        }
        // The hints take no empty text; fields of stops only stay nil.
        for (const char* field :
             {"hintTitleArray", "hintContentArray", "hintContentString", "airportStatus", "preFlightFlag"}) {
            EXPECT_TRUE(now->valueForKey(field).isNil()) << field;
        }
        // Flags and numbers have no nil: a missing member reads as false, 0.0 or 0, the same as if
        // the reply had said so.
        EXPECT_FALSE(now->landPos());
        EXPECT_EQ(now->flyRatio(), 0.0);
        EXPECT_EQ(now->subId(), 0);
        // The current shape always has a stop list; the older one none.
        ASSERT_TRUE(now->flightStopInfoList());
        EXPECT_TRUE(now->flightStopInfoList()->empty());
        EXPECT_FALSE(old->flightStopInfoList());
    }
}

TEST(FlightStatusRecord, ValuesKeepTheirKind) {
    // Flags arrive in several kinds: the text "YES" and the number 1 read as true, the text "0" as
    // false.
    auto m = FlightStatusInfoModel::createWithData(
        json(R"({"flightNo": 1501, "carousel": null, "landPos": "YES", "isHaveFlightStop": 1, "canPredict": "0"})"));
    // A number is not turned into text; null reads as missing.
    EXPECT_TRUE(m->flightNo().isInteger());
    EXPECT_EQ(m->flightNo(), ns::Value(1501));
    EXPECT_EQ(m->carousel(), ns::Value(""));
    EXPECT_TRUE(m->landPos());
    EXPECT_TRUE(m->isHaveFlightStop());
    EXPECT_FALSE(m->canPredict());
}

// Each side falls back on its own, and an empty city code counts as missing. In the first row
// destCityCode is "" and the airport code PVG is used, while the departure side has neither code
// and stays empty. When both codes are there the city wins: BJS, not PEK.
TEST(FlightStatusRecord, CityCodeFallsBackToAirportCode) {
    struct Case {
        const char* reply;
        const char* dept;
        const char* dest;
    };
    const Case cases[] = {
        {R"({"destCityCode": "", "destAirportCode": "PVG"})", "", "PVG"},
        {R"({"destAirportCode": "PVG", "deptAirportCode": "PEK"})", "PEK", "PVG"},
        {R"({"deptCityCode": "BJS", "destCityCode": "SHA", "deptAirportCode": "PEK", "destAirportCode": "PVG"})", "BJS",
         "SHA"},
        {R"({})", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        auto m = FlightStatusInfoModel::createWithData(json(c.reply));
        EXPECT_EQ(m->deptCityCode(), ns::Value(c.dept));
        EXPECT_EQ(m->destCityCode(), ns::Value(c.dest));
    }
}

// One member, hintContent, feeds two fields by its kind: text goes to the string field, a list to
// the array field. The other one stays nil, so a reader can tell from it which kind came.
TEST(FlightStatusRecord, HintContentByKind) {
    auto text = FlightStatusInfoModel::createWithData(json(R"({"hintContent": "航班延误", "hintTitle": ["提示"]})"));
    EXPECT_EQ(text->hintContentString(), ns::Value("航班延误"));
    EXPECT_TRUE(text->hintContentArray().isNil());
    EXPECT_EQ(text->hintTitleArray(), json(R"(["提示"])"));

    auto list = FlightStatusInfoModel::createWithData(json(R"({"hintContent": ["a", "b"]})"));
    EXPECT_EQ(list->hintContentArray(), json(R"(["a", "b"])"));
    EXPECT_TRUE(list->hintContentString().isNil());
}

// subId takes the leading digits of a text, so "12abc" gives 12 and "abc" gives 0, and a fraction
// is cut off: 7.9 gives 7. flyRatio passes through a float, so the expected value is 0.55f widened
// to double.
TEST(FlightStatusRecord, NumbersFromTextAndSinglePrecision) {
    struct Case {
        const char* reply;
        int subId;
        double flyRatio;
    };
    const Case cases[] = {
        {R"({"subId": "123", "flyRatio": 0.55})", 123, static_cast<double>(0.55f)},
        {R"({"subId": "12abc", "flyRatio": "0.55"})", 12, static_cast<double>(0.55f)},
        {R"({"subId": "abc", "flyRatio": "x"})", 0, 0.0},
        {R"({"subId": 7.9, "flyRatio": 1})", 7, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Both shapes use the same member names for these two numbers, so one reply text serves
        // both ways of making the record.
        for (auto m : {FlightStatusInfoModel::createWithData(json(c.reply)),
                       FlightStatusInfoModel::createWithFlyStatusData(json(c.reply))}) {
            EXPECT_EQ(m->subId(), c.subId);
            EXPECT_EQ(m->flyRatio(), c.flyRatio);
        }
    }
    // 0.55 has no exact binary form, so the float and the double differ. This fails if the ratio
    // is ever kept in double precision; a value such as 1 could not show that.
    EXPECT_NE(FlightStatusInfoModel::createWithData(json(R"({"flyRatio": 0.55})"))->flyRatio(), 0.55);
}

// A stop is itself a flight status record. Its plain members, such as airportCode, terminal and
// weather, go to the arrival fields, so code that shows a stop must read the dest side.
TEST(FlightStatusRecord, StopsFillTheArrivalSide) {
    auto m = FlightStatusInfoModel::createWithData(json(R"({
        "flightNo": "CZ3101",
        "flightStopInfoList": [
            {"airportStatus": "经停到达", "isExpand": true, "airportCode": "CSX", "airportName": "长沙黄花",
             "terminal": "T2", "weather": "小雨", "temp": "19℃", "std": "09:40", "sta": "09:00",
             "etd": "09:45", "eta": "09:05", "atd": "", "ata": "09:02", "deptFlightDate": "2016-05-10",
             "destFlightDate": "2016-05-10", "deptTimeZone": "+0800", "destTimeZone": "+0800", "gate": "12"},
            {"airportCode": "WUH"}
        ]})"));
    ASSERT_TRUE(m->flightStopInfoList());
    // The second stop has only an airport code and must still be listed. The size is checked
    // before either element is read.
    ASSERT_EQ(m->flightStopInfoList()->size(), 2u);
    const auto& stop = *m->flightStopInfoList()->at(0);
    // airportStatus fills two fields, so a stop can be read like a flight through flightStatus.
    EXPECT_EQ(stop.flightStatus(), ns::Value("经停到达"));
    EXPECT_EQ(stop.airportStatus(), ns::Value("经停到达"));
    EXPECT_TRUE(stop.isExpand());
    EXPECT_EQ(stop.destCityCode(), ns::Value("CSX"));
    EXPECT_EQ(stop.destAirportName(), ns::Value("长沙黄花"));
    EXPECT_EQ(stop.destTerminal(), ns::Value("T2"));
    EXPECT_EQ(stop.destWeather(), ns::Value("小雨"));
    EXPECT_EQ(stop.destTemp(), ns::Value("19℃"));
    EXPECT_EQ(stop.sta(), ns::Value("09:00"));
    EXPECT_EQ(stop.std(), ns::Value("09:40"));
    EXPECT_EQ(stop.ata(), ns::Value("09:02"));
    // The gate is the exception to the arrival side: it goes to the departure gate.
    EXPECT_EQ(stop.deptGate(), ns::Value("12"));
    EXPECT_EQ(stop.destTimeZone(), ns::Value("+0800"));
    // Fields a stop does not describe stay unset, its own stops too.
    EXPECT_TRUE(stop.flightNo().isNil());
    EXPECT_TRUE(stop.deptCityCode().isNil());
    EXPECT_FALSE(stop.flightStopInfoList());

    // For a stop, a described member that is missing gives empty text, as with gate here. That
    // differs from a field stops do not describe, such as flightNo above, which is nil.
    const auto& bare = *m->flightStopInfoList()->at(1);
    EXPECT_EQ(bare.destCityCode(), ns::Value("WUH"));
    EXPECT_EQ(bare.flightStatus(), ns::Value(""));
    EXPECT_EQ(bare.deptGate(), ns::Value(""));
    EXPECT_FALSE(bare.isExpand());
}

}  // namespace flight_status_record_test
