/*
 * Runs the app's home page: it asks the server for start-up, home and advert data, keeps the last
 * home reply in homeData_, and turns taps on cards, grid and menu into requests, screens or web
 * pages. Requests go out through invoke with an API number, and serviceDidFinishLoad hands the
 * reply to its handler by that number. Handlers write results to the user defaults and to members
 * which later steps read, such as checkinDic_ or flyStatusStartCode_, so these must be set before
 * the request leaves. Actions that need an account go through the login screen first.
 */
#include "app/home/HomePageViewController.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/qorinReq.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ab/AddressBook.h"
#include "app/checkin/WalletPassOffer.h"
#include "app/home/AdsView.h"
#include "app/journey/TravelDataManager.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/points/UserPointsMgr.h"
#include "app/profile/UserInfo.h"
#include "app/services/BaseDataMap.h"
#include "app/services/CommonUtil.h"
#include "app/services/ConfigMap.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomeTableMenusView.h"
#include "app/shell/UsageStatistics.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ns/UserDefaults.h"
#include "pk/Pass.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace home_page_detail {

// These numbers link a request to its answer: invoke sends one, and serviceDidFinishLoad switches
// on the service's type with the same constants. A new request needs an entry here and a case
// there, or its reply falls into the default branch and is dropped.
enum Api : long {
    kStartupApi = 2,
    kStartupLoginApi = 3,
    kFlightStatusApi = 59,
    kBoardCardApi = 81,
    kPassApi = 83,
    kCommonQuestionApi = 131,
    kOfflineMessageApi = 147,
    kFeedbackMessageApi = 148,
    kCheckinApi = 192,
    kSummaryApi = 198,
    kAddressApi = 199,
    kHomeViewApi = 222,
    kAdvertApi = 223,
    kAirportInOutApi = 226,
    kFlightLineApi = 227,
    kDynamicInfoApi = 228,
    kLiveMessengerApi = 229,
    kStartupNewApi = 281,
    kBeanGiftApi = 308,
};

// The start-up handlers compare the reply's perrmsg with this text. A successful reply that
// carries it leaves the stored data as it is, so the wording must match the server's exactly.
const char* const kNoNewData = "无用户最新资料";

// Returns a reference to a function-local static, so setExitHook can replace the stored function
// in place and the upgrade alert calls whatever is set at that moment. The static is built on
// first use and starts as a plain process exit.
std::function<void(int)>& exitHook() {
    static std::function<void(int)> hook = [](int status) { std::exit(status); };
    return hook;
}

// Starts empty, and an empty hook means that invoke uses the real request handler. Once set, the
// hook takes the place of every request sent through invoke.
HomePageViewController::InvokeHook& invokeHook() {
    static HomePageViewController::InvokeHook hook;
    return hook;
}

std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

double pageW() { return ZelScreenMetrics::screenWidth(); }
double pageH() { return ZelScreenMetrics::screenHeight(); }

// A session id counts only from two UTF-16 units upwards, so a stored id of a single character is
// treated as logged out. The account button and the address list decide by this test.
bool hasSession() {
    auto sid = LocalDataManager::getSID();
    return sid && ns::utf16Length(*sid) > 1;
}

// Packs number and key into the dictionary form that both the hook and ZelRequestHandler receive,
// so the two see the same description of a request.
ns::Value api(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }

// Stores a text field, or removes the key when the reply lacks it.
void storeOrRemove(const ns::Value& pdata, const char* key) {
    // Removing the key matters: a reply without the field would otherwise leave the value of an
    // earlier reply in place, and the page would go on using it.
    if (pdata.contains(key))
        defaults()->setObject(pdata[key], key);
    else
        defaults()->removeObjectForKey(key);
}

// The flags both start-up replies carry.
void storeFlags(const ns::Value& pdata) {
    // Only writes the values; both callers synchronize the defaults afterwards. The three
    // popularize texts are replaced only while the flag is 1, and with any other flag the earlier
    // texts stay stored.
    auto d = defaults();
    d->setObject(ns::Value(pdata["ckiForOthersFlag"].longLongValue()), "ckiForOthersFlag");
    d->setObject(ns::Value(pdata["activity2013Flag"].longLongValue()), "activity2013Flag");
    if (pdata["popularizeFlag"].intValue() == 1)
        for (const char* key : {"popularizeUrl", "popularizeDesc", "popularizeKey"}) d->setObject(pdata[key], key);
}

// The upgrade summary: the first of exactly two "--" parts, else the whole.
std::string summaryText(const std::string& summary) {
    // "a--b" has its first cut at 1 and no second "--" from position 3 on, so "a" is returned.
    // "a--b--c" has a second one and comes back whole, as does a text without any "--".
    const auto cut = summary.find("--");
    if (cut == std::string::npos || summary.find("--", cut + 2) != std::string::npos) return summary;
    return summary.substr(0, cut);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: an empty pattern matches at every
// position and the loop would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A missing user and a user without a session id both give an empty string, so callers need no
// null check and can test the length or append the result directly.
std::string activeSid() {
    auto user = LocalDataManager::getActiveUser();
    return user && user->sid ? *user->sid : std::string();
}

}  // namespace home_page_detail

using namespace home_page_detail;

// The registry hands out the shared page, so the page table and getInstance
// agree on the one page the shell talks to.
const ns::Class& HomePageViewController::classObject() {
    // The lambda runs once, on the first call, so the class is registered a single time however
    // often classObject is asked. The class object is static too, which keeps the returned
    // reference valid for the life of the program.
    static const ns::Class& cls = []() -> const ns::Class& {
        static ns::Class c("HomePageViewController", &Super::classObject(),
                           [] { return std::static_pointer_cast<ns::Object>(HomePageViewController::getInstance()); });
        c.registerClass();
        return c;
    }();
    return cls;
}

std::shared_ptr<HomePageViewController> HomePageViewController::getInstance() {
    return ns::sharedInstance<HomePageViewController>([] { return HomePageViewController::create(); });
}

void HomePageViewController::setExitHook(std::function<void(int)> hook) {
    // An empty hook restores the normal process exit. The stored function is therefore never
    // empty, and the upgrade alert can call it without a test.
    exitHook() = hook ? std::move(hook) : [](int status) { std::exit(status); };
}

// Passing an empty hook sends requests to ZelRequestHandler again, since invoke tests the hook on
// each call.
void HomePageViewController::setInvokeHook(InvokeHook hook) { invokeHook() = std::move(hook); }

// Screens of at least 667 points in height scale the offset with the width: 375 by 667 gives 400 *
// 375 / 320 = 468.75. Lower screens keep 400. viewDidLoad uses the same rule for the content
// height, so the two must change together.
double HomePageViewController::menuOffset() { return pageH() >= 667 ? 400 * pageW() / 320 : 400; }

// ---- life cycle ----

void HomePageViewController::viewDidLoad() {
    // The scroll view has to exist before the arrow button and the grid, because the grid is added
    // to it and the arrow is then brought to its front. viewWillAppear later fills the page with
    // the stored home data and asks for fresh data.
    ZelUIViewController::viewDidLoad();
    navigationItem()->setTitle(kTitle);
    setTitle(kTitle);
    scrollView_ = ui::ScrollView::createWithFrame(ZelExtend::clientRect(*this));
    scrollView_->setDelegate(self<HomePageViewController>());
    scrollView_->setPagingEnabled(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(scrollView_);

    auto menuButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    menuButton->setFrame(AdaptiveRectMake(-15, 0, 78, 50));
    menuButton->addSubview(UIUtils::getImageView(AdaptiveRectMake(0, 13, 24, 24), "nav_menu.png"));
    // The target is held weakly, so the button in the navigation bar does not keep the page alive.
    menuButton->addTarget(weakSelf<HomePageViewController>(), &HomePageViewController::showFunctionMenu,
                          ui::ControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(menuButton));

    // The side menu reports its taps through this notification, and tableMenusSuccessNotification
    // passes them to menuAction. viewDidUnload removes the observer again, so that a reloaded view
    // does not handle each tap twice.
    ns::NotificationCenter::defaultCenter()->addObserver(self<HomePageViewController>(),
                                                         &HomePageViewController::tableMenusSuccessNotification,
                                                         HomeTableMenusView::kNotification);
    bFirstLoad_ = true;
    startup();
    // Reset with every view load, so viewDidAppear asks for the position once per loaded view and
    // not on each return to the page.
    locationRequested_ = false;
    // Only a dictionary is taken over. Anything else leaves homeData_ untouched, since the rest of
    // the page reads it by key.
    if (ns::Value cached = UserOperationRecorder::sharedInstance()->cachedHomepageData(); cached.isDictionary())
        homeData_ = cached;
    addArrowButton();
    const double h = arrowBarRect().size.height;
    // The 64 points are taken off the page height along with the bar height h. Since v + h is then
    // pageH() - 64, the bar height cancels out of the content height set below: 320 by 568 gives
    // 504 + 400 = 904, and 375 by 667 gives 603 + 468.75 = 1071.75.
    const double v = pageH() - 64 - h;
    initMenuViewWithFrame(cg::Rect(0, h + 400 - 10, pageW(), v));
    // The grid's frame overlaps the lower half of the bar: the arrow stays tappable.
    scrollView_->bringSubviewToFront(arrowButton_.get());
    scrollView_->setContentSize(cg::Size(pageW(), v + h + (pageH() < 667 ? 400 : pageW() * 400 / 320)));
}

// Draws first from the stored home data and then asks the server, so the page has content while
// the request runs; homeViewGetDataSucceed draws again when the reply is there.
void HomePageViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // What the home shows is what is stored: nothing of an account a logout forgot.
    homeData_ = UserOperationRecorder::sharedInstance()->newHomepageData();
    // Must follow the assignment of homeData_, because showflight_ and sendViewStatus_ are worked
    // out from it and the cards are laid out from those. requestAdvertData, called from
    // viewDidAppear, reads showflight_ as well.
    updateHomeStatus();
    requestHomeViewData();
    HomeTableMenusView::getInstance()->changeMenuTitle();
    updateAccountButton();
    // The tips appear only while their key is non-zero, someone is logged in and that user's
    // authenStatus is below 1. cancelAuthent sets the key to 0, which ends them for good unless
    // the key is written again.
    if (defaults()->integerForKey(kAuthenTipsKey) != 0 && ZelUtil::checkUserLogin()) {
        auto user = LocalDataManager::getActiveUser();
        if (user && user->authenStatus < 1) {
            std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
            // A delay of 0 still puts the call on the main queue, so the overlay is built after
            // this callback has returned. The weak pointer lets the page go away in between.
            ns::dispatchAfter(0, ns::mainQueue(), [weak] {
                if (auto s = weak.lock()) s->showAuthenTips();
            });
        }
    }
    // Opens the page's time record; viewWillDisappear closes it under the same name, and the two
    // names must stay equal.
    UsageStatistics::beginLogPageView("HomeViewcontroller_0");
}

void HomePageViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // pageValid_ lets the app delegate hear once, on the first appearance, that the home page is
    // ready. Later appearances skip this.
    if (!pageValid_) {
        pageValid_ = true;
        if (auto app = ZelvaneAppDelegate::sharedAppDelegate()) app->homePageIsValid();
    }
    std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
    // The scroll hint belongs to the first run: beginScrollAnimation stores the shown flag, and
    // isScrollShowed then keeps this branch closed on later visits.
    if (!isScrollShowed())
        ns::dispatchAfter(1.0, ns::mainQueue(), [weak] {
            if (auto s = weak.lock()) s->beginScrollAnimation();
        });
    // The flag is set before the two-second wait, so a second appearance within that time does not
    // start another position request.
    if (!locationRequested_) {
        locationRequested_ = true;
        ns::dispatchAfter(2.0, ns::mainQueue(), [weak] {
            if (auto s = weak.lock()) s->getCurrentLocation();
        });
    }
    // The marks for new functions are read again on each appearance, because opening an entry from
    // the grid may have changed them.
    updateMenu();
    requestAdvertData();
}

void HomePageViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    UsageStatistics::endLogPageView("HomeViewcontroller_0");
}

// Drops the subviews the page holds and its notification entry, so that a following viewDidLoad
// starts from nothing and does not register the observer a second time.
void HomePageViewController::viewDidUnload() {
    for (auto& card : cards_) card->removeFromSuperview();
    cards_.clear();
    banner_.reset();
    arrowButton_.reset();
    imageArrow_.reset();
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

bool HomePageViewController::isViewControllerVisible(ui::ViewController& screen) {
    // The loaded test comes first, so the view of a screen that has not loaded is not asked for. A
    // loaded view without a window is off screen and counts as not visible.
    return screen.isViewLoaded() && screen.view()->window();
}

void HomePageViewController::refreshDataIfInFront() {
    // Off screen the request is left out, since viewWillAppear asks for the home data anyway when
    // the page comes back.
    if (isViewControllerVisible(*this)) requestHomeViewData();
}

// ---- request dispatch ----

void HomePageViewController::invoke(long number, const char* key, const ns::Value& params, long loadingType) {
    // The one way out for this page's API requests. The page passes itself as delegate, so the
    // answer comes back through the serviceDid... methods. Start-up, home, advert, beans and
    // offline message requests use loading type 0; check-in, boarding pass, wallet pass, flight
    // status, summary and common questions use 2.
    if (invokeHook()) {
        invokeHook()(api(number, key), params, loadingType);
        return;
    }
    ZelRequestHandler::invoke(api(number, key), params, self<HomePageViewController>(), loadingType);
}

// Ends whatever indicator the request showed, chosen by the service's loading style. Finished,
// failed and cancelled requests all come through here. A null service takes the second branch, as
// it has no style to ask for.
void HomePageViewController::hideIndicator(const std::shared_ptr<ZelService>& service) {
    if (service && service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}

void HomePageViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void HomePageViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Without a service there is neither a type to switch on nor data to read, so nothing is
    // handled.
    if (!service) return;
    // Bound by reference to the service's own data, so a handler that needs a part of the reply
    // after it has returned must copy it, as getSummarySuccess does for its delayed branch's sake.
    const ns::Value& reply = service->data();
    switch (service->serviceType()) {
        case kStartupApi:
            processUpgrade(reply, 0);
            break;
        case kStartupLoginApi:
            processUpgrade(reply, 1);
            break;
        case kStartupNewApi:
            starupSucceed(reply);
            break;
        case kHomeViewApi:
            homeViewGetDataSucceed(reply);
            break;
        case kAdvertApi:
            getADDataSucceed(reply);
            break;
        case kAirportInOutApi:
            getAirporInOutSucceed(reply);
            break;
        // Three requests share one handler, because each of them delivers flight details to the
        // page.
        case kFlightLineApi:
        case kDynamicInfoApi:
        case kLiveMessengerApi:
            getFlightDetailSucceed(reply);
            break;
        case kCheckinApi:
            checkinSuccess(reply);
            break;
        case kFlightStatusApi:
            flightStatusByCodeSucceed(reply);
            break;
        case kBeanGiftApi:
            getZelBeanGiftStatusSucceed(reply);
            break;
        case kBoardCardApi:
            boardcardDataSucceed(reply);
            break;
        case kPassApi:
            getPassSuccess(reply);
            break;
        case kOfflineMessageApi:
            getOffLineMessageSuccess(reply);
            break;
        // The feedback message needs no further step on success; the case is listed, and the
        // indicator is still hidden below.
        case kFeedbackMessageApi:
            break;
        case kCommonQuestionApi:
            pushToCommonwebView(reply);
            break;
        case kSummaryApi:
            getSummarySuccess(reply);
            break;
        case kAddressApi:
            getAddressSuccess(reply);
            break;
        default:
            break;
    }
    hideIndicator(service);
}

void HomePageViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                         const ns::ErrorPtr&) {
    // Stays null for types without a text, and nothing is logged for them. A null service gives
    // type 0, which has no case either. The failure goes to the debug log only; no alert is shown
    // from here.
    const char* line = nullptr;
    switch (service ? service->serviceType() : 0) {
        case kStartupApi:
            line = "API_SYSTEM_STARTUP failure ";
            break;
        case kStartupLoginApi:
            line = "API_SYSTEM_STARTUP_LOGIN failure ";
            break;
        case kCheckinApi:
            line = "API_MYJOURNEY_CHECKIN failure";
            break;
        case 80:
            line = "API_TICKET_BOARDCARD failure";
            break;
        case kPassApi:
            line = "API_TICKET_PASS failure";
            break;
        case kFeedbackMessageApi:
            line = "API_CONTACT_FEEDBACKSYSEMESSAGE failure";
            break;
        case kCommonQuestionApi:
            line = "API_FEEDBACK_COMMON failure";
            break;
        default:
            break;
    }
    if (line) ns::logDebug("%s\n", line);
    hideIndicator(service);
}

void HomePageViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (service) {
        // The perror block is server text, so both parts are escaped before they are written to
        // the log.
        const ns::Value& block = service->data()["perror"];
        ns::logDebug("%s %s\n", ns::escapedForLog(block["pcode"].stringValue()).c_str(),
                     ns::escapedForLog(block["pmessage"].stringValue()).c_str());
    }
    hideIndicator(service);
}

// ---- helpers ----

void HomePageViewController::showAlertView(const std::string& title) {
    UIAlertViewUtil::showAlertViewWithTitle(title, std::nullopt, {}, "确定");
}

void HomePageViewController::showLoadingView() {
    auto loading = LoadingView::getInstance();
    // The page remembers which loading view it has prepared, so the close handler is added once
    // for each view. Adding it on every call would pile up handlers on the same button.
    if (loadingView_ != loading) {
        loadingView_ = loading;
        // The close button also drops the follow request this page waits for.
        if (auto& close = loading->closeButton())
            close->addTarget(
                [weak = weakSelf<HomePageViewController>()](ui::Control&) {
                    if (auto s = weak.lock()) s->request_.reset();
                },
                ui::ControlEventTouchUpInside);
    }
    loading->showLoadingWithService(nullptr);
}

void HomePageViewController::removeLoadingView() {
    // loadingView_ is set only by showLoadingView, so a page that has never shown the view does
    // not hide one that belongs to somebody else.
    if (loadingView_) LoadingView::getInstance()->hiddenLoading();
}

void HomePageViewController::closeClicked() {
    // Releases the pending follow request along with the view, just as the loading view's own
    // close button does.
    request_.reset();
    removeLoadingView();
}

bool HomePageViewController::isInLastPushViewControllerDuration() {
    const double now = ns::Date::now().timeIntervalSince1970();
    // Pushes at 10.0, 10.3 and 10.7 seconds give false, true and true, provided the one before
    // 10.0 was long enough ago. The time is renewed by every call, also by one that came too soon,
    // so the half second runs from the latest attempt.
    const bool soon = now - lastPushTime_ < 0.5;
    lastPushTime_ = now;
    return soon;
}

// Falls back to the shell's root stack when the page is in no navigation controller. The result
// may still be null, so callers test it before use.
ui::NavigationController* HomePageViewController::homeStack() {
    if (auto* nav = navigationController()) return nav;
    return FunctionProxy::rootStack();
}

void HomePageViewController::pushScreen(const ui::ViewControllerPtr& screen) {
    // Takes a null screen as nothing to do, so callers can pass the result of
    // FunctionProxy::makeScreen straight in.
    if (!screen) return;
    if (auto* nav = homeStack()) nav->pushViewController(screen, true);
}

