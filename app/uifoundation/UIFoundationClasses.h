#pragma once
// Registers the UI foundation folder's classes, so that ns::Class::named
// finds them. Calling it again is harmless.

void appUIFoundationRegisterClasses();
