#pragma once
// The followed-flights screen and its cards.

void appSubscriptionFollowedRegisterClasses();
