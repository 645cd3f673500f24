#pragma once
// Registers the car screens' classes with the class registry.

void appCarRegisterClasses();
