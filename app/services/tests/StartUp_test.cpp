#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "StartupBackend.h"
#include "app/services/BaseDataMap.h"
#include "app/services/ConfigMap.h"
#include "app/services/StartUpDataSource.h"
#include "app/services/StartUpManager.h"
#include "app/services/StartUpModel.h"
#include "app/services/StartUpRequest.h"
#include "app/storage/AirLineHelper.h"
#include "app/storage/AirlineIconMap.h"
#include "app/storage/CityHelper.h"
#include "app/storage/DbHelper.h"
#include "app/storage/StorageDatabase.h"
#include "app/uifoundation/BaseViewDataSource.h"
#include "ns/Dispatch.h"
#include "ns/Json.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"

namespace start_up_test {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startup_backend::installDatabases());
        ASSERT_TRUE(startup_backend::useBackend());
        defaults = ns::UserDefaults::standardUserDefaults();
    }
    static void exec(std::string_view sql) {
        DbHelper helper;
        ASSERT_TRUE(helper.openDataBase(DbHelper::kPrimaryDB));
        ASSERT_TRUE(helper.db()->executeStatements(sql)) << sql;
        helper.closeDatabase();
    }
    static bool mapHas(const char* code) { return AirlineIconMap::sharedInstance()->urlForCode(code).has_value(); }
    // Hands the manager a reply whose data part is the JSON text.
    static void reply(const std::string& pdata) {
        auto data = ns::json::parse(pdata);
        ASSERT_TRUE(data) << pdata;
        replyWith(*data);
    }
    static void replyWith(const ns::Value& pdata) {
        auto response = StartUpRequest::create()->getResponse(
            ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", pdata}})}}));
        StartUpManager::shareStartUpInstance()->handleStartUp(response);
    }
    static bool runFor(const std::function<bool()>& done, double seconds) {
        return ns::RunLoop::main().runUntil(done, seconds);
    }
    std::shared_ptr<ns::UserDefaults> defaults;
};

