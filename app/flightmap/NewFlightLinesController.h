#pragma once
// The flight-line map: one flight's route on a hybrid map with a pin at each
// end and the plane at its position. A flight in the air opens in full
// screen and flies along the line in real time; a flight not yet in the air
// or arrived is flown from the departure as a demonstration at 100 or 200
// times that rate (times 1, 2 or 4 with the two rate buttons). Below the map
// the floating panel, its tab and the bottom band (the panels are in
// NewFlightLinesPanels.cpp). Sends no request.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "mk/MapView.h"
#include "ns/Timer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/ScrollView.h"

class City;
class FlightStatusInfoModel;

// The pins of the flight-line map.
class MKAnnotationTest : public mk::Annotation {
    ZEL_OBJECT(MKAnnotationTest, mk::Annotation)
public:
    cl::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(cl::LocationCoordinate2D c) override { coordinate_ = c; }
    std::optional<std::string> title() const override { return showTitle; }
    std::optional<std::string> subtitle() const override { return detailTitle; }

    std::optional<std::string> showTitle, detailTitle;
    std::optional<std::string> phoneNumber;  // set: a city pin
    long annotationIndex = 0;
    cg::Point postion{};
    float angel = 0;

private:
    cl::LocationCoordinate2D coordinate_;
};

// A path record nothing makes.
class FlightPathInfo : public ns::Object {
    ZEL_OBJECT(FlightPathInfo, ns::Object)
public:
    std::string flightNo, date, airlineCode, departureAirport, arrivalAirport, flightTime, equipmentCode, equipmentAge,
        status, flightProcess, flightDistance, isSub;
    ns::Array flightPath;
};

class NewFlightLinesController : public ZelUIViewController, public mk::MapViewDelegate {
    ZEL_OBJECT(NewFlightLinesController, ZelUIViewController)
public:
    struct Direction {
        double k = 0;
        int upTag = 0;
        int rightTag = 0;
    };
    enum class Kind { InTheAir, Arrived, Other };

    ~NewFlightLinesController() override;

    // ---- input ----
    ns::Value pointsArray;
    std::shared_ptr<City> startCity, endCity;
    std::shared_ptr<FlightStatusInfoModel> flightStatusData;
    double flyProgress = 0;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void back();
    static double getDistanceBetweenPoint(double lat1, double lon1, double lat2, double lon2);
    static double getViewDistanceBetweenPoint(double x1, double y1, double x2, double y2);
    Direction setRotatedRadiansStartPoint(cg::Point start, cg::Point end);
    void centerMap(const std::vector<cl::LocationCoordinate2D>& points);
    void fullScreenMap();
    void changeFloatInfoViewState();
    void gestureRecognized(ui::GestureRecognizer& recognizer);
    void startFlyTimer();
    void setMapViewMoving();
    void ascSpeed();
    void descSpeed();
    void mapViewRegionWillChangeAnimated(mk::MapView& map, bool animated) override;
    void mapViewRegionDidChangeAnimated(mk::MapView& map, bool animated) override;
    std::optional<mk::AnnotationViewPtr> mapViewViewForAnnotation(mk::MapView& map, const mk::AnnotationPtr& a) override;
    std::optional<std::shared_ptr<mk::PolylineView>> mapViewViewForOverlay(mk::MapView& map,
                                                                           const mk::PolylinePtr& overlay) override;
    // ---- the panels ----
    void setBottomInfoView();
    void resetFlyProgressView();
    // Where the track scrolls to: the plane at p in the middle, no city (the
    // span of its name and point on the track) cut by an edge.
    double trackOffset(double p, const std::vector<std::pair<double, double>>& names) const;
    void showAirportInfoView(ui::Control& sender);

