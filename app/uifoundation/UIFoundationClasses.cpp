#include "app/uifoundation/UIFoundationClasses.h"

void appUIFoundationRegisterClasses() {
}
