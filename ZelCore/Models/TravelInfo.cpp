/*
 * Builds the record of one flight from a reply dictionary and registers its fields by name.
 * createWithData turns away anything that is not a dictionary, then initWithData fills the flight
 * status record, the day count and the three ticket values. The remaining fourteen fields, from
 * airline to passengerName, are registered here but not read from the reply.
 */
#include "ZelCore/Models/TravelInfo.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(TravelInfo, [](auto& c) {
    c.property("flightStatusInfoModel", &TravelInfo::flightStatusInfoModel, &TravelInfo::setFlightStatusInfoModel);
    c.property("remainDay", &TravelInfo::remainDay, &TravelInfo::setRemainDay);
    c.property("activityId", &TravelInfo::activityId, &TravelInfo::setActivityId);
    c.property("tktNo", &TravelInfo::tktNo, &TravelInfo::setTktNo);
    c.property("coupon", &TravelInfo::coupon, &TravelInfo::setCoupon);
    c.property("airline", &TravelInfo::airline, &TravelInfo::setAirline);
    c.property("airlineName", &TravelInfo::airlineName, &TravelInfo::setAirlineName);
    c.property("fltno", &TravelInfo::fltno, &TravelInfo::setFltno);
    c.property("flightDate", &TravelInfo::flightDate, &TravelInfo::setFlightDate);
    c.property("ptdTime", &TravelInfo::ptdTime, &TravelInfo::setPtdTime);
    c.property("ptaTime", &TravelInfo::ptaTime, &TravelInfo::setPtaTime);
    c.property("atdTime", &TravelInfo::atdTime, &TravelInfo::setAtdTime);
    c.property("ataTime", &TravelInfo::ataTime, &TravelInfo::setAtaTime);
    c.property("deptCode", &TravelInfo::deptCode, &TravelInfo::setDeptCode);
    c.property("deptCityName", &TravelInfo::deptCityName, &TravelInfo::setDeptCityName);
    c.property("destCode", &TravelInfo::destCode, &TravelInfo::setDestCode);
    c.property("destCityName", &TravelInfo::destCityName, &TravelInfo::setDestCityName);
    c.property("tkStatus", &TravelInfo::tkStatus, &TravelInfo::setTkStatus);
    c.property("passengerName", &TravelInfo::passengerName, &TravelInfo::setPassengerName);
})

std::shared_ptr<TravelInfo> TravelInfo::createWithData(const ns::Value& data) {
    // Callers must test the result for nullptr before using it. An empty dictionary is still a
    // dictionary, so it gives a record.
    if (!data.isDictionary()) return nullptr;
    auto t = create();
    t->initWithData(data);
    return t;
}

// Calling this directly skips the dictionary test made in createWithData. On an object already in
// use, the fourteen fields it does not read keep their former values.
void TravelInfo::initWithData(const ns::Value& d) {
    // The status fields lie beside the ticket fields in one dictionary, so d is passed on whole
    // and not a part of it.
    setFlightStatusInfoModel(FlightStatusInfoModel::createWithData(d));
    setRemainDay(d["remainDay"].integerValue());
    setActivityId(reply_values::asItComes(d["activityId"]));
    setTktNo(reply_values::asItComes(d["tktNo"]));
    setCoupon(reply_values::asItComes(d["coupon"]));
}
