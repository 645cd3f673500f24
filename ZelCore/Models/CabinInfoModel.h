/*
 * Holds the fare facts of one cabin as plain values behind getters and setters. createWithData
 * builds a record from a reply value; the setters can then change single fields. No setter here
 * touches another field, so amounts that belong together must be set together. Texts are kept as
 * ns::Value, amounts as double and the flags as bool.
 */
#pragma once
// One cabin of a flight. The six amounts are read in single precision, as the
// server's fares always were, and widened: 1234.56 is 1234.56005859375.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

// Because the amounts were widened from float, compare them with a tolerance: a price sent as
// 1234.56 does not equal the double literal 1234.56.
class CabinInfoModel : public BaseModel {
    ZEL_OBJECT(CabinInfoModel, BaseModel)
public:
    static std::shared_ptr<CabinInfoModel> createWithData(const ns::Value& data);
    virtual void initWithData(const ns::Value& data);

    const ns::Value& code() const { return code_; }
    void setCode(ns::Value v) { code_ = std::move(v); }
    // A number, not a yes-or-no flag, although it begins with "can".
    long canChangeTimes() const { return canChangeTimes_; }
    void setCanChangeTimes(long v) { canChangeTimes_ = v; }
    double price() const { return price_; }
    void setPrice(double v) { price_ = v; }
    double cn() const { return cn_; }
    void setCn(double v) { cn_ = v; }
    double yq() const { return yq_; }
    void setYq(double v) { yq_ = v; }
    // Stored by itself: setPrice does not change it, and nothing here adds it up.
    double totalPrice() const { return totalPrice_; }
    void setTotalPrice(double v) { totalPrice_ = v; }
    double discount() const { return discount_; }
    void setDiscount(double v) { discount_ = v; }
    double baseCabinPrice() const { return baseCabinPrice_; }
    void setBaseCabinPrice(double v) { baseCabinPrice_ = v; }
    bool refundable() const { return refundable_; }
    void setRefundable(bool v) { refundable_ = v; }
    bool upgradable() const { return upgradable_; }
    void setUpgradable(bool v) { upgradable_ = v; }
    const ns::Value& ei() const { return ei_; }
    void setEi(ns::Value v) { ei_ = std::move(v); }
    const ns::Value& curCode() const { return curCode_; }
    void setCurCode(ns::Value v) { curCode_ = std::move(v); }
    const ns::Value& cabinDescription() const { return cabinDescription_; }
    void setCabinDescription(ns::Value v) { cabinDescription_ = std::move(v); }
    const ns::Value& baseCabin() const { return baseCabin_; }
    void setBaseCabin(ns::Value v) { baseCabin_ = std::move(v); }
    const ns::Value& seatNum() const { return seatNum_; }
    void setSeatNum(ns::Value v) { seatNum_ = std::move(v); }

private:
    ns::Value code_;
    // Zero until set, so an unfilled record cannot be told from a real zero.
    long canChangeTimes_ = 0;
    double price_ = 0;
    double cn_ = 0;
    double yq_ = 0;
    double totalPrice_ = 0;
    double discount_ = 0;
    double baseCabinPrice_ = 0;
    // An unfilled record reads as not refundable and not upgradable.
    bool refundable_ = false;
    bool upgradable_ = false;
    ns::Value ei_;
    ns::Value curCode_;
    ns::Value cabinDescription_;
    ns::Value baseCabin_;
    ns::Value seatNum_;
};
