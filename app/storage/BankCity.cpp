/*
 * Ties the field names of BankCity to its members.
 */
#include "app/storage/BankCity.h"

ZEL_DEFINE_CLASS(BankCity, [](auto& c) {
    c.field("cityCode", &BankCity::cityCode);
    c.field("cityName", &BankCity::cityName);
})
