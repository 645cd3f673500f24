/*
 * Touches the shell's classes one after another by asking for their class objects. There are no
 * branches and no state here, just one function that a caller runs as a whole. The includes are
 * needed because calling a static member takes the full class definition, which a forward
 * declaration does not give.
 */
#include "app/shell/ShellClasses.h"

#include "app/shell/AboutViewController.h"
#include "app/shell/AttendWeiXinViewController.h"
#include "app/shell/HomeTableMenusView.h"
#include "app/shell/CustomStatusBar.h"
#include "app/shell/GetmoreViewController.h"
#include "app/shell/GuideView.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/Message.h"
#include "app/shell/NavControllerDelegate.h"
#include "app/shell/NewMessage.h"
#include "app/shell/NotificationController.h"
#include "app/shell/ScrollPageBase.h"
#include "app/shell/SettingsTableViewCell.h"
#include "app/shell/SettingsViewController.h"
#include "app/shell/SplishViewController.h"
#include "app/shell/SummaryViewController.h"
#include "app/shell/TabPlaceholderViewController.h"
#include "app/shell/UIMotionWindow.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelHomeButtonTransition.h"
#include "app/shell/ZelMessageTableViewCell.h"
#include "app/shell/ZelTabBar.h"
#include "app/shell/ZelTabController.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/shell/ZelvaneRater.h"

// The returned class objects are dropped, so the calls are made for their effect alone. The list
// is kept by hand: a new class is not picked up by itself but needs its include above and its own
// line here. Some headers bring in more than one class, so the lines here outnumber the class
// headers. The function takes no arguments and reports no result, so a caller cannot learn from it
// which classes were reached.
void appShellRegisterClasses() {
    Message::classObject();
    HomeTableMenusView::classObject();
    OverlayView::classObject();
    NewMessage::classObject();
    ViewControllerManager::classObject();
    HomepageTabController::classObject();
    ZelTabController::classObject();
    ZelTabBar::classObject();
    NavControllerDelegate::classObject();
    ZelHomeButtonTransition::classObject();
    UIMotionWindow::classObject();
    ZelvaneAppDelegate::classObject();
    SplishViewController::classObject();
    GuideView::classObject();
    ScrollPageBase::classObject();
    ScrollPageOne::classObject();
    ScrollPageTwo::classObject();
    ScrollPageThree::classObject();
    ScrollPageFive::classObject();
    ZelvaneRater::classObject();
    CustomStatusBar::classObject();
    TabPlaceholderViewController::classObject();
    SummaryViewController::classObject();
    ZelMessageTableViewCell::classObject();
    SettingsViewController::classObject();
    SettingsTableViewCellPlain::classObject();
    SettingsTableViewCell::classObject();
    AboutViewController::classObject();
    GetmoreViewController::classObject();
    NotificationController::classObject();
    ZelNotificationTypeViewController::classObject();
    NotificationPlainTableViewCell::classObject();
    AttendWeiXinViewController::classObject();
}
