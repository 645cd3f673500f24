/*
 * Shows one airport's current status or its trend figures, switched by a two-part segmented
 * control. Choosing a segment detaches the other segment's view, then either fills its own view
 * from the stored record or sends a request when there is no record yet. The reply comes back
 * through the service callbacks, which sort it by service type, store the record and create or
 * reload the matching view. Both views take their frame from originY_, so the control has to be
 * laid out before either is made.
 */
#include "app/airport/AirportDetailInfoViewController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "app/airport/AirportCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(AirportDetailInfoViewController, [](auto& c) {
    using S = AirportDetailInfoViewController;
    // The quoted names are the keys under which an opener can set these inputs, so renaming one
    // means changing the openers too.
    c.property("airportCode", &S::airportCode, &S::setAirportCode).input();
    c.property("realTimeInfoData", &S::realTimeInfoData, &S::setRealTimeInfoData).input();
    c.property("trendTimeInfoData", &S::trendTimeInfoData, &S::setTrendTimeInfoData).input();
})

namespace detail_info_detail {

// Decides between showing and fetching: a missing value, null, a text or an array all count as
// "not loaded yet".
bool holds(const ns::Value& record) { return record.isDictionary(); }

}  // namespace detail_info_detail

void AirportDetailInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // The record's own airport code replaces the one set by the opener. This has to come before
    // the title lookup and the requests, which both use airportCode_.
    if (realTimeInfoData_.contains("airport")) airportCode_ = airport::text(realTimeInfoData_["airport"]);
    if (auto name = LocalDataManager::getAirportNameByCode(airportCode_)) setTitle(*name);
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    segment_ = ui::SegmentedControl::createWithItems({std::string("实时情况"), std::string("趋势统计")});
    segment_->setFrame({60 * sx, 26 * sy, 201 * sx, 30 * sy});
    segment_->setSelectedSegmentIndex(0);
    segment_->setTintColor(qorinColor::hexColor("#4ca920"));
    airport::onSegmentChange(*segment_, self<AirportDetailInfoViewController>(),
                             &AirportDetailInfoViewController::segmentAction);
    view()->addSubview(segment_);
    // The content starts 21 design points below the control: 26 + 30 + 21 puts it at 77 * sy. It
    // has to be set before the segmentAction call below, because contentRect() reads it when the
    // first view is made.
    originY_ = segment_->frame().maxY() + 21 * sy;
    // Selecting segment 0 in code is not relied on to report a change, so the first content is
    // brought up by a direct call.
    segmentAction(*segment_);
}

cg::Rect AirportDetailInfoViewController::contentRect() const {
    return {0, originY_, ZelScreenMetrics::screenWidth(), ZelExtend::clientRect(*this).size.height - originY_};
}

void AirportDetailInfoViewController::segmentAction(ui::SegmentedControl& control) {
    using detail_info_detail::holds;
    // Anything other than index 1, including no selection at all, falls back to the real-time
    // view.
    if (control.selectedSegmentIndex() != 1) {
        showRealTime();
        return;
    }
    // Detached before the record is checked, so the old status does not stay on screen while the
    // trends are being fetched.
    if (realTimeInfoView_) realTimeInfoView_->removeFromSuperview();
    if (!holds(trendTimeInfoData_)) {
        getAirportTrendInfoRequest();
        return;
    }
    // The view is built once and reloaded afterwards. It stays owned by the member while detached,
    // so switching back needs neither a new view nor a new request.
    if (trendInfoView_)
        trendInfoView_->reloadData(trendTimeInfoData_);
    else
        trendInfoView_ = AirportTrendInfoView::createWithFrame(contentRect(), trendTimeInfoData_);
    view()->addSubview(trendInfoView_);
}

void AirportDetailInfoViewController::showRealTime() {
    if (trendInfoView_) trendInfoView_->removeFromSuperview();
    if (!detail_info_detail::holds(realTimeInfoData_)) {
        requestAirportStatus(airportCode_);
        return;
    }
    if (realTimeInfoView_) {
        realTimeInfoView_->reloadData(realTimeInfoData_);
    } else {
        realTimeInfoView_ = AirportRealTimeInfoView::createWithFrame(contentRect(), realTimeInfoData_);
        // The screen's background is optional; without one the view is left clear.
        realTimeInfoView_->setBackgroundColor(view()->backgroundColor().value_or(ui::Color::clearColor()));
    }
    view()->addSubview(realTimeInfoView_);
}

void AirportDetailInfoViewController::requestAirportStatus(const std::string& code) {
    if (airportCode_.empty()) return;
    airport::invoke(airport::api(kStatusService, "API_AIRPORT_STATUS"), ns::Value::dictionary({{"airPort", code}}),
                    self<AirportDetailInfoViewController>(), 2);
}

void AirportDetailInfoViewController::getAirportTrendInfoRequest() {
    if (airportCode_.empty()) return;
    // The trends are asked for by calendar day, taken from the device clock at the moment of the
    // request, for example "2024-03-05".
    const std::string today = ns::DateFormatter("yyyy-MM-dd").stringFromDate(ns::Date::now());
    airport::invoke(airport::api(kTrendService, "API_AIRPORT_TRENDINFO"),
                    ns::Value::dictionary({{"airPort", airportCode_}, {"date", today}}),
                    self<AirportDetailInfoViewController>(), 2);
}

void AirportDetailInfoViewController::getStatusSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return airport::fetchFailed(r);
    // A successful reply without a dictionary stores nothing, so choosing the segment again sends
    // the request again.
    if (!detail_info_detail::holds(r.success())) return;
    realTimeInfoData_ = r.success();
    if (realTimeInfoView_) {
        realTimeInfoView_->reloadData(realTimeInfoData_);
    } else {
        realTimeInfoView_ = AirportRealTimeInfoView::createWithFrame(contentRect(), realTimeInfoData_);
        realTimeInfoView_->setBackgroundColor(view()->backgroundColor().value_or(ui::Color::clearColor()));
    }
    // A view that is already attached keeps its place among the subviews; adding it again would
    // bring it to the front.
    if (!realTimeInfoView_->superview()) view()->addSubview(realTimeInfoView_);
}

void AirportDetailInfoViewController::getAirportTrendInfoSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return airport::fetchFailed(r);
    if (!detail_info_detail::holds(r.success())) return;
    trendTimeInfoData_ = r.success();
    if (trendInfoView_)
        trendInfoView_->reloadData(trendTimeInfoData_);
    else
        trendInfoView_ = AirportTrendInfoView::createWithFrame(contentRect(), trendTimeInfoData_);
    if (!trendInfoView_->superview()) view()->addSubview(trendInfoView_);
}

void AirportDetailInfoViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    airport::startLoading(service);
}

void AirportDetailInfoViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
    if (!service) return;
    // The service type is compared with the same constants that were passed to airport::api(),
    // which is how one delegate tells its two calls apart.
    if (service->serviceType() == kTrendService)
        getAirportTrendInfoSuccess(service->data());
    else if (service->serviceType() == kStatusService)
        getStatusSuccess(service->data());
}

void AirportDetailInfoViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                  const ns::ErrorPtr&) {
    airport::endLoading(service);
    if (!service) return;
    if (service->serviceType() == kTrendService) ns::logDebug("API_AIRPORT_TRENDINFO failture\n");
    if (service->serviceType() == kStatusService) ns::logDebug("API_AIRPORT_STATUS failture\n");
}

void AirportDetailInfoViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    airport::endLoading(service);
}
