#pragma once
// Registers the check-in classes with the class registry.
void appCheckinRegisterClasses();
