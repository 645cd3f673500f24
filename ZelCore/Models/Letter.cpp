/*
 * Registers the letter's three properties by name and creates a letter from a dictionary, leaving
 * the filling to initWithDictionaryRepresentation.
 */
#include "ZelCore/Models/Letter.h"

ZEL_DEFINE_CLASS(Letter, [](auto& c) {
    c.property("uid", &Letter::uid, &Letter::setUid);
    c.property("content", &Letter::content, &Letter::setContent);
    c.property("ctime", &Letter::ctime, &Letter::setCtime);
})

std::shared_ptr<Letter> Letter::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
