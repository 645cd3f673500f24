#pragma once
// The radar map's bottom panels and floating buttons: one panel at a time
// (1 the airport-plans panel, 2 the airline information panel), sliding one
// out before the other comes in, the left and map-type buttons riding on the
// top edge of whichever panel moved last, and the close-filter button at the
// top right. Taps go back to the screen through RadarMapStatusDelegate.

#include <memory>
#include <string>

#include "app/flightmap/MapOverView.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/Button.h"

class AirlineInfoView;

class RadarMapStatusDelegate {
public:
    virtual ~RadarMapStatusDelegate() = default;
    virtual void locateAirportClick() = 0;
    virtual void showOnlyLineClick() = 0;
    virtual void showAllPlanClick() = 0;
    virtual void mapTypeButtonClick() = 0;
    virtual void filterCloseClick() = 0;
};

class RadarMapStatusMgr : public ns::Object, public MapOverViewDelegate {
    ZEL_OBJECT(RadarMapStatusMgr, ns::Object)
public:
    static std::shared_ptr<RadarMapStatusMgr> createWithParentView(const ui::ViewPtr& parent, const cg::Rect& frame);
    // A process-wide manager; the radar map makes its own and uses neither.
    static std::shared_ptr<RadarMapStatusMgr> sharedInstanceWithParent(const ui::ViewPtr& parent, const cg::Rect& frame);
    static void releaseInstance();

    void init() override;
    void setParentView(const ui::ViewPtr& parent, const cg::Rect& frame);

    int status() const { return radarMapStatus_; }
    void switchRadarStatus(int status);
    void setAirportPlansText(const std::string& text);
    void setAirlineFilter(const std::string& text);
    void setFilterStatus(bool on);
    void setAirlineInfo(const ns::Value& dict);
    void setAirlineInfoPosData(const ns::Value& dict);
    void setSatelliteMap(bool on);
    bool isSatelliteMap() const { return isSatellite_; }
    bool isShowOnlyLine() const { return airlineInfoShowOnlyLine_; }
    bool isFilter() const { return isFilter_; }
    void showAirlineFilter();
    void viewUpdateFrame(MapOverView& view, const cg::Rect& rect) override;
    void updateButtonPosBase(double y);

    std::shared_ptr<RadarMapStatusDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RadarMapStatusDelegate> d) { delegate_ = std::move(d); }

    std::shared_ptr<MapOverView> curView;
    std::shared_ptr<AirportPlansView> airportPlansView;
    std::shared_ptr<AirlineInfoView> airlineInfoView;
    std::string airportPlansCountText = "当前屏幕内有0架飞机";
    std::string airportFilterText;
    ns::Value airlineInfoDict;
    ns::Value airlineInfoPosDict;
    ui::ButtonPtr leftButton, rightButton, closeButton;

private:
    void leftButtonClick();
    void mapTypeButtonClick();
    void filterCloseClick();
    void makeAirportPlansView();
    void showAirportPlans();
    void showAirlineInfo();
    void placeCloseButton();
    void switchViewTo(const std::shared_ptr<MapOverView>& view);
    void setLeftImages(const std::string& name);
    void setMapTypeImages();

    int radarMapStatus_ = 0;
    ui::View* parentView_ = nullptr;
    cg::Rect frame_{};
    bool isSatellite_ = false, airlineInfoShowOnlyLine_ = false, isFilter_ = false;
    std::weak_ptr<RadarMapStatusDelegate> delegate_;
};
using RadarMapStatusMgrPtr = std::shared_ptr<RadarMapStatusMgr>;
