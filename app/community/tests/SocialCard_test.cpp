// The social card: the request by the review's author, the reply's fields,
// the medal grid three to a row, the identity pages (the session id only on
// a secure product host), and the card without an author.
#include "FriendsTestSupport.h"
#include "app/community/CardInfoViewController.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "ns/Settings.h"

namespace community_testing {

class SocialCardTest : public CommunityTest {
protected:
    std::shared_ptr<CardInfoViewController> open(const ns::Value& userId, long isSelf = 0) {
        auto card = CardInfoViewController::create();
        ns::Value author = ns::Value::dictionary({{"nickName", "点评的人"}, {"headImg", "null"}});
        if (!userId.isAbsent()) author.set("userId", userId);
        card->setData(ns::Value::dictionary({{"userSocialInfo", author}, {"isSelf", isSelf}}));
        push(card);
        return card;
    }
    static std::vector<cg::Point> cellOrigins(const CardInfoViewController& card) {
        std::vector<cg::Point> out;
        for (const auto& v : card.cardView()->subviews()) out.push_back(v->frame().origin);
        return out;
    }
};

TEST_F(SocialCardTest, SevenMedalsMakeThreeRowsAndTheReplyFillsTheHeader) {
    auto card = open(ns::Value("10086"));
    ASSERT_EQ(sent("API_GETSOCIALCARD").size(), 1u);
    EXPECT_EQ(sent("API_GETSOCIALCARD")[0]["userId"].stringValue(), "10086");
    EXPECT_EQ(card->title(), "云翼名片");
    EXPECT_EQ(card->nameLabel()->text(), "旅客小周");
    EXPECT_EQ(card->occupationLabel()->text(), "IT/互联网");
    EXPECT_FALSE(card->genderView()->isHidden());
    EXPECT_EQ(card->genderView()->image(), ui::Image::imageNamed("review_male.png"));
    ASSERT_EQ(card->medalArray().size(), 7u);
    const auto origins = cellOrigins(*card);
    ASSERT_EQ(origins.size(), 7u);
    EXPECT_EQ(origins[2], (cg::Point{254, 5}));
    EXPECT_EQ(origins[3], (cg::Point{28, 130}));
    EXPECT_EQ(origins[6], (cg::Point{28, 255}));
    shot("social-card");
}

TEST_F(SocialCardTest, AnyOtherGenderIsTheFemaleMark) {
    auto card = open(ns::Value(20002));
    EXPECT_EQ(card->genderView()->image(), ui::Image::imageNamed("review_female.png"));
    EXPECT_EQ(card->medalArray().size(), 2u);
}

TEST_F(SocialCardTest, ATapOnAnyPartOfTheFifthCellOpensTheFifthIdentity) {
    auto card = open(ns::Value("10086"));
    const auto cell = card->cardView()->subviews().at(4);
    tap(cell->subviews().back());  // the label
    ui::testing::advance(0.5);
    auto page = std::dynamic_pointer_cast<ActivitiesWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "身份详情");
    EXPECT_EQ(card->detailAddress(*card->medalArray()[4]),
              ns::Settings::shared()->string("api.webHost") + "/ZelAd/pages/otherDetail.do?roleId=7005");
}

TEST_F(SocialCardTest, TheOwnCardsPagesCarryTheSessionOnlyOnASecureProductHost) {
    logIn("10086$$a1");
    auto card = open(ns::Value("10086"), 1);
    const auto& medal = *card->medalArray()[0];
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://127.0.0.1:8600/web"));
    EXPECT_EQ(card->detailAddress(medal), "http://127.0.0.1:8600/web/ZelAd/pages/myselfDetail.do?roleId=7001");
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("https://m.zelvane.com/web/"));
    EXPECT_EQ(card->detailAddress(medal), "https://m.zelvane.com/web/ZelAd/pages/myselfDetail.do?roleId=7001&sid=10086%24%24a1");
}

TEST_F(SocialCardTest, WithoutAnAuthorOrWithARefusalTheCardKeepsItsFirstLook) {
    auto none = open(ns::Value());
    EXPECT_TRUE(sent("API_GETSOCIALCARD").empty());
    EXPECT_EQ(none->nameLabel()->text(), "点评的人");
    EXPECT_TRUE(none->genderView()->isHidden());
    EXPECT_EQ(none->headView()->image(), ui::Image::imageNamed("review_photo.png"));
    auto refused = open(ns::Value("99999"));
    EXPECT_EQ(sent("API_GETSOCIALCARD").size(), 1u);
    EXPECT_TRUE(refused->medalArray().empty());
    EXPECT_TRUE(refused->cardView()->subviews().empty());
    EXPECT_TRUE(alerts().empty());
}

}  // namespace community_testing
