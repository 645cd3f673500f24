/*
 * Registers the five fields of a watch event under their names; with no reading code beside it, a
 * value gets in only through its setter.
 */
#include "ZelCore/Models/TicketMonitorHistoryModel.h"

ZEL_DEFINE_CLASS(TicketMonitorHistoryModel, [](auto& c) {
    c.property("normal", &TicketMonitorHistoryModel::normal, &TicketMonitorHistoryModel::setNormal);
    c.property("note", &TicketMonitorHistoryModel::note, &TicketMonitorHistoryModel::setNote);
    c.property("optTime", &TicketMonitorHistoryModel::optTime, &TicketMonitorHistoryModel::setOptTime);
    c.property("itemStatus", &TicketMonitorHistoryModel::itemStatus, &TicketMonitorHistoryModel::setItemStatus);
    c.property("itemType", &TicketMonitorHistoryModel::itemType, &TicketMonitorHistoryModel::setItemType);
})
