#pragma once
// Registers the interface library's classes with those of the core and the
// UI layer, so that ns::Class::named finds them (a nib names its views'
// classes). The extension programs and their tests call it once.

void extensionsCommonRegisterClasses();
