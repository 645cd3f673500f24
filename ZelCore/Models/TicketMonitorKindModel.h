#pragma once
// The kind flags of a ticket; a plain holder that no reply fills.

#include "ZelCore/Models/TicketKindFlags.h"

class TicketMonitorKindModel : public TicketKindFlags {
    ZEL_OBJECT(TicketMonitorKindModel, TicketKindFlags)
};
