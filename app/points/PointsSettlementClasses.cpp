/*
 * Registers OrderDetailModel and AccountViewController by requesting their class objects.
 */
#include "app/points/PointsSettlementClasses.h"

#include "app/points/AccountViewController.h"
#include "app/points/OrderDetailModel.h"

void appPointsSettlementRegisterClasses() {
    OrderDetailModel::classObject();
    AccountViewController::classObject();
}
