/*
 * Passes loading, notice, home and URL requests on to the shared views and the application, and
 * answers questions about the splash screen and push state. Alerts need state of their own:
 * showAlert wraps the tap callback in a delegate kept in alertTaps_, and the alert's dismissal
 * removes it through alertDismissed.
 */
#include "app/uifoundation/ZelServiceUI.h"

#include "ZelCore/Network/ZelService.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Device.h"
#include "ns/Object.h"
#include "ui/Application.h"

// Carries one alert's callback. The owner is held weakly because the owner's list holds this
// object strongly.
class ZelServiceUI::AlertTapDelegate : public ui::AlertViewDelegate {
public:
    AlertTapDelegate(std::weak_ptr<ZelServiceUI> owner, AlertTap onTap)
        : owner_(std::move(owner)), onTap_(std::move(onTap)) {}

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override {
        if (onTap_) onTap_(alert.tag(), index);
    }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, long) override {
        if (auto owner = owner_.lock()) owner->alertDismissed(this);
    }

private:
    std::weak_ptr<ZelServiceUI> owner_;
    AlertTap onTap_;
};

void ZelServiceUI::showLoading(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void ZelServiceUI::hideLoading(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
}

void ZelServiceUI::hideActivityIndicator() { LoadingView::getInstance()->hiddenActivityIndicator(); }

void ZelServiceUI::showNotice(const std::string& text) { CustomAlertView::getInstance()->show(text); }

void ZelServiceUI::showAlert(const std::string& title, const std::string& message,
                             const std::vector<std::string>& buttons, long tag, AlertTap onTap) {
    // weak_from_this needs this object to be owned by a shared_ptr; otherwise the delegate finds
    // no owner at dismissal and its entry stays in the list.
    auto tap = std::make_shared<AlertTapDelegate>(weak_from_this(), std::move(onTap));
    alertTaps_.push_back(tap);
    std::optional<std::string> shownTitle;
    if (!title.empty()) shownTitle = title;
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(shownTitle, message, tap, std::nullopt, buttons);
    // Set after the alert is shown, which is early enough because the delegate reads the tag only
    // when a button is tapped.
    alert->setTag(tag);
}

// Matches by address, so other alerts still showing keep their delegates.
void ZelServiceUI::alertDismissed(const AlertTapDelegate* tap) {
    // The alert holds its delegate for the length of this call.
    std::erase_if(alertTaps_, [tap](const auto& t) { return t.get() == tap; });
}

void ZelServiceUI::backToHome(bool login) { FunctionProxy::backToHome(login); }

bool ZelServiceUI::isSplashScreen(const std::shared_ptr<ZelServiceDelegate>& delegate) {
    // A null delegate, or one that is not an ns::Object, gives null here and counts as not the
    // splash screen.
    const auto* object = dynamic_cast<const ns::Object*>(delegate.get());
    if (!object) return false;
    const ns::Class* splash = ns::Class::named(kSplashScreenClass);
    return splash && object->isKindOfClass(*splash);
}

bool ZelServiceUI::pushIsOpen() {
    auto app = ui::Application::sharedApplication();
    if (ns::Device::current()->systemVersionFloat() >= 8) return app->isRegisteredForRemoteNotifications();
    const auto& settings = app->currentUserNotificationSettings();
    constexpr ui::UserNotificationType kShown =
        ui::UserNotificationTypeBadge | ui::UserNotificationTypeSound | ui::UserNotificationTypeAlert;
    // One of the three types is enough, so sound alone gives true; missing settings give false.
    return settings && (settings->types & kShown) != 0;
}

void ZelServiceUI::openURL(const std::string& url) { ui::Application::sharedApplication()->openURL(url); }
