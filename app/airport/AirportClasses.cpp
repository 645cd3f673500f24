#include "app/airport/AirportClasses.h"

#include "app/airport/HotPointKindSelectedViewController.h"
#include "app/airport/TerminalMapExpandButton.h"
#include "app/airport/ZELTerminalMapViewController.h"
#include "mapindoorsdk/api/SWMapView.h"

void appAirportRegisterClasses() {
    mapIndoorRegisterClasses();
    ZELTerminalMapViewController::classObject();
    HotPointKindSelectedViewController::classObject();
    TerminalMapExpandButton::classObject();
}
