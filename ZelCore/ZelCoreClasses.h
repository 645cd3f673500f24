#pragma once
// Registers the core library's classes (and the foundation's), so that
// ns::Class::named finds them by name. Programs and test mains call it once;
// calling it again is harmless.

void zelCoreRegisterClasses();
