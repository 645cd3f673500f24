#include "app/tools/ToolsClasses.h"

#include "app/sharing/ShareManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/tools/CommonWebview.h"
#include "app/tools/InvokedUrlCommand.h"
#include "wk/WebView.h"

void appToolsRegisterClasses() {
    wk::registerClasses();
    InvokedUrlCommand::classObject();
    CommonWebview::classObject();
    ActivitiesWebViewController::classObject();
    ShareManager::classObject();
}