// Opens the page in a navigation controller of its own, presented over the current screen. The
// address is not checked here: callers that take it from a server reply test it with productHosts
// before they call.
void HomePageViewController::presentWeb(const std::string& url, const std::string& title) {
    auto page = FunctionProxy::makeWebPage(url, title);
    if (!page) return;
    auto nav = UIUtils::createNavigationControllerWithViewController(page, std::string(), nullptr, 1011);
    // A controller whose view is in no window cannot present another one properly, so the
    // navigation stack does it when the home page is covered. Without a stack nothing is shown.
    if (isViewControllerVisible(*this))
        presentViewController(nav, true);
    else if (auto* stack = homeStack())
        stack->presentViewController(nav, true);
}

// ---- first-run scroll hint ----

bool HomePageViewController::isScrollShowed() const {
    return defaults()->objectForKey(kScrollShowedKey).stringValue() == "1";
}

void HomePageViewController::scrollTo(double offset) {
    // Leaves out the call when the view is already there, so no needless animation is started. The
    // comparison also covers a scroll view that does not exist yet.
    if (scrollView_ && scrollView_->contentOffset().y != offset)
        scrollView_->setContentOffset(cg::Point(0, offset), true);
}

// First half of the hint: scrolls to 120 in half a second. Its completion queues a step to 110 for
// half a second later and starts stopScrollAnimation, which goes on to 130 and finally returns the
// page to 0.
void HomePageViewController::beginScrollAnimation() {
    // The flag is stored and synchronized before the movement starts, so the hint does not come
    // again even if the app ends halfway through.
    defaults()->setObject(ns::Value("1"), kScrollShowedKey);
    defaults()->synchronize();
    std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
    ui::View::animateWithDuration(
        0.5,
        [weak] {
            if (auto s = weak.lock()) s->scrollView_->setContentOffset(cg::Point(0, 120));
        },
        [weak](bool) {
            if (auto s = weak.lock()) {
                ns::dispatchAfter(0.5, ns::mainQueue(), [weak] {
                    if (auto t = weak.lock()) t->scrollTo(110);
                });
                s->stopScrollAnimation();
            }
        });
}

// Second half of the hint: after a delay of 0.2 seconds it moves to 130 within 0.5 seconds, waits
// another 0.5 seconds and scrolls back to the top. Each step holds the page weakly, so the chain
// just stops if the page is gone.
void HomePageViewController::stopScrollAnimation() {
    std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
    ui::View::animateWithDuration(
        0.5, 0.2, ui::ViewAnimationOptions{},
        [weak] {
            if (auto s = weak.lock()) s->scrollView_->setContentOffset(cg::Point(0, 130));
        },
        [weak](bool) {
            ns::dispatchAfter(0.5, ns::mainQueue(), [weak] {
                if (auto s = weak.lock()) s->scrollTo(0);
            });
        });
}

// ---- start-up request ----

void HomePageViewController::startup() {
    // Without a network the user gets a message and no start-up request is sent. viewDidLoad is
    // the caller, so the next try comes with the next view load.
    if (!ZelRequestHandler::connectedToNetwork()) {
        CustomAlertView::getInstance()->show("请检查网络设置");
        return;
    }
    auto clientId = LocalDataManager::getClientID();
    // A client id of fewer than two UTF-16 units counts as none, and the request is not sent
    // without one. No message is shown in this case.
    if (!clientId || ns::utf16Length(*clientId) < 2) return;
    // The client id and, if there is one, the session id are put into the request header before
    // invoke is called. The session id must pass the same length rule as in hasSession.
    auto header = qorinReq::getQorinReq();
    header->setRcid(clientId);
    if (auto sid = LocalDataManager::getSID(); sid && ns::utf16Length(*sid) >= 2) header->setRsid(sid);
    // Carries the stamp of the stored airport list. starupSucceed saves the stamp of the reply
    // after updating the list, so the next start sends the newer one.
    ns::Value params =
        ns::Value::dictionary({{"airportTimeStamp", LocalDataManager::getUpdateCityListTimeStamp().longLongValue()}});
    // Both coordinates are optional and are sent only when the defaults hold them.
    if (auto x = defaults()->stringForKey("rx")) params.set("x", *x);
    if (auto y = defaults()->stringForKey("ry")) params.set("y", *y);
    invoke(kStartupNewApi, "API_STARTUP", params, 0);
}

void HomePageViewController::starupSucceed(const ns::Value& reply) {
    // A reply that is no success keeps what is stored as it is.
    const ServerReply r(reply);
    // Two answers change nothing here: a failed one, and a successful one whose message says that
    // there is no new data.
    if (!r.succeeded() || r.envelope()["perrmsg"].stringValue() == kNoNewData) return;
    const ns::Value& pdata = r.success();
    auto d = defaults();
    // All fields are stored before the menu and the account button are refreshed further down, so
    // that both are rebuilt after the new values are in place.
    storeFlags(pdata);
    storeOrRemove(pdata, "annualReportTitle");
    storeOrRemove(pdata, "annualReportUrl");
    d->setObject(ns::Value(pdata["popularizeFlag"].longLongValue()), "popularizeFlag");
    // At most kMaxMenuRows rows are kept. An absent or empty list removes the stored one, so rows
    // the server no longer sends do not stay in the menu.
    if (const ns::Value& menu = pdata["zelvaneSlidingMenuInfoList"]; menu.isArray() && menu.count() > 0)
        d->setObject(reply_values::firstItems(menu, ConfigMap::kMaxMenuRows), HomeTableMenusView::kMenuDataKey);
    else
        d->removeObjectForKey(HomeTableMenusView::kMenuDataKey);
    // Unlike the report fields above, a missing switch keeps its earlier value.
    if (pdata.contains("proFordSwitch")) d->setObject(pdata["proFordSwitch"], "proFordSwitch");
    d->synchronize();
    HomeTableMenusView::getInstance()->refreshMenu();
    updateAccountButton();
    // A cut list keeps the old stamp, so that its rest comes again.
    if (const ns::Value& airports = pdata["airportArray"]; airports.isArray() && airports.count() > 0) {
        LocalDataManager::updateAirportsNew(reply_values::firstItems(airports, BaseDataMap::kMaxAirports));
        // The stamp is saved only if the whole list fitted. With more than kMaxAirports entries
        // the list is cut but the old stamp stays, and the next start asks again from there.
        if (pdata.contains("airportTimeStamp") && airports.count() <= BaseDataMap::kMaxAirports)
            LocalDataManager::setUpdateCityListTimeStamp(ns::Value(pdata["airportTimeStamp"].stringValue()));
    }
    const ns::Value& upgrade = pdata["upgrade"];
    showUpgrade(upgrade["upgradeType"].longLongValue(), upgrade["upgradeMsg"].stringValue(),
                upgrade["summary"].stringValue());
}

// Type 1 shows the full message with a single button, type 2 the shortened summary with a choice
// between later and now. Other types show nothing. The tag tells alertViewClickedButtonAtIndex
// which of the two was answered.
void HomePageViewController::showUpgrade(long type, const std::string& message, const std::string& summary) {
    if (type == 1)
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, self<HomePageViewController>(), std::nullopt,
                                                {"确定"})
            ->setTag(kForcedUpgradeTag);
    else if (type == 2)
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, summaryText(summary), self<HomePageViewController>(),
                                                "稍后再说", {"立即升级"})
            ->setTag(kOfferedUpgradeTag);
}

// Does for the two older-style replies what starupSucceed does for its own, with p-prefixed field
// names. It stores the flags, the airport list and its stamp, and offers the upgrade, but touches
// neither the menu rows nor the annual report fields.
void HomePageViewController::processUpgrade(const ns::Value& reply, int) {
    const ServerReply r(reply);
    if (!r.succeeded() || r.envelope()["perrmsg"].stringValue() == kNoNewData) return;
    const ns::Value& pdata = r.success();
    storeFlags(pdata);
    defaults()->synchronize();
    HomeTableMenusView::getInstance()->refreshMenu();
    updateAccountButton();
    if (const ns::Value& airports = pdata["pairportarray"]; airports.isArray() && airports.count() > 0) {
        LocalDataManager::updateAirports(reply_values::firstItems(airports, BaseDataMap::kMaxAirports));
        if (pdata.contains("patimestamp") && airports.count() <= BaseDataMap::kMaxAirports)
            LocalDataManager::setUpdateCityListTimeStamp(ns::Value(pdata["patimestamp"].stringValue()));
    }
    const ns::Value& upgrade = pdata["pupgrade"];
    showUpgrade(upgrade["pupgradetype"].longLongValue(), upgrade["pupgrademsg"].stringValue(),
                upgrade["summary"].stringValue());
}

void HomePageViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    const long tag = alert.tag();
    // In the offered upgrade index 0 is the later button and index 1 the upgrade button, so only 1
    // goes on. The forced alert accepts any button, since it has just one.
    if ((tag == kOfferedUpgradeTag && index == 1) || tag == kForcedUpgradeTag) {
        FunctionProxy::openUrl(ns::Settings::shared()->string("appStoreURL"));
        // The store page is opened first and the app ends after it. The exit goes through the
        // hook, so setExitHook decides what happens here.
        exitHook()(0);
    } else if (tag == kAuthAlertTag && index == 1) {
        if (auto screen = FunctionProxy::makeScreen("CertTypeListViewController")) {
            screen->setValueForKey("viewType", ns::Value(2));
            pushScreen(screen);
        }
    }
}

// ---- home data and the cards' actions ----

void HomePageViewController::requestHomeViewData() {
    ns::Value params = ns::Value::dictionary({{"airport", homeAirpotCode()}, {"userAuthenFlag", 1}});
    invoke(kHomeViewApi, "API_HOMEVIEW_UPDATE", params, 0);
}

