#pragma once
// One bet order of a flight-delay prediction: the traveller's own order of a
// prediction reply ("orderDetail") and each entry of its lists of winners and
// predictions. Filled by name from the order object: every field takes the
// member of its own name; absent and null members keep 0 or "", integers
// accept numbers and digit strings, the texts numbers as well.

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class OrderDetailModel : public ns::Object {
    ZEL_OBJECT(OrderDetailModel, ns::Object)
public:
    long long orderId = 0;
    // 1: settled in the traveller's favour (the settlement can be opened).
    long long result = 0;
    std::string resultDesc;
    long long peasbet = 0;
    long long peasget = 0;
    long long bonus = 0;
    std::string predictTime, actualTime, totalPeasGet, nickname;

    // Never null; an empty order for anything but an object.
    static std::shared_ptr<OrderDetailModel> withObject(const ns::Value& object);
};
using OrderDetailModelPtr = std::shared_ptr<OrderDetailModel>;
