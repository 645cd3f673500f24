#pragma once
// A third head-unit app of the same design as FordSDLManager: its alerts
// last 3 seconds, it speaks each flight at once (and shows the sentence on
// the phone), and the lock screen's button only drops the proxy. Nothing in
// the program starts it.

#include <memory>
#include <optional>

#include "app/car/FordSDLManager.h"
#include "sdl/Protocol.h"

class DOUSDLManager : public FordSDLManager {
    ZEL_OBJECT(DOUSDLManager, FordSDLManager)
public:
    static std::shared_ptr<DOUSDLManager> sharedManager();

    void setDepFlightInfo(const ns::Value& flight) override;
    void unlockClicked() override;
    // This manager has no reset of its own.
    void resetProxy() override {}

    // Never reached by the manager's own flow.
    void _addCommand();
    void _addSubscribeButton();
    void _addHotChoiceSet();
    void _songChanged();
    void _playerStatusChanged();
    void _updateStatusPlayingInfo();
    void _updatePlayingInfo() {}
    void _sendMediaClockTimerWithUpdateMode(const std::string&) {}

    const std::optional<sdl::RPCMessage>& speaker() const { return speaker_; }

protected:
    void connectedOnceSteps() override;
    long alertDuration() const override { return 3000; }

private:
    std::optional<sdl::RPCMessage> speaker_;
};
