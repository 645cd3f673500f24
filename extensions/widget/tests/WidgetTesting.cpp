#include "WidgetTesting.h"

#include "ZelCore/Network/ExtensionRequestManager.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "extensions/common/ExtensionProcess.h"
#include "extensions/widget/WidgetClasses.h"
#include "ns/Clock.h"
#include "ns/URLOpener.h"
#include "ui/Screen.h"
#include "ui/Testing.h"

namespace widget_testing {

void WidgetTest::SetUp() {
    widgetRegisterClasses();
    extension_process::becomeExtension("Info-widget.json");
    service_testing::useGoldenSettings();
    ExtensionDataManager::setGroups(extension_process::kAppGroup);
    // What the phone program left: an install and a logged-in user.
    ExtensionDataManager::saveClientID("10086002");
    ExtensionDataManager::saveCUUID("ZVCUUID0001");
    ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", "SID-XIAOZHOU"}}));
    ExtensionRequestManager::setRequestFactory([this] {
        auto r = service_testing::CapturingURLRequest::create();
        requests.push_back(r);
        return r;
    });
    ASSERT_TRUE(ns::URLOpener::startListening([this](const std::string& url) { opened.push_back(url); }));
}

void WidgetTest::TearDown() {
    if (host) host->hide();
    ExtensionRequestManager::setRequestFactory(nullptr);
    ns::URLOpener::stopListening();
}

void WidgetTest::open(bool show) {
    page = TodayViewController::create();
    host = nc::TodayViewHost::createWithWidget(page);
    window = ui::Window::createWithFrame(ui::Screen::mainScreen()->bounds());
    ui::setRootViewController(*window, host);
    window->makeKeyAndVisible();
    host->view();
    page->view();
    if (show) host->show();
    ui::testing::runLoopTurn();
}

namespace widget_testing_detail {

// The API number of a posted call, by the server name its envelope carries.
long apiOf(const service_testing::CapturingURLRequest& request) {
    const std::string name = service_testing::postedEnvelope(*request.sent).envelope["rname"].stringValue();
    const std::pair<long, const char*> apis[] = {{TodayViewController::kHomeInfoApi, "API_HOMEVIEW_UPDATE"},
                                                 {TodayViewController::kSubscribeListApi, "API_FLIGHTSTATUS_SUBSCRIBELIST"},
                                                 {TodayViewController::kStatusApi, "API_FLIGHTSTATUS_GETSTATUS"},
                                                 {1, "API_SYSTEM_REINSTALL"}};
    for (const auto& [number, key] : apis)
        if (ZelService::apiEntry(key)["name"].stringValue() == name) return number;
    return -1;
}

}  // namespace widget_testing_detail

std::vector<long> WidgetTest::postedApis() const {
    std::vector<long> out;
    for (const auto& r : requests)
        if (r->sent) out.push_back(widget_testing_detail::apiOf(*r));
    return out;
}

std::vector<std::shared_ptr<service_testing::CapturingURLRequest>> WidgetTest::held(long api) const {
    std::vector<std::shared_ptr<service_testing::CapturingURLRequest>> out;
    for (const auto& r : requests)
        if (r->sent && widget_testing_detail::apiOf(*r) == api) out.push_back(r);
    return out;
}

ns::Value WidgetTest::rparams(const service_testing::CapturingURLRequest& request) {
    return service_testing::postedEnvelope(*request.sent).envelope["rparams"];
}

void WidgetTest::answer(const std::shared_ptr<service_testing::CapturingURLRequest>& request, const ns::Value& reply) {
    request->closeTimer();
    request->setResponseDic(reply);
    if (auto d = request->requestDelegate()) d->requestDidFinishLoad(request);
    ui::testing::runLoopTurn();
}

ns::Value WidgetTest::envelope(const ns::Value& pdata, long perrcode) {
    ns::Value presp = ns::Value::dictionary({{"perrcode", perrcode}, {"perrmsg", perrcode ? "系统繁忙" : ""}});
    if (pdata.exists()) presp.set("pdata", pdata);
    return ns::Value::dictionary({{"presp", presp}});
}

std::vector<std::string> WidgetTest::openedURLs(std::size_t atLeast) {
    ns::Clock::runUntil([&] { return opened.size() >= atLeast; }, 10);
    return opened;
}

ns::Value homeData(ns::Value ticket) {
    if (!ticket.exists())
        ticket = ns::Value::dictionary(
            {{"pmobcheckin2", 1}, {"pcheckinavail", 1}, {"ptkstatus", "OPEN FOR USE"}, {"ckiMsg", "起飞前24小时开放"}});
    return ns::Value::dictionary({{"pflystatus", ns::Value::dictionary({{"pflycode", "HU7601"},
                                                                        {"pdate1", "2016-05-11"},
                                                                        {"pcity1", "北京"},
                                                                        {"pflybegterm", "T1"},
                                                                        {"pcity2", "杭州"},
                                                                        {"pflyendterm", "T3"},
                                                                        {"pplantime1", "14:20"},
                                                                        {"ptd", "14:50"},
                                                                        {"pplantime2", "16:35"},
                                                                        {"pstatus", "延误"}})},
                                  {"ptraveldata", ticket}});
}

ns::Value followed(const char* number, const char* date, const char* status) {
    return ns::Value::dictionary({{"flightNo", number},
                                  {"deptFlightDate", date},
                                  {"deptAirportName", "北京首都"},
                                  {"deptTerminal", "T3"},
                                  {"destAirportName", "上海虹桥"},
                                  {"destTerminal", "T2"},
                                  {"std", "08:00"},
                                  {"sta", "10:15"},
                                  {"flightStatusDesc", status}});
}

}  // namespace widget_testing
