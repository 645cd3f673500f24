// The my-journeys screen's filter sheet, share and route map, and the
// future-journeys footer, against the sample back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "JourneyTestSupport.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/journey/FutureJourneyFooterView.h"
#include "app/journey/MyJourneyViewController.h"
#include "app/journeyentry/MyScheduledFlightLines.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/sharing/ShareManager.h"
#include "app/profile/UserInfo.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/ZelCache.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Clock.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace journey_actions_test {

using Screen = MyJourneyViewController;

// Each case starts with a logged-in user, a stored client id, the screen on show and one sync
// done. The expected counts and totals below belong to that state.
class JourneyActions : public journey_testing::JourneyScreenTest {
protected:
    void SetUp() override {
        JourneyScreenTest::SetUp();
        // Logged in: the screen asks for no login on appearing.
        auto user = UserInfo::create();
        user->sid = "SID-10086";
        user->userName = "xiaozhou";
        ZelCache::sharedCache()->_setUserInfo(user);
        ASSERT_TRUE(LocalDataManager::saveClientID(std::string("CID-10086")));
        showScreen();
        sync("1", true);
    }
    // Finds the picker by class name among the views and takes the last one found; null while no
    // sheet is open.
    std::shared_ptr<ui::PickerView> picker_() {
        auto found = ui::testing::findViewsOfClass("UIPickerView");
        return found.empty() ? nullptr : std::dynamic_pointer_cast<ui::PickerView>(found.back());
    }
    // Section 1 is the ended journeys' header; its count is a text such as "3次".
    std::string endedCount() { return screen->sectionArray()[1]["journeytimes"].stringValue(); }
    // Looks the name up in the local airline data, so the expectations follow that data; an
    // unknown code gives an empty text.
    static std::string airlineName(const char* code) {
        auto a = LocalDataManager::getAirlineByCodeOrName(code);
        return a && a->name ? *a->name : std::string();
    }
    // The year of the reply's journeys (the back end runs on real time).
    std::string thisYear() { return screen->yearsArray().at(1); }
};

// The steps build on each other: the year picked first still holds when the airline is added, and
// both are put back at the end.
TEST_F(JourneyActions, TheFilterSheetOffersAirlinesInPrecedenceAndFiltersByYearAndAirline) {
    ASSERT_EQ(endedCount(), "3次");
    screen->filterAction();
    // The picker is looked up only after the run loop has turned once, so that the sheet can come
    // up.
    ui::testing::runLoopTurn();
    ASSERT_TRUE(picker_());
    EXPECT_TRUE(picker_()->window());
    // The reply's codes CA, CZ, HU, MU: those of the fixed order in it (东方航空, 南方航空, 海南航空), then
    // the others (中国国航), as the scheduled trips offer them.
    EXPECT_EQ(screen->aircopsArray(), (std::vector<std::string>{"全部", airlineName("MU"), airlineName("CZ"),
                                                                airlineName("HU"), airlineName("CA")}));
    auto& picker = *picker_();
    EXPECT_EQ(screen->pickerViewNumberOfRowsInComponent(picker, 0), 2);
    EXPECT_EQ(screen->pickerViewTitleForRow(picker, 1, 0), "年份筛选");
    // Five rows: 全部 and the four airlines.
    EXPECT_EQ(screen->pickerViewNumberOfRowsInComponent(picker, 1), 5);

    // Year only.
    screen->pickerViewDidSelectRow(picker, 1, 0);
    // Row 1 of the left column switched the right column to the years, so its row count changes
    // with it.
    EXPECT_EQ(screen->pickerViewNumberOfRowsInComponent(picker, 1), long(screen->yearsArray().size()));
    screen->pickerViewDidSelectRow(picker, 1, 1);
    // Picking rows only notes the choice; buttonDidSelected applies it, and waitSync holds the
    // checks back until the sync is through.
    waitSync([&] { screen->buttonDidSelected(); });
    EXPECT_FALSE(screen->getMoreFootView());
    EXPECT_EQ(screen->title(), thisYear() + "年行程");
    EXPECT_FALSE(screen->isAllTrip());
    // Both lists are walked, because the filter has to hold for future and finished journeys
    // alike. An empty list passes without a check.
    for (const auto* list : {&screen->futureActivityArray(), &screen->finishedActivityArray()})
        for (const auto& j : *list) EXPECT_NE(j->deptFlightDate().stringValue().find(thisYear()), std::string::npos);
    // Filtered, the ended header counts its rows.
    EXPECT_EQ(endedCount(), std::to_string(screen->finishedActivityArray().size()) + "次");

    // Year and airline: only that airline's journeys stay.
    screen->pickerViewDidSelectRow(picker, 0, 0);
    // Row 1 is MU, the first airline after 全部. The year was not touched, so the title joins the
    // two.
    screen->pickerViewDidSelectRow(picker, 1, 1);
    waitSync([&] { screen->buttonDidSelected(); });
    EXPECT_EQ(screen->title(), thisYear() + "-" + airlineName("MU"));
    for (const auto* list : {&screen->futureActivityArray(), &screen->finishedActivityArray()})
        for (const auto& j : *list) EXPECT_EQ(j->airlineCode().stringValue(), "MU");

    // Both "全部" again: all journeys and the server's total.
    screen->pickerViewDidSelectRow(picker, 1, 0);
    // Each list has to be put back on its own: row 0 here resets the year, then the left column
    // returns to the airlines and row 0 resets those.
    screen->pickerViewDidSelectRow(picker, 0, 1);
    screen->pickerViewDidSelectRow(picker, 0, 0);
    screen->pickerViewDidSelectRow(picker, 0, 1);
    waitSync([&] { screen->buttonDidSelected(); });
    EXPECT_EQ(screen->title(), "全部行程");
    EXPECT_TRUE(screen->isAllTrip());
    // Without a filter the count is again the one seen at the start.
    EXPECT_EQ(endedCount(), "3次");
}

