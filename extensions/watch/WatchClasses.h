#pragma once
// Touches every class of the watch extension so the class registry finds
// them by name (scenes are created by their controller's class name).

void watchRegisterClasses();
