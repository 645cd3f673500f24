/*
 * Chooses the icon of the beans entry from the treasure box's status and remembers in the user
 * defaults which box was tapped. clickCurrentTrip writes the "pid" and tripIdClicked reads it
 * back, so a tap shows in the icon only after updateHomeDataForUserPointsStatus runs again.
 */
#include "app/points/UserPointsMgr.h"

#include "ns/UserDefaults.h"

namespace user_points_detail {

// A null "pid" identifies no box, as a missing one.
bool hasPid(const ns::Value& box) { return box.isDictionary() && !box["pid"].isNil(); }

}  // namespace user_points_detail

ns::Value UserPointsMgr::updateHomeDataForUserPointsStatus(const ns::Value& homeData) {
    ns::Value data = homeData.isDictionary() ? homeData : ns::Value::emptyDictionary();
    if (!data.contains("treasurebox")) {
        data.set("zelbean", ns::Value::dictionary({{"status", 0}, {"desc", "参与游戏赢旅豆"}, {"icon", "baoxiang1"}}));
        return data;
    }
    // This reference points into data, so data is not written until the switch has finished
    // reading it.
    const ns::Value& box = data["treasurebox"];
    ns::Value bean = box.isDictionary() ? box : ns::Value::emptyDictionary();
    // Unsigned, so a negative status is an unknown one: the server's icon stays.
    switch (static_cast<unsigned long>(box["status"].intValue())) {
        case 0:
            bean.set("icon", "baoxiang1");
            break;
        case 1:
            // Status 1 is the one case where the tap counts: with "7" stored, a box with pid "7"
            // gets baoxiang1 and one with pid "8" gets baoxiang3.
            bean.set("icon", tripIdClicked(data) ? "baoxiang1" : "baoxiang3");
            break;
        case 2:
        case 3:
            bean.set("icon", "baoxiang2");
            break;
        default:
            break;
    }
    data.set("zelbean", bean);
    return data;
}

void UserPointsMgr::clickCurrentTrip(const ns::Value& homeData) {
    if (!homeData.contains("treasurebox")) return;
    const ns::Value& box = homeData["treasurebox"];
    auto defaults = ns::UserDefaults::standardUserDefaults();
    if (user_points_detail::hasPid(box))
        defaults->setObject(ns::Value(box["pid"].stringValue()), kClickedTripKey);
    else
        defaults->removeObjectForKey(kClickedTripKey);
    defaults->synchronize();
}

bool UserPointsMgr::tripIdClicked(const ns::Value& homeData) {
    const ns::Value& box = homeData["treasurebox"];
    if (!user_points_detail::hasPid(box)) return true;
    const ns::Value stored = ns::UserDefaults::standardUserDefaults()->objectForKey(kClickedTripKey);
    if (stored.isNil()) return false;
    // Both sides went through stringValue, so they compare as text whatever type the server sent.
    return stored.stringValue() == box["pid"].stringValue();
}
