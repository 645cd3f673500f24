/*
 * Registers the banner's five fields under their property names, and builds an object from a
 * dictionary by creating it first and then running the inherited initialiser on it.
 */
#include "ZelCore/Models/Foucs.h"

ZEL_DEFINE_CLASS(Foucs, [](auto& c) {
    c.property("areaid", &Foucs::areaid, &Foucs::setAreaid);
    c.property("fimage", &Foucs::fimage, &Foucs::setFimage);
    c.property("furl", &Foucs::furl, &Foucs::setFurl);
    c.property("findex", &Foucs::findex, &Foucs::setFindex);
    c.property("ftitle", &Foucs::ftitle, &Foucs::setFtitle);
})

std::shared_ptr<Foucs> Foucs::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
