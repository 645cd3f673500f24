#include "ZelCore/Models/TopicReply.h"

#include "ZelCore/Models/User.h"

ZEL_DEFINE_CLASS(TopicReply, [](auto& c) {
    c.property("uid", &TopicReply::uid, &TopicReply::setUid);
    c.property("content", &TopicReply::content, &TopicReply::setContent);
    c.property("smallimgurl", &TopicReply::smallimgurl, &TopicReply::setSmallimgurl);
    c.property("middleimgurl", &TopicReply::middleimgurl, &TopicReply::setMiddleimgurl);
    c.property("bigimgurl", &TopicReply::bigimgurl, &TopicReply::setBigimgurl);
    c.property("ctime", &TopicReply::ctime, &TopicReply::setCtime);
    c.property("floor", &TopicReply::floor, &TopicReply::setFloor);
    c.property("rcount", &TopicReply::rcount, &TopicReply::setRcount);
    c.property("user", &TopicReply::user, &TopicReply::setUser);
    c.property("reply", &TopicReply::reply, &TopicReply::setReply);
})

std::shared_ptr<TopicReply> TopicReply::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
