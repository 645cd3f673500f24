/*
 * Holds a community user: id, name, picture address, level, gender and mileage. Filling from a
 * dictionary is overridden so that the level gets its default first.
 */
#pragma once
// A community user, nested in the other community records. "lv" reads as ""
// when the dictionary has none.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class User : public BaseObject {
    ZEL_OBJECT(User, BaseObject)
public:
    static std::shared_ptr<User> createWithDictionaryRepresentation(const ns::Value& dictionary);
    // The override also serves callers that hold the user as a BaseObject, so the level default
    // does not depend on using the factory above.
    void initWithDictionaryRepresentation(const ns::Value& dictionary) override;

    long uid() const { return uid_; }
    void setUid(long v) { uid_ = v; }
    const ns::Value& nickname() const { return nickname_; }
    void setNickname(ns::Value v) { nickname_ = std::move(v); }
    const ns::Value& faceurl() const { return faceurl_; }
    void setFaceurl(ns::Value v) { faceurl_ = std::move(v); }
    const ns::Value& lv() const { return lv_; }
    void setLv(ns::Value v) { lv_ = std::move(v); }
    long gender() const { return gender_; }
    void setGender(long v) { gender_ = v; }
    long mileage() const { return mileage_; }
    void setMileage(long v) { mileage_ = v; }

private:
    long uid_ = 0;
    ns::Value nickname_;
    ns::Value faceurl_;
    // Gets its default in initWithDictionaryRepresentation, not here, so a user made by create()
    // alone does not have it.
    ns::Value lv_;
    long gender_ = 0;
    long mileage_ = 0;
};
