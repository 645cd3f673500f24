#include "app/services/BaseDataMap.h"

ZEL_DEFINE_CLASS(BaseDataMap)

void BaseDataMap::initWithData(const ns::Value& data) {
    if (const ns::Value& airports = data["airportArray"]; airports.isDictionary()) {
        airportArray.emplace();
        const ns::Value& rows = airports["resultList"];
        for (std::size_t i = 0; rows.isArray() && i < rows.count() && i < kMaxAirports; ++i)
            airportArray->push_back(City::createWithData(rows[i]));
        airportsCut = rows.count() > kMaxAirports;
        lastModifyTimeAirport = airports["lastModifyTime"];
    }
    if (const ns::Value& airlines = data["aircorpArray"]; airlines.isDictionary()) {
        aircorpArray.emplace();
        const ns::Value& rows = airlines["resultList"];
        for (std::size_t i = 0; rows.isArray() && i < rows.count() && i < kMaxAirlines; ++i)
            aircorpArray->push_back(AirLine::createWithData(rows[i]));
        aircorpsCut = rows.count() > kMaxAirlines;
        lastModifyTimeAircorp = airlines["lastModifyTime"];
    }
}
