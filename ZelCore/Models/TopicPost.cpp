/*
 * Registers the fields that topics and replies share and copies them from one post to another. The
 * attached img is neither registered nor copied.
 */
#include "ZelCore/Models/TopicPost.h"

#include "ZelCore/Models/User.h"

ZEL_DEFINE_CLASS(TopicPost, [](auto& c) {
    c.property("uid", &TopicPost::uid, &TopicPost::setUid);
    c.property("content", &TopicPost::content, &TopicPost::setContent);
    c.property("smallimgurl", &TopicPost::smallimgurl, &TopicPost::setSmallimgurl);
    c.property("middleimgurl", &TopicPost::middleimgurl, &TopicPost::setMiddleimgurl);
    c.property("bigimgurl", &TopicPost::bigimgurl, &TopicPost::setBigimgurl);
    c.property("ctime", &TopicPost::ctime, &TopicPost::setCtime);
    c.property("rcount", &TopicPost::rcount, &TopicPost::setRcount);
    c.property("user", &TopicPost::user, &TopicPost::setUser);
})

void TopicPost::copyPost(const TopicPost& other) {
    setUid(other.uid());
    setContent(other.content());
    setSmallimgurl(other.smallimgurl());
    setMiddleimgurl(other.middleimgurl());
    setBigimgurl(other.bigimgurl());
    setCtime(other.ctime());
    setRcount(other.rcount());
    setUser(other.user());
}
