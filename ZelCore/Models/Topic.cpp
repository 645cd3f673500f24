#include "ZelCore/Models/Topic.h"

#include "ZelCore/Models/User.h"

ZEL_DEFINE_CLASS(Topic, [](auto& c) {
    c.property("uid", &Topic::uid, &Topic::setUid);
    c.property("content", &Topic::content, &Topic::setContent);
    c.property("smallimgurl", &Topic::smallimgurl, &Topic::setSmallimgurl);
    c.property("middleimgurl", &Topic::middleimgurl, &Topic::setMiddleimgurl);
    c.property("bigimgurl", &Topic::bigimgurl, &Topic::setBigimgurl);
    c.property("origin", &Topic::origin, &Topic::setOrigin);
    c.property("location", &Topic::location, &Topic::setLocation);
    c.property("ctime", &Topic::ctime, &Topic::setCtime);
    c.property("areaid", &Topic::areaid, &Topic::setAreaid);
    c.property("topflag", &Topic::topflag, &Topic::setTopflag);
    c.property("approvalcount", &Topic::approvalcount, &Topic::setApprovalcount);
    c.property("rcount", &Topic::rcount, &Topic::setRcount);
    c.property("vcount", &Topic::vcount, &Topic::setVcount);
    c.property("agree", &Topic::agree, &Topic::setAgree);
    c.property("user", &Topic::user, &Topic::setUser);
})

std::shared_ptr<Topic> Topic::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}

void Topic::copyTopic(const Topic& other) {
    setUid(other.uid());
    setContent(other.content());
    setSmallimgurl(other.smallimgurl());
    setMiddleimgurl(other.middleimgurl());
    setBigimgurl(other.bigimgurl());
    setOrigin(other.origin());
    setLocation(other.location());
    setCtime(other.ctime());
    setAreaid(other.areaid());
    setTopflag(other.topflag());
    setApprovalcount(other.approvalcount());
    setRcount(other.rcount());
    setVcount(other.vcount());
    setAgree(other.agree());
    setUser(other.user());
}
