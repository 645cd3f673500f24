/*
 * Asks both classes for their class objects, which makes them known by name.
 */
#include "app/services/ServicesClasses.h"

#include "app/services/ZelBaseModel.h"
#include "app/services/ZelRequestAdapter.h"

void appServicesRegisterClasses() {
    ZelBaseModel::classObject();
    ZelRequestAdapter::classObject();
}
