/*
 * Holds just the class definition, as the cell's methods are inline.
 */
#include "app/home/TemplateTicketCell.h"

ZEL_DEFINE_CLASS(TemplateTicketCell)
