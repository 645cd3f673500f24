/*
 * Registers the conversation's five properties and creates a conversation from a dictionary in two
 * steps: create() makes the object, then initWithDictionaryRepresentation fills it.
 */
#include "ZelCore/Models/LetterIndex.h"

#include "ZelCore/Models/User.h"

ZEL_DEFINE_CLASS(LetterIndex, [](auto& c) {
    c.property("senduid", &LetterIndex::senduid, &LetterIndex::setSenduid);
    c.property("newsnum", &LetterIndex::newsnum, &LetterIndex::setNewsnum);
    c.property("lastcontent", &LetterIndex::lastcontent, &LetterIndex::setLastcontent);
    c.property("updatetime", &LetterIndex::updatetime, &LetterIndex::setUpdatetime);
    // The one property that is an object of another model class, which is why User.h is included.
    c.property("user", &LetterIndex::user, &LetterIndex::setUser);
})

std::shared_ptr<LetterIndex> LetterIndex::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
