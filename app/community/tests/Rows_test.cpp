// The community rows and tiles: heights from the text and the picture keys,
// the place written into a topic without one, counts, reply texts and ages,
// and which picture addresses load.
#include "CommunityTestSupport.h"
#include "app/community/AirportCommunityHomeViewController.h"
#include "app/community/CommunityViews.h"
#include "app/community/TopicDetailCell.h"
#include "app/community/TopicDetailInfoCell.h"
#include "app/community/TopicReplyCell.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/uifoundation/ZelTableViewModelCell.h"
#include "ns/Date.h"
#include "ui/TableView.h"

namespace community_testing {

namespace {

class Target : public ns::Object, public ZelCellActionTarget {
    ZEL_OBJECT(Target, ns::Object)
public:
    bool performNamedCellAction(const std::string& name, const ns::Value& argument) override {
        if (name != "userHeaderClickWith:") return false;
        actions.push_back(name);
        got = argument;
        return true;
    }
    std::vector<std::string> actions;
    ns::Value got;
};

}  // namespace
}  // namespace community_testing

ZEL_DEFINE_CLASS(community_testing::Target)

namespace community_testing {

using RowsTest = CommunityTest;

TEST_F(RowsTest, ATopicWithoutTextOrPlaceIs106HighAndGetsUnknownPlace) {
    auto t = topic(ns::Value::dictionary({{"id", 7}, {"vcount", 0}, {"rcount", 0}, {"approvalcount", 0}}));
    auto table = ui::TableView::createWithFrame({0, 0, 320, 480});
    EXPECT_DOUBLE_EQ(TopicDetailCell::tableViewRowHeightForObject(*table, rowObject(t)), 106);

    auto cell = TopicDetailCell::create<TopicDetailCell>();
    cell->initWithStyle(ui::TableViewCellStyle::Default, "t");
    cell->setObject(rowObject(t));
    EXPECT_EQ(community::text(t->location()), "未知位置");
    EXPECT_EQ(cell->placeLabel()->text(), "未知位置");
    EXPECT_FALSE(cell->placeLabel()->isHidden());
    for (const auto& l : {cell->viewCountLabel(), cell->replyCountLabel(), cell->praiseCountLabel()})
        EXPECT_EQ(l->text(), "0");
    EXPECT_EQ(cell->strip()->frame().origin.y, 42);
}

TEST_F(RowsTest, TopicRowCountsPrintWholeAndTheTimeDropsMilliseconds) {
    // 2026-05-10 08:00:59.900 in Shanghai.
    auto t = topic(ns::Value::dictionary({{"content", "安检很快"},
                                          {"location", "T3"},
                                          {"ctime", 1778371259900LL},
                                          {"vcount", 5000000000LL},
                                          {"rcount", 3},
                                          {"approvalcount", 12}}));
    auto cell = TopicDetailCell::create<TopicDetailCell>();
    cell->initWithStyle(ui::TableViewCellStyle::Default, "t");
    cell->setObject(rowObject(t));
    EXPECT_EQ(cell->viewCountLabel()->text(), "5000000000");
    EXPECT_EQ(cell->timeLabel()->text(), "05-10 08:00");
    EXPECT_EQ(cell->placeLabel()->text(), "T3");
    EXPECT_GT(cell->strip()->frame().origin.y, 42);
}

TEST_F(RowsTest, AHeadTapReachesATargetThatAnswersIt) {
    auto t = topic(ns::Value::dictionary({{"id", 9}, {"user", ns::Value::dictionary({{"id", 1}, {"nickname", "甲"}})}}));
    auto cell = TopicDetailCell::create<TopicDetailCell>();
    cell->initWithStyle(ui::TableViewCellStyle::Default, "t");
    auto target = Target::create();
    cell->setActionTarget(target);
    cell->setObject(rowObject(t));
    cell->userHeaderImageTap();
    ASSERT_EQ(target->actions, std::vector<std::string>{"userHeaderClickWith:"});
    EXPECT_EQ(target->got.objectAs<Topic>(), t);
    // A target without the action hears nothing.
    cell->setActionTarget(std::weak_ptr<ZelCellActionTarget>());
    cell->userHeaderImageTap();
    EXPECT_EQ(target->actions.size(), 1u);
}

TEST_F(RowsTest, PictureRowHeightsComeFromTheKeys) {
    auto table = ui::TableView::createWithFrame({0, 0, 320, 480});
    auto withPhoto = topic(ns::Value::dictionary({{"middleimgurl", "topic_640_480.png"}}));
    EXPECT_DOUBLE_EQ(TopicDetailInfoCell::photoHeight(*withPhoto), 240);
    EXPECT_DOUBLE_EQ(TopicDetailInfoCell::tableViewRowHeightForObject(*table, rowObject(withPhoto)), 280);
    // A key without a size: no picture, no loading mark, the bar above the row.
    auto sizeless = topic(ns::Value::dictionary({{"middleimgurl", "topic.png"}}));
    auto cell = TopicDetailInfoCell::create<TopicDetailInfoCell>();
    cell->initWithStyle(ui::TableViewCellStyle::Default, "i");
    cell->setObject(rowObject(sizeless));
    EXPECT_TRUE(cell->photoView()->isHidden());
    EXPECT_TRUE(cell->loadingMark()->isHidden());
    EXPECT_EQ(cell->authorBar()->frame().origin.y, -50);
    EXPECT_EQ(sizeless->img(), cell->photoView());
}

TEST_F(RowsTest, AReplyToAReplyNamesItsAuthorAndIsMeasuredWithTheName) {
    auto answered = ns::Value::dictionary({{"id", 1}, {"user", ns::Value::dictionary({{"nickname", "小王"}})}});
    auto r = reply(ns::Value::dictionary({{"content", "谢谢"}, {"reply", answered}}));
    EXPECT_EQ(TopicReplyCell::replyContent(*r), "回复 小王: 谢谢");
    auto table = ui::TableView::createWithFrame({0, 0, 320, 480});
    const double t = community::textSize("回复 小王: 谢谢", 14, {238, 1000}).height;
    EXPECT_DOUBLE_EQ(TopicReplyCell::tableViewRowHeightForObject(*table, rowObject(r)), t + 75);
    auto withPhoto = reply(ns::Value::dictionary({{"content", "看"}, {"smallimgurl", "r_130_260.png"}}));
    EXPECT_DOUBLE_EQ(TopicReplyCell::replyImageHeight(*withPhoto), 130);
}

TEST_F(RowsTest, ReplyAges) {
    const ns::Date now = ns::Date::dateWithTimeIntervalSince1970(1778371200);  // 05-10 08:00
    const std::int64_t nowMs = 1778371200000LL;
    struct Case {
        std::int64_t agoSeconds;
        const char* text;
    } cases[] = {{59, "刚刚"},          {60, "1分钟前"},        {59 * 60, "59分钟前"},        {60 * 60, "1小时前"},
                 {1439 * 60, "23小时前"}, {1440 * 60, "1天前"}, {43199 * 60, "29天前"}, {43200 * 60, "04-10 08:00"}};
    for (const auto& c : cases) EXPECT_EQ(community::ageText(nowMs - c.agoSeconds * 1000, now), c.text) << c.agoSeconds;
}

TEST_F(RowsTest, WaterfallTilesAndPraiseBadges) {
    EXPECT_DOUBLE_EQ(AirportCommunityHomeViewController::tileHeight(*topic(ns::Value::dictionary({{"smallimgurl", "p_300_600.png"}}))),
                     334);
    EXPECT_DOUBLE_EQ(AirportCommunityHomeViewController::tileHeight(*topic(ns::Value::dictionary({{"smallimgurl", "p.png"}}))), 0);
    EXPECT_EQ(AirportCommunityHomeViewController::favourText(99), "99");
    EXPECT_EQ(AirportCommunityHomeViewController::favourText(100), "99+");
}

TEST_F(RowsTest, SizesNoPictureHasCountAsNoSize) {
    struct Case {
        const char* key;
        double tile, photo, reply;
    } cases[] = {
        {"p_300_600.png", 334, 640, 130},
        {"runway_-300_400.png", 0, 0, 0},
        {"runway_300_-400.png", 0, 0, 0},
        {"runway_0_400.png", 0, 0, 0},
        {"runway_1_100000.png", 0, 0, 0},
        {"runway_100000_100000.png", 0, 0, 0},
        {"runway_100_700.png", 0, 0, 0},   // beyond six to one
        {"runway_100_600.png", 956, 1920, 390},
        {"runway_4096_3072.png", 139.625, 240, 48.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const ns::Value key(c.key);
        EXPECT_NEAR(AirportCommunityHomeViewController::tileHeight(*topic(ns::Value::dictionary({{"smallimgurl", key}}))),
                    c.tile, 1e-6);
        EXPECT_NEAR(TopicDetailInfoCell::photoHeight(*topic(ns::Value::dictionary({{"middleimgurl", key}}))), c.photo,
                    1e-6);
        EXPECT_NEAR(TopicReplyCell::replyImageHeight(*reply(ns::Value::dictionary({{"smallimgurl", key}}))), c.reply,
                    1e-6);
    }
}

TEST_F(RowsTest, OnlyKeysAndWebAddressesLoad) {
    const std::string base = urlFileKey::imageUrl("");
    struct Case {
        const char* key;
        std::optional<std::string> url;
    } cases[] = {
        {"topic_320_240.png", base + "topic_320_240.png"},
        {"a b&c.png", base + "a%20b%26c.png"},
        {"https://img.example.com/x.png", "https://img.example.com/x.png"},
        {"HTTP://img.example.com/x.png", "HTTP://img.example.com/x.png"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"../secret.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(community::pictureURL(ns::Value(c.key)), c.url) << c.key;
    EXPECT_EQ(community::pictureURL(ns::Value()), std::nullopt);
}

}  // namespace community_testing
