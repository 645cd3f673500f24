#pragma once
// Registers the delay-bet classes with the class registry.
void appGamesRegisterClasses();