// Returns the airport for the home request and also brings the stored record in line with it. With
// a savetype other than 0 the code comes from historyAirport; otherwise, or when that is empty, it
// is PEK.
std::string HomePageViewController::homeAirpotCode() {
    auto d = defaults();
    ns::Value saved = d->dictionaryForKey("saveAirport");
    if (!saved.isDictionary()) saved = ns::Value::emptyDictionary();
    std::string code;
    if (saved["savetype"].intValue() != 0) code = d->objectForKey("historyAirport").stringValue();
    if (CommonUtil::isNullOrEmptyString(code)) code = "PEK";
    // Writes only when the record has no code or another one. With savetype 1, historyAirport SHA
    // and a recorded PEK, the result is SHA and the record is rewritten with savetype 1 and SHA. A
    // second call finds them equal and writes nothing.
    if (!saved.contains("selectedairport") || saved["selectedairport"].stringValue() != code) {
        // The record is built anew, so of the old fields only savetype is carried over.
        ns::Value updated = ns::Value::emptyDictionary();
        if (saved.contains("savetype")) updated.set("savetype", saved["savetype"]);
        updated.set("selectedairport", code);
        d->setObject(updated, "saveAirport");
        d->setObject(ns::Value(code), "historyAirport");
        d->synchronize();
    }
    return code;
}

void HomePageViewController::homeViewGetDataSucceed(const ns::Value& reply) {
    // An error reply, or one without data, keeps what is shown and shared.
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    // The order from here on matters: the data is adjusted, an ended session is cleared, and only
    // then is the result shared and stored, so that neither the app group nor the recorder gets
    // ahead of the session state.
    homeData_ = UserPointsMgr::updateHomeDataForUserPointsStatus(ExtensionDataManager::homeInfoOfReply(r.success()));
    // A session the server has ended goes wholly before the watch reads the
    // app group again.
    if (ZelRequestAdapter::homeDataEndSession(homeData_)) ZelRequestAdapter::sessionEnded(std::string());
    // The data is saved before the notification goes out. A Darwin notification carries no
    // content, so a listener in another process has to read the shared data and must find the new
    // one there.
    ExtensionDataManager::saveHomePageInfo(homeData_);
    ns::DarwinNotificationCenter::defaultCenter()->postNotification("HomeInfoNotification");
    // viewWillAppear reads the home data back from this recorder, so an update that is not
    // recorded would vanish at the next appearance.
    UserOperationRecorder::sharedInstance()->updateNewHomepage(homeData_);
    // The red mark shows only for an unreadmsg of exactly 1. showMessageList hides it again as
    // soon as the list is opened.
    if (newImageView_) newImageView_->setHidden(homeData_["unreadmsg"].intValue() != 1);
    updateHomeStatus();
    updateAccountButton();
    // The beans gift is offered once, to a traveller who is logged in.
    if (ZelUtil::checkUserLogin() && !isZelBeanGifted()) getZelBeanGiftStatus();
}

// Derives the page's state from homeData_ alone, so it has to run after each change to it. It ends
// by laying out the subviews with the new state.
void HomePageViewController::updateHomeStatus() {
    const long L = homeData_["loginstatus"].intValue();
    const long A = homeData_["userAuthenConfig"].intValue();
    const bool trip = homeData_["ptraveldata"].isDictionary();
    // A trip is shown only to a logged-in user, even if the data holds one.
    showflight_ = L == 1 && trip;
    if (showflight_) TravelDataManager::sharedInstance()->updateTravelEvent(homeData_["ptraveldata"], true);
    // The first matching case wins: not logged in gives 0, a userAuthenConfig of 1 gives 1, a trip
    // gives 2, and a login without a trip gives 3. For example, loginstatus 1, userAuthenConfig 0
    // and a trip dictionary give 2.
    sendViewStatus_ = L != 1 ? 0 : A == 1 ? 1 : trip ? 2 : 3;
    updateSubviews();
}

void HomePageViewController::requestAdvertData() {
    ns::Value params = ns::Value::emptyDictionary();
    // Flight fields are sent only when a trip is on show, which updateHomeStatus has decided. The
    // advert request therefore has to follow it to describe the current state.
    if (homeData_.contains("pflystatus") && showflight_) {
        const ns::Value& fly = homeData_["pflystatus"];
        params.set("flightDate", ns::DateFormatter("yyyy-MM-dd").stringFromDate(ns::Date::now()));
        // A missing airport code is replaced by a fixed one, PEK for the departure and SHA for the
        // destination, so both fields are always filled in this branch.
        params.set("deptCode", fly.contains("pairport1") ? fly["pairport1"].stringValue() : "PEK");
        params.set("destCode", fly.contains("pairport2") ? fly["pairport2"].stringValue() : "SHA");
        params.set("haveFutureTrip", "1");
    } else {
        params.set("haveFutureTrip", "0");
    }
    const cg::Rect screen = ui::Screen::mainScreen()->bounds();
    params.set("screenHeight", screen.size.height);
    params.set("screenWidth", screen.size.width);
    params.set("positionId", "101");
    invoke(kAdvertApi, "API_ADVERT_DATA", params, 0);
}

void HomePageViewController::getADDataSucceed(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    // A missing, zero or negative period keeps the one in use, so the adverts never get a period
    // that is not positive from here.
    if (pdata["switchPeriod"].doubleValue() > 0) switchPeriod_ = pdata["switchPeriod"].doubleValue();
    // An empty list keeps the adverts already on show and saves a new layout.
    if (const ns::Value& list = pdata["advertDataList"]; list.isArray() && list.count() > 0) {
        layoutDataArray_ = list;
        updateSubviews();
    }
}

void HomePageViewController::getHomeAirpot() { openAirport(homeData_["airport1"]["airport"].stringValue()); }

void HomePageViewController::getIntoBeginAirpot() {
    openAirport(homeData_["ptraveldata"]["pbegaddress"].stringValue());
}

void HomePageViewController::getIntoEndAirpot() { openAirport(homeData_["ptraveldata"]["pendaddress"].stringValue()); }

// FunctionProxy::show takes only a function code, so the airport travels through the
// historyAirport default and has to be stored before the screen opens. homeAirpotCode reads the
// same key, so the choice can also affect the next home request. An unchanged code is not written
// again.
void HomePageViewController::openAirport(const std::string& code) {
    if (defaults()->objectForKey("historyAirport").stringValue() != code) {
        defaults()->setObject(ns::Value(code), "historyAirport");
        defaults()->synchronize();
    }
    FunctionProxy::show(1026);
}

void HomePageViewController::showJourney() { FunctionProxy::show(1002); }

void HomePageViewController::showJourneyDetail() {
    if (ZelUtil::checkUserLogin() && homeData_["ptraveldata"].isDictionary())
        homepageInfoViewCallback("journeyDetailClicked", homeData_["ptraveldata"]);
    else
        doLogin();
}

// Carries out a card's action by its name, with the trip or flight data as context. Names that
// match no branch are ignored. Some callers use it directly, such as showFlightStatus, so the
// names there and here must agree.
void HomePageViewController::homepageInfoViewCallback(const std::string& action, const ns::Value& context) {
    if (action == "journeyDetailClicked") {
        auto screen = FunctionProxy::makeScreen("MyFlightDetailController");
        if (!screen) return;
        // Turns an airport code into a city name and uses "--" when the code is no text or has no
        // name. If only the destination is unknown, the title is the departure city, a hyphen and
        // "--".
        auto city = [](const ns::Value& code) {
            auto name = code.isString() ? LocalDataManager::getCityNameByCode(code.stringValue()) : std::nullopt;
            return name && !name->empty() ? *name : std::string("--");
        };
        screen->setValueForKey("travelId", ns::Value(context["pid"].longLongValue()));
        screen->setValueForKey("userDic", context);
        screen->setValueForKey("infoType", ns::Value(0));
        screen->setValueForKey("notFromHome", ns::Value(false));
        screen->setTitle(city(context["pbegaddress"]) + "-" + city(context["pendaddress"]));
        FunctionProxy::showWithController(screen);
    } else if (action == "cancheckinClicked") {
        // Kept because the check-in reply says only yes or no: checkinSuccess gives this trip to
        // the notice screen.
        checkinDic_ = context;
        checkin(context);
    } else if (action == "boardingPassClicked") {
        requestQRImage(context);
    } else if (action == "acountClicked") {
        showAccount();
    } else if (action == "flightStatusClicked") {
        // Both codes are kept beyond the request. The reply may list several flights, and
        // flightStatusByCodeSucceed picks the one that runs between these two airports.
        flyStatusStartCode_ = context["pairport1"].stringValue();
        flyStatusEndCode_ = context["pairport2"].stringValue();
        invoke(kFlightStatusApi, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
               ns::Value::dictionary({{"flightNo", context["pflycode"].stringValue()},
                                      {"deptFlightDate", formatDateString(context["pdate1"].stringValue())},
                                      {"deptAirportCode", flyStatusStartCode_},
                                      {"destAirportCode", flyStatusEndCode_}}),
               2);
    } else if (action == "loginClicked") {
        // The login carries the code 1002 as its tag, and loginDidSuccess opens the function with
        // the tag it is given. The user thus lands on the journeys after logging in from the card.
        if (auto login = JourneyLoginInViewController::createWithFullScreen(true, 1002)) {
            login->setDelegate(self<HomePageViewController>());
            login->setAuthDelegate(ZelvaneAppDelegate::sharedAppDelegate());
            presentViewController(UIUtils::createNavigationControllerWithViewController(
                                      login, std::string(), nullptr, ViewControllerManager::kLoginBarTag),
                                  true);
        }
    }
}

void HomePageViewController::showFlightStatus() {
    const ns::Value& fly = homeData_["pflystatus"];
    // Without a flight number there is nothing to look up.
    if (fly["pflycode"].stringValue().empty()) return;
    homepageInfoViewCallback("flightStatusClicked", fly);
}

// Opens the notice with the trip on the page and sends no request, in contrast to the
// cancheckinClicked action, which checks in on the server first.
void HomePageViewController::showCheckin() {
    auto screen = FunctionProxy::makeScreen("CheckinNoticeController");
    if (!screen) return;
    screen->setValueForKey("checkinType", ns::Value(0));
    screen->setValueForKey("data", homeData_["ptraveldata"]);
    pushScreen(screen);
}

