#pragma once
// A yes-or-no answer of the community: exist is non-zero when the thing asked
// about exists.

#include <memory>

#include "ZelCore/Models/BaseObject.h"
#include "ns/Value.h"

class Existence : public BaseObject {
    ZEL_OBJECT(Existence, BaseObject)
public:
    static std::shared_ptr<Existence> createWithDictionaryRepresentation(const ns::Value& dictionary);

    long exist() const { return exist_; }
    void setExist(long v) { exist_ = v; }

private:
    long exist_ = 0;
};
