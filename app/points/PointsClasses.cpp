/*
 * Requests the class object of each class around the beans, which puts it into the class registry.
 * Cells, views and record models are listed beside the controllers because each has a class object
 * of its own.
 */
#include "app/points/PointsClasses.h"

#include "app/points/BeansNumberCell.h"
#include "app/points/PeasDetailModels.h"
#include "app/points/UserMedalTableViewCell.h"
#include "app/points/ZELBeanDetailHistoryViewController.h"
#include "app/points/ZelBeanController.h"
#include "app/points/ZelBeanDetail.h"
#include "app/points/ZelBeanDetailCell.h"
#include "app/points/ZelBeanDetailController.h"
#include "app/points/ZelBeanRemindView.h"

// A class added to this group needs a line here; including its header does not register it.
void appPointsRegisterClasses() {
    ZelBeanRemindView::classObject();
    BeansNumberCell::classObject();
    ZelBeanController::classObject();
    ZelBeanDetail::classObject();
    ZelBeanDetailCell::classObject();
    ZelBeanDetailController::classObject();
    PeasDetailNewModel::classObject();
    PeasDetailListNewModel::classObject();
    DetailGetBeansModel::classObject();
    ZELBeanDetailHistoryCell::classObject();
    ZELBeanDetailHistoryViewController::classObject();
    ZELBeanDetailTabBar::classObject();
    ZELBeanDetailTabView::classObject();
    UserMedalTableViewCell::classObject();
}
