#pragma once
// Registers the local-storage folder's record classes, so that
// ns::Class::named finds them. Calling it again is harmless.

void appStorageRegisterClasses();
