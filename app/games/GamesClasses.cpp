#include "app/games/GamesClasses.h"

#include "app/games/CheinAlertView.h"

void appGamesRegisterClasses() { CheinAlertView::classObject(); }
