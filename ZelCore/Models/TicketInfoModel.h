/*
 * Gives two sources one common record: initWithData fills it from a domestic entry, while the
 * international route calls the setters for each leg. Which fields hold something depends on the
 * source, and the record does not note which one it was. The flight and the cabins are separate
 * shared records that hang on this one.
 */
#pragma once
// One flight with its fares: a domestic fare entry, or one leg of an
// international route (filled by TicketInfoForInternationalModel).

#include <memory>
#include <utility>
#include <vector>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

// Only pointers to these two are held, so their headers are needed just where a flight or cabin is
// looked into.
class CabinInfoModel;
class FlightStatusInfoModel;

class TicketInfoModel : public BaseModel {
    ZEL_OBJECT(TicketInfoModel, BaseModel)
public:
    // From a domestic fare entry: every text but baseprice reads "" when missing.
    static std::shared_ptr<TicketInfoModel> createWithData(const ns::Value& data);
    // Overwrites the fields it reads and leaves the others alone, so a reused object keeps, for
    // example, its earlier totalPrice.
    virtual void initWithData(const ns::Value& data);

    long code() const { return code_; }
    void setCode(long v) { code_ = v; }
    long canChangeTimes() const { return canChangeTimes_; }
    void setCanChangeTimes(long v) { canChangeTimes_ = v; }
    // Not calculated from price() or the cabins; it is 0 until setTotalPrice is called.
    double totalPrice() const { return totalPrice_; }
    void setTotalPrice(double v) { totalPrice_ = v; }
    double baseCabinPrice() const { return baseCabinPrice_; }
    void setBaseCabinPrice(double v) { baseCabinPrice_ = v; }
    // Read from "pcanCheckin2" for a domestic entry, and set to false for an international leg.
    bool canCheckin() const { return canCheckin_; }
    void setCanCheckin(bool v) { canCheckin_ = v; }
    bool upgradable() const { return upgradable_; }
    void setUpgradable(bool v) { upgradable_ = v; }
    bool wifiEnable() const { return wifiEnable_; }
    void setWifiEnable(bool v) { wifiEnable_ = v; }
    // Null on a new record until a flight is set; both ways of filling set one. The reference is
    // to the member itself, so copy the pointer to keep a flight beyond a later
    // setFlightStatusModel.
    const std::shared_ptr<FlightStatusInfoModel>& flightStatusModel() const { return flightStatusModel_; }
    void setFlightStatusModel(std::shared_ptr<FlightStatusInfoModel> v) { flightStatusModel_ = std::move(v); }
    const ns::Value& price() const { return price_; }
    void setPrice(ns::Value v) { price_ = std::move(v); }
    const ns::Value& discount() const { return discount_; }
    void setDiscount(ns::Value v) { discount_ = std::move(v); }
    // A text on both roads, so compare it with "1" and not with the number 1.
    const ns::Value& stop() const { return stop_; }
    void setStop(ns::Value v) { stop_ = std::move(v); }
    const ns::Value& servicePhone() const { return servicePhone_; }
    void setServicePhone(ns::Value v) { servicePhone_ = std::move(v); }
    const ns::Value& cn() const { return cn_; }
    void setCn(ns::Value v) { cn_ = std::move(v); }
    const ns::Value& yq() const { return yq_; }
    void setYq(ns::Value v) { yq_ = std::move(v); }
    const ns::Value& seatCount() const { return seatCount_; }
    void setSeatCount(ns::Value v) { seatCount_ = std::move(v); }
    const ns::Value& ei() const { return ei_; }
    void setEi(ns::Value v) { ei_ = std::move(v); }
    const ns::Value& minipriceCabinCode() const { return minipriceCabinCode_; }
    void setMinipriceCabinCode(ns::Value v) { minipriceCabinCode_ = std::move(v); }
    const ns::Value& tel() const { return tel_; }
    void setTel(ns::Value v) { tel_ = std::move(v); }
    const ns::Value& depad() const { return depad_; }
    void setDepad(ns::Value v) { depad_ = std::move(v); }
    const ns::Value& arrad() const { return arrad_; }
    void setArrad(ns::Value v) { arrad_ = std::move(v); }
    const ns::Value& baseprice() const { return baseprice_; }
    void setBaseprice(ns::Value v) { baseprice_ = std::move(v); }
    // Filled for international legs; a domestic entry leaves it unset.
    const ns::Value& selectedCabinDesc() const { return selectedCabinDesc_; }
    void setSelectedCabinDesc(ns::Value v) { selectedCabinDesc_ = std::move(v); }
    // Comes from "peat" in a domestic entry and from "meal" in an international leg.
    const ns::Value& eat() const { return eat_; }
    void setEat(ns::Value v) { eat_ = std::move(v); }
    const ns::Value& basepriceArray() const { return basepriceArray_; }
    void setBasepriceArray(ns::Value v) { basepriceArray_ = std::move(v); }
    // Refers to the member itself: setCabinInfoArray replaces the contents, so do not hold
    // iterators or element references across it.
    const std::vector<std::shared_ptr<CabinInfoModel>>& cabinInfoArray() const { return cabinInfoArray_; }
    void setCabinInfoArray(std::vector<std::shared_ptr<CabinInfoModel>> v) { cabinInfoArray_ = std::move(v); }

private:
    // The zeros and false values below are also valid contents, so a reader cannot tell a field
    // that was never set from one set to 0 or false.
    long code_ = 0;
    long canChangeTimes_ = 0;
    double totalPrice_ = 0;
    double baseCabinPrice_ = 0;
    bool canCheckin_ = false;
    bool upgradable_ = false;
    bool wifiEnable_ = false;
    std::shared_ptr<FlightStatusInfoModel> flightStatusModel_;
    ns::Value price_;
    ns::Value discount_;
    ns::Value stop_;
    ns::Value servicePhone_;
    ns::Value cn_;
    ns::Value yq_;
    ns::Value seatCount_;
    ns::Value ei_;
    ns::Value minipriceCabinCode_;
    ns::Value tel_;
    ns::Value depad_;
    ns::Value arrad_;
    ns::Value baseprice_;
    ns::Value selectedCabinDesc_;
    ns::Value eat_;
    ns::Value basepriceArray_;
    std::vector<std::shared_ptr<CabinInfoModel>> cabinInfoArray_;
};
