/*
 * Keeps one reply as a plain record: four numeric ids, three values held in whatever kind they
 * arrive, and a flag for topic replies. Each accessor pair only reads or replaces its own field,
 * so no setter checks or adjusts another one.
 */
#pragma once
// A reply addressed to the user. ctime is kept as the reply gives it.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class ReplyMeItem : public BaseObject {
    ZEL_OBJECT(ReplyMeItem, BaseObject)
public:
    static std::shared_ptr<ReplyMeItem> createWithDictionaryRepresentation(const ns::Value& dictionary);

    long uid() const { return uid_; }
    void setUid(long v) { uid_ = v; }
    long tid() const { return tid_; }
    void setTid(long v) { tid_ = v; }
    long rid() const { return rid_; }
    void setRid(long v) { rid_ = v; }
    long rrid() const { return rrid_; }
    void setRrid(long v) { rrid_ = v; }
    const ns::Value& content() const { return content_; }
    void setContent(ns::Value v) { content_ = std::move(v); }
    const ns::Value& oricontent() const { return oricontent_; }
    void setOricontent(ns::Value v) { oricontent_ = std::move(v); }
    const ns::Value& ctime() const { return ctime_; }
    void setCtime(ns::Value v) { ctime_ = std::move(v); }
    bool isTopicReply() const { return isTopicReply_; }
    void setIsTopicReply(bool v) { isTopicReply_ = v; }

private:
    long uid_ = 0;
    long tid_ = 0;
    long rid_ = 0;
    long rrid_ = 0;
    // Held as ns::Value, not std::string, so a field can stay unset and a number can remain a
    // number.
    ns::Value content_;
    ns::Value oricontent_;
    ns::Value ctime_;
    // The flag and the ids need these defaults, since a plain long or bool has no unset state.
    bool isTopicReply_ = false;
};
