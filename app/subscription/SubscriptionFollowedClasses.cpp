#include "app/subscription/SubscriptionFollowedClasses.h"

#include "app/subscription/AttentionHisView.h"
#include "app/subscription/AttentionHisViewController.h"
#include "app/subscription/FlightStatusMessageViewController.h"

void appSubscriptionFollowedRegisterClasses() {
    AttentionFlightCard::classObject();
    AttentionHisView::classObject();
    AttentionHisViewController::classObject();
    FlightStatusMessageTableViewCell::classObject();
    FlightStatusMessageViewController::classObject();
}
