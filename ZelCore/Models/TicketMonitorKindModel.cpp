/*
 * Registers TicketMonitorKindModel, which adds no properties to those of TicketKindFlags.
 */
#include "ZelCore/Models/TicketMonitorKindModel.h"

ZEL_DEFINE_CLASS(TicketMonitorKindModel)
