// The passenger record: absent is not empty, and who counts as checked in.

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/checkin/PassengerInfo.h"
#include "ns/Value.h"

namespace checkin_record_test {

// Checks how a passenger record takes its fields from a reply and how it judges the result code. A
// missing key and a null both leave a field without a value, while an empty string is kept as a
// value, so later code can tell the two apart. Each test registers the app's classes first and
// then fills a new record through takeKey or takeKeys, with no screen or server involved.
TEST(PassengerRecord, AReplyEntryWithoutAKeyLeavesItsFieldAbsent) {
    appRegisterClasses();
    auto p = PassengerInfo::create();
    p->takeKeys(ns::Value::dictionary({{"tktNum", "880-2153400021"}, {"coupon", 1}, {"ffpNum", ""}, {"paSeatNum", ns::Value::null()}}),
                {"tktNum", "coupon", "ffpNum", "paSeatNum", "errorDes"});
    EXPECT_EQ(p->tktNum, "880-2153400021");
    EXPECT_EQ(p->coupon, "1");           // a number is taken as its text
    EXPECT_EQ(p->ffpNum, std::string());  // present and empty
    EXPECT_FALSE(p->paSeatNum);           // null
    EXPECT_FALSE(p->errorDes);            // missing
    EXPECT_FALSE(p->isEboardingPassSupport);
    p->takeKey("isEboardingPassSupport", ns::Value::dictionary({{"isEboardingPassSupport", true}}), "isEboardingPassSupport");
    EXPECT_TRUE(p->isEboardingPassSupport);
    // The first argument names the record's field and the last one the reply's key, which lets a
    // reply use another name for the same field.
    p->takeKey("flightNum", ns::Value::dictionary({{"fltno", "HU7601"}}), "fltno");
    EXPECT_EQ(p->flightNum, "HU7601");
}

TEST(PassengerRecord, CheckedInOnlyForAPresentCodeOfDigitsWorthZero) {
    appRegisterClasses();
    // The whole text must be digits with the value zero, apart from spaces around it. "00" passes,
    // "01" is worth one, and "0x" fails although a lenient parse would stop at its leading zero.
    struct Case {
        ns::Value code;
        bool succeeded;
    } cases[] = {{ns::Value("0"), true},  {ns::Value("00"), true},  {ns::Value(" 0 "), true}, {ns::Value(0), true},
                 {ns::Value("1"), false}, {ns::Value("01"), false}, {ns::Value("x"), false}, {ns::Value(""), false},
                 {ns::Value("0x"), false}, {ns::Value(), false},    {ns::Value::null(), false}};
    for (const auto& c : cases) {
        auto p = PassengerInfo::create();
        // A default Value stands for a missing key, so it gets an empty dictionary. A null is nil
        // as well, but it has to go in under its key to test the other way of being absent.
        p->takeKeys(c.code.isNil() && !c.code.isNull() ? ns::Value::emptyDictionary()
                                                        : ns::Value::dictionary({{"resultCode", c.code}}),
                    {"resultCode"});
        EXPECT_EQ(p->succeeded(), c.succeeded) << ns::Value(c.code).stringValue();
    }
}

}  // namespace checkin_record_test
