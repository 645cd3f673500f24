/*
 * Ties the field names of BankProv to its members.
 */
#include "app/storage/BankProv.h"

ZEL_DEFINE_CLASS(BankProv, [](auto& c) {
    c.field("provName", &BankProv::provName);
    c.field("provCode", &BankProv::provCode);
})
