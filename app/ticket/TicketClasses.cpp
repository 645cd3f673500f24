/*
 * Touches the class object of the fare search's data sources, views, cells and controllers in one
 * call. The results are dropped, as the calls are made for their effect on the class registry. A
 * fare class that has to be found by its name needs its header above and its own line in the
 * function.
 */
#include "app/ticket/TicketClasses.h"

#include "app/ticket/SearchTicketCell.h"
#include "app/ticket/SearchTicketDataSource.h"
#include "app/ticket/SearchTicketListSignsCell.h"
#include "app/ticket/SearchTicketResultListViewController.h"
#include "app/ticket/SearchTicketTimeCell.h"
#include "app/ticket/SearchTicketViewController.h"
#include "app/ticket/TicketDetailCell.h"
#include "app/ticket/SearchTicketListCell.h"
#include "app/ticket/SearchTicketListContentView.h"
#include "app/ticket/SearchTicketListHeaderView.h"
#include "app/ticket/SearchTicketResultListDataSource.h"
#include "app/ticket/TicketCabinInfoCell.h"
#include "app/ticket/TicketDetailFlightInfoCell.h"
#include "app/ticket/TicketDetailInfoDataSource.h"
#include "app/ticket/TicketDetailInfoViewController.h"
#include "app/ticket/TicketInfoDetailCell.h"
#include "app/ticket/NeighborFlightController.h"
#include "app/ticket/TicketCellInnerView.h"
#include "app/ticket/TicketTransferCell.h"

// Has to run before a fare class is looked up by name. The lines take no arguments and pass
// nothing to one another.
void appTicketRegisterClasses() {
    SearchTicketDataSource::classObject();
    SearchTicketResultListDataSource::classObject();
    SearchTicketListHeaderView::classObject();
    SearchTicketListContentView::classObject();
    SearchTicketListCell::classObject();
    TicketDetailInfoDataSource::classObject();
    TicketDetailFlightInfoCell::classObject();
    TicketInfoDetailCell::classObject();
    TicketCabinInfoCell::classObject();
    TicketDetailInfoViewController::classObject();
    SearchTicketListSignsCell::classObject();
    SearchTicketResultListViewController::classObject();
    SearchTicketTimeCell::classObject();
    SearchTicketViewController::classObject();
    SearchTicketCell::classObject();
    // This class has no include of its own in the list above; its declaration comes in through one
    // of the other headers there.
    SearchTicketPlainCell::classObject();
    TicketDetailCell::classObject();
    TicketCellInnerView::classObject();
    TicketTransferCell::classObject();
    NeighborFlightController::classObject();
}
