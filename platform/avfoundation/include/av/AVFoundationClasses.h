#pragma once

namespace av {

// Registers the classes of the capture library.
void registerClasses();

}  // namespace av
