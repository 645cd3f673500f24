#pragma once
// A reply in a topic; reply is the reply it answers, to any depth.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class User;

class TopicReply : public BaseObject {
    ZEL_OBJECT(TopicReply, BaseObject)
public:
    static std::shared_ptr<TopicReply> createWithDictionaryRepresentation(const ns::Value& dictionary);

    long uid() const { return uid_; }
    void setUid(long v) { uid_ = v; }
    const ns::Value& content() const { return content_; }
    void setContent(ns::Value v) { content_ = std::move(v); }
    const ns::Value& smallimgurl() const { return smallimgurl_; }
    void setSmallimgurl(ns::Value v) { smallimgurl_ = std::move(v); }
    const ns::Value& middleimgurl() const { return middleimgurl_; }
    void setMiddleimgurl(ns::Value v) { middleimgurl_ = std::move(v); }
    const ns::Value& bigimgurl() const { return bigimgurl_; }
    void setBigimgurl(ns::Value v) { bigimgurl_ = std::move(v); }
    long ctime() const { return ctime_; }
    void setCtime(long v) { ctime_ = v; }
    long floor() const { return floor_; }
    void setFloor(long v) { floor_ = v; }
    long rcount() const { return rcount_; }
    void setRcount(long v) { rcount_ = v; }
    const std::shared_ptr<User>& user() const { return user_; }
    void setUser(std::shared_ptr<User> v) { user_ = std::move(v); }
    const std::shared_ptr<TopicReply>& reply() const { return reply_; }
    void setReply(std::shared_ptr<TopicReply> v) { reply_ = std::move(v); }
    // A view the screens attach; not owned, not converted.
    std::shared_ptr<ns::Object> img() const { return img_.lock(); }
    void setImg(const std::shared_ptr<ns::Object>& v) { img_ = v; }

private:
    std::weak_ptr<ns::Object> img_;

    long uid_ = 0;
    ns::Value content_;
    ns::Value smallimgurl_;
    ns::Value middleimgurl_;
    ns::Value bigimgurl_;
    long ctime_ = 0;
    long floor_ = 0;
    long rcount_ = 0;
    std::shared_ptr<User> user_;
    std::shared_ptr<TopicReply> reply_;
};
