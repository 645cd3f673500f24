/*
 * Feeds JSON replies to the records of the home page, the tool box and the service list, and
 * checks the layouts the program supplies itself. sectionsOf reduces a model's layout to plain
 * numbers and ids, so one comparison with kReplacement or kDefault covers the order and contents
 * of the sections. The replacement layout stands in when a reply brings no usable layout, while
 * the default one comes from a response made without a reply. Host overrides are set on the shared
 * settings before the default responses are built.
 */
#include <gtest/gtest.h>

#include "RecordTesting.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/GetHomePageConfigureResponse.h"
#include "ZelCore/Models/GetHomepageConfigureInfoRequest.h"
#include "ZelCore/Models/GetServiceListRequest.h"
#include "ZelCore/Models/GetServiceListResponse.h"
#include "ZelCore/Models/GetToolsBoxConfigureInfoRequest.h"
#include "ZelCore/Models/GetToolsBoxConfigureResponse.h"
#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/ServiceListLayoutModel.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "ZelCore/Models/ToolsBoxConfigureInfoModel.h"
#include "ZelCore/Models/ToolsBoxItemModel.h"
#include "ZelCore/Models/TravelInfo.h"
#include "ns/Json.h"
#include "ns/Settings.h"

namespace home_configure_records_test {

using record_testing::json;
using record_testing::reply;

// Each section as (size, category, ranking) and the ids of its services.
struct Section {
    long size, category, ranking;
    std::vector<long> serviceIds;
    // EXPECT_EQ on vectors of sections needs this. It compares all four members, so the order of
    // the service ids counts too.
    bool operator==(const Section&) const = default;
};

// Walks the layout in the model's own order, without sorting by ranking, so a section or service
// that moves makes the comparison fail.
std::vector<Section> sectionsOf(const HomepageConfigureInfoModel& m) {
    std::vector<Section> out;
    for (const auto& layout : m.layoutList()) {
        Section s{layout->size(), layout->category(), layout->ranking(), {}};
        for (const auto& service : layout->templateServiceArray()) s.serviceIds.push_back(service->serviceId());
        out.push_back(s);
    }
    return out;
}

const std::vector<Section> kReplacement = {{2, 2, 3, {1, 6}}, {1, 1, 1, {7}}};
// The tests below reach services by their position here: [0][0] is the advert, service 25, whose
// contents depend on the type asked for, and [3][0] is service 7.
const std::vector<Section> kDefault = {{1, 1, 9, {25}}, {2, 2, 3, {1, 9}}, {2, 2, 2, {10, 12}}, {1, 1, 1, {7}}};

TEST(HomeConfigureRecords, ReplacementLayout) {
    // Each input leaves the model without a usable layout: no key, text that isn't JSON, an empty
    // list, no list, a list of the wrong type, a number. The last holds a well-formed section, but
    // as a dictionary where JSON text is expected, so service 99 must not appear.
    const char* cases[] = {
        R"({})",
        R"({"templateService": "not json"})",
        R"({"templateService": "{\"layoutList\": []}"})",
        R"({"templateService": "{\"pageId\": 101003}"})",
        R"({"templateService": "{\"layoutList\": \"x\"}"})",
        R"({"templateService": 12})",
        R"({"templateService": {"layoutList": [{"serviceList": [{"serviceId": 99}]}]}})",
    };
    for (const char* data : cases) {
        SCOPED_TRACE(data);
        auto m = HomepageConfigureInfoModel::createWithData(json(data));
        EXPECT_EQ(sectionsOf(*m), kReplacement);
    }
    auto m = HomepageConfigureInfoModel::createWithData(json("{}"));
    // The second service of the first section, id 6 in kReplacement. sectionsOf leaves out a
    // service's template, ranking and tdata, so they are checked here.
    const auto& guess = m->layoutList()[0]->templateServiceArray()[1];
    EXPECT_EQ(guess->templateId(), 1);
    EXPECT_EQ(guess->ranking(), 8);
    EXPECT_EQ(guess->tdata()["title"], ns::Value("延误猜一猜"));
    EXPECT_EQ(guess->tdata()["pm"], ns::Value(""));
}

