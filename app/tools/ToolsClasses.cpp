/*
 * Touches the class object of each listed class in one place, starting with the web view library's
 * own classes. This has to run before a lookup by class name that relies on it, since such a
 * lookup has only the name to go on.
 */
#include "app/tools/ToolsClasses.h"

#include "app/sharing/ShareManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/tools/CodeReaderView.h"
#include "app/tools/CodeReaderViewController.h"
#include "app/tools/CodeScanSession.h"
#include "app/tools/CommonWebview.h"
#include "app/tools/InvokedUrlCommand.h"
#include "app/tools/QRScanViewController.h"
#include "app/tools/ScanBaseViewController.h"
#include "app/tools/ScanDownloadController.h"
#include "app/tools/ScanOneDViewController.h"
#include "app/tools/ScanQRViewController.h"
#include "app/tools/ScanResultViewController.h"
#include "wk/WebView.h"

// The screens are listed together with the helpers they work with, such as the share centre, the
// scan session and the image reader, so one call covers them all.
void appToolsRegisterClasses() {
    wk::registerClasses();
    InvokedUrlCommand::classObject();
    CommonWebview::classObject();
    ActivitiesWebViewController::classObject();
    ShareManager::classObject();
    CodeScanSession::classObject();
    CodePreviewView::classObject();
    CodeReaderView::classObject();
    CodeReaderViewController::classObject();
    CodeImageReader::classObject();
    ScanFrameView::classObject();
    ScanBaseViewController::classObject();
    ScanQRViewController::classObject();
    ScanResultViewController::classObject();
    ScanOneDViewController::classObject();
    QRScanViewController::classObject();
    ScanDownloadController::classObject();
}
