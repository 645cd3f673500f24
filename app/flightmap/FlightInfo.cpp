/*
 * Registers the record's fields by name and turns its queue of samples into timed legs, one per
 * popSegment call.
 */
#include "app/flightmap/FlightInfo.h"

ZEL_DEFINE_CLASS(FlightInfo, [](auto& c) {
    using S = FlightInfo;
    c.field("flightNo", &S::flightNo);
    c.field("equipnumber", &S::equipnumber);
    c.field("deptCityCode", &S::deptCityCode);
    c.field("destCityCode", &S::destCityCode);
    c.field("isSub", &S::isSub);
    c.field("planePositionList", &S::planePositionList);
    c.field("flySegementList", &S::flySegementList);
})

FlightPosMovePathSegment FlightInfo::popSegment() {
    if (isEmpty()) return {};
    const FlightPosInfoPtr s0 = planePositionList[0], s1 = planePositionList[1];
    // Dividing as double keeps the fraction: samples at 1000 and 3500 give a duration of 2.5, not
    // 2.
    const double duration = static_cast<double>(s1->time - s0->time) / 1000;
    curPosInfo = s0;
    planePositionList.erase(planePositionList.begin());
    return {s0->coordinate(), s1->coordinate(), duration};
}
