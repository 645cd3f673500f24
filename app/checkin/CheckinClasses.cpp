/*
 * Touches the class object of each check-in class in one pass, so that they are all known to the
 * class registry once the function returns. The objects returned are dropped, since the calls are
 * made for their effect alone. The list covers screens, table cells, plain views and data models
 * alike, and it is written out by hand: nothing here discovers classes, so a new check-in class
 * needs both its header above and its own line in the function.
 */
#include "app/checkin/CheckinClasses.h"

#include "app/checkin/BoardCardViewController.h"
#include "app/checkin/BoardingPassModel.h"
#include "app/checkin/CancelCheckinWebViewController.h"
#include "app/checkin/CheckAirListViewController.h"
#include "app/checkin/CheckINHomeViewController.h"
#include "app/checkin/CheckInAddUserInfoInputController.h"
#include "app/checkin/CheckInHomeModel.h"
#include "app/checkin/CheckInSelectSeatController.h"
#include "app/checkin/CheckInUserInfoInputController.h"
#include "app/checkin/CheckinCodeInputWebViewController.h"
#include "app/checkin/CheckinFailureReasonViewController.h"
#include "app/checkin/CheckinHistoryListViewController.h"
#include "app/checkin/CheckinNoticeCell.h"
#include "app/checkin/CheckinNoticeController.h"
#include "app/checkin/CheckinResultInfoViewController.h"
#include "app/checkin/CheckinResultSeatInfoViewController.h"
#include "app/checkin/CheckinResultTableViewCell.h"
#include "app/checkin/CheckinScreen.h"
#include "app/checkin/IDTypeSelectViewController.h"
#include "app/checkin/NewCheckinViewController.h"
#include "app/checkin/PassengerInfo.h"
#include "app/checkin/ScheduleLockController.h"
#include "app/checkin/SeatControl.h"
#include "app/checkin/SeatDetailView.h"
#include "app/checkin/SeatFloor.h"
#include "app/checkin/SeatHeaderView.h"
#include "app/checkin/SeatInfoModel.h"
#include "app/checkin/SeatInfoView.h"
#include "app/checkin/SelectSeatView.h"
#include "app/checkin/TravellerInfo.h"
#include "app/checkin/TravellerInfoViewController.h"
#include "app/checkin/TravellerListTableViewCell.h"
#include "app/checkin/TravellerListViewController.h"
#include "app/checkin/UserTabView.h"
#include "app/checkin/WindowIntroductionView.h"

// Takes no arguments and reports nothing back. The shared base CheckinScreen is named near the
// top, ahead of screens built on it such as CheckinHistoryListViewController; keep a base before
// its subclasses when adding to the list.
void appCheckinRegisterClasses() {
    PassengerInfo::classObject();
    CheckinScreen::classObject();
    CheckinNoticeCell::classObject();
    CheckinNoticeController::classObject();
    SeatInfoModel::classObject();
    SeatControl::classObject();
    SeatFloor::classObject();
    SelectSeatView::classObject();
    SeatHeaderView::classObject();
    SeatInfoView::classObject();
    SeatDetailView::classObject();
    WindowIntroductionView::classObject();
    TravellerInfo::classObject();
    TravellerListTableViewCell::classObject();
    TravellerListViewController::classObject();
    TravellerInfoViewController::classObject();
    IDTypeSelectViewController::classObject();
    CheckInUserInfoInputController::classObject();
    CheckInAddUserInfoInputController::classObject();
    // Some classes have no header of their own name among the includes, such as this one, the
    // history sub-cell and the question views. Going through the includes alone would therefore
    // miss them when checking that the list is complete.
    UserItemView::classObject();
    UserTabView::classObject();
    BoardingPassModel::classObject();
    CheckInSelectSeatController::classObject();
    CheckinResultTableViewCell::classObject();
    CheckinResultInfoViewController::classObject();
    CheckinFailureReasonViewController::classObject();
    CheckAirListViewController::classObject();
    BoardCardViewController::classObject();
    CheckResultSeatInfoTableViewCell::classObject();
    CheckinResultSeatInfoViewController::classObject();
    CancelCheckinWebViewController::classObject();
    // The cell is registered separately from the list screen that creates it; registering the
    // screen does not stand in for its cell.
    CheckinHistoryTableSubCell::classObject();
    CheckinHistoryListViewController::classObject();
    ScheduleLockController::classObject();
    CheckInHomeModel::classObject();
    QuestionListView::classObject();
    CheckINQuestionView::classObject();
    CheckINHomeViewController::classObject();
    NewCheckinViewController::classObject();
    CheckinCodeInputWebViewController::classObject();
}