// Fills the boarding pass screen from the trip already held in homeData_. The boardingPassClicked
// action ends on the same screen, but with the data of a server reply.
void HomePageViewController::openBoardingPass() {
    auto screen = FunctionProxy::makeScreen("BoardCardViewController");
    if (!screen) return;
    const ns::Value& trip = homeData_["ptraveldata"];
    screen->setValueForKey("journeyData", trip);
    screen->setValueForKey("isFromHome", ns::Value(true));
    screen->setValueForKey("sourceType", ns::Value(2));
    screen->setValueForKey("tktNo", trip["pflytknum"]);
    screen->setValueForKey("coupon", trip["pcoupon"]);
    pushScreen(screen);
}

void HomePageViewController::zelBeans() {
    UsageStatistics::event("HomeViewcontroller_14");
    // The login test comes before the screen is made, so a guest gets the login instead. The tap
    // on the trip is reported to UserPointsMgr only for a logged-in user.
    if (!ZelUtil::checkUserLogin()) {
        doLogin();
        return;
    }
    pushScreen(FunctionProxy::makeScreen("BetDetailViewController"));
    UserPointsMgr::clickCurrentTrip(homeData_);
}

// An advert leads either to a function of the app or to a web page, depending on its linkType;
// other types do nothing. For a function, linkUri holds a number, which must be in funcTag_ before
// pushToFunctionView runs, as that method reads only the member.
void HomePageViewController::bannerTapped(const ns::Value& item) {
    const std::string type = item["linkType"].stringValue();
    if (type == "func") {
        funcTag_ = item["linkUri"].intValue();
        pushToFunctionView(item);
    } else if (type == "url") {
        pushToActivityView(item);
    }
}

void HomePageViewController::pushToFunctionView(const ns::Value&) {
    FunctionProxy::openFunctionLink(funcTag_, [this] { doLogin(); });
}

void HomePageViewController::pushToActivityView(const ns::Value& item) {
    if (!ZelUtil::checkUserLogin()) {
        doLogin();
        return;
    }
    const std::string url = item["linkUri"].stringValue();
    // Server addresses open only on the allowed schemes and hosts.
    if (!item.contains("linkUri") || !productHosts::isAllowedWebURL(url)) return;
    presentWeb(url, item["linkTitle"].stringValue());
}

// Accepts text and numbers and returns the fallback for everything else, such as a missing field
// or a nested dictionary, so callers can show the result as it is.
std::string HomePageViewController::stringForFlystatusWithKey(const std::string& key,
                                                              const std::string& fallback) const {
    const ns::Value& v = homeData_["pflystatus"][key];
    return v.isString() || v.isNumber() ? v.stringValue() : fallback;
}

std::string HomePageViewController::stringForTraveldataWithKey(const std::string& key,
                                                               const std::string& fallback) const {
    const ns::Value& v = homeData_["ptraveldata"][key];
    return v.isString() || v.isNumber() ? v.stringValue() : fallback;
}

long HomePageViewController::intForTraveldataWithKey(const std::string& key, long fallback) const {
    const ns::Value& v = homeData_["ptraveldata"][key];
    // The fallback stands in only for a missing value. A value that is present is converted,
    // whatever its type.
    return v.isNil() ? fallback : v.intValue();
}

// Takes the first time that is filled in: the actual one, then the estimated one, then the planned
// one. With no prealtime1 and a ptd of "10:20" the departure shows "10:20". The second row of the
// table is for departures, the first for arrivals.
std::string HomePageViewController::getTripTime(bool departure) const {
    const char* keys[2][3] = {{"prealtime2", "pta", "pplantime2"}, {"prealtime1", "ptd", "pplantime1"}};
    for (const char* key : keys[departure ? 1 : 0])
        if (auto t = stringForFlystatusWithKey(key, ""); !t.empty()) return t;
    return "--";
}

std::string HomePageViewController::getTripTimeStatus(bool departure) const {
    // These keys must keep the order used in getTripTime, as the caption has to describe the very
    // time shown there. In the example with only ptd filled, i is 1 and the caption is the one for
    // an estimated departure.
    const char* keys[2][3] = {{"prealtime2", "pta", "pplantime2"}, {"prealtime1", "ptd", "pplantime1"}};
    const char* captions[2][3] = {{"实际到达", "预计到达", "计划到达"}, {"实际起飞", "预计起飞", "计划起飞"}};
    for (int i = 0; i < 3; ++i)
        if (!stringForFlystatusWithKey(keys[departure ? 1 : 0][i], "").empty()) return captions[departure ? 1 : 0][i];
    return "";
}

// ---- bar buttons, grid and the side menu ----

void HomePageViewController::showFunctionMenu() {
    UsageStatistics::event("HomeViewcontroller_1");
    auto menu = HomeTableMenusView::getInstance();
    // The menu lies in the window under the root view and the root screen
    // carries the overlay; without them the open menu could not be seen or
    // closed.
    if (auto window = ui::Application::sharedApplication()->keyWindow()) {
        if (menu->superview() != window.get()) window->insertSubviewAtIndex(menu, 0);
        if (auto root = ui::rootViewController(*window)) HomeTableMenusView::initOverlayInController(*root);
    }
    menu->openFunctionMenu();
}

void HomePageViewController::updateAccountButton() {
    // Replies and logins may call this before the view is loaded. It does nothing then, and
    // viewWillAppear calls it again later.
    if (!isViewLoaded()) return;
    // The old buttons are switched off before they are replaced, so a tap during the change cannot
    // start an action with the old login state.
    for (const auto& item : navigationItem()->rightBarButtonItems()) item->setEnabled(false);
    accountButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    accountButton_->setFrame(AdaptiveRectMake(39, 0, 39, 50));
    accountButton_->setImage(ui::Image::imageNamed("nav_account.png"), ui::ControlStateNormal);
    // The same icon leads to the account page or to the login, depending on the session. The
    // button is therefore rebuilt after each login, home reply and start-up reply.
    if (hasSession()) {
        accountButton_->addTarget(weakSelf<HomePageViewController>(), &HomePageViewController::showAccount,
                                  ui::ControlEventTouchUpInside);
    } else {
        accountButton_->addTarget(weakSelf<HomePageViewController>(), &HomePageViewController::doLogin,
                                  ui::ControlEventTouchUpInside);
        accountButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        accountButton_->setTitleColor(qorinColor::colorWithHexString("#0b873a"), ui::ControlStateNormal);
    }
    messageButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    messageButton_->setFrame(AdaptiveRectMake(0, 0, 39, 50));
    messageButton_->setImage(ui::Image::imageNamed("nav_message.png"), ui::ControlStateNormal);
    messageButton_->setImageEdgeInsets(ui::EdgeInsets{0, 5, 0, 0});
    // The mark is one view that lives longer than the buttons. A view has one parent at a time, so
    // adding it here moves it from the old message button to the new one and keeps its hidden
    // state.
    if (newImageView_) messageButton_->addSubview(newImageView_);
    messageButton_->addTarget(weakSelf<HomePageViewController>(), &HomePageViewController::showMessageList,
                              ui::ControlEventTouchUpInside);
    // The first item of the right-hand list stands at the outer edge, so the account button is on
    // the far right with the messages to its left.
    navigationItem()->setRightBarButtonItems({ui::BarButtonItem::createWithCustomView(accountButton_),
                                              ui::BarButtonItem::createWithCustomView(messageButton_)});
}

void HomePageViewController::showAccount() {
    UsageStatistics::event("HomeViewcontroller_3");
    pushScreen(FunctionProxy::makeScreen("ZelAccountCenterViewController"));
}

void HomePageViewController::showMessageList() {
    UsageStatistics::event("HomeViewcontroller_2");
    if (newImageView_) newImageView_->setHidden(true);
    FunctionProxy::show(1028);
}

void HomePageViewController::initMenuViewWithFrame(const cg::Rect& frame) {
    // The position in this table becomes the button's tag, and menuClicked switches on that tag.
    // Moving a row means changing the cases there too. The key column is used to look up whether a
    // function is marked as new.
    static const struct {
        const char* name;
        const char* image;
        const char* key;
    } kEntries[] = {
        {"我的行程", "journey", "MyJourney"},     {"航班动态", "status", "FlightStatus"},
        {"手机选座", "checkin", "Checkin"},       {"接机屏显", "screen", "FlightScreen"},
        {"机场概况", "airport", "Airport"},       {"机票搜索", "ticket", "Ticket"},
        {"行程验真", "verify", "VerifierTicket"}, {"行记友人", "friend", "Community"},
    };
    menuView_ = ui::View::createWithFrame(frame);
    menuView_->setBackgroundColor(ui::Color::clearColor());
    scrollView_->addSubview(menuView_);
    // Both lists are emptied first and then filled in step, so that index i names the same entry
    // in each, also after the view has been loaded again.
    menuButtonArray_.clear();
    menuFunctionKeyArray_.clear();
    const ui::Color green = qorinColor::colorWithHexString("#388c0f").value_or(ui::Color::blackColor());
    for (int i = 0; i < 8; ++i) {
        menuFunctionKeyArray_.emplace_back(kEntries[i].key);
        // Three cells in a row, 110 apart across and 90 down, with a margin of 9. Entry 4 has
        // column 1 and row 1 and so starts at 119, 99 before the adaptive scaling. Eight entries
        // leave the third row with two cells.
        auto cell = ui::View::createWithFrame(AdaptiveRectMake(i % 3 * 110 + 9, i / 3 * 90 + 9, 80, 80));
        cell->setTag(i);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(AdaptiveRectMake(14, 6, 52, 52));
        button->setImage(ui::Image::imageNamed(ns::stringWithFormat("home_%@.png", kEntries[i].image)),
                         ui::ControlStateNormal);
        button->setImage(ui::Image::imageNamed(ns::stringWithFormat("home_%@_down.png", kEntries[i].image)),
                         ui::ControlStateHighlighted);
        button->setTag(i);
        button->addTarget(weakSelf<HomePageViewController>(), &HomePageViewController::menuClicked,
                          ui::ControlEventTouchUpInside);
        cell->addSubview(button);
        menuButtonArray_.push_back(button);
        auto label = UIUtils::getLabel(AdaptiveRectMake(-1, 50, 80, 40), ui::Font::systemFontOfSize(16), green,
                                       ui::TextAlignment::Center, kEntries[i].name);
        cell->addSubview(label);
        menuView_->addSubview(cell);
    }
    updateMenu();
    newImageView_ = UIUtils::getImageView(AdaptiveRectMake(30, 12, 8, 8), "home_message_notice.png");
    // Hidden until a home reply reports unread messages. The view gets its place on the message
    // button in updateAccountButton.
    newImageView_->setHidden(true);
}