// Keeps every worker of the global queues busy until released, so that tasks
// queued meanwhile at default priority wait.
class PoolBlocker {
public:
    PoolBlocker() {
        for (int i = 0; i < 8; ++i)
            ns::dispatchAsync(ns::globalQueue(ns::QueuePriority::High), [gate = gate_] {
                std::unique_lock lock(gate->mutex);
                gate->cv.wait(lock, [&] { return gate->open; });
            });
    }
    ~PoolBlocker() { release(); }
    void release() {
        {
            std::lock_guard lock(gate_->mutex);
            gate_->open = true;
        }
        gate_->cv.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

TEST_F(StartUpTest, ParametersFromTablesThenFromStoredStampsAndPosition) {
    auto manager = StartUpManager::shareStartUpInstance();
    ns::Value fresh = manager->startUpParameters();
    ASSERT_TRUE(fresh["aircorpTimeStamp"].isString());
    EXPECT_EQ(fresh["aircorpTimeStamp"].asString(), *AirLineHelper().queryLargestTimeStamp());
    EXPECT_GE(fresh["aircorpTimeStamp"].longLongValue(), 1);
    EXPECT_EQ(fresh["airportTimeStamp"].asString(), *CityHelper().queryMaximumModifyTime());
    EXPECT_GE(fresh["airportTimeStamp"].longLongValue(), 1);
    EXPECT_EQ(fresh["y"].asString(), " ");
    EXPECT_EQ(fresh["x"].asString(), " ");

    defaults->setObject(ns::Value(1480000000000LL), StartUpManager::kAircorpStampKey);
    defaults->setObject(ns::Value("1470000000000"), StartUpManager::kAirportStampKey);
    defaults->setObject(ns::Value("30.229500"), "latitude");
    defaults->setObject(ns::Value("120.434000"), "longitude");
    ns::Value stored = manager->startUpParameters();
    EXPECT_TRUE(stored["aircorpTimeStamp"].isInteger());  // sent back in the reply's type
    EXPECT_EQ(stored["aircorpTimeStamp"].longLongValue(), 1480000000000LL);
    EXPECT_EQ(stored["airportTimeStamp"].asString(), "1470000000000");
    EXPECT_EQ(stored["y"].asString(), "30.229500");
    EXPECT_EQ(stored["x"].asString(), "120.434000");
}

TEST_F(StartUpTest, ReplyWritesRowsThenStoresStampsAndSwitches) {
    auto manager = StartUpManager::shareStartUpInstance();
    manager->startUp();
    ASSERT_TRUE(startup_backend::runUntil([&] {
        return !StartUpManager::getAircorpTimeStamp().isNil() && !StartUpManager::getAirportTimeStamp().isNil();
    }));
    EXPECT_EQ(StartUpManager::getAircorpTimeStamp(), ns::Value(1480000000000LL));
    EXPECT_EQ(StartUpManager::getAirportTimeStamp(), ns::Value("1480000000001"));
    EXPECT_EQ(AirLineHelper().queryByCode("ZV")->code, "ZV");
    ASSERT_TRUE(CityHelper::getCityByCode("ZVA"));
    EXPECT_EQ(CityHelper::getCityByCode("ZVA")->cityCode, "ZVA");
    EXPECT_EQ(defaults->stringForKey("proFordSwitch"), "1");
    EXPECT_EQ(defaults->stringForKey("zelFordSwitch"), "0");
    ASSERT_TRUE(manager->startUpModel());
    // The map caught up with the rows at the next rebuild; no logo, no entry.
    manager->getAirlineIconUrl();
    EXPECT_TRUE(mapHas("ZV"));
    EXPECT_FALSE(mapHas("QX"));
}

TEST_F(StartUpTest, FailedAirlineWriteKeepsItsOldStampAndMapIsRebuilt) {
    defaults->setObject(ns::Value("111"), StartUpManager::kAircorpStampKey);
    defaults->setObject(ns::Value("222"), StartUpManager::kAirportStampKey);
    exec(
        "CREATE TRIGGER no_airline_insert BEFORE INSERT ON ZEL_AIRLINE BEGIN SELECT RAISE(ABORT, 'blocked'); END;"
        "CREATE TRIGGER no_airline_update BEFORE UPDATE ON ZEL_AIRLINE BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    AirlineIconMap::sharedInstance()->replace(ns::Value::dictionary({{"OLD", "http://old/logo.png"}}));
    StartUpManager::shareStartUpInstance()->startUp();
    ASSERT_TRUE(startup_backend::runUntil([&] { return StartUpManager::getAirportTimeStamp() != ns::Value("222"); }));
    EXPECT_EQ(StartUpManager::getAirportTimeStamp(), ns::Value("1480000000001"));
    EXPECT_FALSE(AirLineHelper().queryByCode("ZV")->code);
    // Give the airline task time to have failed for sure.
    ns::RunLoop::main().runUntil([] { return false; }, 1.0);
    EXPECT_EQ(StartUpManager::getAircorpTimeStamp(), ns::Value("111"));
    EXPECT_FALSE(mapHas("OLD"));
}

TEST_F(StartUpTest, FailedCallStoresNothingAndStillRebuildsTheMap) {
    defaults->setObject(ns::Value("111"), StartUpManager::kAircorpStampKey);
    ns::Settings::shared()->setOverride("api.baseURL", "http://127.0.0.1:1/zelvane");
    AirlineIconMap::sharedInstance()->replace(ns::Value::dictionary({{"OLD", "http://old/logo.png"}}));
    auto manager = StartUpManager::shareStartUpInstance();
    manager->startUp();
    ASSERT_TRUE(startup_backend::runUntil([] { return !mapHas("OLD"); }));
    EXPECT_FALSE(manager->startUpModel());
    EXPECT_EQ(StartUpManager::getAircorpTimeStamp(), ns::Value("111"));
    EXPECT_TRUE(StartUpManager::getAirportTimeStamp().isNil());
    EXPECT_TRUE(defaults->objectForKey("proFordSwitch").isNil());
}

TEST_F(StartUpTest, StampIsStoredOnlyWhenEveryRowOfItsListWasWritten) {
    defaults->setObject(ns::Value("111"), StartUpManager::kAircorpStampKey);
    defaults->setObject(ns::Value("222"), StartUpManager::kAirportStampKey);

    // Empty lists: nothing to write, so both stamps advance.
    reply(R"({"baseDataMap": {"aircorpArray": {"lastModifyTime": 333, "resultList": []},
                               "airportArray": {"lastModifyTime": "444", "resultList": []}}})");
    EXPECT_TRUE(runFor(
        [] {
            return StartUpManager::getAircorpTimeStamp() == ns::Value(333) &&
                   StartUpManager::getAirportTimeStamp() == ns::Value("444");
        },
        5));

    // The first row of each list is refused, the last one written: the
    // stamps stay, so the next call asks for the refused rows again.
    exec(
        "CREATE TRIGGER no_aa BEFORE INSERT ON ZEL_AIRLINE WHEN NEW.Code = 'AA' BEGIN SELECT RAISE(ABORT, 'no'); END;"
        "CREATE TRIGGER no_xxa BEFORE INSERT ON ZEL_CITY WHEN NEW.CityCode = 'XXA' "
        "BEGIN SELECT RAISE(ABORT, 'no'); END;");
    reply(R"({"baseDataMap": {
        "aircorpArray": {"lastModifyTime": 555, "resultList": [
            {"airCode": "AA", "aircorpName": "甲", "modifyTime": 555, "isUse": 1},
            {"airCode": "BB", "aircorpName": "乙", "modifyTime": 555, "isUse": 1}]},
        "airportArray": {"lastModifyTime": "666", "resultList": [
            {"cityCode": "XXA", "cityName": "甲", "isUse": 1, "modifyTime": "666"},
            {"cityCode": "XXB", "cityName": "乙", "isUse": 1, "modifyTime": "666"}]}}})");
    ASSERT_TRUE(runFor([] { return AirLineHelper().queryByCode("BB")->code && CityHelper::getCityByCode("XXB"); }, 5));
    runFor([] { return false; }, 0.3);  // a stamp stored after the write would be in by now
    EXPECT_EQ(StartUpManager::getAircorpTimeStamp(), ns::Value(333));
    EXPECT_EQ(StartUpManager::getAirportTimeStamp(), ns::Value("444"));
}

