#pragma once
// Registers the journey-entry folder's classes, so that ns::Class::named finds
// them. Calling it again is harmless.

void appJourneyentryRegisterClasses();
