#pragma once
// The kind flags of a ticket (adult, group, connecting, child, infant,
// stop-over, code share) and the operating flight's number, as both the
// kind holder and a watched item of the ticket carry them.

#include <memory>
#include <utility>

#include "ZelCore/Models/BaseModel.h"
#include "ns/Value.h"

class TicketKindFlags : public BaseModel {
    ZEL_OBJECT(TicketKindFlags, BaseModel)
public:
    bool isAdTicket() const { return isAdTicket_; }
    void setIsAdTicket(bool v) { isAdTicket_ = v; }
    bool isGroupTicket() const { return isGroupTicket_; }
    void setIsGroupTicket(bool v) { isGroupTicket_ = v; }
    bool isConnTicket() const { return isConnTicket_; }
    void setIsConnTicket(bool v) { isConnTicket_ = v; }
    bool isChdTicket() const { return isChdTicket_; }
    void setIsChdTicket(bool v) { isChdTicket_ = v; }
    bool isInfTicket() const { return isInfTicket_; }
    void setIsInfTicket(bool v) { isInfTicket_ = v; }
    bool isStopOverTicket() const { return isStopOverTicket_; }
    void setIsStopOverTicket(bool v) { isStopOverTicket_ = v; }
    bool isShareTicket() const { return isShareTicket_; }
    void setIsShareTicket(bool v) { isShareTicket_ = v; }
    const ns::Value& optFlightNo() const { return optFlightNo_; }
    void setOptFlightNo(ns::Value v) { optFlightNo_ = std::move(v); }

private:
    bool isAdTicket_ = false;
    bool isGroupTicket_ = false;
    bool isConnTicket_ = false;
    bool isChdTicket_ = false;
    bool isInfTicket_ = false;
    bool isStopOverTicket_ = false;
    bool isShareTicket_ = false;
    ns::Value optFlightNo_;
};
