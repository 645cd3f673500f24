/*
 * Carries one share at a time from a screen's request to the chosen platform. The static
 * shareImage overloads fill the singleton's fields and mostly show a sheet; the button pressed
 * there sets plat and platformStr and leads to the text editor, the mode screen or straight to
 * shareWithPlatform. Both screens get this object as their delegate and a dictionary describing
 * the share. Account services run through login, loginSuccess and a request adapter whose
 * callbacks end in finishPost. Since the fields are shared, a new share overwrites what the one
 * before it left.
 */
#include "app/sharing/ShareManager.h"

#include <cstdio>

#include "app/login/WeiboLoginHelper.h"
#include "app/sharing/CameraModelSelectViewController.h"
#include "app/sharing/ShareDetailViewController.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Device.h"
#include "ns/Json.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Pasteboard.h"
#include "ui/View.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(ShareManager)

namespace share_manager_detail {
void alert(const std::string& title, const std::string& button) {
    UIAlertViewUtil::showAlertViewWithTitle(title, std::nullopt, {}, button);
}
void message(const std::string& text, const std::string& button) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, text, {}, button);
}
}  // namespace share_manager_detail

// Each access puts is_at back to true. A share that wants it false must set it after its own
// sharedInstance call, as the overload with isAt does.
std::shared_ptr<ShareManager> ShareManager::sharedInstance() {
    auto m = ns::sharedInstance<ShareManager>([] { return ShareManager::create(); });
    m->is_at = true;
    return m;
}

// Replaces the picture, texts and screen together. The screen is held by a shared pointer, so it
// still exists when the sheet or the login answers later. Fields outside this set, such as
// urlParameter and shareData, are left to the caller.
void ShareManager::take(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                        const std::string& text, const Controller& owner) {
    sharedImage = std::move(image);
    weixinTitle = wxTitle;
    weixinContent = wxContent;
    shareString = text;
    controller = owner;
}

// Sets the model to kWebShareModel, which gives the sheet the plain tag. enableEdit and
// urlParameter are not touched here, and the overload with enableEdit relies on that.
void ShareManager::shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                              const std::string& text, const Controller& controller) {
    auto m = sharedInstance();
    m->take(std::move(image), wxTitle, wxContent, text, controller);
    m->shareModel = kWebShareModel;
    m->showSheet(SheetKind::Standard);
}

void ShareManager::shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                              const std::string& text, const Controller& controller, bool enableEdit) {
    auto m = sharedInstance();
    // Set before the shorter overload runs, because that one shows the sheet and leaves both
    // values as they are.
    m->enableEdit = enableEdit;
    m->urlParameter.reset();
    shareImage(std::move(image), wxTitle, wxContent, text, controller);
}

void ShareManager::shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                              const std::string& text, const Controller& controller, bool enableEdit,
                              const ns::Value& data, int model) {
    sharedInstance()->shareWithData(std::move(image), wxTitle, wxContent, text, controller, enableEdit, data, model,
                                    SheetKind::Standard);
}

void ShareManager::shareWithData(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                                 const std::string& text, const Controller& owner, bool edit, const ns::Value& data,
                                 int model, SheetKind kind) {
    take(std::move(image), wxTitle, wxContent, text, owner);
    enableEdit = edit;
    urlParameter.reset();
    // The model must be in place before showSheet, which picks the sheet's tag from it. The data
    // is read later, by the mode screen and the SMS path.
    shareData = data;
    shareModel = model;
    showSheet(kind);
}

// The unnamed flag is not read: choosing this overload is what puts kIMessage in the place of kSMS
// on the sheet.
void ShareManager::shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                              const std::string& text, const Controller& controller, bool enableEdit,
                              const ns::Value& data, int model, bool) {
    sharedInstance()->shareWithData(std::move(image), wxTitle, wxContent, text, controller, enableEdit, data, model,
                                    SheetKind::IMessage);
}

