/*
 * Fills an order by walking the registered properties and looking up each name in the reply's
 * object. The registration list is thus the mapping itself: a field without an entry in it is not
 * filled.
 */
#include "app/points/OrderDetailModel.h"

ZEL_DEFINE_CLASS(OrderDetailModel, [](auto& c) {
    // The string serves as reply key as well, so renaming it breaks the reading.
    c.field("orderId", &OrderDetailModel::orderId);
    c.field("result", &OrderDetailModel::result);
    c.field("resultDesc", &OrderDetailModel::resultDesc);
    c.field("peasbet", &OrderDetailModel::peasbet);
    c.field("peasget", &OrderDetailModel::peasget);
    c.field("bonus", &OrderDetailModel::bonus);
    c.field("predictTime", &OrderDetailModel::predictTime);
    c.field("actualTime", &OrderDetailModel::actualTime);
    c.field("totalPeasGet", &OrderDetailModel::totalPeasGet);
    c.field("nickname", &OrderDetailModel::nickname);
})

std::shared_ptr<OrderDetailModel> OrderDetailModel::withObject(const ns::Value& object) {
    auto m = OrderDetailModel::create();
    if (!object.isDictionary()) return m;
    for (const ns::Property* p : m->getClass().allProperties()) {
        const ns::Value& member = object[p->name];
        if (member.isNil()) continue;
        m->setValueForKey(p->name, member);
    }
    return m;
}