TEST(HomeConfigureRecords, ServerLayoutAndTrip) {
    // templateService is JSON text inside the JSON reply, hence the escaped quotes. Some numbers
    // arrive as text, such as "3", "7" and "41", and must come out as numbers.
    auto m = HomepageConfigureInfoModel::createWithData(json(R"({
        "haveUnreadMsg": "3", "isHaveFutureTrip": true,
        "templateService": "{\"pageId\":101003,\"layoutList\":[{\"size\":1,\"category\":4,\"ranking\":\"7\",\"serviceList\":[{\"serviceId\":\"41\",\"templateId\":5,\"ranking\":2,\"resultCode\":0,\"tdata\":{\"title\":\"值机\",\"ju\":\"\"}}]},{\"serviceList\":[]}]}",
        "tripFlightInfo": {"flightNo": "CA1501", "remainDay": 1, "itemList": [{"name": "值机"}]}})"));
    EXPECT_EQ(m->haveUnreadMsg(), 3);
    EXPECT_TRUE(m->isHaveFutureTrip());
    // The second section brings only an empty serviceList. It is kept, with 0 for each missing
    // number, and no replacement layout appears.
    EXPECT_EQ(sectionsOf(*m), (std::vector<Section>{{1, 4, 7, {41}}, {0, 0, 0, {}}}));
    EXPECT_EQ(m->layoutList()[0]->templateServiceArray()[0]->tdata(), json(R"({"title": "值机", "ju": ""})"));
    ASSERT_TRUE(m->travelInfo());
    EXPECT_EQ(m->travelInfo()->flightStatusInfoModel()->flightNo(), ns::Value("CA1501"));
    EXPECT_EQ(m->travelFunctionArray(), json(R"([{"name": "值机"}])"));

    // The flag alone isn't enough: without tripFlightInfo the model reports no future trip, even
    // though the reply says true.
    auto noTrip = HomepageConfigureInfoModel::createWithData(json(R"({"isHaveFutureTrip": true})"));
    EXPECT_FALSE(noTrip->isHaveFutureTrip());
    EXPECT_FALSE(noTrip->travelInfo());
    EXPECT_TRUE(noTrip->travelFunctionArray().isNil());
}

// A reply listing thousands of sections, services or trip items: the home
// keeps the first ones, so its page is built in moments.
TEST(HomeConfigureRecords, HugeListsAreCutToWhatTheHomeCanShow) {
    const ns::Value service =
        ns::Value::dictionary({{"serviceId", 1}, {"templateId", 1}, {"tdata", ns::Value::dictionary({})}});
    ns::Value services = ns::Value::emptyArray();
    for (int i = 0; i < 40; ++i) services.append(service);
    ns::Value sections = ns::Value::emptyArray();
    for (int i = 0; i < 300; ++i) sections.append(ns::Value::dictionary({{"size", 2}, {"serviceList", services}}));
    ns::Value items = ns::Value::emptyArray();
    for (int i = 0; i < 100; ++i) items.append(ns::Value::dictionary({{"property", "值机柜台"}}));
    // The layout has to be written out as text, since a dictionary under templateService would
    // give the replacement layout.
    auto m = HomepageConfigureInfoModel::createWithData(ns::Value::dictionary(
        {{"templateService", ns::json::write(ns::Value::dictionary({{"layoutList", sections}}))},
         {"tripFlightInfo", ns::Value::dictionary({{"flightNo", "CA1501"}, {"itemList", items}})}}));
    // 300 sections are cut to 100, the 40 services of a section to 20 and the 100 trip items to
    // 20. The ASSERT also keeps back() from being called on an empty list.
    ASSERT_EQ(m->layoutList().size(), 100u);
    EXPECT_EQ(m->layoutList().back()->templateServiceArray().size(), 20u);
    EXPECT_EQ(m->travelFunctionArray().count(), 20u);
}

