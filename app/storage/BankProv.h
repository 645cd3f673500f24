#pragma once
// A province of the bank form (a result of BankCityHelper).

#include <string>

#include "ns/Object.h"

class BankProv : public ns::Object {
    ZEL_OBJECT(BankProv, ns::Object)
public:
    std::string provName;
    std::string provCode;
};
