#include "app/shell/AlertBridge.h"

#include "app/uifoundation/uiutil/UIAlertViewUtil.h"

void AlertBridge::showAlert(const std::string& title, const std::string& message, const std::string& cancelTitle) {
    UIAlertViewUtil::showAlertViewWithTitle(title, message, {}, cancelTitle);
}