void ShareManager::shareImage(ui::ImagePtr image, const std::string& wxTitle, const std::string& wxContent,
                              const std::string& text, const Controller& controller, bool enableEdit,
                              const std::vector<std::string>& platformArray) {
    auto m = sharedInstance();
    m->take(std::move(image), wxTitle, wxContent, text, controller);
    m->enableEdit = enableEdit;
    m->shareModel = kWebShareModel;
    m->urlParameter.reset();
    m->showSheet(SheetKind::Caller, platformArray);
}

void ShareManager::shareImage(ui::ImagePtr image, const std::string& url, const std::string& wxTitle,
                              const std::string& wxContent, const std::string& text, const Controller& controller,
                              bool enableEdit, const std::vector<std::string>& platformArray) {
    // The inner overload clears urlParameter, so the address is stored only after it returns. That
    // is in time, because the address is read when a platform is chosen, not when the sheet is
    // shown. An empty address becomes no value at all.
    shareImage(std::move(image), wxTitle, wxContent, text, controller, enableEdit, platformArray);
    auto m = sharedInstance();
    if (url.empty())
        m->urlParameter.reset();
    else
        m->urlParameter = url;
}

void ShareManager::shareImage(ui::ImagePtr image, const std::string& url, const std::string& wxTitle,
                              const std::string& wxContent, const std::string& text, const Controller& controller,
                              const std::string& platform, bool isAt) {
    auto m = sharedInstance();
    m->take(std::move(image), wxTitle, wxContent, text, controller);
    m->platformStr = platform;
    if (url.empty())
        m->urlParameter.reset();
    else
        m->urlParameter = url;
    // Comes after sharedInstance, which has just set is_at to true.
    m->is_at = isAt;
    // showSheet normally clears this flag; with no sheet it has to be done here, or an earlier
    // share's retry would count against this one.
    m->sinaRetried_ = false;
    m->shareWithPlatform(platform);
}

// Builds and shows the platform sheet for the fields already taken, replacing a sheet that is
// still held. The buttons' titles double as platform names, so they must match the constants
// shareWithPlatform compares with.
void ShareManager::showSheet(SheetKind kind, const std::vector<std::string>& callerTitles) {
    sinaRetried_ = false;
    // The old sheet is closed with index -1, which the dismissal handler ignores, so replacing a
    // sheet never starts a share.
    if (sheet) sheet->dismissWithClickedButtonIndex(-1, false);
    if (kind == SheetKind::Caller) {
        titles_ = callerTitles;
        std::vector<std::string> buttons = callerTitles;
        // The caller's sheet has its cancel entry as the last ordinary button instead of a cancel
        // button. The dismissal handler therefore recognises it by title, and titles_ does not
        // contain it.
        buttons.emplace_back("取消");
        sheet = ui::ActionSheet::createWithTitle("分享", self<ShareManager>(), std::nullopt, std::nullopt, buttons);
        sheet->setTag(kPlainSheetTag);
    } else {
        // The order fixes plat for this sheet: 0 is kSinaWeibo, 1 kQZone, 2 kWeixin, 3
        // kWeixinFriends and 4 the message entry.
        titles_ = {kSinaWeibo, kQZone, kWeixin, kWeixinFriends, kind == SheetKind::IMessage ? kIMessage : kSMS};
        sheet = ui::ActionSheet::createWithTitle("分享", self<ShareManager>(), std::string("取消"), std::nullopt, titles_);
        // The tag tells the dismissal handler which road to take. Models 101 and 102 get the mode
        // tag; 100 gets the plain one.
        sheet->setTag(shareModel == kFlightShareModel || shareModel == kTripShareModel ? kModeSheetTag : kPlainSheetTag);
    }
    // The caller's view is used only if it is already loaded, so that asking for it does not load
    // it. Otherwise the key window's root view serves, and with neither the sheet is not shown.
    const ui::View* host = controller && controller->isViewLoaded() ? controller->view().get() : nullptr;
    if (!host) {
        if (auto window = ui::Application::sharedApplication()->keyWindow())
            if (auto root = ui::rootViewController(*window)) host = root->view().get();
    }
    if (host) sheet->showInView(host);
}

