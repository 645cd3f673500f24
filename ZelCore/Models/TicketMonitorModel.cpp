/*
 * Registers the fifteen fields that a TicketMonitorModel adds to its inherited kind flags, tying
 * each name to a getter and a setter, and gives the factory that returns an unfilled record. The
 * names are plain strings, so renaming a C++ member leaves the registered name as it was.
 */
#include "ZelCore/Models/TicketMonitorModel.h"

// A new field needs a line here as well as its member and accessors in the class; without it the
// field works from C++ but has no registered name.
ZEL_DEFINE_CLASS(TicketMonitorModel, [](auto& c) {
    c.property("isNormal", &TicketMonitorModel::isNormal, &TicketMonitorModel::setIsNormal);
    c.property("note", &TicketMonitorModel::note, &TicketMonitorModel::setNote);
    c.property("modelType", &TicketMonitorModel::modelType, &TicketMonitorModel::setModelType);
    c.property("modelStatus", &TicketMonitorModel::modelStatus, &TicketMonitorModel::setModelStatus);
    c.property("ticketType", &TicketMonitorModel::ticketType, &TicketMonitorModel::setTicketType);
    c.property("time", &TicketMonitorModel::time, &TicketMonitorModel::setTime);
    c.property("ticketPrice", &TicketMonitorModel::ticketPrice, &TicketMonitorModel::setTicketPrice);
    c.property("fuelTax", &TicketMonitorModel::fuelTax, &TicketMonitorModel::setFuelTax);
    c.property("acFee", &TicketMonitorModel::acFee, &TicketMonitorModel::setAcFee);
    c.property("discount", &TicketMonitorModel::discount, &TicketMonitorModel::setDiscount);
    c.property("clazz", &TicketMonitorModel::clazz, &TicketMonitorModel::setClazz);
    c.property("name", &TicketMonitorModel::name, &TicketMonitorModel::setName);
    c.property("idCard", &TicketMonitorModel::idCard, &TicketMonitorModel::setIdCard);
    c.property("guestCard", &TicketMonitorModel::guestCard, &TicketMonitorModel::setGuestCard);
    c.property("isOpen", &TicketMonitorModel::isOpen, &TicketMonitorModel::setIsOpen);
})

std::shared_ptr<TicketMonitorModel> TicketMonitorModel::createWithData(const ns::Value&) { return create(); }
