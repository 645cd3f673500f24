#pragma once
// Who hears the card type chosen in the card-type list.

#include "app/ffp/FrequentFlyerCardType.h"

class FrequentFlyerCardTypeListViewDelegate {
public:
    virtual ~FrequentFlyerCardTypeListViewDelegate() = default;
    virtual void selectedFrequentFlyerCardType(const FrequentFlyerCardTypePtr& type) = 0;
};
