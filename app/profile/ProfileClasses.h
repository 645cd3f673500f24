#pragma once
// Registers the profile folder's classes, so that ns::Class::named finds them.
// Calling it again is harmless.

void appProfileRegisterClasses();
