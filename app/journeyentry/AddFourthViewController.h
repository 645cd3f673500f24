#pragma once
// "添加行程" for a flight that is already known: the flight shown read-only,
// a proof photo and the optional seat, cabin and gate; the trip goes for
// review as model 0 with the flight's airports, planned times and date.
// Input: "ticketnum", "pflycode", "pairport1", "pairport2", "pplantime1",
// "pplantime2", "pdate1". Main thread.

#include <memory>

#include "app/journeyentry/ProofOfTravelForm.h"

class FlightInfoForBetView;

class AddFourthViewController : public ProofOfTravelForm {
    ZEL_OBJECT(AddFourthViewController, ProofOfTravelForm)
public:
    void initUIView() override;
    ns::Value tripParameters() const override;
    long model() const override { return 0; }

    const std::shared_ptr<FlightInfoForBetView>& flightView() const { return flightView_; }

private:
    std::shared_ptr<FlightInfoForBetView> flightView_;
};
