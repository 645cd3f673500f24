#pragma once
// How the check-in card picker hands a hand-typed card to the seat screen: a
// card with only its airline code (ffpAirline), the programme's alliance
// (ffpAirlineName) and the typed number (ffpNum); it is never sent or stored.

#include "app/ffp/UserFfp.h"

class AddFfpCardDelegate {
public:
    virtual ~AddFfpCardDelegate() = default;
    virtual void addFfpCard(const UserFfpPtr& card) = 0;
};
