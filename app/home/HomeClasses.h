#pragma once
// Registers the classes of the home pages (the template home, its cells, the
// tool box, the service list and the banners) and of the shell's radial-menu
// bar, which only the home folder's pages use.

void appHomeRegisterClasses();
