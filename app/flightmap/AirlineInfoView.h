#pragma once
// The selected plane's panel on the radar map: airline, flight, equipment,
// the two airports with their times, the status and a small progress bar
// (collapsed); raised by 123 points it also shows the strip of the path's
// cities with the plane between them, the distance and the flying time.

#include <memory>
#include <string>
#include <vector>

#include "app/flightmap/MapOverView.h"
#include "cl/Location.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

// An airport block: its name over its time, in the panel's blue.
class CityInfoView : public ui::View {
    ZEL_VIEW(CityInfoView, ui::View)
public:
    void init() override { initWithFrame({}); }
    void initWithFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;
    const ui::LabelPtr& cityName() const { return cityName_; }
    const ui::LabelPtr& time() const { return time_; }

private:
    ui::LabelPtr cityName_, time_;
    ui::ImageViewPtr timeBg_;
};

// The cities of the path as dots along a line, the part flown white.
class AirlineProgressView : public ui::View {
    ZEL_VIEW(AirlineProgressView, ui::View)
public:
    void init() override { initWithFrame({}); }
    void initWithFrame(const cg::Rect& frame) override;
    // {"city": name, "progress": fraction}
    void setAryPoint(ns::Array points) { aryPoint_ = std::move(points); }
    const ns::Array& aryPoint() const { return aryPoint_; }
    // Stored only; the strip shows it at the next rebuild.
    void setProgress(double p) { progress_ = p; }
    double progress() const { return progress_; }
    void updateData() { resetUI(); }
    void resetUI();
    void layoutSubviews() override;

    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    const ui::ViewPtr& darkLine() const { return darkLine_; }
    const ui::ViewPtr& lightLine() const { return lightLine_; }
    // Dot, label, dot, label, ..., and the plane's dot last.
    const std::vector<ui::ViewPtr>& aryPointView() const { return aryPointView_; }

private:
    ui::ScrollViewPtr scrollView_;
    ui::ViewPtr darkLine_, lightLine_;
    ui::ImageViewPtr rightArrowImg_;
    ns::Array aryPoint_;
    double progress_ = 0.6;
    std::vector<ui::ViewPtr> aryPointView_;
};

class AirlineInfoView : public MapOverView {
    ZEL_VIEW(AirlineInfoView, MapOverView)
public:
    static constexpr double kRise = 123;

    static std::shared_ptr<AirlineInfoView> createWithFrame(const cg::Rect& frame, const ui::ViewPtr& parent);
    virtual void initWithFrame(const cg::Rect& frame, const ui::ViewPtr& parent);
    void setParent(const ui::ViewPtr& parent, const cg::Rect& frame);
    void setData(const ns::Value& dict);
    void setAirlineInfoPosData(const ns::Value& dict);
    void moveToShow() override;
    void moveToHide() override;
    void swipUp();
    void swipDown();
    void buttonClick();
    void setHandleStatus();
    void setHandleButtonPos();
    static double getDistanceBetweenPoint(cl::LocationCoordinate2D a, cl::LocationCoordinate2D b);
    void layoutSubviews() override;

    bool isFullInfo() const { return fullInfo_; }
    const ui::ButtonPtr& buttonHandle() const { return buttonHandle_; }
    const std::shared_ptr<AirlineProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<CityInfoView>& startCity() const { return startCity_; }
    const std::shared_ptr<CityInfoView>& endCity() const { return endCity_; }
    const ui::LabelPtr& flightStatus() const { return flghtStatus_; }
    const ui::LabelPtr& airlineName() const { return airlinName_; }
    const ui::LabelPtr& airlineNumber() const { return airlinNumber_; }
    const ui::LabelPtr& airlineDesc() const { return airlinDesc_; }
    const ui::LabelPtr& distanceNum() const { return distanceNum_; }
    const ui::LabelPtr& flyTimeNum() const { return flyTimeNum_; }
    const ui::LabelPtr& flyMinNum() const { return flyMinNum_; }
    const ui::ViewPtr& darkBar() const { return darkLine_; }
    const ui::ViewPtr& lightBar() const { return lightLine_; }
    const ui::ImageViewPtr& logo() const { return logo_; }
    const ui::ImageViewPtr& arrow() const { return arrowImg_; }

private:
    void build();
    ui::LabelPtr label(const cg::Rect& r, const ui::FontPtr& font, const ui::Color& color,
                       ui::TextAlignment alignment = ui::TextAlignment::Left);
    void setExpanded(bool expanded);

    ui::ImageViewPtr logobg_, logo_, line_, startendbg_, arrowImg_, handleImg_, distanceBg_, flyTimeBg_;
    ui::LabelPtr airlinName_, airlinNumber_, airlinDesc_, flghtStatus_, starTimeType_, endTimeType_;
    ui::LabelPtr distanceTitle_, distanceNum_, distanceKm_, flyTimeTitle_, flyTimeNum_, flyTime_, flyMinNum_, flyMin_;
    std::shared_ptr<CityInfoView> startCity_, endCity_;
    ui::ViewPtr darkLine_, lightLine_;
    std::shared_ptr<AirlineProgressView> progressView_;
    bool fullInfo_ = false;
    ui::ButtonPtr buttonHandle_;
    ui::View* parent_ = nullptr;
    cg::Rect fullFrame_{};
    double flightProcess_ = 0;
};