std::vector<std::string> ShareManager::sheetTitles() const { return titles_; }

// Turns the pressed button into plat and platformStr, then picks the road. A plain sheet with
// enableEdit opens the editor, a mode sheet opens the mode screen except for kSMS, and the rest
// share at once. Answers from a sheet that is no longer the current one are dropped.
void ShareManager::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& s, long index) {
    if (&s != sheet.get() || index < 0) return;
    const std::string title = s.buttonTitleAtIndex(index);
    if (title == "取消" || title.empty()) return;
    // Makes plat count platforms rather than buttons. If the first other button has index 1,
    // pressing index 3 gives plat 2, which is kWeixin on the standard sheet. A sheet without a
    // cancel button counts from 0.
    const long first = s.cancelButtonIndex() >= 0 ? s.firstOtherButtonIndex() : 0;
    plat = static_cast<int>(index - first);
    platformStr = title;
    if (s.tag() == kPlainSheetTag && enableEdit) {
        openTextEditor();
        return;
    }
    if (s.tag() == kModeSheetTag && title != kSMS) {
        openModeSelection();
        return;
    }
    shareWithPlatform(title);
}

// The editor receives the share twice over: as a dictionary that fills its view and as the picture
// it hands back on sending. Text and picture are put in the dictionary only when present.
void ShareManager::openTextEditor() {
    auto editor = ShareDetailViewController::create();
    editor->setTitle(weixinTitle);
    ns::Value dict = ns::Value::emptyDictionary();
    if (shareString) dict.set("sharecontent", ns::Value(*shareString));
    if (sharedImage) dict.set("screenimage", ns::Value(std::static_pointer_cast<ns::Object>(sharedImage)));
    dict.set("plat", ns::Value(plat));
    dict.set("platformStr", ns::Value(platformStr));
    editor->setShareDictionary(dict);
    editor->setShareImage(sharedImage);
    if (controller && controller->navigationController())
        controller->navigationController()->pushViewController(editor, true);
    editor->setDelegate(self<ShareManager>());
}

void ShareManager::openModeSelection() {
    // The mode screen works on the share's data, so without any there is nothing to choose and the
    // share ends here.
    if (!shareData.exists() || shareData.isNull()) return;
    auto screen = CameraModelSelectViewController::create();
    screen->setShareDelegate(self<ShareManager>());
    ns::Value dict = ns::Value::emptyDictionary();
    if (auto text = getShareData(nullptr)) dict.set("sharecontent", ns::Value(*text));
    dict.set("sharedata", shareData);
    if (sharedImage) dict.set("screenimage", ns::Value(std::static_pointer_cast<ns::Object>(sharedImage)));
    // "0" marks a trip share; the other model that reaches this screen, the flight share, gives
    // "1".
    dict.set("sharetype", ns::Value(shareModel == kTripShareModel ? "0" : "1"));
    dict.set("plat", ns::Value(plat));
    dict.set("platformStr", ns::Value(platformStr));
    screen->setShareDictionary(dict);
    if (controller && controller->navigationController())
        controller->navigationController()->pushViewController(screen, true);
}

// Without a service the plain text comes back, possibly as no value, and the address is left out;
// SMS and the mode screen use it so. With a service the address is joined on directly and the
// mention follows after a space: text "Hi ", address "U" and mention "@M" give "Hi U @M".
std::optional<std::string> ShareManager::getShareData(const WeiboServicePtr& service) const {
    if (!service) return shareString;
    std::string base = shareString.value_or("");
    if (urlParameter) base += *urlParameter;
    if (service->is_at()) return base + " " + service->zelvaneWeiboAtString();
    return base;
}

bool ShareManager::setShareContent(const std::string& text) {
    shareString = text;
    return true;
}

bool ShareManager::updateShareImage(const ui::ImagePtr& image) {
    sharedImage = image;
    return true;
}

