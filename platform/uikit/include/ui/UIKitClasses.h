#pragma once
// Registers the UIKit layer's classes under their UIKit names ("UIView",
// "UIWindow", ...), and those of the layers below, so that Class::named
// finds them. Programs and test mains call it once at start; calling it
// again is harmless.

namespace ui {

void registerClasses();

}  // namespace ui
