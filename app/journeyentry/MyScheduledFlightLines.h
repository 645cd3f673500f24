#pragma once
// "航线图": the routes of the traveller's trips over the program's shared map,
// drawn by a route layer made afresh on each appearance and removed before
// the screen goes, and a share of the map's picture. The caller gives the
// trips (travelArray: objects answering deptCityCode and destCityCode) and
// pushes the screen. Portrait only. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/journeyentry/MapRouteLayerView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/MapView.h"
#include "ui/Image.h"

class MyScheduledFlightLines : public ZelUIViewController, public mk::MapViewDelegate {
    ZEL_OBJECT(MyScheduledFlightLines, ZelUIViewController)
public:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void back();
    void shareButtonClicked();
    // With the traveller's mention text of a social account, or without one.
    std::string getShareData(const std::optional<std::string>& mention = std::nullopt) const;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const {
        return o == ui::InterfaceOrientation::Portrait;
    }

    const ns::Array& travelArray() const { return travelArray_; }
    void setTravelArray(ns::Array trips) { travelArray_ = std::move(trips); }
    ns::Value travelArrayValue() const { return ns::Value(travelArray_); }
    void setTravelArrayValue(ns::Value v) { travelArray_ = v.isArray() ? v.asArray() : ns::Array(); }
    const std::shared_ptr<MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<MapRouteLayerView>& routeView() const { return routeView_; }
    const ui::ImagePtr& screenImage() const { return screenImage_; }

private:
    ns::Array travelArray_;
    std::shared_ptr<MapView> mapView_;
    std::shared_ptr<MapRouteLayerView> routeView_;
    ui::ImagePtr screenImage_;
};
