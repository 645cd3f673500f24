/*
 * Copies nine page parameters from a dictionary into a SeatSelectionModelPM, each under the same
 * name as its field. createWithDic refuses anything but a dictionary, then creates the object and
 * lets initWithDic fill it.
 */
#include "ZelCore/Models/SeatSelectionModelPM.h"

#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(SeatSelectionModelPM, [](auto& c) {
    c.property("flightNo", &SeatSelectionModelPM::flightNo, &SeatSelectionModelPM::setFlightNo);
    c.property("std", &SeatSelectionModelPM::std, &SeatSelectionModelPM::setStd);
    c.property("flightDate", &SeatSelectionModelPM::flightDate, &SeatSelectionModelPM::setFlightDate);
    c.property("resource", &SeatSelectionModelPM::resource, &SeatSelectionModelPM::setResource);
    c.property("hostAirline", &SeatSelectionModelPM::hostAirline, &SeatSelectionModelPM::setHostAirline);
    c.property("deptCode", &SeatSelectionModelPM::deptCode, &SeatSelectionModelPM::setDeptCode);
    c.property("destCode", &SeatSelectionModelPM::destCode, &SeatSelectionModelPM::setDestCode);
    c.property("coupon", &SeatSelectionModelPM::coupon, &SeatSelectionModelPM::setCoupon);
    c.property("tktNo", &SeatSelectionModelPM::tktNo, &SeatSelectionModelPM::setTktNo);
})

std::shared_ptr<SeatSelectionModelPM> SeatSelectionModelPM::createWithDic(const ns::Value& dictionary) {
    // The kind is checked only here; initWithDic itself makes no such test.
    if (!dictionary.isDictionary()) return nullptr;
    auto m = create();
    m->initWithDic(dictionary);
    return m;
}

void SeatSelectionModelPM::initWithDic(const ns::Value& d) {
    using reply_values::asItComes;
    // Each field is assigned on every call, so a key missing from a later dictionary clears the
    // earlier value. With {"flightNo": "12", "std": null}, flightNo holds the text "12" and the
    // other eight fields are absent.
    setFlightNo(asItComes(d["flightNo"]));
    setStd(asItComes(d["std"]));
    setFlightDate(asItComes(d["flightDate"]));
    setResource(asItComes(d["resource"]));
    setHostAirline(asItComes(d["hostAirline"]));
    setDeptCode(asItComes(d["deptCode"]));
    setDestCode(asItComes(d["destCode"]));
    setCoupon(asItComes(d["coupon"]));
    setTktNo(asItComes(d["tktNo"]));
}
