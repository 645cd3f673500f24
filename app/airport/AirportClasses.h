#pragma once
// Registers the airport screens' classes with the class registry.

void appAirportRegisterClasses();
