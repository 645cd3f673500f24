#include "app/flightsearch/FlightSearchClasses.h"

#include "app/flightsearch/FlightListCell.h"
#include "app/flightsearch/FlightListViewController.h"
#include "app/flightsearch/SearchFlightDataSource.h"

void appFlightSearchRegisterClasses() {
    SearchFlightDataSource::classObject();
    FlightListCell::classObject();
    FlightReturnTableViewCell::classObject();
    FlightListViewController::classObject();
    PreviewViewController::classObject();
}
