/*
 * Shows a list of trips as routes on the one map view that the program's screens share, and offers
 * a picture of it for sharing. loadView borrows the map and clears it, viewDidAppear puts a new
 * route layer on it, and viewWillDisappear takes the layer off. The caller should set the trips
 * before the screen appears, since the layer reads them only when it is made.
 */
#include "app/journeyentry/MyScheduledFlightLines.h"

#include <algorithm>

#include "app/sharing/ShareManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ns/Settings.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(MyScheduledFlightLines, [](auto& c) {
    using S = MyScheduledFlightLines;
    c.property("travelArray", &S::travelArrayValue, &S::setTravelArrayValue).input();
})

void MyScheduledFlightLines::loadView() {
    const double W = ZelScreenMetrics::screenWidth();
    auto root = ui::View::createWithFrame(cg::Rect(0, 0, W, ZelScreenMetrics::screenHeight() - 20 - 44));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    setTitle("航线图");
    auto me = self<MyScheduledFlightLines>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &MyScheduledFlightLines::back)));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneShareButton(zelAction(me, &MyScheduledFlightLines::shareButtonClicked)));
    mapView_ = MapView::sharedMapView();
    // Holds only until viewDidAppear, where the new route layer makes itself the delegate.
    mapView_->setDelegate(std::weak_ptr<mk::MapViewDelegate>(me));
    mapView_->setFrame(root->bounds());
    root->addSubview(mapView_);
    // What another screen left on the shared map.
    mapView_->removeOverlays(mapView_->overlays());
    mapView_->removeAnnotations(mapView_->annotations());
    // A starting view; the route layer moves the map again if any route lies inside its box.
    mapView_->setRegion(mk::CoordinateRegionMake({32.07, 112.04}, mk::CoordinateSpanMake(12.8, 10.666667)), true);
}

void MyScheduledFlightLines::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // Leaving the old layer in place would draw two sets of arcs.
    if (routeView_) routeView_->removeFromSuperview();
    // A fresh layer puts its pins on the map again: the last one's go first.
    mapView_->removeAnnotations(mapView_->annotations());
    routeView_ = MapRouteLayerView::createWithTheMapView(mapView_, travelArray_);
    mapView_->addSubview(routeView_);
}

void MyScheduledFlightLines::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    // The map outlives this screen, so the layer must not stay on it. The pointer is kept until
    // the next appearance replaces it.
    if (routeView_) routeView_->removeFromSuperview();
}

void MyScheduledFlightLines::back() {
    // The pins belong to the shared map and would otherwise remain on it for the next screen.
    mapView_->removeAnnotations(mapView_->annotations());
    qorinUIViewController::showTabbar(*this);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::string MyScheduledFlightLines::getShareData(const std::optional<std::string>& mention) const {
    const std::string link = ns::Settings::shared()->value("share.downloadURL").stringValue();
    std::string text = "#云翼行记#航线图 自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记" + link;
    if (mention) text += " " + *mention;
    return text;
}

void MyScheduledFlightLines::shareButtonClicked() {
    // The picture is taken before the share call, so nothing that call puts up can be in it.
    screenImage_ = UIImageUtil::currentScreenImage();
    const std::string text = getShareData();
    ShareManager::shareImage(screenImage_, std::string(), "我的航线图", text, text, self<MyScheduledFlightLines>(),
                             false, {"新浪微博分享", "微信分享", "微信朋友圈分享", "短信分享"});
    // Puts the route layer back if it is no longer on the map; the search avoids adding it a
    // second time.
    const auto& subviews = mapView_->subviews();
    if (routeView_ && std::find(subviews.begin(), subviews.end(), routeView_) == subviews.end())
        mapView_->addSubview(routeView_);
}
