#pragma once
// The paging home: one shared page (the class registry hands out the same
// object) whose scroll view stacks four cards about the next trip or the
// home airport, an arrow bar and a grid of eight functions. It sends the
// start-up request and stores its flags, serves the trip card (check-in,
// boarding pass, Wallet pass, flight look-up), fixes the position once, asks
// for logins, opens the product's web pages and the follow sheet, and opens
// the side menu. It is the delegate of all its own calls and dispatches the
// finished ones by service number.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/login/LoginDelegate.h"
#include "app/points/ZelBeanRemindView.h"
#include "app/sharing/WeiboRequestAdapter.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "cl/LocationManager.h"
#include "ns/NotificationCenter.h"
#include "ns/Value.h"
#include "pk/AddPassesViewController.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

class AdsView;

class HomePageViewController : public ZelUIViewController,
                               public LoginDelegate,
                               public ZelBeanRemindViewDelegate,
                               public IWeiboAdapterDelegate,
                               public ui::ScrollViewDelegate,
                               public ui::AlertViewDelegate,
                               public ui::ActionSheetDelegate,
                               public pk::AddPassesViewControllerDelegate,
                               public cl::LocationManagerDelegate {
    ZEL_OBJECT(HomePageViewController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "云翼行记";
    static constexpr long kForcedUpgradeTag = 504;
    static constexpr long kOfferedUpgradeTag = 500;
    static constexpr long kAuthAlertTag = 999003;
    static constexpr long kNewMarkTag = 1000;
    static constexpr const char* kScrollShowedKey = "isScrollShowed";
    static constexpr const char* kAuthenTipsKey = "needShowAuthenTips";
    static constexpr const char* kBeanGiftedKey = "isZelBeanGifted";
    static constexpr const char* kSessionPlaceholder = "#sessionId#";

    static std::shared_ptr<HomePageViewController> getInstance();
    // What ends the program after a forced upgrade; tests put their own.
    static void setExitHook(std::function<void(int status)> hook);
    // Tests take the page's calls here instead of sending them (null: send).
    using InvokeHook = std::function<void(const ns::Value& api, const ns::Value& params, long loadingType)>;
    static void setInvokeHook(InvokeHook hook);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload();

    static bool isViewControllerVisible(ui::ViewController& screen);
    void refreshDataIfInFront();

    // Request delegate: dispatch by service number.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    void showAlertView(const std::string& title);
    void showLoadingView();
    void removeLoadingView();
    void closeClicked();
    bool isInLastPushViewControllerDuration();

    // First-run scroll hint.
    bool isScrollShowed() const;
    void beginScrollAnimation();
    void stopScrollAnimation();
    void scrollTo(double offset);

    // Start-up request.
    void startup();
    void starupSucceed(const ns::Value& reply);
    void processUpgrade(const ns::Value& reply, int type);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    // Data and actions of the cards.
    void requestHomeViewData();
    void requestAdvertData();
    void homeViewGetDataSucceed(const ns::Value& reply);
    void getADDataSucceed(const ns::Value& reply);
    void getAirporInOutSucceed(const ns::Value&) {}
    void getFlightDetailSucceed(const ns::Value&) {}
    void updateHomeStatus();
    std::string homeAirpotCode();
    void getHomeAirpot();
    void getIntoBeginAirpot();
    void getIntoEndAirpot();
    void showJourney();
    void showJourneyDetail();
    void homepageInfoViewCallback(const std::string& action, const ns::Value& context);
    void showFlightStatus();
    void showCheckin();
    void openBoardingPass();
    void zelBeans();
    void bannerTapped(const ns::Value& item);
    void pushToFunctionView(const ns::Value& item);
    void pushToActivityView(const ns::Value& item);
    std::string stringForFlystatusWithKey(const std::string& key, const std::string& fallback) const;
    std::string stringForTraveldataWithKey(const std::string& key, const std::string& fallback) const;
    long intForTraveldataWithKey(const std::string& key, long fallback) const;
    std::string getTripTime(bool departure) const;
    std::string getTripTimeStatus(bool departure) const;

    // Cards and the paging frame.
    cg::Rect arrowBarRect() const;
    void addArrowButton();
    void arrowClick();
    void scroll();
    bool canScroll() const;
    void updateSubviews();
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, cg::Point velocity, cg::Point& targetOffset) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    void moveonepx();

    // Bar buttons, grid and the side-menu hook.
    void showFunctionMenu();
    void updateAccountButton();
    void showAccount();
    void showMessageList();
    void initMenuViewWithFrame(const cg::Rect& frame);
    void updateMenu();
    void menuClicked(ui::Button& button);
    void requestAddressList();
    void isContactAccessAble();
    void setSurport(bool granted) { addressBookGranted_ = granted; }
    void changToAdrress(bool granted);
    void tableMenusSuccessNotification(const ns::Notification& notification);
    void menuAction(const ns::Value& object);

    // Login, identity and the beans gift.
    void doLogin();
    void loginDidSuccess(long tag) override;
    void cancelLogin() override {}
    void authentication();
    void showAuthenTips();
    void cancelAuthent();
    void doAuthent();
    void showAuthAlert();
    bool isZelBeanGifted() const;
    void getZelBeanGiftStatus();
    void getZelBeanGiftStatusSucceed(const ns::Value& reply);
    void zelBeanAttend() override;
    void zelBeanAbout() override;

    // Trip services.
    void checkin(const ns::Value& trip);
    void checkinSuccess(const ns::Value& reply);
    void requestQRImage(const ns::Value& trip);
    void boardcardDataSucceed(const ns::Value& reply);
    void getPass(const ns::Value& dic);
    void getPassSuccess(const ns::Value& reply);
    void addPassesViewControllerDidFinish(pk::AddPassesViewController& controller) override;
    void flightStatusByCodeSucceed(const ns::Value& reply);
    static std::string formatDateString(const std::string& date);
    bool needAutoCheckIn() const;
    void getCurrentLocation();
    void locationManagerDidUpdateLocations(cl::LocationManager& manager,
                                           const std::vector<cl::Location>& locations) override;
    void locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Error& error) override;
    static double getDistanceBetweenPoint(const cl::LocationCoordinate2D& a, const cl::LocationCoordinate2D& b);
    void requestGetOffLineMessage();
    void getOffLineMessageSuccess(const ns::Value& reply);

    // Web pages and the follow sheet.
    void showSummary();
    void showSummaryOrPopularize();
    // The traveller's summary of the year (198), which opens the annual summary.
    void requestSummaryData();
    void getSummarySuccess(const ns::Value& reply);
    void getAddressSuccess(const ns::Value&) {}
    void showWebViewController(const ns::Value& dic);
    void showFeedback();
    void showCommonQuestionViewController();
    void pushToCommonwebView(const ns::Value& reply);
    void attentionWeibo();
    void showWeiboSelectActionSheet();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void weiboLoginSuccess(const WeiboServicePtr& service);
    void weiboLoginFailed(const WeiboServicePtr&) {}
    void weiboAdapterSucceed(WeiboRequestAdapter& adapter, const ns::Value& context) override;
    void weiboAdapterFailedError(WeiboRequestAdapter& adapter, const ns::Error& error) override;
    void weiboAdapterFailedErrorCode(WeiboRequestAdapter& adapter, long code, const std::string& text) override;

    const ns::Value& homeData() const { return homeData_; }
    void setHomeData(ns::Value v) { homeData_ = std::move(v); }
    const ns::Value& layoutDataArray() const { return layoutDataArray_; }
    const std::vector<ui::ButtonPtr>& menuButtonArray() const { return menuButtonArray_; }
    const std::vector<std::string>& menuFunctionKeyArray() const { return menuFunctionKeyArray_; }
    const ns::Value& checkinDic() const { return checkinDic_; }
    const std::string& flyStatusStartCode() const { return flyStatusStartCode_; }
    const std::string& flyStatusEndCode() const { return flyStatusEndCode_; }
    const std::shared_ptr<cl::LocationManager>& locationManager() const { return locationManager_; }
    const std::shared_ptr<WeiboRequestAdapter>& request() const { return request_; }
    bool bFirstLoad() const { return bFirstLoad_; }
    const ns::Value& remindStatus() const { return remindStatus_; }
    bool showflight() const { return showflight_; }
    int sendViewStatus() const { return sendViewStatus_; }
    double offset() const { return offset_; }
    bool isScrolling() const { return isScroll_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    const ui::ImageViewPtr& newImageView() const { return newImageView_; }
    const ui::ViewPtr& tipsView() const { return tipsView_; }
    const std::vector<ui::ViewPtr>& cards() const { return cards_; }
    const ui::ButtonPtr& accountButton() const { return accountButton_; }
    const ui::ButtonPtr& messageButton() const { return messageButton_; }
    // M: where the menu rests.
    static double menuOffset();

private:
    void invoke(long api, const char* key, const ns::Value& params, long loadingType);
    void hideIndicator(const std::shared_ptr<ZelService>& service);
    void presentWeb(const std::string& url, const std::string& title);
    void pushScreen(const ui::ViewControllerPtr& screen);
    ui::NavigationController* homeStack();
    void signInToSina(int type);
    // Type 1 the forced upgrade (504), 2 the offered one (500); others none.
    void showUpgrade(long type, const std::string& message, const std::string& summary);
    // Remembers the airport as the chosen one and opens the airport screens.
    void openAirport(const std::string& code);

    // Cards (in the cards' own source file).
    ui::ViewPtr firstView();
    ui::ViewPtr secendViewAtTop(double top);
    ui::ViewPtr fourthViewAtTop(double top);
    ui::ViewPtr thirdViewAtTop(double top);
    ui::ViewPtr airpaorView();
    ui::ViewPtr loginView();
    ui::ViewPtr authinView();
    ui::ViewPtr qorinCountViewAtTop(double top);
    ui::ViewPtr flightStatusView();
    ui::ViewPtr flightInfoView(double top);
    void addStatusViewForCheckinTo(ui::View& card);
    void layoutFourthViewWithData(ui::View& card, const ns::Value& bean);
    ui::ViewPtr layoutView(double top);
    long intValueForTripCountWithKey(const std::string& key, long fallback) const;
    long intValueForKey(const std::string& key, long fallback, int index) const;

    ns::Value homeData_;
    ns::Value layoutDataArray_ = ns::Value::emptyArray();
    double switchPeriod_ = 0;
    std::vector<ui::ButtonPtr> menuButtonArray_;
    std::vector<std::string> menuFunctionKeyArray_;
    ns::Value checkinDic_;
    std::string flyStatusStartCode_, flyStatusEndCode_;
    std::string passTicket_;  // the ticket whose Wallet pass getPass asked for
    std::shared_ptr<cl::LocationManager> locationManager_;
    std::shared_ptr<WeiboRequestAdapter> request_;
    bool bFirstLoad_ = false;
    bool pageValid_ = false;
    bool locationRequested_ = false;
    bool addressBookGranted_ = false;
    // A code-1 failure of the follow signs in again once, then is shown.
    bool followRetried_ = false;
    // The side menu announced a server row's entry; its code comes next.
    bool menuEntryOpened_ = false;
    bool showflight_ = false;
    int sendViewStatus_ = 0;
    long funcTag_ = 0;
    double offset_ = 0;
    bool isScroll_ = false;
    double lastPushTime_ = 0;
    ns::Value remindStatus_;
    ui::ScrollViewPtr scrollView_;
    ui::ButtonPtr arrowButton_;
    ui::ImageViewPtr imageArrow_;
    ui::ViewPtr menuView_;
    std::vector<ui::ViewPtr> cards_;
    std::shared_ptr<AdsView> banner_;
    ui::ImageViewPtr newImageView_;
    ui::ButtonPtr accountButton_, messageButton_;
    ui::ViewPtr tipsView_;
    std::shared_ptr<ui::View> loadingView_;
};
