#include "app/ffp/FfpClasses.h"

#include "app/ffp/AddFfpCardViewController.h"
#include "app/ffp/AddMileViewController.h"
#include "app/ffp/EditFfpCardViewController.h"
#include "app/ffp/FFPCardTableViewCell.h"
#include "app/ffp/FfpCardInfoViewController.h"
#include "app/ffp/FfpCardViewController.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpDetailViewController.h"
#include "app/ffp/FfpListViewController.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpPrivilegesView.h"
#include "app/ffp/FfpScreen.h"
#include "app/ffp/FfpSetViewController.h"
#include "app/ffp/FfpTypeListViewController.h"
#include "app/ffp/FrequentFlyerCardType.h"
#include "app/ffp/FrequentFlyerCardTypeListViewController.h"
#include "app/ffp/ManMileListViewController.h"
#include "app/ffp/MileInputViewController.h"
#include "app/ffp/MileListViewController.h"
#include "app/ffp/MileRecordCell.h"
#include "app/ffp/MileRecordModel.h"
#include "app/ffp/MileTableScreen.h"
#include "app/ffp/MyFfpListTableViewCell.h"
#include "app/ffp/MyFfpListViewController.h"
#include "app/ffp/NewFfpCardInfoViewController.h"
#include "app/ffp/SelectFfpcardViewController.h"
#include "app/ffp/SelectFfplistViewController.h"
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
    FfpDetailViewController::classObject();
    FfpSetViewController::classObject();
    FfpPrivilegesView::classObject();
    FfpCardInfoViewController::classObject();
    NewFfpCardInfoViewController::classObject();
    FrequentFlyerCardType::classObject();
    FrequentFlyerCardTypeListViewController::classObject();
    EditFfpCardViewController::classObject();
    SelectFfplistViewController::classObject();
    SelectFfpcardViewController::classObject();
    MileRecordModel::classObject();
    MileRecordCell::classObject();
    MileTableScreen::classObject();
    MileListViewController::classObject();
    ManMileListViewController::classObject();
    AddMileViewController::classObject();
    MileInputViewController::classObject();
}
