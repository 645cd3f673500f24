#pragma once
// The followed-flights screen and its cards, and the flight status messages.

void appSubscriptionFollowedRegisterClasses();
