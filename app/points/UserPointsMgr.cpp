#include "app/points/UserPointsMgr.h"

#include "ns/UserDefaults.h"

ns::Value UserPointsMgr::updateHomeDataForUserPointsStatus(const ns::Value& homeData) {
    ns::Value data = homeData.isDictionary() ? homeData : ns::Value::emptyDictionary();
    const ns::Value& box = homeData["treasurebox"];
    if (!homeData.contains("treasurebox")) {
        data.set("zelbean", ns::Value::dictionary({{"status", 0}, {"desc", "参与游戏赢旅豆"}, {"icon", "baoxiang1"}}));
        return data;
    }
    ns::Value bean = box.isDictionary() ? box : ns::Value::emptyDictionary();
    bean.remove("icon");
    switch (box["status"].intValue()) {
        case 0:
            bean.set("icon", "baoxiang1");
            break;
        case 1: {
            const auto clicked = ns::UserDefaults::standardUserDefaults()->objectForKey(kClickedTripKey);
            const bool seen = !box.contains("pid") || clicked.stringValue() == box["pid"].stringValue();
            bean.set("icon", seen ? "baoxiang1" : "baoxiang3");
            break;
        }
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
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(homeData["treasurebox"]["pid"], kClickedTripKey);
    defaults->setBool(true, kFirstClickedKey);
    defaults->synchronize();
}
