#pragma once
// Registers the home pages folder's classes, so that ns::Class::named finds
// them. Calling it again is harmless.

void appHomeRegisterClasses();
