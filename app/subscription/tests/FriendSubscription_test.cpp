/*
 * Drives the friend subscription screen, the followed-flight cell and the message drawer against
 * the device's own storage, with server calls caught by the base fixture instead of being sent. A
 * typical test stores rows through a helper, opens a screen for a matching flight, acts on it,
 * checks the newest entry in calls and then feeds a reply through answer(). Checks after the reply
 * cover both the screen's list and the stored rows, since the two must stay in step. Most tests
 * share one flight, CA1501 from PEK to SHA today, and tell persons from an own follow by subType,
 * "0" against "1". Rows must be stored before the screen, cell or lookup that reads them is used.
 */
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Utils/FileUtil.h"
#include "app/flightsearch/tests/FlightSearchTestSupport.h"
#include "app/journey/Activity.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/FlightMessageHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/AttentionFlightCell.h"
#include "app/subscription/FlightMessageDrawerView.h"
#include "app/subscription/SubscribeInputViewController.h"
#include "app/subscription/SubscribeUserViewController.h"
#include "app/subscription/SubscriptionCalls.h"
#include "ns/FileManager.h"
#include "ns/KeyedArchiver.h"
#include "ns/NotificationCenter.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"

namespace friend_subscription_test {

using flightsearch_testing::FlightSearchTest;

// Dates are worked out from the current time because the cell treats today and yesterday
// differently; a fixed date would change its meaning as time passes. The offset counts steps of
// 86400 seconds, so day(-1) gives yesterday as text such as "2026-12-16" when today is the 17th.
std::string day(int offset) {
    return private_::stringWithDate(ns::Date::now().dateByAddingTimeInterval(offset * 86400.0), "yyyy-MM-dd");
}

// With an empty name both name and mobile stay unset, which suits an own follow (subType "1") or
// the flight a screen is opened for. With a name the record stands for one person subscribed to
// the flight. Number, date and airports are the same in both, so such rows match each other in
// storage lookups.
std::shared_ptr<SubFlightStatus> flight(const std::string& subType = "0", long long subId = 0,
                                        const std::string& name = "") {
    auto f = SubFlightStatus::create();
    f->airline = "CA";
    f->flightNo = "CA1501";
    f->flightDate = day(0);
    f->depCity = "PEK";
    f->arrCity = "SHA";
    f->depTerm = "T3";
    f->subType = subType;
    f->entrance = "0";
    f->subId = subId;
    f->flightStatus = "计划";
    if (!name.empty()) {
        f->name = name;
        f->mobile = "13800000001";
    }
    return f;
}

class FriendScreenTest : public FlightSearchTest {
protected:
    // The flight is handed over before show(), so the screen already has it when its view is built
    // and the stored persons are looked up.
    std::shared_ptr<SubscribeUserViewController> open(std::shared_ptr<SubFlightStatus> f) {
        auto s = SubscribeUserViewController::create();
        s->setSubFlightStatus(std::move(f));
        show(s);
        return s;
    }
    // Goes through the drawer's fields and its click handler, so cleaning, checks, history and
    // sending run as they do for a user. It gives no reply; the caller must follow with answer()
    // if the outcome matters.
    void type(SubscribeUserViewController& s, const std::string& name, const std::string& mobile) {
        s.drawer->txtName->setText(name);
        s.drawer->txtMobile->setText(mobile);
        s.drawer->subscribeClick();
    }
};

// Both stored rows belong to the flight, but the list takes just the "0" row: 71 is a person, 72
// is the user's own follow and stays out of subItems.
TEST_F(FriendScreenTest, ListsTheFlightsPersonsAndSendsTheOlderSubscribe) {
    ASSERT_TRUE(SubFlightStatusHelper().insert(*flight("0", 71, "小李")));
    ASSERT_TRUE(SubFlightStatusHelper().insert(*flight("1", 72)));
    auto s = open(flight());
    EXPECT_EQ(s->title(), "为好友订阅");
    ASSERT_EQ(s->subItems.size(), 1u);
    EXPECT_EQ(*s->subItems[0]->name, "小李");

    type(*s, "  小王 ", "+86 138-0000-0002");
    // The cleaned number is written back to the field, so the user sees what is sent: "+86
    // 138-0000-0002" loses its prefix, space and hyphens.
    EXPECT_EQ(s->drawer->txtMobile->text(), "13800000002");
    ASSERT_EQ(calls.size(), 1u);
    const auto& p = calls[0].params;
    EXPECT_EQ(calls[0].api, 66);
    EXPECT_EQ(p["rname"].stringValue(), "小王");
    EXPECT_EQ(p["rmobile"].stringValue(), "13800000002");
    EXPECT_EQ(p["rrecvrole"].stringValue(), "0");
    EXPECT_EQ(p["rsubtype"].stringValue(), "0");
    EXPECT_FALSE(p["rdeptime"].exists());  // the record has no planned times
    EXPECT_FALSE(p["rarrtime"].exists());

    // Result 1 with a usable psubid adds the person to the screen and to storage at once, without
    // a new query to the server. Storage then holds two "0" rows, 71 and the new one, while row 72
    // is not counted.
    answer(envelope(ns::Value::dictionary({{"result", 1}, {"psubid", 73}})));
    ASSERT_EQ(s->subItems.size(), 2u);
    EXPECT_EQ(s->tableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(SubFlightStatusHelper().getNumberBySubType("0", "CA1501", day(0), "PEK", "SHA"), 2);
}

// Storing needs both result 1 and a nonzero psubid, so {0, 5} and {1, 0} fail alike. An error code
// shows the server's message when there is one and the screen's own text otherwise; a reply
// without the expected envelope is treated like an error without a message.
TEST_F(FriendScreenTest, OnlyResultOneIsStored) {
    auto s = open(flight());
    struct Case {
        ns::Value reply;
        const char* alert;
    } cases[] = {
        {envelope(ns::Value::dictionary({{"result", -2}})), "对不起，航班动态重复订阅!"},
        {envelope(ns::Value::dictionary({{"result", -3}})), "您今天订阅的数量已经超过上限，请明天再试"},
        {envelope(ns::Value::dictionary({{"result", 0}, {"psubid", 5}})), "对不起，航班动态关注保存失败!"},
        {envelope(ns::Value::dictionary({{"result", 1}, {"psubid", 0}})), "对不起，航班动态关注保存失败!"},
        {envelope(ns::Value(), 9, "系统繁忙"), "系统繁忙"},
        {envelope(ns::Value(), 9), "对不起，航班动态订阅保存失败!"},
        {ns::Value::dictionary({{"code", 1}}), "对不起，航班动态订阅保存失败!"},
    };
    // The same person can be sent in every round because no failed round leaves a row behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        type(*s, "小王", "13800000002");
        answer(c.reply);
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{c.alert});
    }
    EXPECT_TRUE(s->subItems.empty());
    EXPECT_EQ(SubFlightStatusHelper().getNumberBySubType("0", "CA1501", day(0), "PEK", "SHA"), 0);
}

