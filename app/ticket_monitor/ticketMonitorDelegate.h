#pragma once
// Told by the ticket monitor when no abnormal item is left after a reminder
// was switched off.

class ticketMonitorDelegate {
public:
    virtual ~ticketMonitorDelegate() = default;
    virtual void notRemindSuccessed() {}
};
