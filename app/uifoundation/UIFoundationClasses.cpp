/*
 * Gathers the start-up work of the UI foundation in one function. It first touches the class
 * object of each listed view, controller, cell, recogniser and data source, then installs the
 * drawing hooks for system controls. The class objects are not kept here: the calls are made for
 * the registration that comes with them. Lookup by name depends on this having run, so call it
 * before anything asks for one of these classes by its name.
 */
#include "app/uifoundation/UIFoundationClasses.h"

#include "app/uifoundation/BaseViewDataSource.h"
#include "app/uifoundation/IDataSource.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/MotionManager.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/uifoundation/WaitingView.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/CustomButton.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/LeftGestureRecognizer.h"
#include "app/uifoundation/MyNavigationController.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/PullDownDrawerView.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "app/uifoundation/ZelIconTitleCell.h"
#include "app/uifoundation/CustomizedTableViewCell.h"
#include "app/uifoundation/ZelTableViewCell.h"
#include "app/uifoundation/PullUpToRefreshTableView.h"
#include "app/uifoundation/ZelToolBar.h"
#include "app/uifoundation/RightGestureRecognizer.h"
#include "app/uifoundation/UINavigationBar+touches.h"
#include "app/uifoundation/UISegmentedControl+qorinSegmentControl.h"
#include "app/uifoundation/UIToolbar+GreenBackground.h"
#include "app/uifoundation/UpGestureReognizer.h"
#include "app/uifoundation/ZelAlertView.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "app/uifoundation/ZelTapGestureRecognizerWithUserInfo.h"
#include "app/uifoundation/ZelUIView.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/uifoundation/ZelTableViewController.h"
#include "app/uifoundation/ZelTableViewModel.h"
#include "app/uifoundation/ZelTableViewModelCell.h"

// A class that is to be found by name through this function needs both its header above and a line
// here. Nothing is returned or reported, so a forgotten line shows up only later, when a lookup by
// name fails.
void appUIFoundationRegisterClasses() {
    LoadingView::classObject();
    ZelUIViewController::classObject();
    ZelFormViewController::classObject();
    ZelTableViewController::classObject();
    ZelTableViewModel::classObject();
    // Goes through the cellClass template with the cell's own type as argument, unlike the plain
    // classObject() calls around it.
    ZelTableViewModelCell::cellClass<ZelTableViewModelCell>();
    cm::MotionManager::classObject();
    WaitingView::classObject();
    IDataSource::classObject();
    BaseViewDataSource::classObject();
    PullDownDrawerView::classObject();
    ZelBaseTableCell::classObject();
    ZelTitleContentCell::classObject();
    ZelIconTitleCell::classObject();
    CustomizedTableViewCell::classObject();
    ZelTableViewCell::classObject();
    CustomPullRefreshView::classObject();
    PullUpToRefreshTableView::classObject();
    ZelToolBar::classObject();
    CustomAlertView::classObject();
    ZelAlertView::classObject();
    ZelModalPopup::classObject();
    ZelUIView::classObject();
    CustomButton::classObject();
    CustomUINavigationController::classObject();
    MyNavigationController::classObject();
    LeftGestureRecognizer::classObject();
    RightGestureRecognizer::classObject();
    UpGestureReognizer::classObject();
    HideKeyboardGestureRecognizer::classObject();
    ZelTapGestureRecognizerWithUserInfo::classObject();
    // The program's looks for every segmented control and navigation bar.
    qorinSegmentControl::install();
    // Sets the shared drawer and the touch setting for the whole navigation bar class, not for one
    // bar. A repeated call stores the same values again.
    touches::install();
    GreenBackground::install();
}
