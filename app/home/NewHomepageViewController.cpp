/*
 * Runs the home screen: it owns the grid view and the data source, decides when to fetch, and
 * carries out the navigation the grid asks for. An appearance or a pull-down first shows the
 * cached model, if there is one, and then fetches with the result shown. A return to the
 * foreground fetches quietly, which renews model_ and the message tab but not the grid. The trip
 * summary for iMessage and the message tab mark are both derived from model_, so it has to be set
 * before they are updated.
 */
#include "app/home/NewHomepageViewController.h"

#include "app/home/HomeLayout.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/GetHomePageConfigureResponse.h"
#include "ZelCore/Models/GetHomepageConfigureInfoRequest.h"
#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/TravelInfo.h"
#include "app/services/StartUpManager.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Device.h"
#include "ns/Json.h"
#include "ns/NotificationCenter.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScreenEdgePanGestureRecognizer.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"

using home_layout::textOf;

ZEL_DEFINE_CLASS(NewHomepageViewController)

namespace new_homepage_detail {

// The navigation controller the tab bar stands in, or the screen's own.
ui::NavigationController* homeStackOf(ui::ViewController& screen) {
    // The outer controller is preferred because a page pushed there covers the tab bar as well.
    // The result is null when the screen stands in no navigation controller, so callers have to
    // test it.
    if (auto* tabs = screen.tabBarController(); tabs && tabs->navigationController())
        return tabs->navigationController();
    return screen.navigationController();
}

}  // namespace new_homepage_detail

using namespace new_homepage_detail;

void NewHomepageViewController::init() {
    ZelUIViewController::init();
    setTabBarItem(ui::TabBarItem::createWithTitle(kTitle, ui::Image::imageNamed("tab_mytrip_unselected"),
                                                  ui::Image::imageNamed("tab_mytrip_selected")));
}

void NewHomepageViewController::viewDidLoad() {
    // Not the base screen's load step: no background, bar view or back button;
    // only its rule that the content starts below the bars, which the content
    // rectangle below assumes.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    navigationItem()->setTitle(kTitle);
    // Both observers are registered before homepageView_ and dataSource_ are created, and their
    // handlers test those pointers before use.
    ns::NotificationCenter::defaultCenter()->addObserver(self<NewHomepageViewController>(),
                                                         &NewHomepageViewController::applicationBecomActiveNotification,
                                                         ui::kApplicationDidBecomeActiveNotification);
    ns::NotificationCenter::defaultCenter()->addObserver(self<NewHomepageViewController>(),
                                                         &NewHomepageViewController::loggedOut,
                                                         LocalDataManager::kLoggedOutNotification);
    const cg::Rect client = ZelExtend::clientRect(*this);
    // A first size only; fitToVisibleArea replaces this frame whenever the screen appears.
    homepageView_ = HomepageView::createWithFrame(cg::Rect(0, 0, ZelScreenMetrics::screenWidth(), client.size.height));
    homepageView_->setDelegate(self<NewHomepageViewController>());
    view()->addSubview(homepageView_);
    dataSource_ = HomepageDataSource::create();
    StartUpManager::shareStartUpInstance()->startUp();
    // Has to come after homepageView_ is created, since the header is built on its collection
    // view.
    initRereshView();
}

void NewHomepageViewController::applicationBecomActiveNotification(const ns::Notification&) {
    applicationBecomActive();
}

void NewHomepageViewController::loggedOut(const ns::Notification&) {
    // The account's home goes with it: its trip stays neither on screen nor
    // as the reply a cancelled call hands back.
    model_.reset();
    if (dataSource_) dataSource_->responseModel.reset();
    if (!homepageView_) return;
    // Without a model the grid reports zero sections, so the reload below empties it.
    homepageView_->setHomepageConfigureInfoModel(nullptr);
    homepageView_->homepageCollectionView()->reloadData();
}

void NewHomepageViewController::initRereshView() {
    // The screen owns the view, the view its header, and the header this closure; a strong pointer
    // here would close the circle and keep the screen alive for good.
    std::weak_ptr<NewHomepageViewController> weak = self<NewHomepageViewController>();
    homepageView_->setRefreshHeader(TemplateRefreshHeader::createOn(homepageView_->homepageCollectionView(), [weak] {
        if (auto s = weak.lock()) s->homepageDataRequest();
    }));
}

void NewHomepageViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    fitToVisibleArea();
}

