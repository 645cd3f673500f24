// The home configuration source and its cache, and the list data sources'
// failure rules.
#include "HomeTestSupport.h"
#include "ZelCore/Models/GetHomePageConfigureResponse.h"
#include "ZelCore/Models/GetHomepageConfigureInfoRequest.h"
#include "ZelCore/Models/GetServiceListRequest.h"
#include "ZelCore/Models/GetServiceListResponse.h"
#include "ZelCore/Models/GetToolsBoxConfigureInfoRequest.h"
#include "ZelCore/Models/ServiceListLayoutModel.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Network/ZelService.h"
#include "app/home/HomepageDataSource.h"
#include "app/home/TemplateListDataSource.h"
#include "app/home/ServiceListViewController.h"
#include "app/storage/LocalDataManager.h"
#include "ns/URLConnection.h"
#include "ns/UserDefaults.h"

namespace home_data_test {

using home_testing::HomeTest;

// The two arguments of one callback. Both can be empty at once: that is what a list source reports
// when it fails before its first reply.
struct Heard {
    std::shared_ptr<BaseResponse> response;
    std::optional<ns::Error> error;
};

// Builds a service as it would look after its call, so the tests can hand it straight to a
// source's finish, fail or cancel method. Failures and cancels leave the data out.
std::shared_ptr<ZelService> call(long api, ns::Value data = ns::Value()) {
    auto s = ZelService::create();
    s->setServiceType(api);
    s->setLoadingStyle(0);
    s->setData(std::move(data));
    return s;
}

// Without pdata the key is left out altogether, so reply(0) is a success code with no data, which
// is a different case from a success with an empty dictionary.
ns::Value reply(int code, ns::Value pdata = ns::Value()) {
    ns::Value presp = ns::Value::dictionary({{"perrcode", code}, {"perrmsg", code ? "服务忙" : ""}});
    if (pdata.exists()) presp.set("pdata", std::move(pdata));
    return ns::Value::dictionary({{"presp", presp}});
}

class HomeData : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        source = HomepageDataSource::create();
        source->requestModel = GetHomepageConfigureInfoRequest::create();
        source->callBackBlock = [this](const auto& r, const auto& e) { heard.push_back({r, e}); };
    }
    // Gives null for a missing response, for one of another type and for one without a model, so a
    // false result covers all three.
    std::shared_ptr<HomepageConfigureInfoModel> modelOf(const Heard& h) {
        auto r = std::dynamic_pointer_cast<GetHomePageConfigureResponse>(h.response);
        return r ? r->homepageConfigureInfoModel() : nullptr;
    }
    // 224 is the number this source accepts; a later test sends the same body under 225 and hears
    // nothing.
    void finish(ns::Value data) { source->serviceDidFinishLoad(call(224, std::move(data))); }

    std::shared_ptr<HomepageDataSource> source;
    std::vector<Heard> heard;
};

TEST_F(HomeData, RepliesFailuresAndTheCache) {
    const auto replies = sampleReplies("API_HOMEPAGE_GETCONFIGURE");
    // The samples are picked by position below (0, 2 and the last), so a changed sample set should
    // stop the test here.
    ASSERT_EQ(replies.size(), 10u);
    const ns::Value& good = replies.back();

    // No cache yet; a transport failure gives the logged-out default.
    EXPECT_FALSE(source->getHomepageConfigureCacheData());
    source->serviceDidFailLoadWithError(call(224),
                                        std::make_shared<ns::Error>(ns::kURLErrorDomain, ns::kURLErrorTimedOut));
    // The failure reaches the callback as an ordinary response without an error. The default it
    // carries is not written to the cache, as the last check of this step shows.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].error);
    ASSERT_TRUE(modelOf(heard[0]));
    EXPECT_EQ(modelOf(heard[0])->layoutList().front()->templateServiceArray().front()->tdata()["title"],
              ns::Value("未登录广告位"));
    EXPECT_FALSE(source->getHomepageConfigureCacheData());

    // A good reply is kept; an error reply after it leaves the cache alone.
    finish(good);
    ASSERT_TRUE(source->getHomepageConfigureCacheData());
    finish(replies[2]);
    // The three entries are the transport failure, the good reply and the error reply, so heard[2]
    // is the refused one.
    ASSERT_EQ(heard.size(), 3u);
    ASSERT_TRUE(heard[2].error);
    EXPECT_EQ(heard[2].error->code(), 2001);
    EXPECT_FALSE(modelOf(heard[2]));
    finish(reply(0));  // no "pdata"
    EXPECT_EQ(heard.back().error->code(), -999);
    // Its data without its code is no configuration to keep or show.
    ns::Value noCode = replies[0];
    // The change is made to a copy. Unlike a reply with a bad code, this one is otherwise
    // complete, so the missing code alone must cause the refusal.
    noCode.mutableDictionary()["presp"].remove("perrcode");
    finish(noCode);
    ASSERT_TRUE(heard.back().error);
    EXPECT_FALSE(heard.back().response);
    // Three refused replies have come since the good one. The future trip checked below shows that
    // the cache still holds that good reply.
    auto cached = source->getHomepageConfigureCacheData();
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->isHaveFutureTrip());
    // Parsed anew every time.
    EXPECT_NE(source->getHomepageConfigureCacheData(), cached);

    // A cancel hands the reply model kept last and no error.
    auto kept = source->responseModel;
    source->serviceDidCancelLoad(call(224));
    EXPECT_EQ(heard.back().response, kept);
    EXPECT_FALSE(heard.back().error);

    // Logout forgets the cached trip of the user before.
    LocalDataManager::logout();
    EXPECT_FALSE(source->getHomepageConfigureCacheData());
    // The stored key is checked as well as the getter, so the entry itself must be gone and not
    // merely be refused on reading.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey(HomepageDataSource::kCacheKey).exists());
}

