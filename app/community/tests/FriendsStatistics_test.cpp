// 行记友人: what the upload carries at the first and later visits, the
// kilometre bands and their texts, the position and its change, the
// highlight that settles, and what a failure or an early leave does.
#include "FriendsTestSupport.h"
#include "app/community/AddressDeniedViewController.h"
#include "app/community/AddressStatisticsViewController.h"
#include "app/community/NewContactViewController.h"
#include "ns/FileManager.h"
#include "ns/Settings.h"

namespace community_testing {

class StatisticsTest : public FriendsTest {
protected:
    std::shared_ptr<AddressStatisticsViewController> open() {
        auto screen = AddressStatisticsViewController::create();
        nav->pushViewController(screen, false);
        ui::testing::advance(2.1);
        settle();
        return screen;
    }
    static ns::Value reply(long friends, long long friendKm, long long userKm, long pos) {
        return success(ns::Value::dictionary({{"friendsNum", friends},
                                              {"friendFlyKilos", ns::Value(std::to_string(friendKm))},
                                              {"userFlyKilos", userKm},
                                              {"userPos", pos},
                                              {"timeStamp", "1766000000000"}}));
    }
    std::vector<std::string> uploaded() const {
        std::vector<std::string> out;
        const ns::Value last = sent("API_ADDRESSLIST_STATISTICS").back();
        for (const auto& c : last["c2sContactStub"].asArray())
            out.push_back(c["name"].stringValue() + "/" + c["mobile"].stringValue());
        return out;
    }
    static std::string plain(const RichTextLabelPtr& l) { return l->isHidden() ? "" : l->plainText(); }
};

TEST_F(StatisticsTest, TheFirstVisitUploadsTheWholeBookAndLaterOnesOnlyWhatChanged) {
    writeBook({{"张", "三", "13900139001"}, {"李", "四", "13900139002"}, {"李", "四", "13900139002"}});
    auto screen = open();
    ASSERT_EQ(sent("API_ADDRESSLIST_STATISTICS").size(), 1u);
    EXPECT_EQ(sent("API_ADDRESSLIST_STATISTICS")[0]["timeStamp"].stringValue(), "0");
    EXPECT_EQ(uploaded().size(), 3u);
    EXPECT_EQ(defaultText("contactUpdateCount"), "2");
    EXPECT_EQ(ContactDataSource::readContactFile().size(), 3u);
    shot("friends-statistics");

    // One new, one changed number, one stored twice and now once more.
    writeBook({{"张", "三", "13900139011"}, {"李", "四", "13900139002"}, {"李", "四", "13900139002"},
               {"李", "四", "13900139002"}, {"王", "五", "13900139005"}});
    open();
    EXPECT_EQ(uploaded(), (std::vector<std::string>{"张 三/13900139011", "李 四/13900139002", "王 五/13900139005"}));
    // Nothing changed: an empty list.
    open();
    EXPECT_TRUE(uploaded().empty());
    EXPECT_TRUE(sent("API_ADDRESSLIST_STATISTICS").back()["c2sContactStub"].isArray());
}

TEST_F(StatisticsTest, BandsTextsAndPosition) {
    ReplyServer server(reply(10, 2000, 999, 1));
    service_testing::useServer(server.origin());
    struct Case {
        long friends;
        long long total;
        long pos;
        int band;
        std::string description, over, passed;
        int index;
        const char* upper;
    };
    const std::vector<Case> cases = {
        {10, 2999, 1, 0, "距离月球还有1km", "超过9人", "被0人超过", 9, "address_moon.png"},
        {10, 3000, 10, 1, "已冲破大气层，距离月球还有381401km", "超过0人", "被9人超过", 0, "address_xingxing.png"},
        {12, 384401, 3, 2, "已到达月球，距离小行星还有6515599km", "超过9人", "被2人超过", 8, "address_jinxing.png"},
        {6, 60000000, 2, 4, "已到达金星，距离火星还有0km", "超过4人", "被1人超过", 8, "address_huoxing.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        server.queue(reply(c.friends, c.total - 999, 999, c.pos));
        auto s = open();
        EXPECT_EQ(s->level(), c.band);
        EXPECT_EQ(plain(s->descriptionLabel()), c.description);
        EXPECT_EQ(plain(s->placeContentLabel1()), c.over);
        EXPECT_EQ(plain(s->placeContentLabel2()), c.passed);
        EXPECT_EQ(s->index(), c.index);
        EXPECT_EQ(s->tickerLabel()->text(), std::to_string(c.total));
        EXPECT_EQ(s->upImageView()->image(), ui::Image::imageNamed(c.upper));
        EXPECT_NE(plain(s->placeContentLabel3()).find("为我的"), std::string::npos);
        ui::testing::advance(3);
        EXPECT_FALSE(s->isRunning());
        EXPECT_EQ(s->personViews()[static_cast<std::size_t>(c.index)]->image(), ui::Image::imageNamed("person_selected.png"));
    }
}

TEST_F(StatisticsTest, TooFewFriendsHideTheCountButTheValuesAreStored) {
    for (long friends : {0L, 5L}) {
        ReplyServer server(reply(friends, 100, 20, 2));
        service_testing::useServer(server.origin());
        auto s = open();
        EXPECT_EQ(s->hiddenLabel()->text(), "********");
        EXPECT_FALSE(s->hiddenLabel()->isHidden());
        EXPECT_EQ(s->tickerLabel()->text(), "");
        EXPECT_NE(plain(s->placeContentLabel3()).find("有行程的好友太少了"), std::string::npos);
        EXPECT_NE(plain(s->placeContentLabel1()).find('*'), std::string::npos);
        EXPECT_EQ(defaultText("friendFlyKilos"), "120");
        EXPECT_EQ(defaultText("userPos"), "2");
        EXPECT_EQ(defaultText("timeStamp"), "1766000000000");
    }
}

TEST_F(StatisticsTest, TheChangeSinceTheLastVisit) {
    ReplyServer server(reply(10, 4000, 0, 4));
    service_testing::useServer(server.origin());
    open();
    server.queue(reply(10, 5000, 0, 2));
    auto s = open();
    EXPECT_EQ(plain(s->changeLabel()), "上升2位");
    EXPECT_EQ(s->totalContentLabel()->text(), "1000公里");
    EXPECT_FALSE(s->tipImageView()->isHidden());
    server.queue(reply(10, 5000, 0, 5));
    EXPECT_EQ(plain(open()->changeLabel()), "下降3位");
    server.queue(reply(10, 5000, 0, 5));
    auto same = open();
    EXPECT_TRUE(same->changeLabel()->isHidden());
    EXPECT_EQ(same->totalContentLabel()->text(), "");
}

TEST_F(StatisticsTest, AFailedCallStopsTheSweepAndShowsNoMadeUpTotal) {
    useClosedPort();
    auto s = open();
    EXPECT_EQ(s->getData(), -1);
    ui::testing::advance(0.5);
    EXPECT_FALSE(s->isRunning());
    EXPECT_EQ(s->tickerLabel()->text(), "");
    EXPECT_EQ(ui::testing::findViewWithText("3455465", s->view().get()), nullptr);
}

TEST_F(StatisticsTest, LeavingBeforeTheUploadSendsNothing) {
    auto s = AddressStatisticsViewController::create();
    nav->pushViewController(s, false);
    ui::testing::advance(1);
    EXPECT_TRUE(s->isRunning());
    s->goBack();
    ui::testing::advance(2);
    settle();
    EXPECT_TRUE(sent("API_ADDRESSLIST_STATISTICS").empty());
    EXPECT_FALSE(s->isRunning());
}

TEST_F(StatisticsTest, TheButtonOpensTheContactListAndThePushStopsTheSweep) {
    ReplyServer server(refusal());  // no reply applied: the sweep would go on
    service_testing::useServer(server.origin());
    auto s = open();
    EXPECT_TRUE(s->isRunning());
    tap(s->inviteButton());
    ui::testing::advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewContactViewController>(top()));
    EXPECT_FALSE(s->isRunning());
}

TEST_F(StatisticsTest, TheShareTextEndsWithTheDownloadLink) {
    const std::string text = AddressStatisticsViewController::shareText();
    EXPECT_EQ(text.rfind("云翼行记可以看我在小伙伴中的飞行排名啦", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - ns::Settings::shared()->string("share.downloadURL").size()),
              ns::Settings::shared()->string("share.downloadURL"));
}

TEST_F(StatisticsTest, TheDeniedScreenSaysHowToAllowAccess) {
    auto denied = AddressDeniedViewController::create();
    push(denied);
    EXPECT_EQ(denied->title(), "行记友人");
    EXPECT_TRUE(ui::testing::findViewWithText("请到“设置-隐私-通讯录”中允许访问", denied->view().get()));
    shot("friends-denied");
}

}  // namespace community_testing
