/*
 * Declares a controller that keeps two records and the two views drawn from them. The records
 * decide what happens when a segment is chosen: a dictionary is displayed, anything else leads to
 * a request. Views and control are held by shared pointers and also attached to the screen, so
 * detaching a view does not destroy it.
 */
#pragma once
// An airport's status under "实时情况" and today's trends under "趋势统计".
// Each record is fetched the first time its segment is shown (110, 116) and
// kept while the screen lives; a record handed in by the opener is not
// fetched at all. Reached through its page id.

#include <memory>
#include <string>

#include "app/airport/AirportRealTimeInfoView.h"
#include "app/airport/AirportTrendInfoView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/SegmentedControl.h"

class AirportDetailInfoViewController : public ZelUIViewController {
    ZEL_OBJECT(AirportDetailInfoViewController, ZelUIViewController)
public:
    // Each number serves twice: it selects the call when a request is made and identifies the
    // reply when it arrives.
    static constexpr long kStatusService = 110;
    static constexpr long kTrendService = 116;

    void viewDidLoad() override;
    void segmentAction(ui::SegmentedControl& control);
    void requestAirportStatus(const std::string& code);
    void getAirportTrendInfoRequest();
    void getStatusSuccess(const ns::Value& reply);
    void getAirportTrendInfoSuccess(const ns::Value& reply);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    const std::string& airportCode() const { return airportCode_; }
    // Stores the code without touching the title, which is set in viewDidLoad, so call it before
    // the view loads.
    void setAirportCode(std::string v) { airportCode_ = std::move(v); }
    const ns::Value& realTimeInfoData() const { return realTimeInfoData_; }
    // Replaces the record without redrawing; a view already on screen shows it after its segment
    // is chosen again.
    void setRealTimeInfoData(ns::Value v) { realTimeInfoData_ = std::move(v); }
    const ns::Value& trendTimeInfoData() const { return trendTimeInfoData_; }
    void setTrendTimeInfoData(ns::Value v) { trendTimeInfoData_ = std::move(v); }
    const std::shared_ptr<AirportRealTimeInfoView>& realTimeInfoView() const { return realTimeInfoView_; }
    const std::shared_ptr<AirportTrendInfoView>& trendInfoView() const { return trendInfoView_; }
    const std::shared_ptr<ui::SegmentedControl>& segment() const { return segment_; }
    double originY() const { return originY_; }

private:
    cg::Rect contentRect() const;
    void showRealTime();

    std::string airportCode_;
    ns::Value realTimeInfoData_, trendTimeInfoData_;
    // Both views stay null until their first record is there to be shown.
    std::shared_ptr<AirportRealTimeInfoView> realTimeInfoView_;
    std::shared_ptr<AirportTrendInfoView> trendInfoView_;
    std::shared_ptr<ui::SegmentedControl> segment_;
    double originY_ = 0;
};
