#pragma once
// Registers the journey folder's classes, so that ns::Class::named finds them.
// Calling it again is harmless.

void appJourneyRegisterClasses();
