/*
 * Calls classObject() on the flight status screens, cells and views in one function, which the
 * header describes as registering them. The returned objects are dropped, so the calls matter only
 * for what they do inside. No call uses the result of another.
 */
#include "app/flightstatus/FlightStatusClasses.h"

#include "app/flightstatus/FlightDetailViewController.h"
#include "app/flightstatus/FlightStatusInfoTableViewCell.h"
#include "app/flightstatus/FlightStatusInfoViewController.h"
#include "app/flightstatus/FlightStatusMoreViewController.h"
#include "app/flightstatus/FlightStatusNoticeTableViewCell.h"
#include "app/flightstatus/FlightStatusSummaryTableViewCell.h"
#include "app/flightstatus/FlightStopInfoTableViewCell.h"
#include "app/flightstatus/FlightStopTitleTableViewCell.h"
#include "app/flightstatus/PreFlightInfoViewController.h"
#include "app/flightstatus/PreFlightStatusInfoTableViewCell.h"
#include "app/flightstatus/ProFlightInfoTableViewCell.h"
#include "app/flightstatus/PunctualViewController.h"
#include "app/flightstatus/PunctualityViewController.h"
#include "app/flightstatus/PunctualityOfWeekView.h"
#include "app/flightstatus/PunctualityTableCell.h"
#include "app/flightstatus/ShowAirModelViewController.h"

// A new class needs both its include above and its own line here. Nothing checks the list for
// completeness, so a forgotten class still compiles and is simply not registered by this function.
void appFlightStatusRegisterClasses() {
    FlightStatusInfoViewController::classObject();
    FlightStatusSummaryTableViewCell::classObject();
    FlightStatusNoticeTableViewCell::classObject();
    PreFlightStatusInfoTableViewCell::classObject();
    FlightStatusInfoTableViewCell::classObject();
    FlightStopTitleTableViewCell::classObject();
    FlightStopInfoTableViewCell::classObject();
    PreFlightInfoViewController::classObject();
    ProFlightInfoTableViewCell::classObject();
    FlightStatusMoreViewController::classObject();
    ShowAirModelViewController::classObject();
    PunctualityOfWeekView::classObject();
    PunctualViewController::classObject();
    PunctualityViewController::classObject();
    PunctualityTableCell::classObject();
    FlightDetailViewController::classObject();
}
