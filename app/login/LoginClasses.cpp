#include "app/login/LoginClasses.h"

#include "app/login/AccountForms.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/login/JourneyReGetPwdViewController.h"
#include "app/login/JourneyRegisterViewController.h"
#include "app/login/JourneyResetPwdViewController.h"
#include "app/login/LoginFormScreen.h"
#include "app/login/NearbyDeviceSession.h"
#include "app/login/RegisterSecondStepViewController.h"
#include "app/login/SNSBindingController.h"
#include "app/login/VerifyPhoneForLoginViewController.h"
#include "app/login/VerifyPhoneForRegisterViewController.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/shell/ViewControllerManager.h"

void appLoginRegisterClasses() {
    JourneyLoginInViewController::classObject();
    LoginFormScreen::classObject();
    JourneyReGetPwdViewController::classObject();
    JourneyResetPwdViewController::classObject();
    JourneyRegisterViewController::classObject();
    VerifyPhoneForRegisterViewController::classObject();
    RegisterFirstStepViewController::classObject();
    RegisterSecondStepViewController::classObject();
    VerifyPhoneForLoginViewController::classObject();
    ChangePasswordController::classObject();
    UserNameInputController::classObject();
    MobileInputController::classObject();
    WeiboLoginHelper::classObject();
    SNSBindingController::classObject();
    NearbyDeviceSession::classObject();
    // The router holds a screen that needs a login and resumes it through
    // the login screen's delegate.
    ViewControllerManager::setLoginGate([](const std::shared_ptr<ViewControllerManager>& router) {
        return std::static_pointer_cast<ui::ViewController>(
            JourneyLoginInViewController::showLoginWithDelegate(router));
    });
}
