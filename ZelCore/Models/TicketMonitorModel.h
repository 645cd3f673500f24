/*
 * Holds one ticket-monitor record behind plain getters and setters, with no logic of its own.
 * Texts are kept as ns::Value, while modelType is a number and isNormal and isOpen are flags.
 * Nothing ties the fields together: a setter changes its one field, so the code that fills a
 * record must keep the type and the texts in step.
 */
#pragma once
// One watched item of a ticket (type 1 status, 2 kind of ticket, 3 price,
// 4 passenger identity) or one watch event, with display-ready texts and the
// ticket's kind flags. Filled by GetTicketMonitorDetailResponse.

#include <memory>
#include <utility>

#include "ZelCore/Models/TicketKindFlags.h"
#include "ns/Value.h"

class TicketMonitorModel : public TicketKindFlags {
    ZEL_OBJECT(TicketMonitorModel, TicketKindFlags)
public:
    // The argument is not read: an empty record.
    static std::shared_ptr<TicketMonitorModel> createWithData(const ns::Value& data);

    // Reads false on a new record until setIsNormal is called, so false alone does not tell "not
    // normal" from "not yet set".
    bool isNormal() const { return isNormal_; }
    void setIsNormal(bool v) { isNormal_ = v; }
    // The ns::Value getters return references into the record, so a caller that keeps the result
    // longer than the record must copy it.
    const ns::Value& note() const { return note_; }
    void setNote(ns::Value v) { note_ = std::move(v); }
    long modelType() const { return modelType_; }
    void setModelType(long v) { modelType_ = v; }
    const ns::Value& modelStatus() const { return modelStatus_; }
    void setModelStatus(ns::Value v) { modelStatus_ = std::move(v); }
    const ns::Value& ticketType() const { return ticketType_; }
    void setTicketType(ns::Value v) { ticketType_ = std::move(v); }
    const ns::Value& time() const { return time_; }
    void setTime(ns::Value v) { time_ = std::move(v); }
    const ns::Value& ticketPrice() const { return ticketPrice_; }
    void setTicketPrice(ns::Value v) { ticketPrice_ = std::move(v); }
    const ns::Value& fuelTax() const { return fuelTax_; }
    void setFuelTax(ns::Value v) { fuelTax_ = std::move(v); }
    const ns::Value& acFee() const { return acFee_; }
    void setAcFee(ns::Value v) { acFee_ = std::move(v); }
    const ns::Value& discount() const { return discount_; }
    void setDiscount(ns::Value v) { discount_ = std::move(v); }
    const ns::Value& clazz() const { return clazz_; }
    void setClazz(ns::Value v) { clazz_ = std::move(v); }
    const ns::Value& name() const { return name_; }
    void setName(ns::Value v) { name_ = std::move(v); }
    const ns::Value& idCard() const { return idCard_; }
    void setIdCard(ns::Value v) { idCard_ = std::move(v); }
    const ns::Value& guestCard() const { return guestCard_; }
    void setGuestCard(ns::Value v) { guestCard_ = std::move(v); }
    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool v) { isOpen_ = v; }

private:
    bool isNormal_ = false;
    ns::Value note_;
    // 0 lies outside the item types 1 to 4, so a record nobody has filled does not pass for one of
    // those items.
    long modelType_ = 0;
    ns::Value modelStatus_;
    ns::Value ticketType_;
    ns::Value time_;
    ns::Value ticketPrice_;
    ns::Value fuelTax_;
    ns::Value acFee_;
    ns::Value discount_;
    ns::Value clazz_;
    ns::Value name_;
    ns::Value idCard_;
    ns::Value guestCard_;
    bool isOpen_ = false;
};
