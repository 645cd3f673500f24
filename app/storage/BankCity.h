#pragma once
// A city of the bank form (a result of BankCityHelper).

#include <string>

#include "ns/Object.h"

class BankCity : public ns::Object {
    ZEL_OBJECT(BankCity, ns::Object)
public:
    std::string cityCode;
    std::string cityName;
};
