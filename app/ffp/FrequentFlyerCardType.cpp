#include "app/ffp/FrequentFlyerCardType.h"

ZEL_DEFINE_CLASS(FrequentFlyerCardType, [](auto& c) {
    using T = FrequentFlyerCardType;
    c.field("airline", &T::airline);
    c.field("alliance", &T::alliance);
    c.field("ffpDesc", &T::ffpDesc);
    c.field("ifNeedVeriCode", &T::ifNeedVeriCode);
})
