#include "app/subscription/SubscriptionFollowedClasses.h"

#include "app/subscription/AttentionHisView.h"
#include "app/subscription/AttentionHisViewController.h"

void appSubscriptionFollowedRegisterClasses() {
    AttentionFlightCard::classObject();
    AttentionHisView::classObject();
    AttentionHisViewController::classObject();
}
