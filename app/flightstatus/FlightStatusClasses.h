#pragma once
// Registers the classes of the flight status detail.

void appFlightStatusRegisterClasses();
