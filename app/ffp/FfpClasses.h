#pragma once

// Registers the frequent-flyer classes with the class registry.
void appFfpRegisterClasses();
