#pragma once
// One city or airport of the reference table: the row record of CityHelper
// and the record the flight, journey, map, airport and ticket screens receive.
// A new record has every text none and both flags 0.

#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class City : public ns::Object {
    ZEL_OBJECT(City, ns::Object)
public:
    // From one entry of the server's airport list; a missing key leaves its field none (0).
    static std::shared_ptr<City> createWithData(const ns::Value& data) {
        auto c = create();
        c->initWithData(data);
        return c;
    }
    virtual void initWithData(const ns::Value& data);

    std::optional<std::string> cityCode;      // three-letter code, the key of the table
    std::optional<std::string> cityMiniName;  // short name
    std::optional<std::string> cityName;
    std::optional<std::string> cNbabla;     // airport name
    std::optional<std::string> county;      // country
    int iscivil = 0;                        // 1 domestic list, 0 international list
    int isUse = 0;                          // 1 while in use
    std::optional<std::string> modifyTime;  // decimal time stamp as the server writes it
    std::optional<std::string> province;
    std::optional<std::string> scale;
    std::optional<std::string> summary;  // pinyin; its first letter picks the letter section
    std::optional<std::string> type;
    std::optional<std::string> x;       // longitude, decimal degrees
    std::optional<std::string> y;       // latitude, decimal degrees
    std::optional<std::string> enname;  // English name
};
