#pragma once
// What a topic and a reply in it both carry: the author, the text, the
// picture's three sizes, the time (milliseconds since 1970, UTC) and the
// count of replies. Topic and TopicReply add their own fields.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class User;

class TopicPost : public BaseObject {
    ZEL_OBJECT(TopicPost, BaseObject)
public:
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
    long rcount() const { return rcount_; }
    void setRcount(long v) { rcount_ = v; }
    const std::shared_ptr<User>& user() const { return user_; }
    void setUser(std::shared_ptr<User> v) { user_ = std::move(v); }
    // A view the screens attach; not owned, not converted.
    std::shared_ptr<ns::Object> img() const { return img_.lock(); }
    void setImg(const std::shared_ptr<ns::Object>& v) { img_ = v; }

protected:
    // Takes these fields of other but img; user is shared, not copied.
    void copyPost(const TopicPost& other);

private:
    std::weak_ptr<ns::Object> img_;

    long uid_ = 0;
    ns::Value content_;
    ns::Value smallimgurl_;
    ns::Value middleimgurl_;
    ns::Value bigimgurl_;
    long ctime_ = 0;
    long rcount_ = 0;
    std::shared_ptr<User> user_;
};
