// A topic's screen: what opening it asks, the pages of replies, praise, the
// more sheet (delete for the author, report for others) and the login gate.
#include <gmock/gmock.h>

#include "CommunityTestSupport.h"
#include "app/community/CommunityViews.h"
#include "ZelCore/Models/User.h"
#include "app/community/InputController.h"
#include "app/community/TopicDetailCell.h"
#include "app/community/TopicDetailInfoCell.h"
#include "app/community/TopicDetailViewController.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/services/ZelRequestHandler.h"
#include "ui/TableView.h"

namespace community_testing {

class TopicDetailOpener : public TopicDetailViewControllerDelegate {
public:
    void topicDeletedAndBackWith(const std::shared_ptr<Topic>& t) override { deleted.push_back(t); }
    void backAndRefreshUIWith(const std::shared_ptr<Topic>& t) override { refreshed.push_back(t); }
    std::vector<std::shared_ptr<Topic>> deleted, refreshed;
};

class TopicDetailTest : public CommunityTest {
protected:
    std::shared_ptr<TopicDetailViewController> open(long id, long userId = 10477) {
        opened = topic(ns::Value::dictionary(
            {{"id", id}, {"content", "旧的内容"}, {"user", ns::Value::dictionary({{"id", userId}})}}));
        auto screen = TopicDetailViewController::create();
        screen->setTopic(opened);
        screen->setDelegate(opener);
        push(screen);
        return screen;
    }
    static long rows(TopicDetailViewController& s) { return s.tableView()->numberOfRowsInSection(0); }