// The three totals come from the sample back end's reply. The Weixin text carries flights and
// distance, while the general share text also has the tag and the flying time.
TEST_F(JourneyActions, ShareSendsTheTotalsWithTheScreenPicture) {
    screen->shareButtonClicked();
    auto share = ShareManager::sharedInstance();
    EXPECT_TRUE(share->sharedImage);
    EXPECT_EQ(share->weixinTitle, "我的行程  云翼行记");
    EXPECT_EQ(share->weixinContent, "总共飞行3次，总飞行里程4924公里");
    EXPECT_EQ(share->shareString, "#云翼行记#总共飞行3次，总飞行里程4924公里,总飞行时长10小时10分");
    EXPECT_FALSE(share->enableEdit);
    EXPECT_TRUE(share->sheet);
}

// Follows the map from the tap through the complete load, the push, two drawing passes, a trip to
// another screen and a share. The route layer and its pins must stay single throughout.
TEST_F(JourneyActions, TheRouteMapDrawsTheUsableJourneysOnceAndKeepsThemThroughAShare) {
    screen->navigateToLines();
    // Touches are off while the load runs and on again once the map screen is on top, as checked
    // below.
    EXPECT_FALSE(screen->navTouchEnabled());
    // A second tap while the complete load runs does nothing.
    const size_t requests = posted("API_MYJOURNEYNEW_SYNC").size();
    screen->navigateToLines();
    ASSERT_TRUE(ns::Clock::runUntil(
        [&] { return std::dynamic_pointer_cast<MyScheduledFlightLines>(nav->topViewController()) != nullptr; }, 20));
    // The count was taken after the first tap, so an equal number shows that the second tap sent
    // nothing.
    EXPECT_EQ(posted("API_MYJOURNEYNEW_SYNC").size(), requests);
    EXPECT_TRUE(screen->navTouchEnabled());
    auto lines = std::dynamic_pointer_cast<MyScheduledFlightLines>(nav->topViewController());
    // The push slides in on the virtual clock.
    ASSERT_TRUE(ns::Clock::runUntil(
        [&] {
            // The animation moves only when this clock is advanced, so waiting alone would never
            // bring the route view.
            ui::testing::advance(0.05);
            return lines->routeView() != nullptr;
        },
        20));
    EXPECT_EQ(lines->title(), "航线图");
    // The map gets exactly the journeys the screen holds usable; void, exchanged and refunded
    // tickets are not among them.
    EXPECT_EQ(lines->travelArray().size(), screen->getAvailableFlight().size());
    for (const auto& j : screen->getAvailableFlight()) {
        const std::string s = j->tktStatus().stringValue();
        EXPECT_TRUE(s != "VOID" && s != "EXCHANGED" && s != "REFUNDED");
    }
    auto route = lines->routeView();
    ASSERT_TRUE(route);
    ASSERT_FALSE(route->degreesArray().asArray().empty());
    auto map = lines->mapView();
    // The route layer itself must be the map's delegate.
    EXPECT_EQ(map->delegate(), std::static_pointer_cast<mk::MapViewDelegate>(route));
    // The layer draws its arcs itself: nothing is laid on the map but the city pins, once.
    route->drawingPass();
    EXPECT_TRUE(map->overlays().empty());
    const size_t pins = map->annotations().size();
    EXPECT_EQ(pins, route->annotationArray().asArray().size());
    EXPECT_GT(pins, 0u);
    // A second pass over the same map must not add the pins again.
    route->drawingPass();
    EXPECT_EQ(map->annotations().size(), pins);
    shot(*map, "route_map");

    // Away and back: one layer.
    nav->pushViewController(ui::ViewController::create(), false);
    ui::testing::advance(0.5);
    // Covering the map screen takes the layer out of its parent view; coming back has to put
    // exactly one in again.
    EXPECT_FALSE(route->superview());
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);
    long layers = 0;
    // Counted by type and not by identity, so that a newly made second layer would be noticed too.
    for (const auto& v : map->subviews()) layers += std::dynamic_pointer_cast<MapRouteLayerView>(v) != nullptr;
    EXPECT_EQ(layers, 1);

    lines->shareButtonClicked();
    EXPECT_EQ(ShareManager::sharedInstance()->weixinTitle, "我的航线图");
    EXPECT_EQ(ShareManager::sharedInstance()->sheetTitles(),
              (std::vector<std::string>{"新浪微博分享", "微信分享", "微信朋友圈分享", "短信分享"}));
    long shown = 0;
    // Here identity counts: after the share the map still holds the same layer, once.
    for (const auto& v : map->subviews()) shown += v == lines->routeView();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(lines->getShareData(), "#云翼行记#航线图 自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记"
                                     "https://www.zelvane.com/i/a");
}

