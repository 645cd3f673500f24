#include "app/storage/SubFlightStatus.h"

ZEL_DEFINE_CLASS(SubFlightStatus, [](auto& c) {
    c.field("subId", &SubFlightStatus::subId);
    c.field("airline", &SubFlightStatus::airline);
    c.field("flightNo", &SubFlightStatus::flightNo);
    c.field("flightDate", &SubFlightStatus::flightDate);
    c.field("depTime", &SubFlightStatus::depTime);
    c.field("arrTime", &SubFlightStatus::arrTime);
    c.field("depCity", &SubFlightStatus::depCity);
    c.field("arrCity", &SubFlightStatus::arrCity);
    c.field("depTerm", &SubFlightStatus::depTerm);
    c.field("arrTerm", &SubFlightStatus::arrTerm);
    c.field("mobile", &SubFlightStatus::mobile);
    c.field("name", &SubFlightStatus::name);
    c.field("subType", &SubFlightStatus::subType);
    c.field("entrance", &SubFlightStatus::entrance);
    c.field("recvrole", &SubFlightStatus::recvrole);
    c.field("createTime", &SubFlightStatus::createTime);
    c.field("flightStatus", &SubFlightStatus::flightStatus);
})

void SubFlightStatus::init() {
    for (auto* field : {&airline, &flightNo, &flightDate, &depTime, &arrTime, &depCity, &arrCity, &depTerm, &arrTerm,
                        &mobile, &name, &subType, &entrance, &recvrole, &createTime, &flightStatus})
        *field = std::string();
}
