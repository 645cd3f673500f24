/*
 * Ties the field names of BankProvCity to its city and province members.
 */
#include "app/storage/BankProvCity.h"

ZEL_DEFINE_CLASS(BankProvCity, [](auto& c) {
    c.field("cityCode", &BankProvCity::cityCode);
    c.field("cityName", &BankProvCity::cityName);
    c.field("provName", &BankProvCity::provName);
    c.field("provCode", &BankProvCity::provCode);
})
