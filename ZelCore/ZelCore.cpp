/*
 * Binds the four configuration values to their property names and leaves keeping and dropping the
 * one shared instance to ns::Singleton, handing it a factory that makes an empty ZelCore.
 */
#include "ZelCore/ZelCore.h"

#include <mutex>

#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(ZelCore, [](auto& c) {
    c.property("rpVer", &ZelCore::rpVer, &ZelCore::setRpVer);
    c.property("rcVer", &ZelCore::rcVer, &ZelCore::setRcVer);
    c.property("rcChannel", &ZelCore::rcChannel, &ZelCore::setRcChannel);
    c.property("lang", &ZelCore::lang, &ZelCore::setLang);
})

std::shared_ptr<ZelCore> ZelCore::sharedInstance() {
    return ns::sharedInstance<ZelCore>([] { return ZelCore::create(); });
}

void ZelCore::releaseInstance() {
    ns::releaseSharedInstance<ZelCore>();
}