void HomePageViewController::updateMenu() {
    for (std::size_t i = 0; i < menuButtonArray_.size() && i < menuFunctionKeyArray_.size(); ++i) {
        auto& button = menuButtonArray_[i];
        // The mark is looked up by its tag and made only if it is not there, so repeated calls do
        // not stack marks on a button. kNewMarkTag must differ from the button tags 0 to 7, since
        // a search by tag may also match the button itself.
        auto mark = button->viewWithTag(kNewMarkTag);
        if (!mark) {
            mark = UIUtils::getImageView(AdaptiveRectMake(49, 2, 8, 8), "home_message_notice.png");
            mark->setTag(kNewMarkTag);
            button->addSubview(mark);
        }
        mark->setHidden(!LocalDataManager::isNewFunction(menuFunctionKeyArray_[i]));
    }
}

void HomePageViewController::menuClicked(ui::Button& button) {
    // The button's place is taken in window coordinates, which is possible only while the view is
    // in a window. It is set before any screen opens.
    if (auto window = view()->window()) setPushInitRect(button.convertRectToView(button.bounds(), window));
    setPushView(button.self<ui::View>());
    const long tag = button.tag();
    // The usage events of the grid start at 4, behind the three used by the bar buttons: tag 0 is
    // logged as 4 and tag 7 as 11.
    UsageStatistics::event("HomeViewcontroller_" + std::to_string(tag + 4));
    // Opens the function at once for a logged-in user. Otherwise it shows the login and gives it
    // the function code as tag, which loginDidSuccess uses to open the chosen entry.
    auto loginFirst = [this](long code) {
        if (ZelUtil::checkUserLogin()) {
            FunctionProxy::show(code);
        } else {
            // The stored start rectangle is cleared because the login is presented instead of the
            // function that was tapped.
            setPushInitRect(cg::Rect());
            // The chosen entry opens after the login (the login's tag).
            if (auto login =
                    JourneyLoginInViewController::createWithFullScreen(true, static_cast<std::int32_t>(code))) {
                login->setDelegate(self<HomePageViewController>());
                login->setAuthDelegate(ZelvaneAppDelegate::sharedAppDelegate());
                presentViewController(UIUtils::createNavigationControllerWithViewController(
                                          login, std::string(), nullptr, ViewControllerManager::kLoginBarTag),
                                      true);
            }
        }
    };
    switch (tag) {
        case 0:
            loginFirst(1002);
            break;
        case 1:
            // Records that the entry has been opened; updateMenu asks for the state of each mark
            // again when the page next appears.
            LocalDataManager::updateNewFunctionTag("FlightStatus");
            FunctionProxy::show(1006);
            break;
        case 2:
            loginFirst(1004);
            break;
        case 3:
            FunctionProxy::show(1027);
            break;
        case 4:
            FunctionProxy::show(1026);
            break;
        case 5:
            FunctionProxy::show(1008);
            break;
        case 6:
            FunctionProxy::show(1033);
            break;
        case 7:
            requestAddressList();
            break;
        default:
            break;
    }
}

void HomePageViewController::requestAddressList() {
    if (hasSession())
        isContactAccessAble();
    else
        doLogin();
}

void HomePageViewController::isContactAccessAble() {
    // After a refusal the system does not ask the user again, so the page for denied access is
    // shown without a request. All other states go through requestAccess, whose answer picks the
    // screen.
    if (ab::AddressBook::authorizationStatus() == ab::AuthorizationStatus::Denied) {
        pushScreen(FunctionProxy::makeScreen("AddressDeniedViewController"));
        return;
    }
    std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
    ab::AddressBook::requestAccess([weak](bool granted) {
        if (auto s = weak.lock()) {
            // The answer is stored first and then used to open either the address statistics or
            // the page for denied access.
            s->setSurport(granted);
            s->changToAdrress(granted);
        }
    });
}

void HomePageViewController::changToAdrress(bool granted) {
    pushScreen(FunctionProxy::makeScreen(granted ? "AddressStatisticsViewController" : "AddressDeniedViewController"));
}

void HomePageViewController::tableMenusSuccessNotification(const ns::Notification& notification) {
    menuAction(notification.userInfo[HomeTableMenusView::kObjectKey]);
}

void HomePageViewController::menuAction(const ns::Value& object) {
    // A server row announces its entry (its address opens), a fixed row its
    // function code.
    if (object.isDictionary()) {
        // The summary's row has no page of its own: its code follows and asks for the figures.
        if (HomeTableMenusView::tagFromText(object["title"].stringValue()) == 1005) return;
        // A server row is announced twice, first as a dictionary and then with its function code.
        // The flag makes the next call drop that code. It is set even when the address is not
        // allowed, so such a row does not open something else instead.
        menuEntryOpened_ = true;
        // The address is taken from url when that is text, and from link otherwise.
        const std::string url = object["url"].isString() ? object["url"].stringValue() : object["link"].stringValue();
        if (productHosts::isAllowedWebURL(url)) {
            auto page = FunctionProxy::makeWebPage(url, object["title"].stringValue());
            pushScreen(page);
        }
        return;
    }
    // The code that follows a server row's entry: the entry is open already.
    if (std::exchange(menuEntryOpened_, false)) return;
    // The rows this page serves itself; the router does not know them.
    switch (const long code = object.isNumber() ? static_cast<long>(object.longLongValue()) : 0) {
        // Zero also stands for an object that is no number, so a notification without usable
        // content does nothing.
        case 0:
            break;
        case 1015:
            showCommonQuestionViewController();
            break;
        case 1017:
            attentionWeibo();
            break;
        // The summary's dictionary returned early without setting the flag, which is why its code
        // gets as far as this case.
        case 1005:
            showSummaryOrPopularize();
            break;
        default:
            FunctionProxy::show(code);
            break;
    }
}

// ---- login, identity and the beans gift ----

void HomePageViewController::doLogin() {
    // Passes 0 as tag, where the grid passes the code of the chosen entry: this login is not tied
    // to a function to be opened afterwards.
    auto login = JourneyLoginInViewController::createWithFullScreen(true, 0);
    if (!login) return;
    login->setDelegate(self<HomePageViewController>());
    login->setAuthDelegate(ZelvaneAppDelegate::sharedAppDelegate());
    auto nav = UIUtils::createNavigationControllerWithViewController(login, std::string(), nullptr,
                                                                     ViewControllerManager::kLoginBarTag);
    // The login can be asked for while another screen covers the home page. The navigation stack
    // presents it then, by the same rule as in presentWeb.
    if (isViewControllerVisible(*this))
        presentViewController(nav, true);
    else if (auto* stack = homeStack())
        stack->presentViewController(nav, true);
}

void HomePageViewController::loginDidSuccess(long tag) {
    // The stored login has told the watch already.
    FunctionProxy::show(tag);
    bFirstLoad_ = true;
    // Changes the account button from the login action to the account page, since its target was
    // fixed when it was last built.
    updateAccountButton();
}

void HomePageViewController::authentication() { pushScreen(FunctionProxy::makeScreen("MyIdentificationController")); }

void HomePageViewController::showAuthenTips() {
    // tipsView_ doubles as the sign that the tips are open, so a second call while they are shown
    // adds no second overlay. cancelAuthent resets it.
    if (tipsView_) return;
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    tipsView_ = ui::View::createWithFrame(cg::Rect(0, 0, pageW(), pageH()));
    tipsView_->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.8));
    auto pages = ui::ScrollView::createWithFrame(cg::Rect(0, 0, pageW(), pageH()));
    pages->setPagingEnabled(true);
    // Two screens side by side: the first picture is centred on page one, and the second picture
    // with both buttons lies one page width further right.
    pages->setContentSize(cg::Size(2 * pageW(), pageH()));
    tipsView_->addSubview(pages);
    auto first = ui::ImageView::createWithImage(ui::Image::imageNamed("home_authen_tip1"));
    first->setCenter(cg::Point(pageW() / 2, pageH() / 2));
    pages->addSubview(first);
    auto second = ui::ImageView::createWithImage(ui::Image::imageNamed("home_authen_tip2"));
    second->setCenter(cg::Point(pageW() + pageW() / 2, pageH() / 2 - (pageH() >= 667 ? 20 * pageW() / 320 : 20)));
    pages->addSubview(second);
    // The buttons are laid out for a width of 320 and stretched on wider screens. At 320 they span
    // 45 to 155 and 165 to 275 on their page, with a gap of 10 and equal margins of 45. The height
    // is scaled only on screens of at least 667 points.
    const double sx = pageW() > 320 ? pageW() / 320 : 1;
    const double sy = pageH() >= 667 ? pageW() / 320 : 1;
    const double top = second->frame().maxY() + 10;
    auto later = RoundRectTitleButton::createWithFrame<RoundRectTitleButton>(
        cg::Rect(pageW() + 45 * sx, top, 110 * sx, 30 * sy));
    later->setTitle("稍后认证", ui::ControlStateNormal);
    later->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.8));
    later->addTarget(weakSelf<HomePageViewController>(), &HomePageViewController::cancelAuthent,
                     ui::ControlEventTouchUpInside);
    auto now = RoundRectTitleButton::createWithFrame<RoundRectTitleButton>(
        cg::Rect(pageW() + 165 * sx, top, 110 * sx, 30 * sy));
    now->setTitle("立即认证", ui::ControlStateNormal);
    now->addTarget(weakSelf<HomePageViewController>(), &HomePageViewController::doAuthent,
                   ui::ControlEventTouchUpInside);
    pages->addSubview(later);
    pages->addSubview(now);
    // The overlay goes into the window and not into the page, so it covers the navigation bar as
    // well.
    window->addSubview(tipsView_);
    window->bringSubviewToFront(tipsView_.get());
}

