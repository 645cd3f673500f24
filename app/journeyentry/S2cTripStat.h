#pragma once
// Three trip totals under the names the journey sync uses for them.

#include "ns/Value.h"

struct S2cTripStat {
    int tripamount = 0;
    int triptotaltime = 0;
    int triptotalmileage = 0;

    ns::Value proxyForJson() const {
        return ns::Value::dictionary({{"tripamount", ns::Value(tripamount)},
                                      {"triptotaltime", ns::Value(triptotaltime)},
                                      {"triptotalmileage", ns::Value(triptotalmileage)}});
    }
};
