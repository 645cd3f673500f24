#pragma once
// A post in a community area. ctime is milliseconds since 1970 (UTC).

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class User;

class Topic : public BaseObject {
    ZEL_OBJECT(Topic, BaseObject)
public:
    static std::shared_ptr<Topic> createWithDictionaryRepresentation(const ns::Value& dictionary);
    // Takes every field of other but img; user is shared, not copied.
    void copyTopic(const Topic& other);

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
    const ns::Value& origin() const { return origin_; }
    void setOrigin(ns::Value v) { origin_ = std::move(v); }
    const ns::Value& location() const { return location_; }
    void setLocation(ns::Value v) { location_ = std::move(v); }
    long ctime() const { return ctime_; }
    void setCtime(long v) { ctime_ = v; }
    const ns::Value& areaid() const { return areaid_; }
    void setAreaid(ns::Value v) { areaid_ = std::move(v); }
    long topflag() const { return topflag_; }
    void setTopflag(long v) { topflag_ = v; }
    long approvalcount() const { return approvalcount_; }
    void setApprovalcount(long v) { approvalcount_ = v; }
    long rcount() const { return rcount_; }
    void setRcount(long v) { rcount_ = v; }
    long vcount() const { return vcount_; }
    void setVcount(long v) { vcount_ = v; }
    long agree() const { return agree_; }
    void setAgree(long v) { agree_ = v; }
    const std::shared_ptr<User>& user() const { return user_; }
    void setUser(std::shared_ptr<User> v) { user_ = std::move(v); }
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
    ns::Value origin_;
    ns::Value location_;
    long ctime_ = 0;
    ns::Value areaid_;
    long topflag_ = 0;
    long approvalcount_ = 0;
    long rcount_ = 0;
    long vcount_ = 0;
    long agree_ = 0;
    std::shared_ptr<User> user_;
};
