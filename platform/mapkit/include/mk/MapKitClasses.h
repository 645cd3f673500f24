#pragma once
// Registers the map classes under their MapKit names ("MKMapView", ...) and
// those of the layers below. Calling it again is harmless.

namespace mk {

void registerClasses();

}  // namespace mk