// Three sends give two pairs: the repeated one is not added again but moves to the end, which is
// why index 1 holds it. The loop then offers 30 further distinct pairs, 32 in total, and the
// history must stay within 20.
TEST_F(FriendScreenTest, HistoryKeepsEachPairOnceNewestLastBoundedAndGoesAtLogout) {
    auto s = open(flight());
    type(*s, "小王", "13800000002");
    type(*s, "小张", "13800000003");
    type(*s, "小王", "13800000002");  // refused or not, the pair is kept when sent
    auto h = friend_subscription::history();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1]["txtName"].stringValue(), "小王");
    for (int i = 0; i < 30; ++i) friend_subscription::rememberPair("p", std::to_string(13800000100 + i));
    EXPECT_LE(friend_subscription::history().size(), 20u);
    LocalDataManager::logout();
    EXPECT_FALSE(
        ns::FileManager::defaultManager()->fileExistsAtPath(FileUtil::documentPath(friend_subscription::kHistoryFile)));
}

// A swipe sends the cancel request but does not remove the person by itself. Removal waits for
// result 0; an error code or an empty success body leaves the row.
TEST_F(FriendScreenTest, SwipeCancelsOnePersonOnlyWhenTheServerAndTheDeviceAgree) {
    ASSERT_TRUE(SubFlightStatusHelper().insert(*flight("0", 81, "小李")));
    auto s = open(flight());
    ASSERT_EQ(s->subItems.size(), 1u);
    s->tableViewCommitEditingStyle(*s->tableView, ui::TableViewCellEditingStyle::Delete, {0, 0});
    ASSERT_EQ(calls.back().api, 68);
    EXPECT_EQ(calls.back().params["rsubId"].stringValue(), "81");
    // A refusal, or a success that does not say the subscription went, keeps the person.
    for (const ns::Value& kept : {envelope(ns::Value(), 4, "失败"), envelope(ns::Value())}) {
        answer(kept);
        EXPECT_EQ(s->subItems.size(), 1u);
        // Swipes again so that a fresh request is waiting for the next reply. The last round's
        // swipe is the one answered with result 0 after the loop.
        s->tableViewCommitEditingStyle(*s->tableView, ui::TableViewCellEditingStyle::Delete, {0, 0});
    }
    answer(envelope(ns::Value::dictionary({{"result", 0}})));
    EXPECT_TRUE(s->subItems.empty());
    EXPECT_EQ(SubFlightStatusHelper().getNumberBySubType("0", "CA1501", day(0), "PEK", "SHA"), 0);
}

// The choice rests on stored "0" rows for the same flight: with none the input screen opens
// directly, with one the screen listing the persons does.
TEST_F(FriendScreenTest, ForOthersOpensTheFriendScreenOnlyWhenPersonsAreStored) {
    EXPECT_TRUE(std::dynamic_pointer_cast<SubscribeInputViewController>(subscription::screenForOthers(flight())));
    ASSERT_TRUE(SubFlightStatusHelper().insert(*flight("0", 91, "小李")));
    EXPECT_TRUE(std::dynamic_pointer_cast<SubscribeUserViewController>(subscription::screenForOthers(flight())));
}

