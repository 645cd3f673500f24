// An airport's photo page: the first page and its focus tiles, further pages,
// empty and failed answers, a first page asked while a further one is on its
// way, the topic screens' word back, and the camera button's login gate.
#include <gmock/gmock.h>

#include "CommunityTestSupport.h"
#include "app/community/AirportCommunityHomeViewController.h"
#include "app/community/CommunityViews.h"
#include "app/community/TopicDetailCell.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/uifoundation/CustomAlertView.h"
#include "ZelCore/Models/Foucs.h"
#include "ns/UserDefaults.h"

namespace community_testing {

// Each test works on a screen that open() has pushed and whose first answer has been handled. The
// pull helpers call the refresh callback themselves and do not wait, so a test settles before it
// reads the result, or holds off settling to let two requests overlap.
class HomeTest : public CommunityTest {
protected:
    // The area is set before the push, because the push starts the first request and that request
    // carries the area's code. The tests read the topics straight after open() without settling,
    // so the first answer must be in by the time it returns.
    std::shared_ptr<AirportCommunityHomeViewController> open(const std::string& code, const std::string& name) {
        auto screen = AirportCommunityHomeViewController::create();
        screen->setTopicArea(area(code, name));
        push(screen);
        return screen;
    }
    // Lists the topic ids in the order of the data array, so one comparison checks which topics
    // are held, their order and that none appears twice.
    static std::vector<long> ids(const AirportCommunityHomeViewController& s) {
        std::vector<long> out;
        for (const auto& t : s.dataArray()) out.push_back(t->uid());
        return out;
    }
    // Passing the footer view makes the shared callback ask for the next page. The call returns
    // with the request still on its way.
    static void pullUp(AirportCommunityHomeViewController& s) {
        s.customPullRefreshDidTriggerRefresh(*s.refreshFooterView());
    }
    // The same callback with the header view asks for page 1 again. The view passed is the sole
    // difference between the two pulls.
    static void pullDown(AirportCommunityHomeViewController& s) {
        s.customPullRefreshDidTriggerRefresh(*s.refreshHeaderView());
    }
};

TEST_F(HomeTest, TheFirstPageShowsTheTopicsInTheServersOrderWithThreeFocusTiles) {
    auto screen = open("PEK", "首都国际机场");
    ASSERT_FALSE(sent("API_SNS_AREATOPICLIST").empty());
    const ns::Value page = sent("API_SNS_AREATOPICLIST").front();
    EXPECT_EQ(page["areaid"].stringValue(), "PEK");
    EXPECT_EQ(page["pagesize"].integerValue(), 20);
    // Pages count from 1, so the first pull up asks for index 2.
    EXPECT_EQ(page["index"].integerValue(), 1);
    EXPECT_EQ(page["order"].stringValue(), "id");

    EXPECT_EQ(screen->title(), "首都国际机场");
    EXPECT_EQ(ids(*screen), (std::vector<long>{5012, 5011, 5010, 5009, 5008, 5007, 5006}));
    EXPECT_EQ(screen->numberOfCellInFlowView(*screen->waterFlowView()), 7);
    ASSERT_EQ(screen->foucsArray().size(), 3u);
    // The two leading spaces belong to the expected text, since the comparison is exact. The
    // header line further down has them too.
    EXPECT_EQ(screen->activityLabel()->text(), "  夏日出行指南");
    EXPECT_EQ(screen->hotLabel()->text(), "热门照片");
    EXPECT_EQ(screen->newLabel()->text(), "最新照片");
    EXPECT_TRUE(screen->waterFlowView()->headerView());
    EXPECT_EQ(screen->headView()->text(), "  实景照片");
    // The time that follows differs from run to run, so the prefix alone is compared.
    EXPECT_THAT(screen->updateTimeLabel()->text(), ::testing::StartsWith("最后更新 "));
    // Seven topics came for a page size of 20 and there is still more, so the footer does not
    // judge by whether a page was full.
    EXPECT_TRUE(screen->refreshFooterView()->hasMore());
    EXPECT_FALSE(screen->isLoading());
    shot("community-home-PEK");
}

TEST_F(HomeTest, PullingUpAppendsTheNextPageAndPullingDownReplacesEverything) {
    auto screen = open("PEK", "首都国际机场");
    pullUp(*screen);
    settle();
    // back() is the latest call. front() would still be the one made on opening.
    EXPECT_EQ(sent("API_SNS_AREATOPICLIST").back()["index"].integerValue(), 2);
    // The seven topics of page 1 keep their places and 4990 from page 2 goes to the end, which
    // makes eight.
    EXPECT_EQ(ids(*screen), (std::vector<long>{5012, 5011, 5010, 5009, 5008, 5007, 5006, 4990}));
    EXPECT_FALSE(screen->refreshFooterView()->hasMore());
    pullDown(*screen);
    settle();
    EXPECT_EQ(sent("API_SNS_AREATOPICLIST").back()["index"].integerValue(), 1);
    // Seven again: the topic from page 2 is gone and page 1 is not held twice. Appending instead
    // would give 15.
    EXPECT_EQ(screen->dataArray().size(), 7u);
}

TEST_F(HomeTest, AFirstPageAskedWhileAFurtherPageIsOnItsWayKeepsOnlyTheFirstPage) {
    auto screen = open("PEK", "首都国际机场");
    pullUp(*screen);
    // There is no settle between the two pulls, so page 1 is asked while page 2 is unanswered.
    // Both run their course in the settle below.
    pullDown(*screen);
    settle();
    // Eight here would mean that the topic of page 2 had been added to the reloaded list.
    EXPECT_EQ(screen->dataArray().size(), 7u);
    // The loading flag has to clear although two requests overlapped. If it stayed set, the page
    // would go on reporting that it is loading.
    EXPECT_FALSE(screen->isLoading());
}

TEST_F(HomeTest, FocusTilesAreLaidOutByHowManyComeInFindexOrder) {
    // Two: the hot and new tiles only, sorted by findex; no topics, no header line.
    auto two = open("SHA", "上海虹桥国际机场");
    ASSERT_EQ(two->foucsArray().size(), 2u);
    EXPECT_EQ(two->foucsArray().front()->findex(), 1);
    EXPECT_FALSE(two->activityImageView());
    // Compared with PEK, the texts of these two labels have changed places. A label takes the tile
    // at its position in findex order, whatever the label is called.
    EXPECT_EQ(two->hotLabel()->text(), "最新照片");
    EXPECT_EQ(two->newLabel()->text(), "热门照片");
    EXPECT_FALSE(two->waterFlowView()->headerView());
    EXPECT_FALSE(two->refreshFooterView()->hasMore());
}

TEST_F(HomeTest, AFocusTileOpensOnlyAProductPage) {
    useSampleWebPages();
    auto screen = open("PEK", "首都国际机场");
    ASSERT_EQ(screen->foucsArray().size(), 3u);
    // A reference, so the loop changes the very tile the screen holds, and the tap has to read the
    // address at that moment.
    auto& wide = *screen->foucsArray()[0];
    // Kept as a copy, because the loop overwrites the tile's address and the last step needs the
    // original back.
    const ns::Value productPage = wide.furl();
    // The first three do not use a web scheme. The fourth is ordinary http on a different host, so
    // a check of the scheme alone would let it through.
    for (const char* address : {"file:///etc/hostname", "javascript:document.title='x'", "data:text/html,<b>x</b>",
                                "http://127.0.0.2/web/focus-summer.html"}) {
        wide.setFurl(ns::Value(address));
        screen->goToActivityViewController();
        // Time for a push to finish. Reading top() at once could miss a screen that was still on
        // its way in.
        ui::testing::advance(0.5);
        EXPECT_EQ(top(), screen) << address;
    }
    // The counter-check: with its own address back, the same tap does open a screen, so the
    // refusals above came from the addresses and not from a dead tap.
    wide.setFurl(productPage);
    screen->goToActivityViewController();
    ui::testing::advance(0.5);
    EXPECT_NE(top(), screen);
}

TEST_F(HomeTest, AnEmptyFurtherPageSaysThereIsNoMoreEvenWhenTheServerSaysMore) {
    auto screen = open("CAN", "广州白云国际机场");
    EXPECT_EQ(ids(*screen), (std::vector<long>{5011}));
    // The first answer promises more, so it must be the empty second page that turns the footer
    // off below.
    EXPECT_TRUE(screen->refreshFooterView()->hasMore());
    EXPECT_FALSE(screen->waterFlowView()->topView());
    pullUp(*screen);
    settle();
    // The empty page neither clears the list nor adds to it. With the footer off, the user is not
    // led to pull for further empty pages.
    EXPECT_EQ(ids(*screen), (std::vector<long>{5011}));
    EXPECT_FALSE(screen->refreshFooterView()->hasMore());
}

TEST_F(HomeTest, AFailedAnswerOrNoServerLeavesThePageEmptyAndNotLoading) {
    auto refused = open("ERR", "测试机场");
    EXPECT_TRUE(refused->dataArray().empty());
    EXPECT_FALSE(refused->isLoading());
    // Back to the root with no alert open, so the second half starts from a clean stack.
    nav->popToRootViewControllerAnimated(false);
    dismissAlerts();

    auto kept = open("PEK", "首都国际机场");
    // The server goes away after the first page has loaded, so the reload is what fails and there
    // are photos to keep.
    useClosedPort();
    pullDown(*kept);
    settle();
    EXPECT_EQ(kept->dataArray().size(), 7u);
    EXPECT_FALSE(kept->isLoading());
    // The answer is optional. value_or(true) makes a missing one count as still loading, so the
    // check fails in that case instead of passing by accident.
    EXPECT_FALSE(kept->customPullRefreshDataSourceIsLoading(*kept->refreshHeaderView()).value_or(true));
}

TEST_F(HomeTest, APageWithoutPhotosSaysWhy) {
    // A refusal offers a retry. An area that merely has no photos gets its line without one, since
    // nothing went wrong, and with photos on show both labels stay hidden.
    struct Case {
        const char* code;
        const char* line;  // null: no line, the photos show
        bool retry;
    } cases[] = {
        {"ERR", "社区暂时无法访问", true},
        {"SHA", "暂无实景照片", false},
        {"PEK", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto screen = open(c.code, "测试机场");
        const auto& line = screen->stateLabel();
        ASSERT_TRUE(line);
        // A hidden label is compared as "(hidden)", so one check covers both the visibility and
        // the text, and old text left in a hidden label does not matter.
        EXPECT_EQ(line->isHidden() ? "(hidden)" : line->text(), c.line ? c.line : "(hidden)");
        EXPECT_EQ(!screen->retryLabel()->isHidden(), c.retry);
        if (c.line) {
            // Below the focus strip, when there is one.
            const auto& strip = screen->waterFlowView()->topView();
            // Without a strip the limit is 0, the top of the page. With one, the line must begin
            // at or under its lower edge.
            EXPECT_GE(line->frame().minY(), strip ? strip->frame().maxY() : 0);
        }
        nav->popToRootViewControllerAnimated(false);
        dismissAlerts();
    }
    // No server and nothing shown: the same pull to retry; photos shown stay
    // without the line.
    useClosedPort();
    // With a server SHA gives the no-photos line and no retry. Here the same area must say that
    // loading failed, so no answer is kept apart from an empty answer.
    auto empty = open("SHA", "上海虹桥国际机场");
    EXPECT_EQ(empty->stateLabel()->text(), "加载失败");
    EXPECT_FALSE(empty->stateLabel()->isHidden());
    EXPECT_FALSE(empty->retryLabel()->isHidden());
}

TEST_F(HomeTest, ARefusedRefreshKeepsThePhotosAndSaysSo) {
    auto screen = open("PEK", "首都国际机场");
    // The alert view is shared and keeps its last text. Emptying it first proves that the message
    // read at the end comes from this refresh.
    CustomAlertView::getInstance()->messageLabel()->setText("");
    // The area changes after the photos have loaded, so the reload goes out with a code the server
    // refuses while PEK's seven photos are still shown.
    screen->setTopicArea(area("ERR", "测试机场"));
    pullDown(*screen);
    settle();
    EXPECT_EQ(screen->dataArray().size(), 7u);
    EXPECT_TRUE(screen->stateLabel()->isHidden());
    EXPECT_TRUE(screen->retryLabel()->isHidden());
    EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), "社区暂时无法访问");
}

