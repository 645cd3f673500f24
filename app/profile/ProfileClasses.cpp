#include "app/profile/ProfileClasses.h"

#include "app/profile/UserInfo.h"
#include "app/profile/UserTwitterInfo.h"
#include "app/profile/ZelAccountCenterViewController.h"

void appProfileRegisterClasses() {
    UserInfo::classObject();
    UserTwitterInfo::classObject();
    ZelAccountCenterViewController::classObject();
}
