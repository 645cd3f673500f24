#pragma once

class TicketInfoDetailCell;

// Taps on a leg cell's rows: 0 departure airport, 1 arrival airport, 2 aircraft type.
class TicketInfoDetailCellDelegate {
public:
    virtual ~TicketInfoDetailCellDelegate() = default;
    virtual void ticketInfoDetailCellClickAtInex(TicketInfoDetailCell& cell, long index) = 0;
};
