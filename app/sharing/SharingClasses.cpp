/*
 * Asks each listed sharing class for its class object, so that the classes are known to the
 * registry before anything looks them up there. The list has to be kept by hand: a new sharing
 * class needs its include above and a line in the function.
 */
#include "app/sharing/SharingClasses.h"

#include "app/sharing/BrushViewController.h"
#include "app/sharing/CameraModelSelectViewController.h"
#include "app/sharing/Canvas.h"
#include "app/sharing/CustomImagePickerController.h"
#include "app/sharing/MultiPeerImageView.h"
#include "app/sharing/QZoneService.h"
#include "app/sharing/ShareDetailViewController.h"
#include "app/sharing/ShareManager.h"
#include "app/sharing/SinaWeiboService.h"
#include "app/sharing/TencentWeiboService.h"
#include "app/sharing/WeiboAuthViewController.h"
#include "app/sharing/WeiboRequest.h"

void appSharingRegisterClasses() {
    // General classes stand before the special ones, for example WeiboRequestAdapter before
    // SinaRequestAdapter and WeiboService before SinaWeiboService.
    WeiboRequest::classObject();
    WeiboRequestAdapter::classObject();
    SinaRequestAdapter::classObject();
    TencentRequestAdapter::classObject();
    QQRequestAdapter::classObject();
    WeiboService::classObject();
    SinaWeiboService::classObject();
    TencentWeiboService::classObject();
    QZoneService::classObject();
    WeiboAuthViewController::classObject();
    ShareManager::classObject();
    ShareDetailViewController::classObject();
    CameraModelSelectViewController::classObject();
    CustomImagePickerController::classObject();
    BrushViewController::classObject();
    Canvas::classObject();
    MultiPeerImageView::classObject();
}
