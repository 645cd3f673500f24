#pragma once
// Registers the sharing screens and services with the class registry.
void appSharingRegisterClasses();
