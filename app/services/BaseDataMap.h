#pragma once
// The changed airline and airport reference rows of the start-up reply,
// with their lists' modification times (kept as the reply gave them).

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/storage/AirLine.h"
#include "app/storage/City.h"
#include "ns/Object.h"
#include "ns/Value.h"

class BaseDataMap : public ns::Object {
    ZEL_OBJECT(BaseDataMap, ns::Object)
public:
    static std::shared_ptr<BaseDataMap> createWithData(const ns::Value& data) {
        auto r = create();
        r->initWithData(data);
        return r;
    }
    virtual void initWithData(const ns::Value& data);

    // A list holds the rows changed since the stamp the program sent. The
    // world has about 4,000 airports with scheduled flights and under 1,000
    // airlines with a two-letter code, so no real reply comes near these
    // bounds. A longer list is cut, and its stamp is then not to be kept (the
    // rest comes again).
    static constexpr std::size_t kMaxAirports = 10000;
    static constexpr std::size_t kMaxAirlines = 2000;

    // Present (maybe empty) when the reply has the list's dictionary.
    std::optional<std::vector<std::shared_ptr<City>>> airportArray;
    std::optional<std::vector<std::shared_ptr<AirLine>>> aircorpArray;
    ns::Value lastModifyTimeAirport;
    ns::Value lastModifyTimeAircorp;
    bool airportsCut = false;
    bool aircorpsCut = false;
};
