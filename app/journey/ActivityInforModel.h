#pragma once
// The journey detail record of the journey detail reply ("activityInfo"): a
// flat record of the ticket, passenger, flight, fare, baggage, seat and
// check-in progress. Texts stay empty when the reply lacks them; the integers
// are 0 then.

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class ActivityInforModel : public ns::Object {
    ZEL_OBJECT(ActivityInforModel, ns::Object)
public:
    // Every member of the dictionary that names a property sets it (numbers
    // and numeric texts set the integers); nulls and other members are skipped.
    void initWithDictionaryRepresentation(const ns::Value& dictionary);
    static std::shared_ptr<ActivityInforModel> createWithDictionaryRepresentation(const ns::Value& dictionary);

    // Journey and ticket
    long long activityId = 0;
    std::string tktNo, coupon, tktStatus, tktStatusDesc, combineTktNun, intineryNo, exchangeTo, inexchangefor;
    std::string makeupFlag, vdataSource, originDatasource, createTime, modifyTime, isVisible;
    long long showLineNum = 0;
    // Passenger
    std::string cnName, surname, lastName, firstName, certType, certId, certIdEncrypt, travelerType;
    std::string frequentFlyerNum, frequentFlyerClass, allianceClass;
    // Flight
    std::string airlineName, airlineCode, flightNo, opAirlineName, opAirlineCode, opFlightNo;
    std::string deptCityCode, destCityCode, deptCityName, destCityName, deptTerminal, destTerminal;
    std::string deptFlightDate, destFlightDate, std, sta, aircraft_c, aircraft_j, flyTime, flyKilo;
    std::string stopCity, stopCount, meal;
    // Fare and booking
    std::string tktFare, acfee, fuelTax, currencyCode, cabin, pnrB, pnrC;
    std::string issueTime, issueOffice, bookTime, bookOffice, notValidBefore, notValidAfter;
    // Baggage and seat
    std::string seatNo, bagPiece, bagWeight, bagPieceAllow, bagWeightAllow;
    // Check-in and boarding
    long long isMobileCheckin = 0;
    std::string checkinStatus, bdgate, boardingTime, boardingNum;
    long long isSecurityPassed = 0, isBoarded = 0;
    std::string activityProgress;
};

using ActivityInforModelPtr = std::shared_ptr<ActivityInforModel>;