TEST_F(HomeData, TheKeptReplyHoldsWhatTheHomeShowsOfEachList) {
    finish(reply(0, ns::Value::dictionary({{"adverts", ns::Value(ns::Array(20000, ns::Value::dictionary(
                                                                                  {{"title", "五一出行季"}})))}})));
    const ns::Value kept = ns::UserDefaults::standardUserDefaults()->objectForKey(HomepageDataSource::kCacheKey);
    // Read from the stored value, not from the model: the cut is made before saving, and the
    // envelope round the data is saved with it.
    EXPECT_EQ(kept["presp"]["pdata"]["adverts"].count(), HomepageDataSource::kMostStoredItems);
}

TEST_F(HomeData, AReplyOfAnotherServiceIsNotTaken) {
    finish(reply(0, ns::Value::emptyDictionary()));
    const std::size_t n = heard.size();
    // The body is the one accepted just before under 224, so the number is the only reason to drop
    // it.
    source->serviceDidFinishLoad(call(225, reply(0, ns::Value::emptyDictionary())));
    EXPECT_EQ(heard.size(), n);
}

TEST_F(HomeData, ListSourcesHandBackTheirLastReplyAfterAFailure) {
    auto tools = ToolsBoxDataSource::create();
    std::vector<Heard> got;
    tools->requestModel = GetToolsBoxConfigureInfoRequest::create();
    tools->callBackBlock = [&](const auto& r, const auto& e) { got.push_back({r, e}); };
    // Nothing before the first reply.
    tools->serviceDidFailLoadWithError(call(363), nullptr);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].response);
    EXPECT_FALSE(got[0].error);
    // A reply of another service is not the tool box's.
    tools->serviceDidFinishLoad(call(225, sampleReplies("API_TOOLSBOX_GETCONFIGURE").back()));
    EXPECT_EQ(got.size(), 1u);
    tools->serviceDidFinishLoad(call(363, sampleReplies("API_TOOLSBOX_GETCONFIGURE").back()));
    // One reply may call back more than once, so the test asks for at least one further entry and
    // works with the last.
    ASSERT_GE(got.size(), 2u);
    auto first = got.back().response;
    ASSERT_TRUE(first);
    tools->serviceDidCancelLoad(call(363));
    EXPECT_EQ(got.back().response, first);
    EXPECT_FALSE(got.back().error);
}

TEST_F(HomeData, TheServiceListSendsItsInputAsJsonText) {
    auto screen = ServiceListViewController::create();
    screen->setInputData(ns::Value::dictionary({{"flightNo", "CA1501"}}));
    ASSERT_TRUE(screen->getServiceListRequest());
    const ns::Value params = screen->getServiceListRequest()->transformRequestToDic();
    ASSERT_EQ(params.count(), 1u);
    // The input travels as one JSON text and not as a nested dictionary, so {"flightNo": "CA1501"}
    // becomes a string under a single key.
    EXPECT_EQ(params["templatePM"], ns::Value("{\"flightNo\":\"CA1501\"}"));
    // Without input nothing is requested.
    EXPECT_FALSE(ServiceListViewController::create()->getServiceListRequest());
}

}  // namespace home_data_test
