/*
 * Registers a community user's fields by name and builds a user from a dictionary, giving the
 * level a default before the dictionary is read.
 */
#include "ZelCore/Models/User.h"

ZEL_DEFINE_CLASS(User, [](auto& c) {
    c.property("uid", &User::uid, &User::setUid);
    c.property("nickname", &User::nickname, &User::setNickname);
    c.property("faceurl", &User::faceurl, &User::setFaceurl);
    c.property("lv", &User::lv, &User::setLv);
    c.property("gender", &User::gender, &User::setGender);
    c.property("mileage", &User::mileage, &User::setMileage);
})

std::shared_ptr<User> User::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}

void User::initWithDictionaryRepresentation(const ns::Value& dictionary) {
    // A user without a level shows an empty one.
    setLv(ns::Value(""));
    // Must come after the default is set: in the other order the default would wipe out the level
    // just read from the dictionary.
    BaseObject::initWithDictionaryRepresentation(dictionary);
}
