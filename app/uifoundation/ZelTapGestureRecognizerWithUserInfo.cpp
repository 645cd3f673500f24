/*
 * Exposes the three carried values as named properties of the class and creates the recogniser,
 * attaching the action if there is one.
 */
#include "app/uifoundation/ZelTapGestureRecognizerWithUserInfo.h"

ZEL_DEFINE_CLASS(ZelTapGestureRecognizerWithUserInfo, [](auto& c) {
    c.property("stringValue", &ZelTapGestureRecognizerWithUserInfo::stringValue,
               &ZelTapGestureRecognizerWithUserInfo::setStringValue);
    c.property("dictionarygValue", &ZelTapGestureRecognizerWithUserInfo::dictionarygValue,
               &ZelTapGestureRecognizerWithUserInfo::setDictionarygValue);
    c.property("arryValue", &ZelTapGestureRecognizerWithUserInfo::arryValue,
               &ZelTapGestureRecognizerWithUserInfo::setArryValue);
})

std::shared_ptr<ZelTapGestureRecognizerWithUserInfo> ZelTapGestureRecognizerWithUserInfo::createWithTarget(
    Action action) {
    auto g = create();
    // An empty action is skipped, so the recogniser comes back without a target and one can be
    // added later.
    if (action) g->addTarget(std::move(action));
    return g;
}
