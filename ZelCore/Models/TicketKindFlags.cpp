/*
 * Registers the flags and optFlightNo as named properties; nothing is read from a reply here, so
 * the values come from whoever calls the setters.
 */
#include "ZelCore/Models/TicketKindFlags.h"

// The flags are independent: setting one does not clear another, so several can be true at once.
ZEL_DEFINE_CLASS(TicketKindFlags, [](auto& c) {
    c.property("isAdTicket", &TicketKindFlags::isAdTicket, &TicketKindFlags::setIsAdTicket);
    c.property("isGroupTicket", &TicketKindFlags::isGroupTicket, &TicketKindFlags::setIsGroupTicket);
    c.property("isConnTicket", &TicketKindFlags::isConnTicket, &TicketKindFlags::setIsConnTicket);
    c.property("isChdTicket", &TicketKindFlags::isChdTicket, &TicketKindFlags::setIsChdTicket);
    c.property("isInfTicket", &TicketKindFlags::isInfTicket, &TicketKindFlags::setIsInfTicket);
    c.property("isStopOverTicket", &TicketKindFlags::isStopOverTicket, &TicketKindFlags::setIsStopOverTicket);
    c.property("isShareTicket", &TicketKindFlags::isShareTicket, &TicketKindFlags::setIsShareTicket);
    c.property("optFlightNo", &TicketKindFlags::optFlightNo, &TicketKindFlags::setOptFlightNo);
})
