#pragma once
// The phone program's answers to the request layer's UI hooks: the shared
// loading view, the two-second notice, the platform alert, the way home and
// the application's own state. Installed at launch with ServiceUI::setShared.
// Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/services/ServiceUI.h"

class ZelServiceUI : public ServiceUI, public std::enable_shared_from_this<ZelServiceUI> {
public:
    // The class name of the splash and install screen, which answers
    // isSplashScreen (found through the class registry, so this layer does
    // not include the shell's screens).
    static constexpr const char* kSplashScreenClass = "SplishViewController";

    void showLoading(const std::shared_ptr<ZelService>& service) override;
    void hideLoading(const std::shared_ptr<ZelService>& service) override;
    void hideActivityIndicator() override;

    void showNotice(const std::string& text) override;

    // No cancel button: the buttons get indexes 0, 1, ... in order. The
    // alert keeps the tag, and onTap hears it with the tapped index.
    void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                   long tag, AlertTap onTap) override;

    void backToHome(bool login) override;
    // True when the delegate is an object of the splash screen's class or
    // of a subclass.
    bool isSplashScreen(const std::shared_ptr<ZelServiceDelegate>& delegate) override;
    // Registered for remote notifications (system 8 and later), or before
    // that any of badge, sound or alert enabled.
    bool pushIsOpen() override;
    void openURL(const std::string& url) override;

    // The alerts showing whose taps are still to be heard.
    std::size_t pendingAlertCount() const { return alertTaps_.size(); }

private:
    class AlertTapDelegate;
    void alertDismissed(const AlertTapDelegate* tap);

    // Alerts hold their delegates weakly; these live until their alert goes.
    std::vector<std::shared_ptr<AlertTapDelegate>> alertTaps_;
};