// Runs the platform whose title matches exactly. Each path returns true, an unknown title
// included, so a caller with a fallback for false does not use it with this delegate.
bool ShareManager::shareWithPlatform(const std::string& platform) {
    if (platform == kSinaWeibo) return shareToSinaWeibo();
    if (platform == kTencentWeibo) return shareToTencentWeibo();
    if (platform == kQZone) return shareToQQZone();
    if (platform == kWeixin) {
        sendWeixin(1, true);
    } else if (platform == kWeixinFriends) {
        sendWeixin(2, true);
    } else if (platform == kSMS || platform == kIMessage) {
        return shareSMSData();
    }
    return true;
}

bool ShareManager::shareToSinaWeibo() {
    shareToService(0, false);
    return true;
}

bool ShareManager::shareToTencentWeibo() {
    shareToService(1, false);
    return true;
}

// The service type is not plat: kQZone stands at index 1 of the standard sheet but is service type
// 2.
bool ShareManager::shareToQQZone() {
    shareToService(2, false);
    return true;
}

// Logs in to the service and posts from loginSuccess. An unavailable service ends the share
// quietly. With fresh set the login helper gets 0 as its last argument, otherwise 1; only the
// retry after an expired authorisation sets it.
void ShareManager::shareToService(int type, bool fresh) {
    auto service = WeiboServiceManager::weiboServiceByType(type);
    if (!service) return;
    // Only service type 0 takes the mention choice from this share; the others keep their own
    // setting.
    if (type == 0) service->setIs_at(is_at);
    // The login may answer much later, so its callbacks hold the manager weakly and do nothing if
    // it is gone.
    std::weak_ptr<ShareManager> weak = self<ShareManager>();
    WeiboLoginHelper::sharedInstance()->loginWithService(
        service, controller,
        [weak](const WeiboServicePtr& s) {
            if (auto m = weak.lock()) m->loginSuccess(s);
        },
        [weak](const WeiboServicePtr& s) {
            if (auto m = weak.lock()) m->loginFailed(s);
        },
        fresh ? 0 : 1);
}

void ShareManager::loginSuccess(const WeiboServicePtr& service) {
    if (!service) return;
    const std::string text = getShareData(service).value_or("");
    // The adapter is kept in a field until finishPost releases it, as the callbacks arrive after
    // this method has returned. If no adapter comes back, no request is running and the loading
    // view must not appear, since no callback would hide it.
    weiboRequestAdapter = service->publishMessage(text, sharedImage, self<ShareManager>());
    if (!weiboRequestAdapter) return;
    LoadingView::getInstance()->showLoadingWithService(nullptr);
}

void ShareManager::loginFailed(const WeiboServicePtr&) {
    if (WeiboLoginHelper::sharedInstance()->lastFailure() != WeiboLoginHelper::Failure::NotStored) return;
    UIAlertViewUtil::showAlertViewWithTitle(std::string(kNotStoredTitle), std::string(kNotStoredMessage), {},
                                            std::string("确定"));
}

// Common end of a post, run first by each adapter callback so that the loading view is gone before
// an alert or the caller's block appears.
void ShareManager::finishPost() {
    LoadingView::getInstance()->hiddenLoading(nullptr);
    weiboRequestAdapter.reset();
}

void ShareManager::weiboAdapterSucceed(WeiboRequestAdapter&, const ns::Value&) {
    finishPost();
    if (callbackBlock) {
        // One share, one reward: the block does not outlive its post.
        auto block = std::move(callbackBlock);
        // A moved-from function has an unspecified state, so it is emptied explicitly. Doing so
        // before the call lets the block set a new callback or start another share.
        callbackBlock = nullptr;
        block();
        return;
    }
    share_manager_detail::alert("分享成功", "确定");
}

void ShareManager::weiboAdapterFailedError(WeiboRequestAdapter&, const ns::Error&) {
    finishPost();
    share_manager_detail::alert("分享失败", "确定");
}

