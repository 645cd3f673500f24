#pragma once
// A post in a community area: the post's own fields (ctime is milliseconds
// since 1970, UTC), with its area, place and counts.

#include <memory>
#include <utility>

#include "ZelCore/Models/TopicPost.h"
#include "ns/Value.h"

class Topic : public TopicPost {
    ZEL_OBJECT(Topic, TopicPost)
public:
    static std::shared_ptr<Topic> createWithDictionaryRepresentation(const ns::Value& dictionary);
    // Takes every field of other but img; user is shared, not copied.
    void copyTopic(const Topic& other);

    const ns::Value& origin() const { return origin_; }
    void setOrigin(ns::Value v) { origin_ = std::move(v); }
    const ns::Value& location() const { return location_; }
    void setLocation(ns::Value v) { location_ = std::move(v); }
    const ns::Value& areaid() const { return areaid_; }
    void setAreaid(ns::Value v) { areaid_ = std::move(v); }
    long topflag() const { return topflag_; }
    void setTopflag(long v) { topflag_ = v; }
    long approvalcount() const { return approvalcount_; }
    void setApprovalcount(long v) { approvalcount_ = v; }
    long vcount() const { return vcount_; }
    void setVcount(long v) { vcount_ = v; }
    long agree() const { return agree_; }
    void setAgree(long v) { agree_ = v; }

private:
    ns::Value origin_;
    ns::Value location_;
    ns::Value areaid_;
    long topflag_ = 0;
    long approvalcount_ = 0;
    long vcount_ = 0;
    long agree_ = 0;
};
