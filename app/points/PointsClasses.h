#pragma once
// Registers the classes of the traveller's beans: the points centre, the
// deals and the history, the reminder and the medal row.

void appPointsRegisterClasses();
