#pragma once
// Registers every class of the phone program's libraries (the platform's,
// the core library's and each app folder's), so that the class registry
// finds screens, cells and records by name. Calling it again is harmless.

void appRegisterClasses();
