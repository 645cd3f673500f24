#pragma once
// What the city picker tells its owner; apart so owners need not include the
// picker itself.

#include <memory>

class City;

class SelectCityDelegate {
public:
    virtual ~SelectCityDelegate() = default;
    virtual void getCity(const std::shared_ptr<City>& city) = 0;
};
