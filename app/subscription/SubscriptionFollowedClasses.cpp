#include "app/subscription/SubscriptionFollowedClasses.h"

#include "app/subscription/AttentionFlightCell.h"
#include "app/subscription/AttentionHisView.h"
#include "app/subscription/AttentionHisViewController.h"
#include "app/subscription/FlightMessageDrawerView.h"
#include "app/subscription/FlightStatusMessageViewController.h"
#include "app/subscription/SubscibeDrawerView.h"
#include "app/subscription/SubscribeUserViewController.h"

void appSubscriptionFollowedRegisterClasses() {
    AttentionFlightCard::classObject();
    AttentionFlightCell::classObject();
    AttentionHisView::classObject();
    AttentionHisViewController::classObject();
    FlightStatusMessageTableViewCell::classObject();
    FlightStatusMessageViewController::classObject();
    FlightMessageDrawerView::classObject();
    SubscibeDrawerView::classObject();
    SubscribeManView::classObject();
    SubscribeUserViewController::classObject();
}