void NewHomepageViewController::fitToVisibleArea() {
    if (!homepageView_) return;
    const cg::Rect area = home_layout::visibleArea(*this);
    // Only the outer frame is set here; HomepageView::layoutSubviews then fits the grid to the new
    // height.
    homepageView_->setFrame(cg::Rect(0, area.origin.y, ZelScreenMetrics::screenWidth(), area.size.height));
}

void NewHomepageViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // Measured again because the visible area can differ once the transition has ended.
    fitToVisibleArea();
    // Inside a tab bar controller the outer navigation bar shows that controller's item, not this
    // screen's. The item is shared by the tabs, so the button and title are set again on every
    // appearance.
    ui::ViewController* barOwner = tabBarController() ? static_cast<ui::ViewController*>(tabBarController()) : this;
    barOwner->navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "全部行程",
        zelAction(self<NewHomepageViewController>(), &NewHomepageViewController::gotoMyTripListViewController)));
    barOwner->navigationItem()->setTitle(kTitle);
    homepageDataRequest();
    // The recognizer belongs to the shared navigation controller, so the back swipe also stays off
    // for pages pushed later, until other code turns it on again.
    if (auto* nav = homeStackOf(*this)) nav->interactivePopGestureRecognizer()->setEnabled(false);
    // viewDidAppear runs on every return to the home, but the app delegate is told only the first
    // time. The flag is set before the call, so a nested appearance cannot repeat it.
    if (!appeared_) {
        appeared_ = true;
        if (auto delegate = ZelvaneAppDelegate::sharedAppDelegate()) delegate->homePageIsValid();
    }
}

void NewHomepageViewController::homepageDataRequest() {
    if (!dataSource_) return;
    // With no cached reply model_ becomes null here, while the grid keeps the model it already has
    // until the fetch answers.
    model_ = dataSource_->getHomepageConfigureCacheData();
    if (model_ && homepageView_) {
        homepageView_->setHomepageConfigureInfoModel(model_);
        homepageView_->homepageCollectionView()->reloadData();
    }
    fetch(true);
}

void NewHomepageViewController::applicationBecomActive() {
    if (dataSource_) fetch(false);
}

// Requests the configuration and stores the answer in model_; show decides whether the grid and
// the iMessage summary follow. The caller has to make sure that dataSource_ exists. The answer may
// also be the built-in default that the data source supplies after a failure, and it is treated
// like any other reply.
void NewHomepageViewController::fetch(bool show) {
    std::weak_ptr<NewHomepageViewController> weak = self<NewHomepageViewController>();
    dataSource_->getHomepageConfigureInfo(GetHomepageConfigureInfoRequest::create(),
                                          [weak, show](const std::shared_ptr<BaseResponse>& response, const auto&) {
                                              // The call can outlast the screen, in which case the
                                              // answer is dropped.
                                              auto s = weak.lock();
                                              if (!s) return;
                                              auto reply =
                                                  std::dynamic_pointer_cast<GetHomePageConfigureResponse>(response);
                                              // A response of another type, or none, leaves model_
                                              // null. For a shown fetch that empties the grid and
                                              // writes a summary without a trip.
                                              s->model_ = reply ? reply->homepageConfigureInfoModel() : nullptr;
                                              // iMessage apps exist from iOS 10 on, so older
                                              // systems have no reader for the summary.
                                              if (show && ns::Device::current()->systemVersionFloat() >= 10)
                                                  s->saveTravelInfoIntoIMessage();
                                              s->markMessageTab();
                                              // After a quiet fetch the grid still holds the
                                              // previous model, so model_ and the grid can differ
                                              // until the next shown request.
                                              if (!show) return;
                                              s->homepageView_->setHomepageConfigureInfoModel(s->model_);
                                              s->homepageView_->homepageCollectionView()->reloadData();
                                          });
}

void NewHomepageViewController::markMessageTab() {
    // Any value but 1 leaves the tab icon as it is.
    if (!model_ || model_->haveUnreadMsg() != 1) return;
    auto* tabs = tabBarController();
    const ns::Class* message = ns::Class::named(kMessageScreenClass);
    if (!tabs || !message) return;
    auto image = ui::Image::imageNamed("tab_message_unselected_have_newmsg");
    if (!image) return;
    // Subclasses of the message screen match too. The AlwaysOriginal mode keeps the image's own
    // colours, which the tab bar would otherwise replace with its tint.
    for (const auto& screen : tabs->viewControllers())
        if (screen && screen->isKindOfClass(*message))
            screen->tabBarItem()->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal));
}

