#pragma once

// The login and registration screens, and the page router's login gate.
void appLoginRegisterClasses();