// A reply listing more menu rows, airlines and airports than there are: the
// model keeps the first ones, which are written, and the stamps stay, so
// that the rest comes again.
TEST_F(StartUpTest, HugeListsAreCutAndKeepTheirOldStamps) {
    defaults->setObject(ns::Value("111"), StartUpManager::kAircorpStampKey);
    defaults->setObject(ns::Value("222"), StartUpManager::kAirportStampKey);
    auto rows = [](std::size_t n, const char* key, const char* prefix) {
        ns::Array out;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(ns::Value::dictionary(
                {{key, prefix + std::to_string(100000 + i)}, {"cityName", "城"}, {"aircorpName", "航"}, {"isUse", 1}}));
        return ns::Value(std::move(out));
    };
    ns::Array menu(5000, ns::Value::dictionary({{"title", "菜单"}, {"icon", "x"}, {"url", "http://x"}}));
    replyWith(ns::Value::dictionary(
        {{"configMap", ns::Value::dictionary({{"zelvaneSlidingMenuInfoList", ns::Value(std::move(menu))}})},
         {"baseDataMap",
          ns::Value::dictionary(
              {{"aircorpArray", ns::Value::dictionary({{"lastModifyTime", 333},
                                                       {"resultList", rows(BaseDataMap::kMaxAirlines + 9, "airCode", "A")}})},
               {"airportArray",
                ns::Value::dictionary({{"lastModifyTime", "444"},
                                       {"resultList", rows(BaseDataMap::kMaxAirports + 9, "cityCode", "C")}})}})}}));
    auto model = StartUpManager::shareStartUpInstance()->startUpModel();
    ASSERT_TRUE(model && model->configMap && model->baseDataMap);
    const struct {
        const char* what;
        std::size_t kept, limit;
    } cases[] = {
        {"menu rows", model->configMap->zelvaneSlidingMenuInfoList.size(), ConfigMap::kMaxMenuRows},
        {"airlines", model->baseDataMap->aircorpArray->size(), BaseDataMap::kMaxAirlines},
        {"airports", model->baseDataMap->airportArray->size(), BaseDataMap::kMaxAirports},
    };
    for (const auto& c : cases) EXPECT_EQ(c.kept, c.limit) << c.what;
    const std::string lastAirline = "A" + std::to_string(100000 + BaseDataMap::kMaxAirlines - 1);
    const std::string lastAirport = "C" + std::to_string(100000 + BaseDataMap::kMaxAirports - 1);
    ASSERT_TRUE(runFor(
        [&] { return AirLineHelper().queryByCode(lastAirline)->code && CityHelper::getCityNameByCode(lastAirport); }, 20));
    EXPECT_FALSE(CityHelper::getCityNameByCode("C" + std::to_string(100000 + BaseDataMap::kMaxAirports)));
    runFor([] { return false; }, 0.3);  // a stamp stored after the write would be in by now
    EXPECT_EQ(StartUpManager::getAircorpTimeStamp(), ns::Value("111"));
    EXPECT_EQ(StartUpManager::getAirportTimeStamp(), ns::Value("222"));
}

