/*
 * Builds the game records from JSON objects and, in one case, through the class registry and
 * key-value setters, then checks the typed fields. Numbers and digit strings must give the same
 * value, nested objects become records of their own, and absent ones leave an empty pointer. The
 * cases also cover the derived answers, such as the airline code and whether a flight has taken
 * off.
 */
#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/games/GameModels.h"
#include "ns/Json.h"

namespace {

// The parse result is dereferenced unchecked, so the text has to be valid JSON.
ns::Value json(const char* text) { return *ns::json::parse(text); }

TEST(GameModels, FlightFilledByNameNumbersAndDigitStringsAlike) {
    appRegisterClasses();
    auto a = FlightInfoModel::withObject(json(
        R"({"flightNo":"HU7601","activityId":"123","deptTimeStamp":90000000,"delayTime":-5,"hasAttend":1,"unknownKey":7})"));
    auto b = FlightInfoModel::withObject(json(R"({"activityId":123,"takeOffTime":null})"));
    EXPECT_EQ(a->flightNo, "HU7601");
    EXPECT_EQ(a->activityId, 123);
    EXPECT_EQ(b->activityId, 123);
    // 90000000 ms is exactly 25 hours.
    EXPECT_EQ(a->deptTimeStamp / 3600000, 25);
    EXPECT_EQ(a->delayTime, -5);
    EXPECT_EQ(a->hasAttend, 1);
    EXPECT_FALSE(a->valueForKey("unknownKey").exists());
    EXPECT_EQ(a->airlineCode(), "HU");
    // The code is the first two characters, so a number shorter than that gives an empty one.
    EXPECT_EQ(FlightInfoModel::withObject(json(R"({"flightNo":"H"})"))->airlineCode(), "");
}

TEST(GameModels, TakenOffOnlyWithARealTime) {
    // The words "null" and "(null)" count as no time, like an empty or absent field. The raw
    // string with the x delimiter is needed because its text contains a bracket followed by a
    // quote, which would end a plain one.
    const std::pair<const char*, bool> cases[] = {
        {R"({})", false},
        {R"({"takeOffTime":""})", false},
        {R"({"takeOffTime":"null"})", false},
        {R"x({"takeOffTime":"(null)"})x", false},
        {R"({"takeOffTime":"08:12"})", true},
    };
    for (const auto& [object, takenOff] : cases)
        EXPECT_EQ(FlightInfoModel::withObject(json(object))->hasTakenOff(), takenOff) << object;
}

TEST(GameModels, EntranceReplyAsOneRecord) {
    appRegisterClasses();
    auto m = MainDelayModel::withObject(json(R"({
        "flightInfo": {"flightNo": "CA1501", "delayTime": "1500000"},
        "delayGuess": {"guessFlag": 5, "numPerMin": "10", "limitedNum": 300},
        "delayPredict": {"predictFlag": 1, "recommends": [{"flightNo": "MU5101"}]},
        "resultBar": "昨日CA1501延误45分钟", "activityFlag": 1})"));
    // Stops the test here if a nested record is missing, as the lines below dereference all three.
    ASSERT_TRUE(m->flightInfo && m->delayGuess && m->delayPredict);
    EXPECT_EQ(m->flightInfo->delayTime, 1500000);
    EXPECT_EQ(m->delayGuess->numPerMin, 10);
    EXPECT_FLOAT_EQ(m->delayGuess->discount, 0);  // absent: stays 0
    EXPECT_EQ(m->delayPredict->recommends.size(), 1u);
    EXPECT_EQ(m->resultBar, "昨日CA1501延误45分钟");
    // Absent objects leave no record.
    EXPECT_FALSE(MainDelayModel::withObject(json("{}"))->flightInfo);
}

TEST(GameModels, EmptyFlightFilledThroughItsSetters) {
    appRegisterClasses();
    const ns::Class* cls = ns::Class::named("FlightInfoModel");
    ASSERT_TRUE(cls);
    // The instance comes back as a general object, filled by key; the cast below proves that its
    // real type is the flight model.
    auto o = cls->createInstance();
    EXPECT_TRUE(o->setValueForKey("flightNo", ns::Value("HU7601")));
    EXPECT_TRUE(o->setValueForKey("deptAirportCode", ns::Value("PEK")));
    auto f = std::dynamic_pointer_cast<FlightInfoModel>(o);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->deptAirportCode, "PEK");
}

}  // namespace