    std::shared_ptr<TopicDetailOpener> opener = std::make_shared<TopicDetailOpener>();
    std::shared_ptr<Topic> opened;
};

TEST_F(TopicDetailTest, OpeningAsksTheFirstPageAndCountsOneViewThenShowsTheTopicAndItsReplies) {
    auto screen = open(5011);
    ASSERT_EQ(sent("API_SNS_TOPICREPLYLIST").size(), 1u);
    const ns::Value page = sent("API_SNS_TOPICREPLYLIST").front();
    EXPECT_EQ(page["tid"].integerValue(), 5011);
    EXPECT_EQ(page["pagesize"].integerValue(), 20);
    EXPECT_EQ(page["index"].integerValue(), 1);
    ASSERT_EQ(sent("API_SNS_TOPICDETAIL").size(), 1u);
    EXPECT_EQ(sent("API_SNS_TOPICDETAIL").front()["view"].integerValue(), 1);

    EXPECT_EQ(screen->title(), "帖子详情");
    EXPECT_EQ(rows(*screen), 1 + 3);
    // The opener's record is brought up to date in place.
    EXPECT_EQ(community::text(opened->content()), "求助：国际到达转国内出发，行李需要重新托运吗？");
    EXPECT_EQ(screen->toolBar()->aryTitle(), (std::vector<std::string>{"评论", "赞", "分享"}));
}

TEST_F(TopicDetailTest, PullingUpAddsTheNextPageAndPullingDownStartsAgain) {
    auto screen = open(5010);
    EXPECT_EQ(rows(*screen), 1 + 20);
    screen->getNext(2);
    settle();
    EXPECT_EQ(sent("API_SNS_TOPICREPLYLIST").back()["index"].integerValue(), 2);
    EXPECT_EQ(rows(*screen), 1 + 21);
    screen->getNew();
    settle();
    EXPECT_EQ(rows(*screen), 1 + 20);
}

TEST_F(TopicDetailTest, AFirstPageAskedWhileAFurtherPageIsOnItsWayKeepsOnlyTheFirstPage) {
    auto screen = open(5010);
    screen->getNext(2);
    screen->getNew();
    settle();
    EXPECT_EQ(rows(*screen), 1 + 20);
}

TEST_F(TopicDetailTest, PraiseMarksTheTopicAndTheOpenerRedrawsOnTheWayBack) {
    logIn();
    auto screen = open(5011);
    const size_t detailsBefore = sent("API_SNS_TOPICDETAIL").size();
    screen->toolBarClicked(ns::Value(1));
    settle();
    ASSERT_EQ(sent("API_SNS_APPROVAL").size(), 1u);
    EXPECT_EQ(sent("API_SNS_APPROVAL").front()["id"].integerValue(), 5011);
    EXPECT_EQ(screen->toolBar()->aryImage()[1], "tab_praise_sel");
    EXPECT_TRUE(screen->needRefreshListUI());
    // The topic is asked again, this time without counting a view.
    ASSERT_EQ(sent("API_SNS_TOPICDETAIL").size(), detailsBefore + 1);
    EXPECT_FALSE(sent("API_SNS_TOPICDETAIL").back()["view"].exists());

    screen->navBackButtonClicked();
    settle();
    ASSERT_EQ(opener->refreshed.size(), 1u);
    EXPECT_EQ(opener->refreshed.front(), opened);
}

TEST_F(TopicDetailTest, WhatTheTravellerDidShowsWhenTheTopicComesAgain) {
    logIn("10086$$echo");
    auto screen = open(5012, 10086);
    const long praises = opened->approvalcount(), comments = opened->rcount();
    EXPECT_EQ(rows(*screen), 1 + 2);
    screen->toolBarClicked(ns::Value(1));
    settle();
    EXPECT_EQ(opened->approvalcount(), praises + 1);
    EXPECT_EQ(opened->agree(), 1);

    screen->toolBarClicked(ns::Value(0));
    settle();
    auto editor = std::dynamic_pointer_cast<InputController>(top());
    ASSERT_TRUE(editor);
    editor->textView()->setText("E区今天人也不多");
    editor->textViewDidChange(*editor->textView());
    editor->sendAction();
    settle();
    ASSERT_EQ(top(), screen);
    EXPECT_EQ(rows(*screen), 1 + 3);
    EXPECT_EQ(opened->rcount(), comments + 1);
    auto last = screen->tableModel()->objectAtIndex(3).objectAs<TopicReply>();
    ASSERT_TRUE(last);
    EXPECT_EQ(community::text(last->content()), "E区今天人也不多");
    EXPECT_EQ(community::text(last->user()->nickname()), "旅客小周");
}

TEST_F(TopicDetailTest, WithoutAUserPraiseAndCommentOpenTheLoginAndSendNothing) {
    for (int item : {0, 1}) {
        auto screen = open(5011);
        screen->toolBarClicked(ns::Value(item));
        settle();
        EXPECT_TRUE(loginShown()) << "item " << item;
        if (nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    EXPECT_TRUE(sent("API_SNS_APPROVAL").empty());
}

TEST_F(TopicDetailTest, TheMoreSheetOffersDeleteToTheAuthorAndReportToOthers) {
    logIn("10086$$a1");
    auto mine = open(5012, 10086);
    EXPECT_TRUE(mine->topicIsMine());
    mine->doMore();
    EXPECT_THAT(sheetTitles(), ::testing::UnorderedElementsAre("删除帖子", "取消"));
    chooseInSheet("删除帖子");
    ASSERT_EQ(sent("API_SNS_DELTOPIC").size(), 1u);
    ASSERT_EQ(opener->deleted.size(), 1u);
    EXPECT_EQ(opener->deleted.front(), opened);
    EXPECT_NE(top(), mine);

    auto theirs = open(5010, 10477);
    EXPECT_FALSE(theirs->topicIsMine());
    theirs->doMore();
    EXPECT_THAT(sheetTitles(), ::testing::UnorderedElementsAre("举报", "取消"));
    chooseInSheet("举报");
    ASSERT_EQ(sent("API_SNS_REPORTTOPIC").size(), 1u);
    EXPECT_EQ(sent("API_SNS_REPORTTOPIC").front()["id"].integerValue(), 5010);
}

TEST_F(TopicDetailTest, ASampleLoginsSessionNamesItsUserSoTheAuthorCanDelete) {
    // The login call of the login screen, its user kept as the screen keeps it.
    auto heard = service_testing::RecordingDelegate::create();
    ZelRequestHandler::invoke(service_testing::descriptor(16, "API_ACCOUNT_LOGIN"),
                              ns::Value::dictionary({{"userName", "xiaozhou"}, {"passWord", "zel123456"}}), heard, 0);
    settle();
    ASSERT_TRUE(LocalDataManager::saveAllInfo(heard->data["presp"]["pdata"]));
    EXPECT_EQ(LocalDataManager::getSID().value_or(""), "10086$$SID10086");
    auto mine = open(5012, 10086);
    EXPECT_TRUE(mine->topicIsMine());
    mine->doMore();
    EXPECT_THAT(sheetTitles(), ::testing::Contains("删除帖子"));
    chooseInSheet("取消");
}

TEST_F(TopicDetailTest, ARefusedDeleteSaysWhyAndStays) {
    logIn("10477$$b2");
    auto screen = open(5011, 10477);
    screen->doMore();
    chooseInSheet("删除帖子");
    EXPECT_EQ(alertText(), "只能删除自己的帖子");
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->buttonTitleAtIndex(0), "好");
    EXPECT_TRUE(opener->deleted.empty());
    EXPECT_EQ(top(), screen);
}

// Only a picture of a usable size takes the photo row (whose author bar lies
// over the picture's foot); any other topic takes the text-only row.
TEST_F(TopicDetailTest, APictureWithoutAUsableSizeTakesTheTextRow) {
    auto screen = open(5011);
    auto& table = *screen->tableView();
    struct Case {
        const char* key;
        bool photoRow;
    } cases[] = {{"runway_640_480.png", true},  {"runway_-300_400.png", false}, {"runway_1_100000.png", false},
                 {"runway.png", false},         {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto row = rowObject(topic(ns::Value::dictionary({{"middleimgurl", c.key}})));
        EXPECT_EQ(screen->tableViewCellClassForObject(table, row),
                  c.photoRow ? ZelTableViewModelCell::cellClass<TopicDetailInfoCell>()
                             : ZelTableViewModelCell::cellClass<TopicDetailCell>());
    }
}

}  // namespace community_testing
