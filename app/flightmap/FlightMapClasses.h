#pragma once
// Registers the classes of the flight path and radar map subsystem.
void appFlightMapRegisterClasses();
