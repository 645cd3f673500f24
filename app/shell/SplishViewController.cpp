/*
 * Decides, shortly after the launch picture appears, whether to open the home at once or to
 * register the installation with the server first. The path runs from viewDidLoad through decide
 * to the install call, and its answer comes back in one of the three service callbacks. A good
 * answer stores the identifiers, starts the push-token upload and shows the guide, whose end opens
 * the home; a refused, failed or cancelled install opens the home directly. User defaults and
 * LocalDataManager carry the state from one launch to the next, while homeOpened_ covers this one
 * instance.
 */
#include "app/shell/SplishViewController.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/services/CommonUtil.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Device.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/StringFormat.h"
#include "ns/UserDefaults.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(SplishViewController)

namespace splish_detail {

// The service callbacks compare serviceType() with these numbers to tell the two replies apart.
constexpr long kInstallApi = 0;
constexpr long kDeviceTokenApi = 8;

ns::Value api(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }

// Six digits after the point, so a width of 375 becomes "375.000000". snprintf stays inside the 64
// bytes and would cut a longer text.
std::string sixDecimals(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

}  // namespace splish_detail

void SplishViewController::loadView() {
    auto picture = ui::ImageView::createWithFrame(ui::Screen::mainScreen()->bounds());
    picture->setImage(ui::Image::imageNamed(kLaunchPicture));
    // The whole picture stays visible; where its shape differs from the screen's, the background
    // colour fills the rest.
    picture->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    picture->setBackgroundColor(qorinColor::hexColor("#f4f4f4"));
    // The guide laid over it takes touches.
    picture->setUserInteractionEnabled(true);
    setView(picture);
}

void SplishViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(qorinColor::hexColor("#f4f4f4"));
    // The closure holds a weak pointer, so it does not itself keep the screen alive, and it does
    // nothing once the screen is gone.
    std::weak_ptr<SplishViewController> weak = self<SplishViewController>();
    ns::RunLoop::main().performAfterDelay(self<SplishViewController>(), "decide", kDecideDelay, [weak] {
        if (auto splash = weak.lock()) splash->decide();
    });
}

void SplishViewController::decide() {
    // Replaced on the window before it decided: the home is up without it, and
    // a second install or a guide nobody sees would follow.
    if (!isViewLoaded() || !view()->window()) return;
    auto defaults = ns::UserDefaults::standardUserDefaults();
    const bool marked = !defaults->objectForKey(ZelvaneAppDelegate::kFirstRunMarker).isNil();
    // Both are required. A launch that is marked but has no client identifier, as after a failed
    // install, installs again.
    if (marked && LocalDataManager::isIdentifierPresent(LocalDataManager::getClientID())) {
        openHome();
        return;
    }
    // Written before the network check, so an offline first launch is marked too; the missing
    // client identifier is what brings the next launch back to the install.
    defaults->setObject(ns::Value(ZelvaneAppDelegate::kFirstRunMarker), ZelvaneAppDelegate::kFirstRunMarker);
    if (!ZelRequestHandler::connectedToNetwork()) {
        openHome();
        return;
    }
    ZelRequestHandler::invoke(splish_detail::api(splish_detail::kInstallApi, "API_SYSTEM_INSTALL"), installParameters(),
                              self<SplishViewController>(), 2);
}

ns::Value SplishViewController::installParameters() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    auto device = ns::Device::current();
    const cg::Size screen = ui::Screen::mainScreen()->bounds().size;
    ns::Value params = ns::Value::dictionary({});
    // Without a stored token the key is left out, not sent empty.
    if (auto token = defaults->stringForKey(kDeviceTokenKey)) params.set("rdevicetoken", *token);
    params.set("ostype", device->model() + " " + device->systemVersion());
    params.set("rscreen", splish_detail::sixDecimals(screen.width));
    params.set("screenHeight", splish_detail::sixDecimals(screen.height));
    if (!LocalDataManager::isIdentifierPresent(LocalDataManager::getClientID())) {
        auto local = defaults->stringForKey(kLocalUUIDKey);
        // The local identifier is made once and kept, so a repeated install sends the same one
        // until installDidFinish removes it.
        if (!local) {
            defaults->setObject(ns::Value(ZelUtil::createUUID()), kLocalUUIDKey);
            defaults->synchronize();
            // Read back from the defaults, so the value sent is the one that was stored.
            local = defaults->stringForKey(kLocalUUIDKey);
        }
        if (local) params.set("rcuuid", *local);
    }
    return params;
}

void SplishViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == splish_detail::kInstallApi) {
        installDidFinish(service->data());
    } else if (service && service->serviceType() == splish_detail::kDeviceTokenApi) {
        // The upload's result is just logged; the guide and the home do not wait for it. Success
        // needs both an accepted reply and a resCode of 0.
        const ServerReply r(service->data());
        const ns::Value& code = r.success()["resCode"];
        const bool ok = r.succeeded() && reply_values::code(code) == 0;
        ns::logDebug("%s\n", ok ? "上传devicetoken成功" : "上传devicetoken失败");
    }
    ZelUIViewController::serviceDidFinishLoad(service);
}

void SplishViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                       const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    // A failed token upload must not open the home, because the guide may be showing by then.
    if (service && service->serviceType() == splish_detail::kInstallApi) openHome();
}

void SplishViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    if (service && service->serviceType() == splish_detail::kInstallApi) openHome();
}

void SplishViewController::installDidFinish(const ns::Value& reply) {
    // A refused install stores nothing, as a failed one.
    const ServerReply r(reply);
    if (!r.succeeded()) {
        openHome();
        return;
    }
    auto defaults = ns::UserDefaults::standardUserDefaults();
    const ns::Value& data = r.success();
    const ns::Value& clientId = data["pclientid"];
    const ns::Value& cuuid = data["pcuuid"];
    auto dropLocalId = [&defaults] {
        if (!defaults->objectForKey(kLocalUUIDKey).isNil()) {
            defaults->removeObjectForKey(kLocalUUIDKey);
            defaults->synchronize();
        }
    };
    // The server's own identifier replaces the local one. A pclientid of "0" does not count, so
    // with "0" and no pcuuid the local identifier stays for the next install.
    if (!clientId.isNil() && clientId.stringValue() != "0") dropLocalId();
    if (!cuuid.isNil()) dropLocalId();

    // An absent value is passed on as nullopt, which keeps it apart from an empty text.
    std::optional<std::string> clientText;
    if (!clientId.isNil()) clientText = clientId.stringValue();
    std::optional<std::string> cuuidText;
    if (!cuuid.isNil()) cuuidText = cuuid.stringValue();
    // When saving the client identifier fails, the second save is not tried, and the home opens
    // without the guide.
    if (!LocalDataManager::saveClientID(clientText) || !LocalDataManager::saveCUUID(cuuidText)) {
        openHome();
        return;
    }
    const ns::Value& stamp = data["patimestamp"];
    // The list time stamp keeps the value as received, the other two keep its text. A reply
    // without a stamp leaves the stored ones unchanged.
    if (!stamp.isNil()) {
        LocalDataManager::setUpdateCityListTimeStamp(stamp);
        defaults->setObject(ns::Value(stamp.stringValue()), "airportTimeStamp");
        defaults->setObject(ns::Value(stamp.stringValue()), "aircorpTimeStamp");
    }
    uploadDeviceToken();
    showGuide();
}

void SplishViewController::uploadDeviceToken() {
    ns::Value params = ns::Value::dictionary({});
    if (auto token = ns::UserDefaults::standardUserDefaults()->stringForKey(kDeviceTokenKey))
        params.set("deviceToken", *token);
    // Sent even when there is no token, so the server still learns whether notifications are on.
    params.set("isIosNotificationOpened", CommonUtil::pushIsOpen() ? 1 : 0);
    ZelRequestHandler::invoke(splish_detail::api(splish_detail::kDeviceTokenApi, "API_SYSTEM_UPDEVICETOKEN"), params,
                              self<SplishViewController>(), 0);
}

void SplishViewController::showGuide() {
    guideView_ = GuideView::createWithFrame(ui::Screen::mainScreen()->bounds());
    // Leads the end of the guide back to finishGuideView, the step that opens the home on this
    // path.
    guideView_->setDelegate(std::dynamic_pointer_cast<GuideViewDelegate>(self<SplishViewController>()));
    view()->addSubview(guideView_);
}

void SplishViewController::finishGuideView(GuideView& guide) {
    // guideView_ still holds the guide, so the reference stays valid after it leaves its
    // superview.
    guide.removeFromSuperview();
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value("1"), kGuideDoneKey);
    openHome();
}

void SplishViewController::openHome() {
    // A failure after a cancel, or a second reply, must not open it twice.
    if (homeOpened_) return;
    // Set before the call, so a callback arriving during it finds the flag already up.
    homeOpened_ = true;
    FunctionProxy::openHomepage();
}
