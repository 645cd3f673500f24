/*
 * Plain holder for a letter: uid is a number that starts at 0, while content and ctime are
 * ns::Value and so keep whatever kind of value is given to them.
 */
#pragma once
// One private letter. ctime is kept as the reply gives it.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class Letter : public BaseObject {
    ZEL_OBJECT(Letter, BaseObject)
public:
    static std::shared_ptr<Letter> createWithDictionaryRepresentation(const ns::Value& dictionary);

    long uid() const { return uid_; }
    void setUid(long v) { uid_ = v; }
    const ns::Value& content() const { return content_; }
    void setContent(ns::Value v) { content_ = std::move(v); }
    const ns::Value& ctime() const { return ctime_; }
    void setCtime(ns::Value v) { ctime_ = std::move(v); }

private:
    long uid_ = 0;
    ns::Value content_;
    ns::Value ctime_;
};
