/*
 * Checks how travel and activity records are built from server JSON and from local table rows, and
 * that a nested record survives archiving. The factories take an ns::Value and the expectations
 * read the getters, so the tests pin down conversion rules: which fields become integers, which
 * keep the type they came with, and which stay nil or null. The row() helper builds table rows
 * whose template services pass through the real encoder, so the row tests cover encoding and
 * decoding together.
 */
#include <gtest/gtest.h>

#include "RecordTesting.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "ZelCore/Models/TravelInfo.h"
#include "ZelCore/ZelCoreClasses.h"
#include "ns/KeyedArchiver.h"

namespace trip_records_test {

using record_testing::json;

TEST(TripRecords, TravelInfoFromTrip) {
    // An absent value and an explicit null both yield no record at all, so a caller has to test
    // the pointer before reading from it.
    EXPECT_EQ(TravelInfo::createWithData(ns::Value()), nullptr);
    EXPECT_EQ(TravelInfo::createWithData(ns::Value::null()), nullptr);

    // Flight keys and activity keys share one flat dictionary, and the factory builds a nested
    // flight record from the former. destAirportCode is read back through destCityCode(), and the
    // text "3" for remainDay comes out as the integer 3.
    auto t = TravelInfo::createWithData(json(R"({
        "flightNo": "CA1501", "deptCityCode": "PEK", "destAirportCode": "SHA", "remainDay": "3",
        "activityId": 88001, "tktNo": "999-2153456789", "coupon": "1"})"));
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->flightStatusInfoModel());
    EXPECT_EQ(t->flightStatusInfoModel()->flightNo(), ns::Value("CA1501"));
    EXPECT_EQ(t->flightStatusInfoModel()->destCityCode(), ns::Value("SHA"));
    EXPECT_EQ(t->remainDay(), 3);
    // Taken as it comes: the number stays a number.
    EXPECT_EQ(t->activityId(), ns::Value(88001));
    EXPECT_EQ(t->tktNo(), ns::Value("999-2153456789"));
    EXPECT_EQ(t->coupon(), ns::Value("1"));
    // flightNo does not fill fltno(): they are separate fields, and the one whose key is missing
    // stays nil.
    EXPECT_TRUE(t->fltno().isNil());
}

TEST(TripRecords, JourneyEntry) {
    struct Case {
        const char* entry;
        long activityId;
    };
    // Here the identifier becomes an integer whether it arrives as text or as a number, and a
    // missing key gives 0. TravelInfo differs: it hands the value back as received.
    const Case cases[] = {{R"({"activityId": "5203001"})", 5203001}, {R"({})", 0}, {R"({"activityId": 42})", 42}};
    for (const Case& c : cases) EXPECT_EQ(ActivityInfo::createWithData(json(c.entry))->activityId(), c.activityId);

    auto a = ActivityInfo::createWithData(json(R"({
        "flightNo": "MU5100", "isVisible": "1", "makeupFlag": "0", "makeUpFlag": "1", "DI": "I",
        "std": "08:00", "tktStatus": "OPEN FOR USE", "flyKilo": 1178})"));
    // Both spellings are sent with different values; "0" shows that makeupFlag is the source and
    // that makeUpFlag does not override it.
    EXPECT_EQ(a->makeUpFlag(), ns::Value("0"));
    EXPECT_EQ(a->isVisible(), 1);
    EXPECT_EQ(a->DI(), ns::Value("I"));
    EXPECT_EQ(a->flyKilo(), ns::Value(1178));
    // No empty-text substitution: missing texts stay nil.
    EXPECT_TRUE(a->coupon().isNil());
    // Without template services the list pointer itself is null. A row whose services are there
    // but unusable gives an empty list instead, so the two cases can be told apart.
    EXPECT_TRUE(a->templateService().isNil());
    EXPECT_FALSE(a->templateList());
}

// A table row whose template services encode json.
ns::Value row(std::string_view services) {
    // The column names are lower case, unlike the camel-case server keys, so these rows go through
    // createWithDBdic() rather than createWithData().
    return ns::Value::dictionary({{"activityid", 7},
                                  {"isfuture", 1},
                                  {"flightno", "CA1501"},
                                  {"templateservice", ActivityInfo::encodeTemplateService(services)}});
}

TEST(TripRecords, TemplateServiceEncoding) {
    // The byte-order mark FF FE and then "{}" in UTF-16 little-endian.
    EXPECT_EQ(ActivityInfo::encodeTemplateService("{}"), "//57AH0A");
    // The six bytes FF FE 7B 00 7D 00 fill exactly eight Base64 characters, so no padding appears.
    EXPECT_EQ(ActivityInfo::decodeTemplateService("//57AH0A"), std::optional<std::string>("{}"));
    // The emoji lies outside the basic plane and takes two UTF-16 units, so the round trip covers
    // surrogate pairs as well as Chinese text.
    const std::string text = R"({"pageId":"101003","title":"值机 ✈ 😀"})";
    EXPECT_EQ(ActivityInfo::decodeTemplateService(ActivityInfo::encodeTemplateService(text)), text);
    // A big-endian form reads as well.
    EXPECT_EQ(ActivityInfo::decodeTemplateService("/v8AewB9"), std::optional<std::string>("{}"));
}

