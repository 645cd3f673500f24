// The card pager against the sample back end: the stored pictures before
// the reply, the panel of the current page, its status button, the nine
// polls, and deleting after a question.

#include <gtest/gtest.h>

#include "FfpTestSupport.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpListViewController.h"
#include "app/shell/ViewControllerManager.h"
#include "ns/Json.h"

namespace ffp_pager_test {

class PagerTest : public ffp_testing::FfpTest {
protected:
    std::shared_ptr<FfpListViewController> open() {
        auto screen = FfpListViewController::create();
        push(screen);
        return screen;
    }
    static void page(FfpListViewController& screen, long index) {
        auto& strip = *screen.scrollView();
        strip.setContentOffset({strip.bounds().size.width * static_cast<double>(index), 0});
        ui::testing::advance(0.1);
    }
};

TEST_F(PagerTest, StoredCardsShowAsPicturesAndThePanelFollowsThePage) {
    logIn("SIDFFPUPDATING");
    service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
    FfpDataManager::sharedInstance()->saveFfpList(
        *ns::json::parse(R"([{"ffpId": 1, "ffpDesc": "A"}, {"ffpId": 2}, {"ffpId": 3}])"));
    auto offline = open();
    EXPECT_EQ(offline->scrollView()->subviews().size(), 3u);
    EXPECT_EQ(offline->pageControl()->numberOfPages(), 3);
    EXPECT_TRUE(offline->infoView()->isHidden());
    nav->popViewControllerAnimated(false);

    service_testing::useServer(service_testing::SampleBackendProcess::shared().origin());
    auto screen = open();
    EXPECT_EQ(sent(ffpCalls::kFfpList).back()["resourceVersion"], ns::Value("1"));
    ASSERT_FALSE(screen->infoView()->isHidden());
    EXPECT_EQ(screen->sizeInfoLabel()->text(), "已为您检测到3张常客卡");
    // Card 1: under update, no miles.
    EXPECT_EQ(screen->titleLabel()->text(), "国航常客卡");
    EXPECT_EQ(screen->doneValueLabel()->text(), "? 公里");
    EXPECT_TRUE(screen->allLine()->isHidden());
    EXPECT_FALSE(screen->statusButton()->isHidden());
    EXPECT_EQ(screen->statusButton()->titleForState(ui::ControlStateNormal), "查询中，请稍候");

    // Card 2: a share past 1 is drawn to the line's end, no tier figure.
    page(*screen, 1);
    EXPECT_EQ(screen->userFfp()->fid, 9003);
    EXPECT_EQ(screen->pageControl()->currentPage(), 1);
    EXPECT_EQ(screen->doneValueLabel()->text(), "23800");
    EXPECT_EQ(screen->doneLine()->frame().size.width, screen->allLine()->bounds().size.width);
    EXPECT_FALSE(screen->freshView()->isHidden());
    EXPECT_TRUE(screen->updateLabel()->isHidden());
    // Status 5 without picture code: API 270.
    tap(screen->statusButton());
    ASSERT_EQ(count(ffpCalls::kFfpMile), 1u);
    EXPECT_EQ(sent(ffpCalls::kFfpMile)[0]["ffpId"], ns::Value("9003"));
    shot("ffp-pager");

    // Card 3: status 10 asks before it deletes (with the card id as a number).
    page(*screen, 2);
    tap(screen->statusButton());
    EXPECT_EQ(alertText(), "确定要删除吗？");
    answerAlert("确定");
    ASSERT_EQ(count(ffpCalls::kDeleteFfp), 1u);
    EXPECT_EQ(sent(ffpCalls::kDeleteFfp)[0]["ffpId"], ns::Value(9002));
}

TEST_F(PagerTest, AtMostNineListRequestsFollowAnAppearanceAndAReturnCountsAfresh) {
    logIn("SIDFFPUPDATING");
    auto screen = open();
    for (int i = 0; i < 12; ++i) wait(FfpListViewController::kRepollSeconds);
    EXPECT_EQ(count(ffpCalls::kFfpList), 9u);
    push(ui::ViewController::create());
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.3);
    for (int i = 0; i < 12; ++i) wait(FfpListViewController::kRepollSeconds);
    EXPECT_EQ(count(ffpCalls::kFfpList), 18u);
}

TEST_F(PagerTest, ThePageTableReachesThePagerAndTheCardList) {
    auto router = ViewControllerManager::shareManager();
    const auto* pager = router->getViewControllerClass("110500");
    const auto* list = router->getViewControllerClass("110502");
    ASSERT_TRUE(pager && list);
    EXPECT_EQ(pager->name(), "FfpListViewController");
    EXPECT_EQ(list->name(), "FfpCardViewController");
}

}  // namespace ffp_pager_test