// Returns the flight of the next trip as a flat dictionary of texts, or an empty value when there
// is no future trip; saveTravelInfoIntoIMessage tells the two apart with isDictionary.
ns::Value NewHomepageViewController::saveDictionaryToImessage() const {
    if (!model_ || !model_->isHaveFutureTrip() || !model_->travelInfo()) return ns::Value();
    auto f = model_->travelInfo()->flightStatusInfoModel();
    // A trip without flight details still yields the full set of keys, read from an empty model,
    // so the summary keeps one shape.
    if (!f) f = FlightStatusInfoModel::create();
    // In the short keys the suffix 1 stands for the departure side and 2 for the destination, as
    // in pplantime1 from std and pplantime2 from sta. The pairport keys carry city codes; the
    // airport names have keys of their own.
    return ns::Value::dictionary({{"pflycode", textOf(f->flightNo())},
                                  {"pdate1", textOf(f->deptFlightDate())},
                                  {"pflystatus", textOf(f->flightStatus())},
                                  {"pplantime1", textOf(f->std())},
                                  {"pplantime2", textOf(f->sta())},
                                  {"pterminal1", textOf(f->deptTerminal())},
                                  {"pterminal2", textOf(f->destTerminal())},
                                  {"pairport1", textOf(f->deptCityCode())},
                                  {"pairport2", textOf(f->destCityCode())},
                                  {"deptAirportName", textOf(f->deptAirportName())},
                                  {"destAirportName", textOf(f->destAirportName())}});
}

void NewHomepageViewController::saveTravelInfoIntoIMessage() {
    ns::Value summary = ns::Value::emptyDictionary();
    ns::Value flight = saveDictionaryToImessage();
    // Written even without a trip: the text is then just haveFutureTrip with "0", which replaces
    // an earlier trip that the suites would otherwise go on holding.
    summary.set("haveFutureTrip", flight.isDictionary() ? "1" : "0");
    if (flight.isDictionary())
        for (const auto& [key, value] : flight.asDictionary()) summary.set(key, value);
    const std::string text = ns::json::write(summary);
    // Each group has its own defaults suite, so the same JSON text is stored once in each.
    for (const char* group : ShareManager::kIMessageGroups) {
        auto suite = ns::UserDefaults::createWithSuiteName(group);
        suite->setObject(ns::Value(text), ShareManager::kIMessageTripKey);
        suite->setObject(ns::Value("homePage"), "from");
        suite->synchronize();
    }
}

void NewHomepageViewController::gotoMyTripListViewController() {
    // The class is found by its name, so this code needs no header of the trip list. If the name
    // is unknown, screen stays null and the tap does nothing.
    const ns::Class* cls = ns::Class::named(kTripListClass);
    auto screen = cls ? std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance()) : nullptr;
    // Unlike goToNextViewController, this tries the screen's own navigation controller first and
    // takes the outer one only when there is none.
    if (screen && navigationController())
        navigationController()->pushViewController(screen, true);
    else if (screen && homeStackOf(*this))
        homeStackOf(*this)->pushViewController(screen, true);
}

void NewHomepageViewController::goToNextViewController(const ui::ViewControllerPtr& screen,
                                                       const ns::Value& inputData) {
    if (!screen) return;
    auto page = std::dynamic_pointer_cast<ZelUIViewController>(screen);
    // Only screens derived from ZelUIViewController take input data, and a null input leaves the
    // screen's own value untouched. It is set before the push, so the page has it when its view
    // loads.
    if (page && inputData.exists() && !inputData.isNull()) page->setInputData(inputData);
    auto* nav = homeStackOf(*this);
    if (!nav) return;
    // The login screen just created is dropped here; the router is asked to show the login itself,
    // and the stack found above is not used.
    if (screen->getClass().name() == ViewControllerManager::kLoginScreenClass) {
        controllerManager()->showLoginViewController();
        return;
    }
    if (screen->getClass().name() == "DelayGuessHomeController") {
        // This page takes its activity id through a key, so its class need not be known here.
        // Without travel info the key is set to an empty value.
        ns::Value pid;
        if (model_ && model_->travelInfo()) pid = model_->travelInfo()->activityId();
        screen->setValueForKey("pid", pid);
    }
    // A screen for members waits for the login; the router pushes it afterwards.
    if (page)
        controllerManager()->pushViewController(page, *nav);
    else
        nav->pushViewController(screen, true);
}
