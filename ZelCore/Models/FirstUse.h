#pragma once
// The first-use answer: exist non-zero when the user already has a community
// profile, and the profile.

#include <memory>
#include <utility>

#include "ZelCore/Models/Existence.h"
#include "ns/Value.h"

class User;

class FirstUse : public Existence {
    ZEL_OBJECT(FirstUse, Existence)
public:
    static std::shared_ptr<FirstUse> createWithDictionaryRepresentation(const ns::Value& dictionary);

    const std::shared_ptr<User>& user() const { return user_; }
    void setUser(std::shared_ptr<User> v) { user_ = std::move(v); }

private:
    std::shared_ptr<User> user_;
};
