#include "app/widgets/WidgetsClasses.h"

void appWidgetsRegisterClasses() {
}