TEST(TripRecords, TableRowDecodesTemplateServices) {
    auto a = ActivityInfo::createWithDBdic(row(R"({
        "pageId": 101005, "resultCode": 0,
        "layoutList": [{"size": 2, "category": 1, "ranking": 3, "serviceList": [
            {"serviceId": 31, "templateId": 4, "tdata": {"title": "值机", "pm": "{\"flightNo\":\"CA1501\"}"}},
            {"serviceId": 32, "templateId": 4, "tdata": {"title": "行李"}},
            {"serviceId": 33, "templateId": 4, "tdata": {"pm": "pm"}}]}]})"));
    EXPECT_EQ(a->activityId(), 7);
    EXPECT_EQ(a->isFuture(), 1);
    EXPECT_EQ(a->flightNo(), ns::Value("CA1501"));
    // pageId and resultCode come from the decoded template text, not from columns of the row.
    EXPECT_EQ(a->pageId(), ns::Value(101005));
    EXPECT_EQ(a->resultCode(), ns::Value(0));
    ASSERT_TRUE(a->templateList());
    ASSERT_EQ(a->templateList()->size(), 1u);
    const auto& services = a->templateList()->at(0)->templateServiceArray();
    ASSERT_EQ(services.size(), 3u);
    // pm travels as JSON text inside the JSON and is parsed into a dictionary on decoding, while
    // title is left alone.
    EXPECT_EQ(services[0]->tdata(), json(R"({"title": "值机", "pm": {"flightNo": "CA1501"}})"));
    EXPECT_EQ(services[1]->tdata(), json(R"({"title": "行李"})"));
    // Parameters that are not JSON stay as they are.
    EXPECT_EQ(services[2]->tdata(), json(R"({"pm": "pm"})"));
}

TEST(TripRecords, TableRowWithoutUsableTemplateServices) {
    // Empty or missing: nothing decoded.
    for (const ns::Value& services : {ns::Value(""), ns::Value()}) {
        // Starts from a usable row and overwrites one column, so that nothing else in the row can
        // explain the result.
        ns::Value r = row("{}");
        r.set("templateservice", services);
        auto a = ActivityInfo::createWithDBdic(r);
        EXPECT_FALSE(a->templateList());
        EXPECT_TRUE(a->pageId().isNil());
    }
    // Not JSON once decoded, or not an encoding at all: an empty list.
    ns::Value notBase64 = row("{}");
    // One Base64 character carries six bits, less than a byte, so nothing can be decoded from it.
    notBase64.set("templateservice", "A");
    // The last row holds valid JSON whose top level is an array, which counts as unusable just
    // like broken text.
    for (const ns::Value& r : {row("not json"), notBase64, row("[1, 2]")}) {
        auto a = ActivityInfo::createWithDBdic(r);
        ASSERT_TRUE(a->templateList());
        EXPECT_TRUE(a->templateList()->empty());
        EXPECT_TRUE(a->pageId().isNil());
        EXPECT_TRUE(a->resultCode().isNil());
    }
    auto empty = ActivityInfo::createWithDBdic(row("{}"));
    ASSERT_TRUE(empty->templateList());
    EXPECT_TRUE(empty->templateList()->empty());
}

// Records are archived by their property tables: every stored field must
// come back, nested records and stop lists included.
TEST(TripRecords, ArchiveRoundTrip) {
    // Unarchiving has to find the record classes in the registry, so registration comes before the
    // round trip.
    zelCoreRegisterClasses();
    auto t = TravelInfo::createWithData(json(R"({
        "flightNo": "CZ3101", "flyRatio": 0.25, "subId": 9, "hintContent": ["带好证件"],
        "flightStopInfoList": [{"airportCode": "CSX", "isExpand": true}],
        "remainDay": 2, "activityId": "88002", "coupon": "2"})"));
    t->setPassengerName("张三");
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(ns::Value(t));
    ASSERT_TRUE(data);
    auto back = ns::KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);
    auto copy = back->objectAs<TravelInfo>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->remainDay(), 2);
    EXPECT_EQ(copy->activityId(), ns::Value("88002"));
    EXPECT_EQ(copy->passengerName(), ns::Value("张三"));
    auto f = copy->flightStatusInfoModel();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->flightNo(), ns::Value("CZ3101"));
    // 0.25 is a power of two and exact in both float and double, so plain equality works without a
    // tolerance.
    EXPECT_EQ(f->flyRatio(), static_cast<double>(0.25f));
    EXPECT_EQ(f->subId(), 9);
    EXPECT_EQ(f->hintContentArray(), json(R"(["带好证件"])"));
    ASSERT_TRUE(f->flightStopInfoList());
    ASSERT_EQ(f->flightStopInfoList()->size(), 1u);
    // A stop's airportCode is also read back through destCityCode(), here after a trip through two
    // levels of nested records.
    EXPECT_EQ(f->flightStopInfoList()->at(0)->destCityCode(), ns::Value("CSX"));
    EXPECT_TRUE(f->flightStopInfoList()->at(0)->isExpand());
}

}  // namespace trip_records_test
