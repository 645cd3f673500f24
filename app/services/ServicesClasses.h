#pragma once
// Registers the app services folder's classes, so that ns::Class::named
// finds them. Calling it again is harmless.

void appServicesRegisterClasses();
