#pragma once
// What the monitor's item cards tell their screen. Each has a default that
// does nothing, for a delegate that does not answer it.

class MonitorTicketInfoCellDelegate {
public:
    virtual ~MonitorTicketInfoCellDelegate() = default;
    virtual void didSelectStatusDetailInfoBtn() {}
    virtual void didSelectNotRemindBtnWithStyle(int itemType) { (void)itemType; }
    virtual void didSelectMantainRights() {}
    virtual void didSelectTicketKindDetailBtn() {}
};
