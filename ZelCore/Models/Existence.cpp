/*
 * Creates an empty Existence, then lets the inherited initializer fill it from the dictionary.
 */
#include "ZelCore/Models/Existence.h"

ZEL_DEFINE_CLASS(Existence, [](auto& c) { c.property("exist", &Existence::exist, &Existence::setExist); })

std::shared_ptr<Existence> Existence::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
