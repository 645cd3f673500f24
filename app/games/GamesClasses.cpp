/*
 * Calls classObject() on the game screens, views, cells and records listed here, in one function
 * that takes nothing and returns nothing. The bean games and their bet screens come first, then
 * the prediction game, then the winners list. The function keeps no state of its own, and its list
 * is maintained by hand.
 */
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
// The prediction game.
#include "app/games/BetControlView.h"
#include "app/games/PredictAndBettingViewController.h"
#include "app/games/PredictDetailViewController.h"
#include "app/games/PredictHomeViewController.h"
#include "app/games/PredictModels.h"
#include "app/games/PredictViewController.h"
#include "app/games/PredictionStaticsView.h"
#include "app/games/PredictionTableHeadView.h"
#include "app/games/RecordGuessViewController.h"
#include "app/games/VezuduUserScroll.h"

// The returned class objects are dropped; the calls are made only for what classObject() does.
// Including a header adds nothing to the list, so a new class needs its own line here as well.
void appGamesRegisterClasses() {
    CheinAlertView::classObject();
    AnswerQuestionView::classObject();
    CustomDelayBetAlert::classObject();
    // The three records that MainDelayModel holds as fields are listed before it.
    FlightInfoModel::classObject();
    DelayGuessModel::classObject();
    DelayPredictModel::classObject();
    MainDelayModel::classObject();
    FlightInfoView::classObject();
    GuessInfoView::classObject();
    PredictedStatusShow::classObject();
    AirInfoCell::classObject();
    DelayGuessHomeController::classObject();
    // Has no include of its own name above; it comes in through another class's header, as several
    // others here do. Removing an include can therefore break more lines than the one that shares
    // its name.
    JourneyInfoCell::classObject();
    GuessListViewController::classObject();
    FlightInfoForBetView::classObject();
    BetResultView::classObject();
    BettedAndWaittingForTakeOffView::classObject();
    BetWithoutJourneyView::classObject();
    BetListDrawerView::classObject();
    BetDetailViewController::classObject();

    // The prediction game.
    TopTime::classObject();
    PredictFlightDetailModel::classObject();
    PredictInitModel::classObject();
    PredictionStatusAndRect::classObject();
    BettingCustomSlider::classObject();
    BetControlView::classObject();
    TimeBetAlertView::classObject();
    BeasBetAlertView::classObject();
    PredictionBottomView::classObject();
    PredictionFootBottomView::classObject();
    PredictionStaticsView::classObject();
    PredictionTableHeadView::classObject();
    PredictCell::classObject();
    PredictTripleCell::classObject();
    PredictViewController::classObject();
    PredictDetailModel::classObject();
    PredictDetailViewController::classObject();
    PredictSurvey::classObject();
    PredictHomeViewController::classObject();
    // The records with New in their names are classes separate from the similarly named ones
    // below, so each needs its own call.
    GuessRecordNewModel::classObject();
    PredictRecordNewModel::classObject();
    DelayRecordNewModel::classObject();
    GuessRecordModel::classObject();
    PredictRecordModel::classObject();
    GuessRecordCell::classObject();
    RecordGuessViewController::classObject();
    BettingNumberView::classObject();
    PredictAndBettingViewController::classObject();
    // The exchange winners list.
    VezuduUserListView::classObject();
    VezuduUserScroll::classObject();
}