TEST(HomeConfigureRecords, DefaultLayouts) {
    ns::Settings::shared()->setOverride("api.imageHost", ns::Value("http://img.test"));
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://web.test"));
    struct Case {
        long type;
        const char* title;
        const char* page;
        const char* image;
    };
    // Type 1 has its own advert with an empty "ju", while types 0 and 2 share the other one. The
    // sections around the advert are the same for the three types.
    const Case cases[] = {
        {1, "无行程广告位", "", "http://img.test/v1/tfs/T1RZbTBTC_1RCvBVdK"},
        {0, "未登录广告位", "110300", "http://img.test/v1/tfs/T1QVWTB4LT1RCvBVdK"},
        {2, "未登录广告位", "110300", "http://img.test/v1/tfs/T1QVWTB4LT1RCvBVdK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto r = GetHomePageConfigureResponse::getDefaultResponse(c.type);
        EXPECT_FALSE(r->error());
        auto m = r->homepageConfigureInfoModel();
        ASSERT_TRUE(m);
        EXPECT_EQ(sectionsOf(*m), kDefault);
        EXPECT_FALSE(m->isHaveFutureTrip());
        EXPECT_FALSE(m->travelInfo());
        EXPECT_EQ(m->haveUnreadMsg(), 0);
        const auto& advert = m->layoutList()[0]->templateServiceArray()[0];
        EXPECT_EQ(advert->templateId(), 6);
        EXPECT_EQ(advert->tdata(),
                  ns::Value::dictionary({{"title", c.title}, {"ju", c.page}, {"pm", "pm"}, {"im", c.image}}));
        const auto& seat = m->layoutList()[1]->templateServiceArray()[0];
        EXPECT_EQ(seat->tdata()["ia"], ns::Value("http://img.test/v1/tfs/T1LoETBQLv1RCvBVdK"));
        EXPECT_EQ(seat->tdata()["ta"], ns::Value("手机选座"));
        const auto& exchange = m->layoutList()[3]->templateServiceArray()[0];
        EXPECT_EQ(exchange->tdata()["in"], ns::Value("http://web.test/activity/peas/u1_164_126.png"));
        EXPECT_EQ(exchange->tdata()["title"], ns::Value("兑换中心"));
        EXPECT_EQ(exchange->tdata()["pm"], ns::Value("{\"ju\":}"));
    }

    auto text = json(HomepageConfigureInfoModel::defaultTemplateService(0));
    EXPECT_EQ(text["resultCode"], ns::Value(0));
    EXPECT_EQ(text["pageId"], ns::Value(101003));
    EXPECT_EQ(text["layoutList"][0]["serviceList"][0]["resultCode"], ns::Value(0));
    EXPECT_EQ(json(HomepageConfigureInfoModel::replacementTemplateService())["pageId"], ns::Value(101003));
}

TEST(HomeConfigureRecords, ToolBox) {
    // The reply's lists land under other names: itemList becomes longToolBlockList and
    // toolBlockList becomes shortToolBlockList, while toolBarList keeps its name.
    auto r = GetToolsBoxConfigureInfoRequest::create()->getResponse(reply(R"({
        "itemList": [{"icon": "tool_weather", "property": "天气", "value": "晴 22℃", "jumpPage": "200200",
                      "pm": "{\"url\": \"http://m.test/weather\"}"}],
        "toolBarList": [{"property": "扫一扫", "jumpPage": 109000}],
        "toolBlockList": [{"icon": "tool_taxi", "property": "打车", "value": "x", "jumpPage": 200200,
                           "pm": "{\"url\": \"http://m.test/taxi\"}"},
                          {"jumpPage": 200200, "pm": "not json"},
                          {"jumpPage": 103000, "pm": "{\"url\": \"http://m.test/no\"}"}]})"));
    auto t = std::dynamic_pointer_cast<GetToolsBoxConfigureResponse>(r);
    ASSERT_TRUE(t);
    auto m = t->toolsBoxConfigureInfoModel();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->longToolBlockList().size(), 1u);
    const auto& weather = *m->longToolBlockList()[0];
    EXPECT_EQ(weather.valueStr(), ns::Value("晴 22℃"));
    EXPECT_EQ(weather.jumpPage(), 200200);
    // This item has page 200200 and an address in its pm, just like the taxi block below, yet as a
    // long block it gets no activityUrl.
    EXPECT_TRUE(weather.activityUrl().isNil());
    ASSERT_EQ(m->toolBarList().size(), 1u);
    // Missing texts of a tool bar item read as empty strings, whereas a short block's value is nil
    // even when the reply sends one, as the taxi's "x" shows.
    EXPECT_EQ(m->toolBarList()[0]->iconStr(), ns::Value(""));
    EXPECT_EQ(m->toolBarList()[0]->valueStr(), ns::Value(""));
    ASSERT_EQ(m->shortToolBlockList().size(), 3u);
    // Only the first block gets an address. The second has the same page, but its pm isn't JSON;
    // the third has an address, but its page is 103000.
    EXPECT_EQ(m->shortToolBlockList()[0]->activityUrl(), ns::Value("http://m.test/taxi"));
    EXPECT_TRUE(m->shortToolBlockList()[0]->valueStr().isNil());
    EXPECT_TRUE(m->shortToolBlockList()[1]->activityUrl().isNil());
    EXPECT_TRUE(m->shortToolBlockList()[2]->activityUrl().isNil());
}

TEST(HomeConfigureRecords, ServiceListHasNoReplacement) {
    auto request = GetServiceListRequest::create();
    request->setInputData(json(R"({"templatePM": "{\"pageId\":\"104100\"}"})"));
    EXPECT_EQ(request->transformRequestToDic(), json(R"({"templatePM": "{\"pageId\":\"104100\"}"})"));
    auto r = std::dynamic_pointer_cast<GetServiceListResponse>(request->getResponse(reply("{}")));
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->configureInfoModel());
    // The same empty data would give a home page model the two replacement sections; here the list
    // stays empty.
    EXPECT_TRUE(r->configureInfoModel()->layoutList().empty());
    EXPECT_EQ(GetHomepageConfigureInfoRequest::create()->transformRequestToDic(), ns::Value::emptyDictionary());
}

TEST(HomeConfigureRecords, ReplyErrors) {
    // Both pairs must have the same type for the braced list to compile, hence the L on the codes.
    // The loop's reply hides the helper of that name.
    for (const auto& [reply, code] : {std::pair{record_testing::errorReply(5001, "配置错误", "{}"), 5001L},
                                      std::pair{record_testing::replyWithoutData(), -999L}}) {
        auto home = GetHomePageConfigureResponse::createWithData(reply);
        auto tools = GetToolsBoxConfigureResponse::createWithData(reply);
        auto list = GetServiceListResponse::createWithData(reply);
        ASSERT_TRUE(home->error() && tools->error() && list->error());
        EXPECT_EQ(home->error()->code(), code);
        EXPECT_EQ(tools->error()->code(), code);
        EXPECT_EQ(list->error()->code(), code);
        // A failed reply must leave the model unset. Built from the "{}" sent with code 5001, a
        // home page model would show the replacement layout.
        EXPECT_FALSE(home->homepageConfigureInfoModel());
        EXPECT_FALSE(tools->toolsBoxConfigureInfoModel());
        EXPECT_FALSE(list->configureInfoModel());
    }
}

}  // namespace home_configure_records_test
