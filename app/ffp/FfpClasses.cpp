#include "app/ffp/FfpClasses.h"

#include "app/ffp/AddFfpCardViewController.h"
#include "app/ffp/FFPCardTableViewCell.h"
#include "app/ffp/FfpCardViewController.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpListViewController.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpScreen.h"
#include "app/ffp/FfpTypeListViewController.h"
#include "app/ffp/MyFfpListTableViewCell.h"
#include "app/ffp/MyFfpListViewController.h"
#include "app/ffp/UserFfp.h"
#include "app/ffp/VeryFyCodeView.h"

void appFfpRegisterClasses() {
    UserFfp::classObject();
    FfpDataManager::classObject();
    VeryFyCodeView::classObject();
    FfpScreen::classObject();
    FFPCardTableViewCell::classObject();
    FfpCardViewController::classObject();
    MyFfpListTableViewCell::classObject();
    MyFfpListViewController::classObject();
    FfpListViewController::classObject();
    FfpMileViewController::classObject();
    FfpTypeListViewController::classObject();
    AddFfpCardViewController::classObject();
}