TEST_F(StartUpTest, EachWriteTaskKeepsTheListsOfItsOwnReply) {
    {
        PoolBlocker blocker;
        reply(R"({"baseDataMap": {"aircorpArray": {"lastModifyTime": 777, "resultList": [
            {"airCode": "AC", "aircorpName": "丙", "modifyTime": 777, "isUse": 1}]}}})");
        // A second reply replaces the manager's model before the first one's task runs.
        StartUpManager::shareStartUpInstance()->handleStartUp(nullptr);
        EXPECT_FALSE(StartUpManager::shareStartUpInstance()->startUpModel());
    }
    EXPECT_TRUE(runFor([] { return StartUpManager::getAircorpTimeStamp() == ns::Value(777); }, 5));
    EXPECT_EQ(AirLineHelper().queryByCode("AC")->code, "AC");
}

TEST_F(StartUpTest, FailedCallReachesTheBlockWithItsErrorThroughTheDataSourceBase) {
    ns::Settings::shared()->setOverride("api.baseURL", "http://127.0.0.1:1/zelvane");
    auto dataSource = StartUpDataSource::create();
    EXPECT_TRUE(std::dynamic_pointer_cast<BaseViewDataSource>(dataSource));
    bool called = false;
    std::shared_ptr<BaseResponse> heardResponse;
    std::optional<ns::Error> heardError;
    dataSource->getStartUpInfo(StartUpRequest::create(), [&](const std::shared_ptr<BaseResponse>& response,
                                                             const std::optional<ns::Error>& error) {
        called = true;
        heardResponse = response;
        heardError = error;
    });
    ASSERT_TRUE(startup_backend::runUntil([&] { return called; }));
    EXPECT_FALSE(heardResponse);
    EXPECT_TRUE(heardError);
}

TEST(StartUpRecords, EmptyAndPartialDataParts) {
    auto empty = StartUpModel::createWithData(ns::Value::emptyDictionary());
    ASSERT_TRUE(empty->configMap);
    ASSERT_TRUE(empty->baseDataMap);
    EXPECT_EQ(empty->configMap->arcFlag, 0);
    EXPECT_TRUE(empty->configMap->zelvaneSlidingMenuInfoList.empty());
    EXPECT_FALSE(empty->configMap->upgrade);
    EXPECT_FALSE(empty->baseDataMap->aircorpArray);
    EXPECT_TRUE(empty->configMap->proFordSwitch.isAbsent());

    auto partial = StartUpModel::createWithData(ns::Value::dictionary(
        {{"configMap", ns::Value::dictionary({{"arc_flag", "2"}, {"arcFlag", 5}, {"openFireIp", "172.16.3.4"}})},
         {"baseDataMap", ns::Value::dictionary({{"aircorpArray", ns::Value::dictionary({{"lastModifyTime", 42}})}})}}));
    EXPECT_EQ(partial->configMap->arcFlag, 2);
    EXPECT_EQ(partial->configMap->openFireIp, 172);
    ASSERT_TRUE(partial->baseDataMap->aircorpArray);
    EXPECT_TRUE(partial->baseDataMap->aircorpArray->empty());
    EXPECT_EQ(partial->baseDataMap->lastModifyTimeAircorp, ns::Value(42));
    EXPECT_FALSE(partial->baseDataMap->airportArray);
}

TEST(StartUpRecords, ReplyWithoutDataPartIsAnError) {
    auto request = StartUpRequest::create();
    auto noData = std::dynamic_pointer_cast<StartUpResponse>(
        request->getResponse(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}})}})));
    ASSERT_TRUE(noData);
    ASSERT_TRUE(noData->error());
    EXPECT_EQ(noData->error()->code(), -999);
    EXPECT_FALSE(noData->startUpModel);
}

}  // namespace start_up_test
