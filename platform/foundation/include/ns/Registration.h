#pragma once
// Registers the foundation library's classes, so that Class::named finds
// them. Programs and test mains call it once at start; calling it again is
// harmless.

namespace ns {

void registerClasses();

}  // namespace ns
