#include "extensions/widget/WidgetClasses.h"

#include "extensions/common/ExtensionsCommonClasses.h"
#include "extensions/widget/TEMyJourneyCell.h"
#include "extensions/widget/TESubFlightCell.h"
#include "extensions/widget/TodayExtensionRequestManager.h"
#include "extensions/widget/TodayViewController.h"
#include "nc/TodayView.h"

void widgetRegisterClasses() {
    extensionsCommonRegisterClasses();
    nc::TodayViewHost::classObject();
    TodayViewController::classObject();
    TEMyJourneyCell::classObject();
    TESubFlightCell::classObject();
    TodayExtensionRequestAdapter::classObject();
}
