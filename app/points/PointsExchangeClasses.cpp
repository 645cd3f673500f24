/*
 * Enters the classes of the exchange screens into the class registry by asking each for its class
 * object. The calls take nothing from one another and return nothing that is kept.
 */
#include "app/points/PointsExchangeClasses.h"

#include "app/points/AuctionDetailViewController.h"
#include "app/points/BetExchangeFormController.h"
#include "app/points/BetExchangeInfoView.h"
#include "app/points/BetExchangeResultController.h"
#include "app/points/BetGiftDetailController.h"
#include "app/points/BetInviteViewController.h"
#include "app/points/BetShareTypeSelectView.h"
#include "app/points/BetShareViewController.h"
#include "app/points/ExchangeCenterViewController.h"
#include "app/points/ExchangeRecordViewController.h"

void appPointsExchangeRegisterClasses() {
    BetExchangeInfoView::classObject();
    BetShareTypeSelectView::classObject();
    // A cell is registered separately from its controller, even where one header declares both, so
    // a new cell class needs its own line.
    ExchangeRecordCell::classObject();
    ExchangeRecordViewController::classObject();
    BetExchangeFormController::classObject();
    BetExchangeResultController::classObject();
    BetGiftDetailController::classObject();
    ExchangeGiftCell::classObject();
    ExchangeEarnCell::classObject();
    ExchangeCenterViewController::classObject();
    AuctionDetailViewController::classObject();
    BetInviteViewController::classObject();
    BetShareViewController::classObject();
}
