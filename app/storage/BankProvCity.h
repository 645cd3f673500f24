#pragma once
// A city with its province; nothing fills or reads it yet.

#include <string>

#include "ns/Object.h"

class BankProvCity : public ns::Object {
    ZEL_OBJECT(BankProvCity, ns::Object)
public:
    std::string cityCode;
    std::string cityName;
    std::string provName;
    std::string provCode;
};
