#pragma once
// Registers the flight search folder's classes, so that ns::Class::named
// finds them. Calling it again is harmless.

void appFlightSearchRegisterClasses();