void HomePageViewController::cancelAuthent() {
    // This 0 is what viewWillAppear tests, so the tips do not return on the next visit.
    defaults()->setObject(ns::Value(0), kAuthenTipsKey);
    if (tipsView_) tipsView_->removeFromSuperview();
    tipsView_.reset();
}

void HomePageViewController::doAuthent() {
    // The overlay lies in the window above all screens, so it has to go before the identification
    // page is pushed, or it would cover that page.
    cancelAuthent();
    authentication();
}

void HomePageViewController::showAuthAlert() {
    // The second button has index 1, which alertViewClickedButtonAtIndex answers, together with
    // this tag, by opening the certificate types.
    UIAlertViewUtil::showAlertViewWithTitle("您还未身份认证，身份认证后即可查看我的2013", std::nullopt,
                                            self<HomePageViewController>(), "确定", {"身份认证"})
        ->setTag(kAuthAlertTag);
}

bool HomePageViewController::isZelBeanGifted() const {
    return defaults()->objectForKey(kBeanGiftedKey).stringValue() == "1";
}

void HomePageViewController::getZelBeanGiftStatus() {
    invoke(kBeanGiftApi, "API_USERPOINTSACTIVITY", ns::Value::emptyDictionary(), 0);
}

void HomePageViewController::getZelBeanGiftStatusSucceed(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    // Kept for zelBeanAbout, which takes the address of the introduction page from it when the
    // user asks for more.
    remindStatus_ = pdata;
    // Only a flag that is present and 0 leads to the offer. A missing flag is tested separately,
    // so that it is not taken for 0.
    if (!pdata.contains("flag") || pdata["flag"].intValue() != 0) return;
    // Marked as given before the view is built. homeViewGetDataSucceed tests this flag, so later
    // home replies do not ask the server again.
    defaults()->setObject(ns::Value("1"), kBeanGiftedKey);
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    auto remind = ZelBeanRemindView::createWithFrame(window->bounds(), pdata);
    remind->setDelegate(self<HomePageViewController>());
    window->addSubview(remind);
}

void HomePageViewController::zelBeanAttend() { zelBeans(); }

void HomePageViewController::zelBeanAbout() {
    const std::string url = remindStatus_["peasintroduction"].stringValue();
    if (!remindStatus_.contains("peasintroduction") || !productHosts::isAllowedWebURL(url)) return;
    presentWeb(url, "了解旅豆");
}

// ---- trip services ----

void HomePageViewController::checkin(const ns::Value& trip) {
    std::string airline = trip["pflynum"].stringValue();
    const std::string ticket = trip["pflytknum"].stringValue();
    const std::string coupon = trip["pcoupon"].stringValue();
    // Only the first two characters of the flight number are sent as the airline: "XY1234" becomes
    // "XY". With ticket 555 and coupon 1 the request carries "XY/555/1". A number of one character
    // is used as it is.
    if (ns::utf16Length(airline) > 1) airline = ns::utf16Substring(airline, 0, 2);
    // Without all three parts the server cannot check in: nothing is sent.
    if (airline.empty() || ticket.empty() || coupon.empty()) return;
    invoke(kCheckinApi, "API_MYJOURNEY_CHECKIN",
           ns::Value::dictionary({{"raircorp", ns::stringWithFormat("%@/%@/%@", airline, ticket, coupon)}}), 2);
}

void HomePageViewController::checkinSuccess(const ns::Value& reply) {
    // The notice shows the trip the page holds; the reply only says yes or no.
    const ServerReply r(reply, ServerReply::Needs::CodeOnly);
    if (r.succeeded()) {
        if (auto screen = FunctionProxy::makeScreen("CheckinNoticeController")) {
            screen->setValueForKey("data", checkinDic_);
            pushScreen(screen);
        }
    } else if (r.code() == 1) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, "您的机票没有开通值机功能。", {}, "确定");
    } else {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("值机失败，请稍后再试"), {}, "确定");
    }
}

void HomePageViewController::requestQRImage(const ns::Value& trip) {
    if (!trip.isDictionary()) return;
    invoke(kBoardCardApi, "API_TICKET_GETBOARDINGPASS",
           ns::Value::dictionary(
               {{"tktNo", trip["pflytknum"].stringValue()}, {"coupon", trip["pcoupon"].stringValue()}, {"source", 2}}),
           2);
}

void HomePageViewController::boardcardDataSucceed(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& pdata = r.success();
    // A successful reply without the pass image data is treated like a failure, since the screen
    // would have no code to show.
    if (!r.succeeded() || !pdata["bdPassCode"].contains("buf")) {
        UIAlertViewUtil::showAlertViewWithTitle(r.message("该航班暂不支持电子登机牌"), std::nullopt, {}, "好的");
        return;
    }
    auto screen = FunctionProxy::makeScreen("BoardCardViewController");
    if (!screen) return;
    // The whole reply serves as the journey here, and ticket number and coupon are taken from it
    // too, not from the trip that was tapped.
    screen->setValueForKey("journeyData", pdata);
    screen->setValueForKey("isFromHome", ns::Value(true));
    screen->setValueForKey("sourceType", ns::Value(2));
    screen->setValueForKey("tktNo", pdata["pflytknum"]);
    screen->setValueForKey("coupon", pdata["pcoupon"]);
    pushScreen(screen);
}

void HomePageViewController::getPass(const ns::Value& dic) {
    if (!dic.isDictionary()) return;
    // The ticket number is kept for getPassSuccess, which hands it over with the reply so that the
    // pass can be matched to the request. It has to be set before the request is sent.
    passTicket_ = dic["a"].stringValue();
    invoke(kPassApi, "API_TICKET_PASS",
           ns::Value::dictionary({{"ticketNo", dic["a"].stringValue()}, {"coupon", dic["c"].stringValue()}}), 2);
}

void HomePageViewController::getPassSuccess(const ns::Value& reply) {
    // The dictionary names no flight: the ticket asked for must be the pass's.
    walletPassOffer::offer(reply, passTicket_, "", homeStack(), self<HomePageViewController>());
}

void HomePageViewController::addPassesViewControllerDidFinish(pk::AddPassesViewController& controller) {
    walletPassOffer::close(controller);
}

void HomePageViewController::flightStatusByCodeSucceed(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle("航班动态", r.message("查询失败"), {}, "确定");
        return;
    }
    const ns::Value& list = r.success()["flightStatusList"];
    // A successful reply without flights opens no screen and shows no message.
    if (!list.isArray() || list.count() == 0) return;
    std::shared_ptr<FlightStatusInfoModel> match;
    for (const auto& element : list.asArray()) {
        auto flight = FlightStatusInfoModel::createWithData(element);
        // Both ends must equal the codes stored when the request was made. The first such flight
        // is taken and the rest of the list is not looked at.
        if (flight && flight->deptCityCode().stringValue() == flyStatusStartCode_ &&
            flight->destCityCode().stringValue() == flyStatusEndCode_) {
            match = flight;
            break;
        }
    }
    // An empty status page helps nobody: say that the flight was not found.
    if (!match) {
        UIAlertViewUtil::showAlertViewWithTitle("航班动态", "未查询到该航班", {}, "确定");
        return;
    }
    auto screen = FunctionProxy::makeScreen("FlightStatusInfoViewController");
    if (!screen) return;
    screen->setValueForKey("flightStatusData", ns::Value(std::static_pointer_cast<ns::Object>(match)));
    // The flight found is recorded as the last search before its screen opens.
    UserOperationRecorder::sharedInstance()->updateLastSearchFlight(match);
    pushScreen(screen);
}

// Turns a date with hyphens into eight digits: "2014-3-5" is split into 2014, 3 and 5 and comes
// out as "20140305". The loop stops at the end of the text, and parts that are not there count as
// 0, so "2014-3" gives "20140300".
std::string HomePageViewController::formatDateString(const std::string& date) {
    long parts[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = date.find('-', start);
        parts[i] = ns::Value(date.substr(start, end == std::string::npos ? std::string::npos : end - start)).intValue();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    char text[32];
    // Month and day are padded to two digits. The size limit cuts off an overlong result, so it
    // cannot run past the buffer.
    std::snprintf(text, sizeof text, "%ld%02ld%02ld", parts[0], parts[1], parts[2]);
    return text;
}

bool HomePageViewController::needAutoCheckIn() const {
    // All three must hold: pmobcheckin2 is 1, pcheckinavail is 0 and the ticket status is exactly
    // "OPEN FOR USE". A missing pcheckinavail counts as 0 through its fallback, while a missing
    // pmobcheckin2 rules the automatic check-in out.
    return intForTraveldataWithKey("pmobcheckin2", 0) == 1 && intForTraveldataWithKey("pcheckinavail", 0) == 0 &&
           stringForTraveldataWithKey("ptkstatus", "") == "OPEN FOR USE";
}

void HomePageViewController::getCurrentLocation() {
    // The manager is held in a member, because the position arrives later through the delegate and
    // a local object would be gone by then.
    locationManager_ = cl::LocationManager::create();
    locationManager_->setDelegate(self<HomePageViewController>());
    locationManager_->setDesiredAccuracy(cl::kLocationAccuracyBest);
    locationManager_->setDistanceFilter(100);
    locationManager_->startUpdatingLocation();
    locationManager_->requestWhenInUseAuthorization();
}

void HomePageViewController::locationManagerDidUpdateLocations(cl::LocationManager& manager,
                                                               const std::vector<cl::Location>& locations) {
    // One position per request is enough, so the updates stop with the first answer, even an empty
    // one.
    manager.stopUpdatingLocation();
    if (locations.empty()) return;
    // The list runs from old to new, so the last entry is the latest position. It is stored as
    // text with six decimals, for example "39.900000".
    const auto c = locations.back().coordinate();
    auto d = defaults();
    d->setObject(ns::Value(ns::stringWithFormat("%f", c.latitude)), "latitude");
    d->setObject(ns::Value(ns::stringWithFormat("%f", c.longitude)), "longitude");
    d->synchronize();
}

void HomePageViewController::locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Error&) {
    manager.stopUpdatingLocation();
}

