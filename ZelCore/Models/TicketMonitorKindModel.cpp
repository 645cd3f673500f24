#include "ZelCore/Models/TicketMonitorKindModel.h"

ZEL_DEFINE_CLASS(TicketMonitorKindModel, [](auto& c) {
    c.property("isAdTicket", &TicketMonitorKindModel::isAdTicket, &TicketMonitorKindModel::setIsAdTicket);
    c.property("isGroupTicket", &TicketMonitorKindModel::isGroupTicket, &TicketMonitorKindModel::setIsGroupTicket);
    c.property("isConnTicket", &TicketMonitorKindModel::isConnTicket, &TicketMonitorKindModel::setIsConnTicket);
    c.property("isChdTicket", &TicketMonitorKindModel::isChdTicket, &TicketMonitorKindModel::setIsChdTicket);
    c.property("isInfTicket", &TicketMonitorKindModel::isInfTicket, &TicketMonitorKindModel::setIsInfTicket);
    c.property("isStopOverTicket", &TicketMonitorKindModel::isStopOverTicket,
               &TicketMonitorKindModel::setIsStopOverTicket);
    c.property("isShareTicket", &TicketMonitorKindModel::isShareTicket, &TicketMonitorKindModel::setIsShareTicket);
    c.property("optFlightNo", &TicketMonitorKindModel::optFlightNo, &TicketMonitorKindModel::setOptFlightNo);
})
