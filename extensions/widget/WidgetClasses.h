#pragma once
// Registers the widget's classes (with the interface library's, the core's
// and the UI layer's), so that the Today host finds its principal class by name.

void widgetRegisterClasses();