double HomePageViewController::getDistanceBetweenPoint(const cl::LocationCoordinate2D& a,
                                                       const cl::LocationCoordinate2D& b) {
    return cl::Location(a.latitude, a.longitude).distanceFromLocation(cl::Location(b.latitude, b.longitude));
}

void HomePageViewController::requestGetOffLineMessage() {
    invoke(kOfflineMessageApi, "API_CONTACT_GETOFFLINEMESSAGE", ns::Value::emptyDictionary(), 0);
}

void HomePageViewController::getOffLineMessageSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& pdata = r.success();
    // A failed reply or one without a flag leaves the stored chat flag as it is.
    if (!r.succeeded() || !pdata.contains("flag")) return;
    defaults()->setObject(pdata["flag"], "NewChatSystermFlag");
    defaults()->synchronize();
}

// ---- web pages and the follow sheet ----

void HomePageViewController::showSummary() {
    if (!ZelUtil::checkUserLogin()) {
        doLogin();
        return;
    }
    auto stored = defaults()->stringForKey("annualReportUrl");
    if (!stored) return;
    // The placeholder is taken out wherever it stands, and the session id is appended at the end
    // of the address instead.
    const std::string url = replaceAll(*stored, kSessionPlaceholder, "") + activeSid();
    if (CommonUtil::isNotValidString(url)) return;
    // The session id goes only to secure pages of the product's hosts.
    if (!productHosts::isSecureProductURL(url)) return;
    auto title = defaults()->stringForKey("annualReportTitle");
    presentWeb(url, CommonUtil::isNotValidString(title) ? std::string("我的2014") : *title);
}

void HomePageViewController::showSummaryOrPopularize() {
    // Uses the same lower limit of two characters for a session as the rest of the page.
    if (ns::utf16Length(activeSid()) < 2) {
        doLogin();
        return;
    }
    const long A = defaults()->integerForKey("activity2013Flag");
    const long P = defaults()->integerForKey("popularizeFlag");
    // A popularizeFlag of 1 wins and opens the popularize page whatever the activity flag says.
    // The summary is requested for activity 1 and popularize 0. Any other pair, such as 0 and 0,
    // does nothing.
    if (A == 1 && P == 0)
        requestSummaryData();
    else if (P == 1)
        FunctionProxy::openPopularUrl();
}

void HomePageViewController::requestSummaryData() {
    using namespace home_page_detail;
    invoke(kSummaryApi, "API_MYJOURNEY_ANNUALSUMMARY", ns::Value::emptyDictionary(), 2);
}

void HomePageViewController::getSummarySuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        // A success without a summary: there are no trips to sum up.
        if (r.succeededWithoutData()) showAlertView("暂无行程，无法查看");
        return;
    }
    const ns::Value pdata = r.success();
    if (pdata["userAuthenConfig"].intValue() == 1) {
        std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
        // A user who still has to confirm their identity gets the alert instead of the summary,
        // shown after 0.3 seconds on the main queue. The page is held weakly during the wait.
        ns::dispatchAfter(0.3, ns::mainQueue(), [weak] {
            if (auto s = weak.lock()) s->showAuthAlert();
        });
    } else {
        FunctionProxy::showWithOption(1005, pdata);
    }
}

void HomePageViewController::showWebViewController(const ns::Value& dic) {
    std::string url = dic["url"].stringValue();
    const std::string title = dic["title"].stringValue();
    // Only an address with the placeholder needs a login, and it is checked against the stricter
    // host rule before the session id is put in. Addresses without it skip this block and have to
    // pass just the general check below.
    if (url.find(kSessionPlaceholder) != std::string::npos) {
        if (!ZelUtil::checkUserLogin()) {
            doLogin();
            return;
        }
        // The session id goes only to secure pages of the product's hosts.
        if (!productHosts::isSecureProductURL(url)) return;
        url = replaceAll(url, kSessionPlaceholder, LocalDataManager::getSID().value_or(""));
    }
    if (!productHosts::isAllowedWebURL(url)) return;
    pushScreen(FunctionProxy::makeWebPage(url, title));
}

void HomePageViewController::showFeedback() {
    const std::string page = ns::Settings::shared()->string("api.webHost") + "/ZelAd/user/suggest.do";
    // The device and the session travel only to a secure product page.
    const bool secure = productHosts::isSecureProductURL(page);
    // If the page is not a secure product address, both ids stay empty. The feedback page still
    // opens, with empty parameters.
    std::string sid = secure ? activeSid() : std::string();
    if (CommonUtil::isNotValidString(sid)) sid.clear();
    const std::string cid = secure ? LocalDataManager::getClientID().value_or("") : std::string();
    // The characters &, =, +, ? and # are encoded as well, because inside a value they would end
    // or change the query parameter.
    const std::string url = ns::stringWithFormat("%@?rcid=%@&rsid=%@", page, ns::percentEncode(cid, {}, "&=+?#"),
                                                 ns::percentEncode(sid, {}, "&=+?#"));
    if (CommonUtil::isNotValidString(url)) return;
    presentWeb(url, "意见反馈");
}

void HomePageViewController::showCommonQuestionViewController() {
    invoke(kCommonQuestionApi, "API_FEEDBACK_COMMON", ns::Value::emptyDictionary(), 2);
}

void HomePageViewController::pushToCommonwebView(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& url = r.success()["url"];
    // The address must be text and pass the host check. On any failure the request ends silently,
    // without a message.
    if (!r.succeeded() || !url.isString() || !productHosts::isAllowedWebURL(url.stringValue())) return;
    presentWeb(url.stringValue(), "常见问题");
}

void HomePageViewController::attentionWeibo() {
    std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
    ns::dispatchAfter(0.5, ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->showWeiboSelectActionSheet();
    });
}

void HomePageViewController::showWeiboSelectActionSheet() {
    // The order of the two titles counts: the first one follows on Weibo and the second opens the
    // WeiXin page, as actionSheetClickedButtonAtIndex works with their distance from the first
    // button.
    auto sheet = ui::ActionSheet::createWithTitle("关注云翼", self<HomePageViewController>(), "取消", std::nullopt,
                                                  {"关注微博", "关注微信"});
    sheet->showInView(view().get());
}

void HomePageViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    // The indexes come from the sheet itself, so the code does not depend on where the cancel
    // button is placed.
    if (index == sheet.cancelButtonIndex()) return;
    const long first = sheet.firstOtherButtonIndex();
    if (index == first + 1) {
        auto screen = FunctionProxy::makeScreen("AttendWeiXinViewController");
        if (auto* nav = getInstance()->homeStack(); nav && screen) nav->pushViewController(screen, true);
    } else if (index == first) {
        // Each new choice by the user starts with a fresh allowance of one repeated sign-in;
        // weiboAdapterFailedErrorCode uses it up.
        followRetried_ = false;
        signInToSina(1);
    }
}

// Signs in and leaves the rest to the callbacks: success goes on to the follow request in
// weiboLoginSuccess. The page is held weakly in both. The sheet passes type 1, the repeat after an
// expired session type 0.
void HomePageViewController::signInToSina(int type) {
    auto service = WeiboServiceManager::weiboServiceByType(0);
    if (!service) return;
    std::weak_ptr<HomePageViewController> weak = self<HomePageViewController>();
    WeiboLoginHelper::sharedInstance()->loginWithService(
        service, self<HomePageViewController>(),
        [weak](const WeiboServicePtr& s) {
            if (auto page = weak.lock()) page->weiboLoginSuccess(s);
        },
        [weak](const WeiboServicePtr& s) {
            if (auto page = weak.lock()) page->weiboLoginFailed(s);
        },
        type);
}

void HomePageViewController::weiboLoginSuccess(const WeiboServicePtr& service) {
    if (!service) return;
    const std::string account = WeiboServiceManager::zelvaneWeiboIDByService(service);
    if (account.empty()) return;
    // The request is kept in a member so that closing the loading view can drop it. It is started
    // only if the service has an account to follow.
    request_ = service->friendshipCreate(account, self<HomePageViewController>());
    showLoadingView();
}

void HomePageViewController::weiboAdapterSucceed(WeiboRequestAdapter&, const ns::Value&) {
    removeLoadingView();
    showAlertView("关注成功");
}

void HomePageViewController::weiboAdapterFailedError(WeiboRequestAdapter&, const ns::Error&) {
    removeLoadingView();
    showAlertView("关注失败");
}

void HomePageViewController::weiboAdapterFailedErrorCode(WeiboRequestAdapter& adapter, long code,
                                                         const std::string& text) {
    removeLoadingView();
    // Code 1 is the one that leads to a new sign-in; for every other code the text is shown and
    // the attempt ends.
    if (code != 1) {
        showAlertView(text);
        return;
    }
    // Only the Sina adapter is signed in again here. For another kind of adapter code 1 ends the
    // attempt without a message.
    if (!adapter.isKindOfClass(SinaRequestAdapter::classObject())) return;
    // The session expired: one fresh sign-in; a second failure is shown.
    if (followRetried_) {
        showAlertView(text.empty() ? std::string("关注失败") : text);
        return;
    }
    // Set before the new sign-in, so the repeat cannot loop. If the follow request after it fails
    // with code 1 again, the branch above shows the error and stops.
    followRetried_ = true;
    signInToSina(0);
}