void ShareManager::weiboAdapterFailedErrorCode(WeiboRequestAdapter& adapter, long code, const std::string& text) {
    // Read before finishPost, because that drops the manager's pointer to the adapter and may
    // destroy it.
    const bool sina = adapter.isKindOfClass(SinaRequestAdapter::classObject());
    finishPost();
    if (code == WeiboRequestAdapter::kAuthExpired) {
        // One fresh authorisation per share; a second expiry is shown.
        if (sina && !sinaRetried_) {
            // Set before the new login starts, so a second expiry finds the flag and ends in the
            // alert instead of another round.
            sinaRetried_ = true;
            shareToService(0, true);
        } else if (sina) {
            share_manager_detail::alert(text, "确定");
        }
        return;
    }
    share_manager_detail::alert(text, "确定");
}

// Flag 1 is used for kWeixin and 2 for kWeixinFriends. An absent address is passed as an empty
// string.
void ShareManager::sendWeixin(int flag, bool withLink) {
    auto app = ZelvaneAppDelegate::sharedAppDelegate();
    if (!app) return;
    app->sendWeixinContent(weixinContent, weixinTitle, sharedImage, withLink ? urlParameter.value_or("") : "", flag);
}

// Unlike the same platform chosen through shareWithPlatform, the direct calls leave the address
// out.
bool ShareManager::shareToWeixin() {
    sendWeixin(1, false);
    return true;
}

bool ShareManager::shareToWeixinFriends() {
    sendWeixin(2, false);
    return true;
}

// From system 10 on, the text goes to the pasteboard and the flight details to the shared defaults
// before the Messages app is opened; earlier systems present the composer. True is returned on
// each path, even when the device cannot send, because the user has then been told.
bool ShareManager::shareSMSData() {
    using share_manager_detail::message;
    const auto text = getShareData(nullptr);
    if (ns::Device::current()->systemVersionFloat() >= 10) {
        // Missing or empty text leaves the pasteboard's contents alone. The "sms:" address carries
        // no body, so this is how the text gets across.
        if (text && !text->empty()) ui::Pasteboard::generalPasteboard()->setString(*text);
        ns::Value info = shareData.isDictionary() ? shareData : ns::Value::emptyDictionary();
        // Adds a readable name beside each airport code: "pairport1" yields "deptAirportName" and
        // "pairport2" yields "destAirportName". An empty code or one the local data does not know
        // adds no name.
        for (const auto& [code, name] : {std::pair{"pairport1", "deptAirportName"}, {"pairport2", "destAirportName"}}) {
            const std::string c = shareData[code].stringValue();
            if (c.empty()) continue;
            if (auto airport = LocalDataManager::getAirportNameByCode(c)) info.set(name, ns::Value(*airport));
        }
        const std::string json = ns::json::write(info);
        // Both groups get the same entries, with the details stored as one JSON string. They are
        // synchronised before the Messages app comes to the front.
        for (const char* group : kIMessageGroups) {
            auto suite = ns::UserDefaults::createWithSuiteName(group);
            suite->setObject(ns::Value(json), "shareInfo");
            suite->setObject(ns::Value("flightStatus"), "from");
            suite->synchronize();
        }
        ui::Application::sharedApplication()->openURL("sms:");
        return true;
    }
    if (!mf::MessageComposeViewController::canSendText()) {
        message("设备没有短信功能", "关闭");
        return true;
    }
    auto composer = mf::MessageComposeViewController::create();
    composer->setBody(text.value_or(""));
    composer->setMessageComposeDelegate(self<ShareManager>());
    if (controller) controller->presentViewController(composer, true);
    return true;
}

// Only a failure is reported; a sent or cancelled message just closes the composer.
void ShareManager::messageComposeViewControllerDidFinishWithResult(mf::MessageComposeViewController& composer,
                                                                   mf::MessageComposeResult result) {
    if (result == mf::MessageComposeResult::Failed) share_manager_detail::message("短信发送失败！", "关闭");
    composer.dismissViewControllerAnimated(true);
}
