#pragma once
// Shared by the fare search tests: the shared screen fixture (the sample back
// end as the server, or a closed port for a failed call, a navigation stack
// in a key window, every call sent recorded) and fare records made from small
// dictionaries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/storage/City.h"
#include "app/testing/ScreenTesting.h"

namespace ticket_testing {

class TicketTest : public app_testing::ScreenTest {};

inline std::shared_ptr<City> city(const std::string& code, int iscivil, const std::string& name = "") {
    auto c = City::create();
    c->cityCode = code;
    c->cityName = name.empty() ? code : name;
    c->iscivil = iscivil;
    return c;
}

// A domestic fare from the reply keys given (flight number, times, price...).
inline std::shared_ptr<TicketInfoModel> fare(const ns::Value& keys) { return TicketInfoModel::createWithData(keys); }
inline std::shared_ptr<TicketInfoModel> fare(const std::string& no, const std::string& dep, const std::string& price,
                                             const std::string& stop = "0", const std::string& airline = "") {
    return fare(ns::Value::dictionary({{"pflynum", no},
                                       {"pbegtime", dep},
                                       {"pprice", price},
                                       {"stop", stop},
                                       {"paircorpperfix", airline.empty() ? no.substr(0, 2) : airline}}));
}
// An international route of legs, each from the leg keys given.
inline std::shared_ptr<TicketInfoForInternationalModel> route(const std::vector<ns::Value>& legs) {
    ns::Array array(legs.begin(), legs.end());
    return TicketInfoForInternationalModel::createWithData(ns::Value::dictionary({{"legInfos", ns::Value(array)}}));
}

}  // namespace ticket_testing
