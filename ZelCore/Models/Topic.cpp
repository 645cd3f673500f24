/*
 * Registers the fields a Topic adds to TopicPost, builds a topic from a dictionary and copies one
 * topic into another.
 */
#include "ZelCore/Models/Topic.h"

ZEL_DEFINE_CLASS(Topic, [](auto& c) {
    c.property("origin", &Topic::origin, &Topic::setOrigin);
    c.property("location", &Topic::location, &Topic::setLocation);
    c.property("areaid", &Topic::areaid, &Topic::setAreaid);
    c.property("topflag", &Topic::topflag, &Topic::setTopflag);
    c.property("approvalcount", &Topic::approvalcount, &Topic::setApprovalcount);
    c.property("vcount", &Topic::vcount, &Topic::setVcount);
    c.property("agree", &Topic::agree, &Topic::setAgree);
})

std::shared_ptr<Topic> Topic::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}

// The post's part goes through copyPost, since those fields are private to TopicPost. A field
// added to Topic must be added here too, or a copy silently keeps its old value.
void Topic::copyTopic(const Topic& other) {
    copyPost(other);
    setOrigin(other.origin());
    setLocation(other.location());
    setAreaid(other.areaid());
    setTopflag(other.topflag());
    setApprovalcount(other.approvalcount());
    setVcount(other.vcount());
    setAgree(other.agree());
}