TEST_F(HomeTest, OpenedWithoutAnAreaItShowsTheCurrentAirport) {
    // Stored before the screen is made. With no area handed over, the page takes its airport code
    // from this setting.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("SHA"), "historyAirport");
    auto screen = AirportCommunityHomeViewController::create();
    push(screen);
    EXPECT_EQ(community::text(screen->topicArea()->areaid()), "SHA");
    EXPECT_EQ(sent("API_SNS_AREATOPICLIST").front()["areaid"].stringValue(), "SHA");
    EXPECT_FALSE(screen->title().empty());
}

TEST_F(HomeTest, AnAirportPageHandsItsAreaOverByName) {
    auto screen = AirportCommunityHomeViewController::create();
    // The caller needs just the property's name, not the screen's type. The area travels inside a
    // value as its base class, and the screen has to get the area back out of it.
    screen->setValueForKey("topicArea", ns::Value(std::static_pointer_cast<ns::Object>(area("CAN", "广州白云国际机场"))));
    push(screen);
    EXPECT_EQ(screen->title(), "广州白云国际机场");
    EXPECT_EQ(sent("API_SNS_AREATOPICLIST").front()["areaid"].stringValue(), "CAN");
}

TEST_F(HomeTest, ADeletedTopicLeavesTheWaterfallAndATappedTileOpensItsTopic) {
    auto screen = open("PEK", "首都国际机场");
    // This topic is a new object that carries nothing but an id, so the match must be by id and
    // not by pointer.
    screen->topicDeletedAndBackWith(topic(ns::Value::dictionary({{"id", 5010}})));
    EXPECT_EQ(ids(*screen), (std::vector<long>{5012, 5011, 5009, 5008, 5007, 5006}));
    // No topic has id 1, so the list has to stay at six.
    screen->topicDeletedAndBackWith(topic(ns::Value::dictionary({{"id", 1}})));
    EXPECT_EQ(screen->dataArray().size(), 6u);

    auto cell = screen->flowViewCellAtDataIndex(*screen->waterFlowView(), 1);
    ASSERT_TRUE(cell);
    // The selection callback is given the view and the cell but no index, so the cell's own
    // dataIndex leads it to the topic. The cell was fetched by hand here, so the test sets it.
    cell->setDataIndex(1);
    screen->flowViewDidSelectCell(*screen->waterFlowView(), *cell);
    settle();
    auto detail = std::dynamic_pointer_cast<TopicDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topic()->uid(), 5011);
}

