/*
 * Gathers the class registrations of the ticket monitor, verification and certificate screens,
 * with their cells and data classes, in one function. It asks each class for its class object and
 * drops the result, so the calls matter only for their side effect. The function takes no input,
 * keeps no state of its own and reports nothing back.
 */
#include "app/ticket_monitor/TicketMonitorClasses.h"

#include "app/ticket_monitor/GetMonitorDetailInfoDataSource.h"
#include "app/ticket_monitor/MonitorTicketCell.h"
#include "app/ticket_monitor/MonitorTicketInfoCell.h"
#include "app/ticket_monitor/MonitorTicketKindDetailCell.h"
#include "app/ticket_monitor/MonitorTicketRecordCell.h"
#include "app/ticket_monitor/MonitorTicketStatusDetailInfoCell.h"
#include "app/ticket_monitor/TicketMonitorRecordViewController.h"
#include "app/ticket_monitor/TicketMonitorTicketKindStatusInfoViewController.h"
#include "app/ticket_monitor/TicketMonitorTicketStatusInfoViewController.h"
#include "app/ticket_monitor/TicketMonitorViewController.h"
#include "app/ticket_monitor/FlightInfoForVerifier.h"
#include "app/ticket_monitor/VerifierJourneyResultController.h"
#include "app/ticket_monitor/VerifierTicketViewController.h"
#include "app/ticket_monitor/verifierServiceController.h"
#include "app/ticket_monitor/VerifierJourneyController.h"
#include "app/ticket_monitor/TicketCertificateSubmitViewController.h"
#include "app/ticket_monitor/TicketCertificateViewController.h"

// A class added to this module needs two edits here: the include of its header above and a
// classObject() line below. Nothing in this function finds classes by itself, so one that is left
// out is simply not touched by this call.
void appTicketMonitorRegisterClasses() {
    GetMonitorDetailInfoDataSource::classObject();
    MonitorTicketInfoCell::classObject();
    MonitorTicketCell::classObject();
    MonitorTicketStatusDetailInfoCell::classObject();
    TicketMonitorTicketStatusInfoViewController::classObject();
    MonitorTicketKindDetailCell::classObject();
    TicketMonitorTicketKindStatusInfoViewController::classObject();
    MonitorTicketRecordCell::classObject();
    TicketMonitorRecordViewController::classObject();
    TicketMonitorViewController::classObject();
    FlightInfoForVerifier::classObject();
    VerifierJourneyResultController::classObject();
    VerifierTicketViewController::classObject();
    verifierServiceController::classObject();
    VerifierJourneyController::classObject();
    TicketCertificateSubmitViewController::classObject();
    TicketCertificateViewController::classObject();
}
