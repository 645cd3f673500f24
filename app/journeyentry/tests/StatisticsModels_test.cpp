/*
 * Checks how statistics replies are judged and turned into records, first on hand-built values and
 * then through real request calls. The opening test passes reply envelopes to the success check,
 * and the next passes dictionaries straight to the record factories. The last one logs in, sends
 * three requests and runs the clock until one receiver has been handed three records. The models
 * report to a delegate instead of returning a result, so that receiver is where the outcome of a
 * request can be seen.
 */
#include <gtest/gtest.h>

#include "app/journey/tests/JourneyTestSupport.h"
#include "app/journeyentry/FlightStaticsModel.h"
#include "app/journeyentry/FlightStatusModel.h"
#include "app/journeyentry/FlightYearStatics.h"
#include "app/journeyentry/S2cTripStat.h"
#include "app/journeyentry/StatisticsReply.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/testing/ServicesTest.h"
#include "ns/Clock.h"

namespace statistics_models_test {

// A nil pdata leaves the key out, so that a reply without the member can be told from one whose
// member has the wrong type.
ns::Value reply(const ns::Value& code, const ns::Value& pdata) {
    ns::Value presp = ns::Value::dictionary({{"perrcode", code}, {"perrmsg", ns::Value("x")}});
    if (!pdata.isNil()) presp.set("pdata", pdata);
    return ns::Value::dictionary({{"presp", presp}});
}

// Success needs both a numeric perrcode of 0 and a dictionary under pdata. The rows from the
// server error to the missing pdata break one of the two at a time: 3661 comes with a good pdata,
// the list comes with a good code. The text "0" is refused here, although the models below do read
// numbers from text.
TEST(StatisticsReply, OnlyAPlainSuccessWithAnObjectCounts) {
    const struct {
        const char* name;
        ns::Value reply;
        bool success;
    } cases[] = {
        {"success", reply(ns::Value(0), ns::Value::emptyDictionary()), true},
        {"server error", reply(ns::Value(3661), ns::Value::emptyDictionary()), false},
        {"code as text", reply(ns::Value("0"), ns::Value::emptyDictionary()), false},
        {"no code", reply(ns::Value(), ns::Value::emptyDictionary()), false},
        {"null pdata", reply(ns::Value(0), ns::Value::null()), false},
        {"list pdata", reply(ns::Value(0), ns::Value::emptyArray()), false},
        {"no pdata", reply(ns::Value(0), ns::Value()), false},
        {"no presp", ns::Value::emptyDictionary(), false},
    };
    // A failed EXPECT does not stop the loop, so the row's name is printed to tell which case it
    // was.
    for (const auto& c : cases) EXPECT_EQ(statistics_reply::successData(c.reply).has_value(), c.success) << c.name;
}

TEST(StatisticsModels, MembersAreCoercedAsTheyCome) {
    auto status = FlightStatusModel::createWithDic(ns::Value::dictionary(
        {{"status", ns::Value("2")}, {"percent", ns::Value(85.3)}, {"airlineCountMap", ns::Value::dictionary({{"CA", 5}})}}));
    EXPECT_EQ(status->status, 2);
    // The number has to come out as the short text "85.3", not with the digits of its binary form
    // such as 85.299999999999997.
    EXPECT_EQ(status->percent, "85.3");
    EXPECT_EQ(status->airlineCountMap["CA"].intValue(), 5);
    EXPECT_EQ(FlightStatusModel::createWithDic(ns::Value::dictionary({{"status", ns::Value(2)}}))->status, 2);
    auto empty = FlightStatusModel::createWithDic(ns::Value::emptyDictionary());
    EXPECT_TRUE(empty->percent.empty());
    EXPECT_TRUE(empty->years.empty());
    EXPECT_EQ(empty->status, 0);

    auto period = FlightStaticsModel::createWithDic(ns::Value::dictionary(
        {{"description", ns::Value("A")},
         {"desc", ns::Value("B")},
         {"aircompanies", ns::Value::array({ns::Value::dictionary({{"companyCode", "CA"}, {"times", 3}}),
                                            ns::Value("not an object"),
                                            ns::Value::dictionary({{"companyCode", "MU"}, {"times", "1"}})})},
         {"cities", ns::Value::null()},
         {"triptotaltime", ns::Value("560")}}));
    // Both keys are given, so "A" shows that description wins over desc.
    EXPECT_EQ(period->desc, "A");
    // Three entries give two records: the text in the middle is dropped and MU moves up to index
    // 1. ASSERT is needed because the lines below index the list.
    ASSERT_EQ(period->aircompanies.size(), 2u);
    EXPECT_EQ(period->aircompanies[0]->companyCode, "CA");
    EXPECT_EQ(period->aircompanies[0]->times, 3);
    EXPECT_EQ(period->aircompanies[1]->times, 1);
    EXPECT_TRUE(period->cities.empty());
    EXPECT_EQ(period->triptotaltime, 560);

    auto year = FlightYearStatics::createWithDic(
        ns::Value::dictionary({{"thisYear", ns::Value("2026")}, {"describeMessage", ns::Value::array({"a", 2})}}));
    EXPECT_EQ(year->thisYear, 2026);
    // List entries are turned into text one by one, so the number 2 arrives as "2".
    EXPECT_EQ(year->describeMessage, (std::vector<std::string>{"a", "2"}));

    // The members are filled in declaration order; the second one, 125, is what must appear under
    // triptotaltime.
    const S2cTripStat stat{3, 125, 2400};
    EXPECT_EQ(stat.proxyForJson()["triptotaltime"].intValue(), 125);
}

// Takes the answers of three models. Each callback only stores what it is given, so a null pointer
// means that answer has not come yet.
class Receiver : public FlightStatusModelDelegate, public FlightYearStaticsDelegate, public FlightStaticsModelDelegate {
public:
    void flightStatusStaticsRequestSuccess(const std::shared_ptr<FlightStatusModel>& m) override { status = m; }
    void flightYearStaticsRequestSuccess(const std::shared_ptr<FlightYearStatics>& m) override { year = m; }
    void flightStaticsRequestSuccess(const std::shared_ptr<FlightStaticsModel>& m) override { period = m; }
    std::shared_ptr<FlightStatusModel> status;
    std::shared_ptr<FlightYearStatics> year;
    std::shared_ptr<FlightStaticsModel> period;
};

class StatisticsRequests : public journey_testing::JourneyTest {};

TEST_F(StatisticsRequests, EachModelSendsItsCallAndHandsANewRecord) {
    logIn();
    auto receiver = std::make_shared<Receiver>();
    auto status = FlightStatusModel::create();
    status->setDelegate(receiver);
    status->flightStatusStaticsRequest();
    auto year = FlightYearStatics::create();
    year->setDelegate(receiver);
    year->flightYearStaticsRequest();
    auto period = FlightStaticsModel::create();
    period->setDelegate(receiver);
    // The end comes before the start: 20 must be sent as endTime and 10 as startTime, which the
    // checks on the envelope confirm.
    period->flightStaticsRequestWithEndTime(20, 10, 1);
    // The three answers may come in any order, so the wait is for all of them. ASSERT stops the
    // test here, as the next lines dereference the pointers.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return receiver->status && receiver->year && receiver->period; }, 20));
    // The delegate gets a record of its own, not the model that made the request.
    EXPECT_NE(receiver->status, status);
    EXPECT_EQ(receiver->status->percent, "85.3");
    EXPECT_EQ(receiver->year->describeMessage.size(), 3u);
    EXPECT_GT(receiver->year->thisYear, 2000);
    EXPECT_EQ(receiver->period->aircompanies.size(), 3u);
    // The request model itself stays empty.
    EXPECT_TRUE(status->percent.empty());
    const auto sent = posted("API_MYJOURNEY_STATICS");
    ASSERT_EQ(sent.size(), 1u);
    // The numbers passed to the request travel as text.
    EXPECT_EQ(sent[0].envelope["rparams"]["endTime"], ns::Value("20"));
    EXPECT_EQ(sent[0].envelope["rparams"]["startTime"], ns::Value("10"));
    EXPECT_EQ(sent[0].envelope["rparams"]["userAuthenConfig"], ns::Value("1"));
}

}  // namespace statistics_models_test
