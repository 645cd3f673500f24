/*
 * Builds a FirstUse from a dictionary and registers user; exist is registered by its base class
 * Existence.
 */
#include "ZelCore/Models/FirstUse.h"

#include "ZelCore/Models/User.h"

ZEL_DEFINE_CLASS(FirstUse, [](auto& c) { c.property("user", &FirstUse::user, &FirstUse::setUser); })

std::shared_ptr<FirstUse> FirstUse::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
