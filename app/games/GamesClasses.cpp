#include "app/games/GamesClasses.h"

#include "app/games/AirInfoCell.h"
#include "app/games/BetDetailViewController.h"
#include "app/games/BetListDrawerView.h"
#include "app/games/BetStatePanels.h"
#include "app/games/CheinAlertView.h"
#include "app/games/CustomDelayBetAlert.h"
#include "app/games/DelayGuessHomeController.h"
#include "app/games/FlightInfoForBetView.h"
#include "app/games/FlightInfoView.h"
#include "app/games/GameModels.h"
#include "app/games/GuessInfoView.h"
#include "app/games/GuessListViewController.h"
#include "app/games/PredictedStatusShow.h"
#include "app/games/VezuduUserScroll.h"

void appGamesRegisterClasses() {
    CheinAlertView::classObject();
    AnswerQuestionView::classObject();
    CustomDelayBetAlert::classObject();
    FlightInfoModel::classObject();
    DelayGuessModel::classObject();
    DelayPredictModel::classObject();
    MainDelayModel::classObject();
    FlightInfoView::classObject();
    GuessInfoView::classObject();
    PredictedStatusShow::classObject();
    AirInfoCell::classObject();
    DelayGuessHomeController::classObject();
    JourneyInfoCell::classObject();
    GuessListViewController::classObject();
    FlightInfoForBetView::classObject();
    BetResultView::classObject();
    BettedAndWaittingForTakeOffView::classObject();
    BetWithoutJourneyView::classObject();
    BetListDrawerView::classObject();
    BetDetailViewController::classObject();
    // The exchange winners list.
    VezuduUserListView::classObject();
    VezuduUserScroll::classObject();
}
