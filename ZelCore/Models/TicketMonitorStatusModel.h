#pragma once
// One status change of a ticket coupon: its note, status text and time.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class TicketMonitorStatusModel : public BaseModel {
    ZEL_OBJECT(TicketMonitorStatusModel, BaseModel)
public:
    // The argument is not read: an empty record.
    static std::shared_ptr<TicketMonitorStatusModel> createWithData(const ns::Value& data);

    const ns::Value& note() const { return note_; }
    void setNote(ns::Value v) { note_ = std::move(v); }
    const ns::Value& statusDesc() const { return statusDesc_; }
    void setStatusDesc(ns::Value v) { statusDesc_ = std::move(v); }
    const ns::Value& optTime() const { return optTime_; }
    void setOptTime(ns::Value v) { optTime_ = std::move(v); }

private:
    ns::Value note_;
    ns::Value statusDesc_;
    ns::Value optTime_;
};
