#include "app/home/HomeClasses.h"

#include "app/home/AdsCellView.h"

void appHomeRegisterClasses() { AdsCellView::classObject(); }
