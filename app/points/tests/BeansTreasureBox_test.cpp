// The home's treasure box: the beans card's icon by the box's status and the
// stored tapped box.
#include <gtest/gtest.h>

#include "app/points/UserPointsMgr.h"
#include "ns/Json.h"
#include "ns/UserDefaults.h"

namespace beans_treasure_box_test {

// Checks how the home data gains its "zelbean" entry: a copy of the treasure box whose icon is
// chosen by the status and, for status 1, by the box id stored when a box was tapped. homeWith()
// wraps a box in minimal home data, leaving the member out for a nil box, and iconFor() runs the
// update and reads the resulting icon. The stored id lives in the standard user defaults, which
// the tests share. The untapped cases rely on 880 not being stored there, and the one test that
// stores it ends with the key removed.
ns::Value homeWith(const ns::Value& box) {
    ns::Value home = ns::Value::dictionary({{"loginstatus", 1}, {"unreadmsg", 0}});
    if (!box.isNil()) home.set("treasurebox", box);
    return home;
}

std::string iconFor(const ns::Value& box) {
    return UserPointsMgr::updateHomeDataForUserPointsStatus(homeWith(box))["zelbean"]["icon"].stringValue();
}

TEST(TreasureBox, TheIconFollowsTheStatus) {
    const struct {
        ns::Value box;
        const char* icon;
    } cases[] = {
        {ns::Value::dictionary({{"status", 0}, {"pid", "880"}, {"icon", "srv"}}), "baoxiang1"},
        {ns::Value::dictionary({{"status", 1}, {"pid", "880"}}), "baoxiang3"},  // never tapped
        {ns::Value::dictionary({{"status", 1}}), "baoxiang1"},                  // no box id: counts as tapped
        {ns::Value::dictionary({{"status", 2}, {"pid", "880"}}), "baoxiang2"},
        {ns::Value::dictionary({{"status", "2"}, {"pid", "880"}}), "baoxiang2"},  // status as text
        {ns::Value::dictionary({{"status", 3}}), "baoxiang2"},
        {ns::Value::dictionary({{"pid", "880"}}), "baoxiang1"},  // no status reads 0
        // Unknown statuses, negative ones included, keep the server's icon, or none.
        {ns::Value::dictionary({{"status", 7}, {"icon", "box_gold"}}), "box_gold"},
        {ns::Value::dictionary({{"status", -1}, {"icon", "box_gold"}}), "box_gold"},
        {ns::Value::dictionary({{"status", 9}}), ""},
    };
    // Known statuses replace whatever icon the server sent, as with "srv" in the first case. An
    // absent icon reads as empty text, which is what the last case expects.
    for (const auto& c : cases) EXPECT_EQ(iconFor(c.box), c.icon) << ns::json::write(c.box);
}

TEST(TreasureBox, WithoutABoxTheCardGetsTheDefaultEntry) {
    const ns::Value out = UserPointsMgr::updateHomeDataForUserPointsStatus(homeWith(ns::Value()));
    // Compares the whole entry, so an extra member, such as an id, would fail too.
    EXPECT_EQ(out["zelbean"],
              ns::Value::dictionary({{"status", 0}, {"desc", "参与游戏赢旅豆"}, {"icon", "baoxiang1"}}));
    EXPECT_EQ(out["loginstatus"], ns::Value(1));
    EXPECT_FALSE(out.contains("treasurebox"));
}

TEST(TreasureBox, TheHomeDataAndItsBoxAreLeftAsSent) {
    const ns::Value box =
        ns::Value::dictionary({{"status", 1}, {"pid", "880"}, {"icon", "srv"}, {"desc", "延误猜一猜"}});
    const ns::Value home = homeWith(box);
    // A copy taken before the call, so that a change made to the caller's data would show up as a
    // difference.
    const ns::Value before = home;
    const ns::Value out = UserPointsMgr::updateHomeDataForUserPointsStatus(home);
    EXPECT_EQ(home, before);
    // The server's icon "srv" must survive here, although "zelbean" is made from the same box and
    // gets its own icon.
    EXPECT_EQ(out["treasurebox"], box);
    EXPECT_EQ(out["zelbean"]["desc"], ns::Value("延误猜一猜"));
    EXPECT_EQ(out["zelbean"]["pid"], ns::Value("880"));
    EXPECT_EQ(out["unreadmsg"], ns::Value(0));
}

TEST(TreasureBox, ATappedBoxLosesItsDotUntilANewBoxComes) {
    auto d = ns::UserDefaults::standardUserDefaults();
    const ns::Value box880 = ns::Value::dictionary({{"status", 1}, {"pid", 880}});
    // Holds while this id is not stored yet, so it has to come before the tap.
    EXPECT_FALSE(UserPointsMgr::tripIdClicked(homeWith(box880)));
    UserPointsMgr::clickCurrentTrip(homeWith(box880));
    // The id arrives as a number and is stored as text, which lets the two forms match.
    EXPECT_EQ(d->objectForKey(UserPointsMgr::kClickedTripKey), ns::Value("880"));
    // The number 880 and the text "880" are the same box.
    EXPECT_TRUE(UserPointsMgr::tripIdClicked(homeWith(ns::Value::dictionary({{"pid", "880"}}))));
    EXPECT_EQ(iconFor(box880), "baoxiang1");
    // Another id does not equal the stored 880, so the new box counts as untapped without anything
    // being reset.
    EXPECT_EQ(iconFor(ns::Value::dictionary({{"status", 1}, {"pid", "881"}})), "baoxiang3");

    // Home data without a box changes nothing; a box without an id forgets the stored one.
    UserPointsMgr::clickCurrentTrip(homeWith(ns::Value()));
    EXPECT_EQ(d->objectForKey(UserPointsMgr::kClickedTripKey), ns::Value("880"));
    UserPointsMgr::clickCurrentTrip(homeWith(ns::Value::dictionary({{"status", 1}})));
    EXPECT_TRUE(d->objectForKey(UserPointsMgr::kClickedTripKey).isNil());
    // With the stored id gone, the box that was tapped earlier is treated as new again.
    EXPECT_EQ(iconFor(box880), "baoxiang3");
    EXPECT_TRUE(d->objectForKey("tripboxFirstClicked").isNil());
}

}  // namespace beans_treasure_box_test
