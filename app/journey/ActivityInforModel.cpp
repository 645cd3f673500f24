#include "app/journey/ActivityInforModel.h"

#define ZEL_AIM_FIELD(name) c.field(#name, &ActivityInforModel::name);

ZEL_DEFINE_CLASS(ActivityInforModel, [](auto& c) {
    ZEL_AIM_FIELD(activityId)
    ZEL_AIM_FIELD(tktNo)
    ZEL_AIM_FIELD(coupon)
    ZEL_AIM_FIELD(tktStatus)
    ZEL_AIM_FIELD(tktStatusDesc)
    ZEL_AIM_FIELD(combineTktNun)
    ZEL_AIM_FIELD(intineryNo)
    ZEL_AIM_FIELD(exchangeTo)
    ZEL_AIM_FIELD(inexchangefor)
    ZEL_AIM_FIELD(makeupFlag)
    ZEL_AIM_FIELD(vdataSource)
    ZEL_AIM_FIELD(originDatasource)
    ZEL_AIM_FIELD(createTime)
    ZEL_AIM_FIELD(modifyTime)
    ZEL_AIM_FIELD(isVisible)
    ZEL_AIM_FIELD(showLineNum)
    ZEL_AIM_FIELD(cnName)
    ZEL_AIM_FIELD(surname)
    ZEL_AIM_FIELD(lastName)
    ZEL_AIM_FIELD(firstName)
    ZEL_AIM_FIELD(certType)
    ZEL_AIM_FIELD(certId)
    ZEL_AIM_FIELD(certIdEncrypt)
    ZEL_AIM_FIELD(travelerType)
    ZEL_AIM_FIELD(frequentFlyerNum)
    ZEL_AIM_FIELD(frequentFlyerClass)
    ZEL_AIM_FIELD(allianceClass)
    ZEL_AIM_FIELD(airlineName)
    ZEL_AIM_FIELD(airlineCode)
    ZEL_AIM_FIELD(flightNo)
    ZEL_AIM_FIELD(opAirlineName)
    ZEL_AIM_FIELD(opAirlineCode)
    ZEL_AIM_FIELD(opFlightNo)
    ZEL_AIM_FIELD(deptCityCode)
    ZEL_AIM_FIELD(destCityCode)
    ZEL_AIM_FIELD(deptCityName)
    ZEL_AIM_FIELD(destCityName)
    ZEL_AIM_FIELD(deptTerminal)
    ZEL_AIM_FIELD(destTerminal)
    ZEL_AIM_FIELD(deptFlightDate)
    ZEL_AIM_FIELD(destFlightDate)
    ZEL_AIM_FIELD(std)
    ZEL_AIM_FIELD(sta)
    ZEL_AIM_FIELD(aircraft_c)
    ZEL_AIM_FIELD(aircraft_j)
    ZEL_AIM_FIELD(flyTime)
    ZEL_AIM_FIELD(flyKilo)
    ZEL_AIM_FIELD(stopCity)
    ZEL_AIM_FIELD(stopCount)
    ZEL_AIM_FIELD(meal)
    ZEL_AIM_FIELD(tktFare)
    ZEL_AIM_FIELD(acfee)
    ZEL_AIM_FIELD(fuelTax)
    ZEL_AIM_FIELD(currencyCode)
    ZEL_AIM_FIELD(cabin)
    ZEL_AIM_FIELD(pnrB)
    ZEL_AIM_FIELD(pnrC)
    ZEL_AIM_FIELD(issueTime)
    ZEL_AIM_FIELD(issueOffice)
    ZEL_AIM_FIELD(bookTime)
    ZEL_AIM_FIELD(bookOffice)
    ZEL_AIM_FIELD(notValidBefore)
    ZEL_AIM_FIELD(notValidAfter)
    ZEL_AIM_FIELD(seatNo)
    ZEL_AIM_FIELD(bagPiece)
    ZEL_AIM_FIELD(bagWeight)
    ZEL_AIM_FIELD(bagPieceAllow)
    ZEL_AIM_FIELD(bagWeightAllow)
    ZEL_AIM_FIELD(isMobileCheckin)
    ZEL_AIM_FIELD(checkinStatus)
    ZEL_AIM_FIELD(bdgate)
    ZEL_AIM_FIELD(boardingTime)
    ZEL_AIM_FIELD(boardingNum)
    ZEL_AIM_FIELD(isSecurityPassed)
    ZEL_AIM_FIELD(isBoarded)
    ZEL_AIM_FIELD(activityProgress)
})

#undef ZEL_AIM_FIELD

void ActivityInforModel::initWithDictionaryRepresentation(const ns::Value& dictionary) {
    if (!dictionary.isDictionary()) return;
    for (const auto& [key, value] : dictionary.asDictionary()) {
        if (value.isNil()) continue;
        if (getClass().property(key)) setValueForKey(key, value);
    }
}

std::shared_ptr<ActivityInforModel> ActivityInforModel::createWithDictionaryRepresentation(
    const ns::Value& dictionary) {
    auto model = create();
    model->initWithDictionaryRepresentation(dictionary);
    return model;
}