    // ---- state (read by the tests) ----
    Kind kind() const { return kind_; }
    // The route can be flown: two points, a flight time and a share in 0..1.
    bool canFly() const { return canFly_; }
    bool isFullScreen() const { return fullScreen_; }
    bool isFlying() const { return planeFlyingTimer_ != nullptr; }
    double totalDistance() const { return totalDistance_; }
    double totalTime() const { return totalTime_; }
    double speed() const { return speed_; }
    long selIndex() const { return selIndex_; }
    float percentInSection() const { return percentInSection_; }
    cl::LocationCoordinate2D coodFlyEnd() const { return coodFlyEnd_; }
    float flyImageRotatedRadians() const { return flyImageRotatedRadians_; }
    int speedScale() const { return speedScale_; }
    double stepFactor() const;
    const std::shared_ptr<mk::MapView>& mapView() const { return mapView_; }
    const ui::ImageViewPtr& planView() const { return planView_; }
    const ui::ButtonPtr& ascButton() const { return ascBtn_; }
    const ui::ButtonPtr& descButton() const { return descBtn_; }
    const ui::ViewPtr& floatInfoView() const { return floatInfoView_; }
    const ui::ViewPtr& flyLineStateMainView() const { return flyLineStateMainView_; }
    const ui::ViewPtr& topView() const { return topview_; }
    const ui::ScrollViewPtr& infoScrollView() const { return infoScrollView_; }
    const ui::ScrollViewPtr& flyLineStateView() const { return flyLineStateView_; }
    const ui::ImageViewPtr& cornerView() const { return cornerView_; }
    const ui::ImageViewPtr& semicircleArrowView() const { return semicircleArrowView_; }
    const std::shared_ptr<MKAnnotationTest>& beginAnnotation() const { return beginAnnotation_; }
    const std::shared_ptr<MKAnnotationTest>& endAnnotation() const { return endAnnotation_; }
    const mk::PolylinePtr& polyline() const { return polyline_; }
    mk::CoordinateRegion lastRegion() const { return lastRegion_; }
    void setLastRegion(const mk::CoordinateRegion& r) { lastRegion_ = r; }
    const ns::Array& sectionArray() const { return sectionArray_; }

private:
    void buildSections();
    void findPosition();
    cl::LocationCoordinate2D point(std::size_t i) const;
    cl::LocationCoordinate2D sectionEnd(std::size_t i, const char* key) const;
    cg::Point viewPoint(cl::LocationCoordinate2D c) const;
    void setHeading(cl::LocationCoordinate2D a, cl::LocationCoordinate2D b);
    double onScreenLength() const;
    void addPolyline();
    void stopTimer();
    void movePanels(bool fullScreen);
    void dragPanels(double d);
    void placeTab();
    void afterFullScreen();
    void afterOverview();
    cg::AffineTransform heading(double scale) const;
    double contentBottom() const;
    void setSpeedButtons();

    ns::Array sectionArray_;
    double totalDistance_ = 0, totalTime_ = 0, speed_ = 0;
    cl::LocationCoordinate2D coodFlyEnd_;
    long selIndex_ = 0;
    float percentInSection_ = 0;
    cl::LocationCoordinate2D cood_first, cood_last;
    Direction curDirection;
    float flyImageRotatedRadians_ = 0;
    cg::Point mapCenter_{};
    mk::MapRect mapRect_{};
    mk::CoordinateRegion lastRegion_{};
    int movedDistance = 0;
    int speedScale_ = 1;
    int zoomMapType_ = 0;
    bool fullScreen_ = false;
    bool canFly_ = false;
    Kind kind_ = Kind::Other;
    std::shared_ptr<ns::Timer> planeFlyingTimer_;
    std::shared_ptr<mk::MapView> mapView_;
    ui::ImageViewPtr planView_;
    mk::PolylinePtr polyline_;
    std::shared_ptr<MKAnnotationTest> beginAnnotation_, endAnnotation_;
    ui::ButtonPtr tapButton_;
    std::shared_ptr<ui::PanGestureRecognizer> gestureRecognizer_;
    cg::Point gestureStartLocation_{};
    ui::ButtonPtr ascBtn_, descBtn_;
    // The panels.
    ui::ViewPtr topview_, floatInfoView_, flyLineStateMainView_, greenBand_;
    ui::ImageViewPtr semicircleArrowView_, cornerView_;
    ui::ScrollViewPtr infoScrollView_, flyLineStateView_;
};
