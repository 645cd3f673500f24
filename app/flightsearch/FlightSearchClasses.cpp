#include "app/flightsearch/FlightSearchClasses.h"

#include "app/flightsearch/AddFlightDrawerView.h"
#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/flightsearch/FlightListCell.h"
#include "app/flightsearch/FlightListViewController.h"
#include "app/flightsearch/MultistageFlightListViewController.h"
#include "app/flightsearch/SearchFlightDataSource.h"
#include "app/flightsearch/SearchFlightNewsViewController.h"
#include "app/flightsearch/SearchFlightViewController.h"

void appFlightSearchRegisterClasses() {
    SearchFlightDataSource::classObject();
    FlightListCell::classObject();
    FlightReturnTableViewCell::classObject();
    FlightListViewController::classObject();
    PreviewViewController::classObject();
    ChooseFlightViewController::classObject();
    MultistageFlightListTableViewCell::classObject();
    MultistageFlightListViewController::classObject();
    AddFlightDrawerView::classObject();
    SearchFlightNewsViewController::classObject();
    SearchFlightViewController::classObject();
}
