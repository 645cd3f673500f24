#pragma once
// Registers the UI widgets folder's classes, so that ns::Class::named finds
// them. Calling it again is harmless.

void appWidgetsRegisterClasses();
