#include "app/shell/ShellClasses.h"

#include "app/shell/HomepageTabController.h"
#include "app/shell/Message.h"
#include "app/shell/NavControllerDelegate.h"
#include "app/shell/NewMessage.h"
#include "app/shell/UIMotionWindow.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelHomeButtonTransition.h"
#include "app/shell/ZelTabBar.h"
#include "app/shell/ZelTabController.h"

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
}
