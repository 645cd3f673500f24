/*
 * Asks each class of the profile folder for its class object in one call, so that lookups by name
 * can find them.
 */
#include "app/profile/ProfileClasses.h"

#include "app/profile/JourneyInfoSynopsisViewController.h"
#include "app/profile/UserInfo.h"
#include "app/profile/UserInfoViewController.h"
#include "app/profile/UserNickViewController.h"
#include "app/profile/UserTwitterInfo.h"
#include "app/profile/ZelAccountCenterViewController.h"
#include "app/profile/ZelAccountInfoListViewController.h"
#include "app/profile/ZelMedal.h"

void appProfileRegisterClasses() {
    JourneyInfoSynopsisViewController::classObject();
    UserInfo::classObject();
    UserInfoVIewController::classObject();
    UserNickViewController::classObject();
    UserTwitterInfo::classObject();
    ZelAccountCenterViewController::classObject();
    ZelAccountInfoListViewController::classObject();
    ZelMedal::classObject();
}
