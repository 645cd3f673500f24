#pragma once
// Registers the tool services' classes, so that the routers find the
// screens by class name.
void appToolsRegisterClasses();
