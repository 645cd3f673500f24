#include "app/games/GamesClasses.h"

#include "app/games/CheinAlertView.h"
#include "app/games/CustomDelayBetAlert.h"

void appGamesRegisterClasses() {
    CheinAlertView::classObject();
    AnswerQuestionView::classObject();
    CustomDelayBetAlert::classObject();
}
