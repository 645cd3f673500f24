#include "app/subscription/SubscriptionClasses.h"

#include "app/subscription/SubFlightInfoCell.h"
#include "app/subscription/SubFlightStatusCell.h"
#include "app/subscription/SubFlightStatusPsgView.h"
#include "app/subscription/SubscribeFlightInfo.h"
#include "app/subscription/SubscribeFlightListCell.h"
#include "app/subscription/SubscribeFlightListDataSource.h"
#include "app/subscription/SubscribeFlightListViewController.h"
#include "app/subscription/SubscribeInputViewController.h"
#include "app/subscription/SubscribeListCell.h"
#include "app/subscription/SubscribeListViewController.h"
#include "app/subscription/SubscribeViewController.h"

void appSubscriptionRegisterClasses() {
    SubscribeListCell::classObject();
    SubscribeForOtherListCell::classObject();
    SubscribeListViewController::classObject();
    SubscribeFlightListCell::classObject();
    SubscribeFlightListDataSource::classObject();
    SubscribeFlightListViewController::classObject();
    SubscribeInputViewController::classObject();
    SubscribeItem::classObject();
    SubItemCell::classObject();
    SubscribeViewController::classObject();
    SubscribeFlightInfo::classObject();
    SubFlightStatusPsgView::classObject();
    SubFlightStatusCell::classObject();
    SubFlightInfoCell::classObject();
}
