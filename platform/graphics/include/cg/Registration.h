#pragma once
// Registers the graphics library's classes (ui::Image, ui::Font), so that
// Class::named finds them. Programs and test mains call it once at start;
// calling it again is harmless.

namespace cg {

void registerClasses();

}  // namespace cg