TEST_F(HomeTest, ATopicWithOnlyASmallPictureHasATileAndOpensAsText) {
    auto screen = open("PEK", "首都国际机场");
    const auto list = ids(*screen);
    // The position is looked up by id, so the test does not depend on where the topic stands in
    // the list.
    const auto at = std::find(list.begin(), list.end(), 5006);
    ASSERT_NE(at, list.end());
    const long index = long(at - list.begin());
    EXPECT_GT(screen->flowViewHeightForCellAtIndex(*screen->waterFlowView(), index), 23);
    auto cell = screen->flowViewCellAtDataIndex(*screen->waterFlowView(), index);
    ASSERT_TRUE(cell);
    cell->setDataIndex(index);
    screen->flowViewDidSelectCell(*screen->waterFlowView(), *cell);
    settle();
    auto detail = std::dynamic_pointer_cast<TopicDetailViewController>(top());
    ASSERT_TRUE(detail);
    // Section 0, row 0: the topic's own row, which must be the text kind of cell although the
    // topic has a small picture.
    auto row = detail->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_TRUE(std::dynamic_pointer_cast<TopicDetailCell>(row));
    shot("community-topic-text-row");
}

TEST_F(HomeTest, TheCameraButtonAsksForALoginFirstThenOffersCameraAndAlbum) {
    auto screen = open("PEK", "首都国际机场");
    screen->showActionSheetView();
    settle();
    EXPECT_TRUE(loginShown());
    // The login comes in place of the sheet, not on top of it.
    EXPECT_TRUE(sheetTitles().empty());
    // The login screen is closed without logging in. The session is made separately below, and the
    // button has to be used again.
    nav->dismissViewControllerAnimated(false);
    settle();

    logIn();
    screen->showActionSheetView();
    // The order of the buttons is left open, but a missing or additional title fails the check.
    EXPECT_THAT(sheetTitles(), ::testing::UnorderedElementsAre("拍照", "从手机相册选择", "取消"));
}

}  // namespace community_testing
