/*
 * Registers floor and reply and builds a reply from a dictionary; reply holds another TopicReply,
 * so answers form a chain.
 */
#include "ZelCore/Models/TopicReply.h"

ZEL_DEFINE_CLASS(TopicReply, [](auto& c) {
    c.property("floor", &TopicReply::floor, &TopicReply::setFloor);
    c.property("reply", &TopicReply::reply, &TopicReply::setReply);
})

std::shared_ptr<TopicReply> TopicReply::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
