/*
 * Plain holder for a conversation: two numbers, two values kept in whatever kind they are given,
 * and a shared User. The getters of the last three return references to the members, so such a
 * reference shows the new value after a later set.
 */
#pragma once
// One private-letter conversation. updatetime is kept as the reply gives it.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class User;

class LetterIndex : public BaseObject {
    ZEL_OBJECT(LetterIndex, BaseObject)
public:
    static std::shared_ptr<LetterIndex> createWithDictionaryRepresentation(const ns::Value& dictionary);

    long senduid() const { return senduid_; }
    void setSenduid(long v) { senduid_ = v; }
    long newsnum() const { return newsnum_; }
    void setNewsnum(long v) { newsnum_ = v; }
    const ns::Value& lastcontent() const { return lastcontent_; }
    void setLastcontent(ns::Value v) { lastcontent_ = std::move(v); }
    const ns::Value& updatetime() const { return updatetime_; }
    void setUpdatetime(ns::Value v) { updatetime_ = std::move(v); }
    const std::shared_ptr<User>& user() const { return user_; }
    void setUser(std::shared_ptr<User> v) { user_ = std::move(v); }

private:
    long senduid_ = 0;
    long newsnum_ = 0;
    ns::Value lastcontent_;
    ns::Value updatetime_;
    // Null until set, so it has to be tested before use.
    std::shared_ptr<User> user_;
};
