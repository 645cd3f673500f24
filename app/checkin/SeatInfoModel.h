#pragma once
// The typed form of one seat-map cell.

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class SeatInfoModel : public ns::Object {
    ZEL_OBJECT(SeatInfoModel, ns::Object)
public:
    static std::shared_ptr<SeatInfoModel> createWithDict(const ns::Value& cell);

    std::string seatNum, seatSymbol, seatType, seatDescription;
};
