#pragma once
// Base of the plain reply data records (flight status, trips, fares, ...).

#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class BaseModel : public ns::Object {
    ZEL_OBJECT(BaseModel, ns::Object)
public:
    // The text, or "" when it is missing, so that a member missing from the
    // reply reads as empty text. A number reads as its text.
    static std::string getTextString(const ns::Value& text);
};