TEST_F(FriendScreenTest, TripCheckMatchesNumberDateAndAirports) {
    Activity trip;
    trip.ID = 1;
    // A trip keeps its flight details as a keyed archive inside contData, so the check has to
    // unpack it before comparing. The archive must therefore hold a dictionary with these keys.
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(ns::Value::dictionary(
        {{"pbegaddress", "PEK"}, {"pendaddress", "SHA"}, {"pflydate", day(2)}, {"pflynum", "HU7601"}}));
    ASSERT_TRUE(data);
    trip.contData = *data;
    ASSERT_TRUE(ActivityHelper().insert(trip));
    EXPECT_TRUE(subscription::isAmongTrips("HU7601", day(2), "PEK", "SHA"));
    EXPECT_FALSE(subscription::isAmongTrips("HU7601", day(1), "PEK", "SHA"));
    EXPECT_FALSE(subscription::isAmongTrips("HU7601", day(2), "SHA", "PEK"));
}

TEST_F(FriendScreenTest, CellColoursByDateAndStatusAndCountsItsBadges) {
    SubFlightStatusHelper helper;
    ASSERT_TRUE(helper.insert(*flight("0", 1, "小李")));
    ASSERT_TRUE(helper.insert(*flight("0", 2, "小王")));
    auto cell = ui::TableViewCell::createWithStyle<AttentionFlightCell>(ui::TableViewCellStyle::Default, "");
    // This "1" record is passed to the cell but never inserted. The cell's badges come from
    // storage, so the own-follow badge stays hidden while the two stored persons give "2".
    auto f = flight("1");
    f->flightStatus = "延误";
    cell->updateCellData(*f);
    EXPECT_EQ(cell->subscribeManView->numberLabel->text(), "2");
    EXPECT_FALSE(cell->subscribeManView->isHidden());
    EXPECT_TRUE(cell->attentionManView->isHidden());  // no own follow stored
    EXPECT_EQ(cell->statusLabel->textColor(), ui::Color::colorWithRed(219 / 255.0, 15 / 255.0, 24 / 255.0));
    EXPECT_EQ(cell->dateLabel->textColor(), cell->statusLabel->textColor());
    // Moving the record to yesterday overrides the status colour: a delay that was red today turns
    // grey. The same cell is filled twice, so the second fill must also undo what the first one
    // showed.
    f->flightDate = day(-1);
    cell->updateCellData(*f);
    EXPECT_TRUE(cell->subscribeManView->isHidden());                               // none for yesterday
    EXPECT_EQ(cell->statusLabel->textColor(), cell->flightNumLabel->textColor());  // all grey
}

TEST_F(FriendScreenTest, MessageDrawerListsStoredMessagesAndRefreshesOnNotice) {
    auto params = ns::Value::dictionary({{"flightNo", "CA1501"},
                                         {"flightDep", "PEK"},
                                         {"flightArr", "SHA"},
                                         {"flightDate", day(0)},
                                         {"corpName", "中国国际航空"}});
    auto drawer = FlightMessageDrawerView::createWithFrame({0, 0, 320, 300}, params, 1);
    EXPECT_EQ(drawer->titleLabel->text(), "暂无航班消息");
    // The drawer starts almost wholly above the top edge: 25 - 1 - 300 puts it at -276, leaving 24
    // points of its 300 in view.
    EXPECT_EQ(drawer->frame().origin.y, 25 - 1 - 300);
    FlightMessage m;
    m.messageId = 1;
    m.flightNo = "CA1501";
    m.dep = "PEK";
    m.arr = "SHA";
    m.flightDate = day(0);
    m.messageContent = "您关注的航班已起飞，预计准点到达上海虹桥机场";
    m.createTime = 1'700'000'000;
    ASSERT_TRUE(FlightMessageHelper().saveMessage(m));
    m.messageId = 2;
    m.messageContent = "";  // skipped
    ASSERT_TRUE(FlightMessageHelper().saveMessage(m));
    // The drawer was built while storage was empty, so its title can change only by reading the
    // messages again on this notice. Two messages are stored, but the one with empty content is
    // not counted.
    ns::NotificationCenter::defaultCenter()->postNotificationName("flightMessageUpdateNotice", nullptr);
    EXPECT_EQ(drawer->titleLabel->text(), "消息(共1条)");
    EXPECT_EQ(drawer->heading(), "中国国际航空");
    for (const auto& line : FlightMessageDrawerView::assembleMessage(*m.messageContent + *m.messageContent))
        EXPECT_LE(ui::sizeWithFont(line, *ui::Font::systemFontOfSize(12)).width, 220.0);
    // The last argument picks the kind of messages, 1 for a flight and 2 for a trip. Without a
    // corpName the heading falls back to "--".
    auto trip = FlightMessageDrawerView::createWithFrame({0, 0, 320, 300}, ns::Value::emptyDictionary(), 2);
    EXPECT_EQ(trip->titleLabel->text(), "暂无行程消息");
    EXPECT_EQ(trip->heading(), "--");
}

}  // namespace friend_subscription_test
