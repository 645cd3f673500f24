#pragma once
// One programme an airline accepts for a card: from the airline's check-in
// list (airline, alliance, its display name ffpDesc) or from the general
// list (airline code, airline name, whether adding asks for a picture code).

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"

class FrequentFlyerCardType : public ns::Object {
    ZEL_OBJECT(FrequentFlyerCardType, ns::Object)
public:
    std::optional<std::string> airline;
    std::optional<std::string> alliance;
    std::optional<std::string> ffpDesc;
    bool ifNeedVeriCode = false;
};

using FrequentFlyerCardTypePtr = std::shared_ptr<FrequentFlyerCardType>;
