/*
 * Keeps locked_ in step with the lock screen: lower clears the flag before dismissing, and release
 * does nothing unless it is set, so repeated releases log once.
 */
#include "app/car/PhoneLock.h"

#include "app/car/SdlText.h"
#include "app/services/ZelUtil.h"
#include "sdl/Proxy.h"

bool PhoneLock::loggedIn() { return ZelUtil::checkUserLogin(); }

void PhoneLock::noteRaised() {
    sdl::Proxy::debugLog("lockUserInterface");
    locked_ = true;
}

void PhoneLock::lower() {
    locked_ = false;
    LockViewController::dismiss(screen_);
}

void PhoneLock::release() {
    if (!locked_) return;
    car_sdl::log("unlockUserInterface");
    lower();
}
