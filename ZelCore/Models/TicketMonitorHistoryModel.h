/*
 * Keeps the details of one watch event, each set and read by itself with no check between them.
 */
#pragma once
// One watch event; a plain holder that no reply fills.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class TicketMonitorHistoryModel : public BaseModel {
    ZEL_OBJECT(TicketMonitorHistoryModel, BaseModel)
public:
    // An ns::Value and not a bool, despite the name, so the reader has to convert it.
    const ns::Value& normal() const { return normal_; }
    void setNormal(ns::Value v) { normal_ = std::move(v); }
    const ns::Value& note() const { return note_; }
    void setNote(ns::Value v) { note_ = std::move(v); }
    const ns::Value& optTime() const { return optTime_; }
    void setOptTime(ns::Value v) { optTime_ = std::move(v); }
    const ns::Value& itemStatus() const { return itemStatus_; }
    void setItemStatus(ns::Value v) { itemStatus_ = std::move(v); }
    // The only plain number here; 0 also stands for an event whose type was not set.
    long itemType() const { return itemType_; }
    void setItemType(long v) { itemType_ = v; }

private:
    ns::Value normal_;
    ns::Value note_;
    ns::Value optTime_;
    ns::Value itemStatus_;
    long itemType_ = 0;
};
