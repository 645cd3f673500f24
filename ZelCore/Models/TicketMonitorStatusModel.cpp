/*
 * Registers the note, status text and time of a status change by name and gives the factory, which
 * returns a record with none of them set.
 */
#include "ZelCore/Models/TicketMonitorStatusModel.h"

ZEL_DEFINE_CLASS(TicketMonitorStatusModel, [](auto& c) {
    c.property("note", &TicketMonitorStatusModel::note, &TicketMonitorStatusModel::setNote);
    c.property("statusDesc", &TicketMonitorStatusModel::statusDesc, &TicketMonitorStatusModel::setStatusDesc);
    c.property("optTime", &TicketMonitorStatusModel::optTime, &TicketMonitorStatusModel::setOptTime);
})

std::shared_ptr<TicketMonitorStatusModel> TicketMonitorStatusModel::createWithData(const ns::Value&) {
    return create();
}
