#include "app/shell/ShellClasses.h"

#include "app/shell/CustomStatusBar.h"
#include "app/shell/GuideView.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/Message.h"
#include "app/shell/NavControllerDelegate.h"
#include "app/shell/NewMessage.h"
#include "app/shell/ScrollPageBase.h"
#include "app/shell/SplishViewController.h"
#include "app/shell/TabPlaceholderViewController.h"
#include "app/shell/UIMotionWindow.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelHomeButtonTransition.h"
#include "app/shell/ZelTabBar.h"
#include "app/shell/ZelTabController.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/shell/ZelvaneRater.h"

void appShellRegisterClasses() {
    Message::classObject();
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
}
