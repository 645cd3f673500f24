#pragma once
// The core library's alerts shown as the program's own message boxes
// (UIAlertViewUtil), installed at start.

#include "ZelCore/Utils/CoreAlertPresenter.h"

class AlertBridge : public CoreAlertPresenter {
public:
    void showAlert(const std::string& title, const std::string& message, const std::string& cancelTitle) override;
};
