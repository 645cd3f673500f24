#pragma once
// A reply in a topic: the post's own fields with its floor; reply is the
// reply it answers, to any depth.

#include <memory>
#include <utility>

#include "ZelCore/Models/TopicPost.h"
#include "ns/Value.h"

class TopicReply : public TopicPost {
    ZEL_OBJECT(TopicReply, TopicPost)
public:
    static std::shared_ptr<TopicReply> createWithDictionaryRepresentation(const ns::Value& dictionary);

    long floor() const { return floor_; }
    void setFloor(long v) { floor_ = v; }
    const std::shared_ptr<TopicReply>& reply() const { return reply_; }
    void setReply(std::shared_ptr<TopicReply> v) { reply_ = std::move(v); }

private:
    long floor_ = 0;
    std::shared_ptr<TopicReply> reply_;
};