// Records the service ids in the order the taps arrive, so the checks cover both which services
// were handed over and their order.
struct Taps : FutureJourneyFooterViewDelegate {
    std::vector<long> ids;
    void tapPushTemplateWithTemplateServiceMode(const std::shared_ptr<TemplateServiceModel>& s) override {
        ids.push_back(s->serviceId());
    }
};
// Leaves the tap method at its default, so a tap goes through without a record.
struct Deaf : FutureJourneyFooterViewDelegate {};

// Builds a model from the same dictionary shape the footer's services use; the text under "ta" is
// what the labels are expected to show.
std::shared_ptr<TemplateServiceModel> service(long id, long ranking, const std::string& text) {
    return TemplateServiceModel::createWithData(ns::Value::dictionary(
        {{"serviceId", ns::Value(id)},
         {"ranking", ns::Value(ranking)},
         {"tdata", ns::Value::dictionary({{"ta", ns::Value(text)}, {"ia", ns::Value("")}})}}));
}

using FutureJourneyFooter = journey_testing::JourneyTest;

// Covers one footer through a first list, a null list and a second, shorter list; what a place
// shows and what a tap on it hands over are checked apart.
TEST_F(FutureJourneyFooter, PlacesByRankingAndTapsHandEachServiceOfThePlace) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto footer = FutureJourneyFooterView::createWithFrame(cg::Rect(0, 100, 320, 60));
    window->addSubview(footer);
    auto taps = std::make_shared<Taps>();
    // No list yet, no delegate: taps do nothing.
    footer->tapRankingFirstlabel();
    // Services 1 and 3 share ranking 1, ranking 2 is left out, and ranking 4 has no place in the
    // footer.
    FutureJourneyFooterView::ServiceList list = {service(1, 1, "选座"), service(2, 3, "点评"), service(3, 1, "值机"),
                                                 service(4, 4, "其它")};
    footer->setContentForFutureJourneyFooterViewWithServiceArray(&list);
    footer->layoutSubviews();
    ASSERT_TRUE(footer->templateServiceArray());
    EXPECT_EQ(footer->templateServiceArray()->size(), 3u);  // ranking 4 is skipped
    EXPECT_EQ(footer->chooseSeatLabel()->text(), "值机");   // the later ranking-1 service
    // No service has ranking 2, so the middle place stays empty.
    EXPECT_EQ(footer->guessDelayLabel()->text(), "");
    EXPECT_EQ(footer->airlineComentLabel()->text(), "点评");
    // Each place sits 14 points (on the 375 design) below the middle, at its sixth of the width.
    EXPECT_NEAR(footer->leftView()->center().x, 320.0 / 6, 1e-9);
    // The 30 is half of the footer's height of 60.
    EXPECT_NEAR(footer->rightView()->center().y, 30 + ZelScreenMetrics::length375(14), 1e-9);

    footer->tapRankingFirstlabel();
    // The tap before this had no delegate and the next one meets a delegate without the method;
    // neither may leave a record.
    footer->setDelegate(std::make_shared<Deaf>());
    footer->tapRankingFirstlabel();
    footer->setDelegate(taps);
    footer->tapRankingFirstlabel();
    footer->tapRankingSecondlabel();
    footer->tapRankingThirdlabel();
    // The first place hands over both its services, 1 and 3, in list order; the second has none;
    // the third gives 2.
    EXPECT_EQ(taps->ids, (std::vector<long>{1, 3, 2}));
    // A tap on the place itself reaches the same handler.
    taps->ids.clear();
    ui::testing::tap(*footer->chooseSeatLabel());
    // The label shows only service 3, yet the tap still hands over both services of the place.
    EXPECT_EQ(taps->ids, (std::vector<long>{1, 3}));

    // A nil list changes nothing; a list without ranking 3 leaves the right place.
    footer->setContentForFutureJourneyFooterViewWithServiceArray(nullptr);
    EXPECT_EQ(footer->templateServiceArray()->size(), 3u);
    FutureJourneyFooterView::ServiceList second = {service(5, 2, "猜延误")};
    footer->setContentForFutureJourneyFooterViewWithServiceArray(&second);
    EXPECT_EQ(footer->guessDelayLabel()->text(), "猜延误");
    EXPECT_EQ(footer->airlineComentLabel()->text(), "点评");
    taps->ids.clear();
    footer->tapRankingThirdlabel();
    // The right label keeps its old text, but taps go by the current list, which has no service of
    // ranking 3.
    EXPECT_TRUE(taps->ids.empty());
    // Takes the key window off the screen at the end of the case.
    window->setHidden(true);
}

}  // namespace journey_actions_test
