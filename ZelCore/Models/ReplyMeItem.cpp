/*
 * Registers the eight properties of a reply item by name and creates an item from a dictionary:
 * create() makes it, then initWithDictionaryRepresentation fills it.
 */
#include "ZelCore/Models/ReplyMeItem.h"

ZEL_DEFINE_CLASS(ReplyMeItem, [](auto& c) {
    c.property("uid", &ReplyMeItem::uid, &ReplyMeItem::setUid);
    c.property("tid", &ReplyMeItem::tid, &ReplyMeItem::setTid);
    c.property("rid", &ReplyMeItem::rid, &ReplyMeItem::setRid);
    c.property("rrid", &ReplyMeItem::rrid, &ReplyMeItem::setRrid);
    c.property("content", &ReplyMeItem::content, &ReplyMeItem::setContent);
    c.property("oricontent", &ReplyMeItem::oricontent, &ReplyMeItem::setOricontent);
    c.property("ctime", &ReplyMeItem::ctime, &ReplyMeItem::setCtime);
    c.property("isTopicReply", &ReplyMeItem::isTopicReply, &ReplyMeItem::setIsTopicReply);
})

std::shared_ptr<ReplyMeItem> ReplyMeItem::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    // No key is picked out here; the whole dictionary is passed on, so which keys count is settled
    // in that method.
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
