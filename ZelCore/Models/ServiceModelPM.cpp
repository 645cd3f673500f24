/*
 * Turns a dictionary of page parameters into a ServiceModelPM. createWithDic turns away anything
 * but a dictionary, then initWithDic reads each key into the property of the same name: the two
 * paging numbers as ints, the rest through asItComes. The class registers the same nine names as
 * its properties.
 */
#include "ZelCore/Models/ServiceModelPM.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(ServiceModelPM, [](auto& c) {
    c.property("pageSize", &ServiceModelPM::pageSize, &ServiceModelPM::setPageSize);
    c.property("pageNum", &ServiceModelPM::pageNum, &ServiceModelPM::setPageNum);
    c.property("activityId", &ServiceModelPM::activityId, &ServiceModelPM::setActivityId);
    c.property("cabinName", &ServiceModelPM::cabinName, &ServiceModelPM::setCabinName);
    c.property("flightNo", &ServiceModelPM::flightNo, &ServiceModelPM::setFlightNo);
    c.property("deptCityCode", &ServiceModelPM::deptCityCode, &ServiceModelPM::setDeptCityCode);
    c.property("flightDate", &ServiceModelPM::flightDate, &ServiceModelPM::setFlightDate);
    c.property("tktStatus", &ServiceModelPM::tktStatus, &ServiceModelPM::setTktStatus);
    c.property("destCityCode", &ServiceModelPM::destCityCode, &ServiceModelPM::setDestCityCode);
})

std::shared_ptr<ServiceModelPM> ServiceModelPM::createWithDic(const ns::Value& dictionary) {
    // Tested before create(), so a wrong argument gives no object at all rather than one with
    // empty fields.
    if (!dictionary.isDictionary()) return nullptr;
    auto m = create();
    m->initWithDic(dictionary);
    return m;
}

// Every property is assigned on each call, so nothing from an earlier dictionary stays behind.
void ServiceModelPM::initWithDic(const ns::Value& d) {
    using reply_values::asItComes;
    setActivityId(asItComes(d["activityId"]));
    setCabinName(asItComes(d["cabinName"]));
    setFlightNo(asItComes(d["flightNo"]));
    setFlightDate(asItComes(d["flightDate"]));
    setDeptCityCode(asItComes(d["deptCityCode"]));
    setPageSize(d["pageSize"].intValue());
    setTktStatus(asItComes(d["tktStatus"]));
    setDestCityCode(asItComes(d["destCityCode"]));
    setPageNum(d["pageNum"].intValue());
}
