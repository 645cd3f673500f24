// The radar map's data side: the refresh cycle, the three requests and the
// merge of their replies into the planes.

#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "app/flightmap/FlightPathViewController.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/City.h"
#include "app/storage/CityHelper.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Clock.h"
#include "ns/Log.h"
#include "ns/StringFormat.h"

namespace flight_path_requests {
// The reply callbacks switch on these numbers as the service type, so a request sent under a new
// one does nothing on its return until it has a case there.
constexpr long kArea = 336, kPair = 337, kByNumber = 338;
const char* const kAreaName = "API_GETFLIGHTPATHBYREGIONRULER";
const char* const kPairName = "API_GETFLIGHTPATHBYSEGRULER";
const char* const kByNumberName = "API_GETFLIGHTPATHBYFLIGHTNORULER";

// Nil reads as empty text, so a missing key in a reply needs no check of its own.
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }
bool isNumber(double d) { return !std::isnan(d); }
// Anything but an array reads as an empty one, so callers can loop without a check. The reference
// points either to the shared empty array or into v, which must then outlive it.
const ns::Array& list(const ns::Value& v) {
    static const ns::Array empty;
    return v.isArray() ? v.asArray() : empty;
}
}  // namespace flight_path_requests

namespace fpr = flight_path_requests;

void FlightPathViewController::invoke(long api, const char* name, const ns::Value& params, long loadingType) {
    flightsearch::invoke(ns::Value::dictionary({{"API", api}, {"APIKey", name}}), params,
                         std::static_pointer_cast<FlightPathViewController>(shared_from_this()), loadingType);
}

// One turn of the refresh cycle. While a request by flight number is pending it does nothing at
// all, not even the clearing of stale planes. Otherwise it clears those first and then sends
// exactly one request: by city pair while the filter is on, by visible area if not.
void FlightPathViewController::updateRequest() {
    if (apiRequestingFlightNo) return;
    dropStalePlanes();
    if (radarMapStatusMgr && radarMapStatusMgr->isFilter())
        getFlightPathBySegRulerStartCity(startCity, endCity);
    else
        requestPathData();
}

void FlightPathViewController::requestPathData() {
    // The reply is asked for by two opposite corners, north-west as 1 and south-east as 2, each
    // half a span from the centre. A centre of latitude 30, longitude 120 with spans of 10 and 20
    // gives 35, 110 and 25, 130.
    const mk::CoordinateRegion r = mapView->region();
    const double west = r.center.longitude - r.span.longitudeDelta / 2, east = r.center.longitude + r.span.longitudeDelta / 2;
    const double north = r.center.latitude + r.span.latitudeDelta / 2, south = r.center.latitude - r.span.latitudeDelta / 2;
    invoke(fpr::kArea, fpr::kAreaName,
           ns::Value::dictionary({{"longitude1", ns::stringWithFormat("%f", west)},
                                  {"latitude1", ns::stringWithFormat("%f", north)},
                                  {"longitude2", ns::stringWithFormat("%f", east)},
                                  {"latitude2", ns::stringWithFormat("%f", south)}}),
           0);
}

void FlightPathViewController::getFlightPathBySegRulerStartCity(const std::shared_ptr<City>& start,
                                                                const std::shared_ptr<City>& end) {
    // A missing city, or a city without a code, is sent as empty text rather than holding the
    // request back.
    auto code = [](const std::shared_ptr<City>& c) { return c ? c->cityCode.value_or("") : std::string(); };
    invoke(fpr::kPair, fpr::kPairName,
           ns::Value::dictionary({{"deptAirportCode", code(start)}, {"destAirportCode", code(end)}}), 0);
}

// One such request runs at a time: a second call is dropped, not queued, until the first has
// ended.
void FlightPathViewController::requestPathDataByFlightNo(const std::string& flightNo) {
    if (apiRequestingFlightNo) return;
    // Without a network the entry shows its notice and never calls back.
    const bool sent = ZelRequestHandler::connectedToNetwork();
    invoke(fpr::kByNumber, fpr::kByNumberName, ns::Value::dictionary({{"flightNo", flightNo}}), 2);
    // The stored number does two jobs: it holds back updateRequest() and further calls here, and
    // it is what the reply is matched against. If it were set with nothing sent, no callback would
    // clear it and the refresh would stay stopped.
    if (sent) apiRequestingFlightNo = flightNo;
}

void FlightPathViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

// Finishing means only that a reply came in. Whether it is a success is checked by each handler
// with ServerReply.
void FlightPathViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    switch (service->serviceType()) {
        case fpr::kArea:
            getFlightPathSuccess(service->data());
            break;
        case fpr::kPair:
            getFlightPathBySegRulerSuccess(service->data());
            break;
        case fpr::kByNumber:
            getFlightPathByFlightNoSuccess(service->data());
            break;
        default:
            break;
    }
}

void FlightPathViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                           const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
    switch (service->serviceType()) {
        case fpr::kArea:
            ns::logDebug("%s failure\n", fpr::kAreaName);
            break;
        case fpr::kPair:
            ns::logDebug("%s failure\n", fpr::kPairName);
            break;
        case fpr::kByNumber:
            // Without this reset a failed request would block the refresh cycle and later searches
            // by number. The other two requests hold no state, so logging is enough for them.
            apiRequestingFlightNo.reset();
            ns::logDebug("%s failure\n", fpr::kByNumberName);
            break;
        default:
            break;
    }
}

void FlightPathViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    if (service->serviceType() == fpr::kByNumber) {
        // A cancelled request ends here and not in the failure callback, so the pending number has
        // to be cleared here too.
        apiRequestingFlightNo.reset();
        ns::logDebug("%s failure\n", fpr::kByNumberName);
    }
}

// Reduces a reply to what is new since the last one. Each flight's points are measured against its
// record in dictLastUpdateTime, and that record then moves on to the newest sample taken. The
// result must therefore be used: a second call with the same reply would find nothing new.
std::vector<FlightInfoPtr> FlightPathViewController::getFlightToUpdate(const ns::Array& flights) {
    std::vector<FlightInfoPtr> out;
    const double now = ns::Clock::mediaTime();
    for (const auto& flight : flights) {
        const std::string flightNo = fpr::text(flight["flightNo"]);
        const bool sub = flight["isSub"].boolValue();
        PlanPosInfoPtr rec = dictLastUpdateTime.count(flightNo) ? dictLastUpdateTime[flightNo] : nullptr;
        const bool oldFlag = rec && rec->isSub;
        std::vector<FlightPosInfoPtr> fresh;
        // Stamped even when the flight brings no new position, so a plane that is still reported
        // does not go stale.
        lastSeen_[flightNo] = now;
        for (const auto& point : fpr::list(flight["planePositionList"])) {
            // With no record the limit is 0, so a point without a time is passed over. With a
            // record at 1000, the times 900, 2000, 1500, 3000 yield 2000 and 3000: 900 fails here,
            // 1500 fails against the last sample taken.
            if (point["time"].longLongValue() <= (rec ? rec->time : 0)) continue;
            auto sample = FlightPosInfo::flightPosInfoWithDict(point);
            if (!fpr::isNumber(sample->latitude) || !fpr::isNumber(sample->longitude)) continue;
            // The record follows the newest sample taken, so a sample is never queued twice.
            if (!fresh.empty() && sample->time <= fresh.back()->time) continue;
            fresh.push_back(sample);
        }
        // A flight gets its record only with its first usable sample, so one that has sent no
        // position remains unknown.
        if (!fresh.empty()) {
            if (!rec) rec = dictLastUpdateTime[flightNo] = PlanPosInfo::create();
            rec->updateTime(fresh.back()->time, fresh.back()->latitude, fresh.back()->longitude, sub);
        }
        if (fresh.empty() && !(rec && rec->isSub != oldFlag)) continue;
        auto info = FlightInfo::create();
        info->flightNo = flightNo;
        info->deptCityCode = fpr::text(flight["deptCityCode"]);
        info->destCityCode = fpr::text(flight["destCityCode"]);
        info->isSub = sub;
        info->planePositionList = std::move(fresh);
        out.push_back(info);
    }
    ns::logDebug("flights in reply %zu, with new positions %zu\n", flights.size(), out.size());
    return out;
}

// Merges the records into the planes' data and leaves the map alone. A known plane gets the
// samples at the end of its queue, and an unknown flight becomes a new plane. Only the new planes
// are returned: airportFilter() puts them on the map itself, while getFlightPathSuccess() calls
// updatePlans() afterwards.
std::vector<FlightPosMovingAnnotationPtr> FlightPathViewController::updateFlightAnnotationDataOnly(
    const std::vector<FlightInfoPtr>& records) {
    std::vector<FlightPosMovingAnnotationPtr> created;
    for (const auto& r : records) {
        auto it = dictAnnotations.find(r->flightNo);
        if (it != dictAnnotations.end()) {
            const auto& plane = it->second;
            const cl::LocationCoordinate2D c = plane->coordinate();
            // A plane without a valid position is given up together with its time record. If the
            // record stayed, samples up to its time would be refused when the flight is built anew
            // from a later reply.
            if (std::isnan(c.latitude) || std::isnan(c.longitude)) {
                dictLastUpdateTime.erase(r->flightNo);
                dictAnnotations.erase(it);
                continue;
            }
            auto& queue = plane->flightInfo->planePositionList;
            queue.insert(queue.end(), r->planePositionList.begin(), r->planePositionList.end());
            // The flag takes part in choosing the picture, so the icon is redone only when it
            // changes.
            if (plane->flightInfo->isSub != r->isSub) {
                plane->flightInfo->isSub = r->isSub;
                plane->updatePlanIcon();
            }
        } else if (!r->planePositionList.empty()) {
            auto plane = FlightPosMovingAnnotation::create();
            plane->setAdeleage(std::static_pointer_cast<FlightPathViewController>(shared_from_this()));
            // The record itself becomes the plane's flight info, so later replies append to this
            // same queue. The plane starts at the first sample, which is why a record without
            // samples makes no plane.
            plane->flightInfo = r;
            plane->isnew = true;
            plane->setCoordinate(r->planePositionList.front()->coordinate());
            dictAnnotations[r->flightNo] = plane;
            created.push_back(plane);
        }
    }
    ns::logDebug("new planes %zu\n", created.size());
    return created;
}

// Clears a flight from the map view and from all three tables. Because the time record goes too, a
// flight that turns up again starts as a new one.
void FlightPathViewController::forgetPlane(const std::string& flightNo) {
    auto it = dictAnnotations.find(flightNo);
    if (it != dictAnnotations.end()) {
        mapView->removeAnnotation(it->second);
        dictAnnotations.erase(it);
    }
    dictLastUpdateTime.erase(flightNo);
    lastSeen_.erase(flightNo);
}

void FlightPathViewController::dropStalePlanes() {
    const double now = ns::Clock::mediaTime();
    std::unordered_set<const FlightPosMovingAnnotation*> filtered;
    if (aryFilter)
        for (const auto& p : *aryFilter) filtered.insert(p.get());
    // Collected first and removed afterwards, because forgetPlane() erases from lastSeen_, the
    // table this loop walks through.
    std::vector<std::string> stale;
    for (const auto& [flightNo, seen] : lastSeen_) {
        if (now - seen <= kStalePlaneSeconds) continue;
        auto it = dictAnnotations.find(flightNo);
        // The selected plane and those of the current filter stay however old they are. A flight
        // that has no plane has nothing to protect, so its leftover records are cleared as well.
        const bool kept = it != dictAnnotations.end() &&
                          (it->second == selectedAnnotation || filtered.count(it->second.get()));
        if (!kept) stale.push_back(flightNo);
    }
    for (const auto& flightNo : stale) forgetPlane(flightNo);
}

// The map's own refreshes come again shortly: one that is no success only
// keeps the planes as they are.
void FlightPathViewController::getFlightPathSuccess(const ns::Value& data) {
    const ServerReply r(data);
    if (!r.succeeded()) return;
    const ns::Value& list = r.success()["planePathList"];
    // This counts the flights in the reply, not the planes held: planes missing from it stay until
    // they are stale. A reply without a list sets the count to 0 and leaves the planes untouched.
    setPlansCount(static_cast<int>(fpr::list(list).size()));
    if (!list.isArray()) return;
    updateFlightAnnotationDataOnly(getFlightToUpdate(list.asArray()));
    updatePlans();
    // The flag makes sure that only the first successful reply starts the animator, as this code
    // runs again on each refresh.
    if (!animator->started) {
        animator->startAnimating();
        animator->started = true;
    }
}

// An unsuccessful reply leaves the former filter, its count and the map as they were. An empty
// list still counts as a success: the filter becomes empty and the map loses all its annotations.
void FlightPathViewController::getFlightPathBySegRulerSuccess(const ns::Value& data) {
    const ServerReply r(data);
    if (!r.succeeded()) return;
    const ns::Array& list = fpr::list(r.success()["planePathList"]);
    setFilterPlansCount(static_cast<int>(list.size()));
    radarMapStatusMgr->setFilterStatus(true);
    airportFilter(list);
}

void FlightPathViewController::airportFilter(const ns::Array& flights) {
    // This has to come before the lookup below, so that planes made from this very reply are found
    // in dictAnnotations.
    addAnnotationsToMap(updateFlightAnnotationDataOnly(getFlightToUpdate(flights)));
    std::vector<FlightPosMovingAnnotationPtr> filter;
    // Goes through the whole reply and not just the updated records, since a flight without news
    // belongs to the filter too. Flights that have no plane yet are left out.
    for (const auto& f : flights) {
        auto it = dictAnnotations.find(fpr::text(f["flightNo"]));
        if (it != dictAnnotations.end()) filter.push_back(it->second);
    }
    aryFilter = std::move(filter);
    // A set, so that thousands of planes are not searched once each.
    std::unordered_set<const mk::Annotation*> keep;
    for (const auto& p : *aryFilter) keep.insert(p.get());
    // Works on a copy of the list, since the loop removes annotations from the map. Whatever is
    // not in the filter goes, other kinds of annotation included, but the planes themselves stay
    // in dictAnnotations.
    auto all = mapView->annotations();
    for (const auto& a : all)
        if (!keep.count(a.get())) mapView->removeAnnotation(a);
}

// Each way out clears the pending number, which lets the refresh cycle go on. A refused request
// and an error inside a successful reply both show an alert and change no plane.
void FlightPathViewController::getFlightPathByFlightNoSuccess(const ns::Value& data) {
    const ServerReply r(data);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string("提示"), r.message("航线获取失败"), {}, std::string("确定"));
        apiRequestingFlightNo.reset();
        return;
    }
    const ns::Value& pdata = r.success();
    if (!pdata["error"].isNil()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string("提示"), fpr::text(pdata["error"]), {}, std::string("确定"));
        apiRequestingFlightNo.reset();
        return;
    }
    // A reply for another number than the pending one is dropped without a notice. The number is
    // cleared only after this comparison.
    if (apiRequestingFlightNo && fpr::text(pdata["flightNo"]) == *apiRequestingFlightNo) {
        radarMapStatusMgr->setAirlineInfo(pdata);
        radarMapStatusMgr->switchRadarStatus(2);
        radarMapStatusMgr->setAirlineInfoPosData(pdata);
        setAirlinePathAndAnnotationNew(pdata);
    }
    apiRequestingFlightNo.reset();
}

void FlightPathViewController::addCoordinateToHistory(std::vector<cl::LocationCoordinate2D>& history,
                                                      const ns::Value& point) {
    history.push_back({flightPosDegrees(point["latitude"]), flightPosDegrees(point["longitude"])});
}

// Splits a flight's path into samples still to be flown and points already passed, which become
// the drawn history. How it splits depends on whether the flight has a time record.
void FlightPathViewController::makeFlightPosPath(std::vector<FlightPosInfoPtr>& toFly,
                                                 std::vector<cl::LocationCoordinate2D>& history,
                                                 const ns::Value& pdata) {
    const std::string flightNo = fpr::text(pdata["flightNo"]);
    const ns::Array& path = fpr::list(pdata["flightPath"]);
    auto rec = dictLastUpdateTime.find(flightNo);
    if (rec != dictLastUpdateTime.end()) {
        const std::int64_t lastTime = rec->second->time;
        auto plane = dictAnnotations.find(flightNo);
        // Stays 0 when there is no plane or no flight info, and the record's time then marks the
        // end of the history.
        const std::int64_t cur =
            plane != dictAnnotations.end() && plane->second->flightInfo ? plane->second->flightInfo->curentPosTime() : 0;
        for (const auto& point : path) {
            auto sample = FlightPosInfo::flightPosInfoWithDict(point);
            if (!fpr::isNumber(sample->latitude) || !fpr::isNumber(sample->longitude)) continue;
            // With a record at 5000 and the plane at 3000, points up to 3000 are history and 6000
            // is to be flown. A point at 4000 goes to neither: it was accepted earlier and the
            // plane has yet to reach it.
            if (sample->time > lastTime)
                toFly.push_back(sample);
            else if (sample->time <= (cur != 0 ? cur : lastTime))
                history.push_back(sample->coordinate());
        }
        return;
    }
    // Without a record the last two points form the first leg and the earlier ones the history: of
    // five points, 0 to 2 are history and 3 and 4 are flown. A single point only places the plane,
    // and an empty path leaves both lists empty.
    if (path.size() >= 2) {
        toFly.push_back(FlightPosInfo::flightPosInfoWithDict(path[path.size() - 2]));
        toFly.push_back(FlightPosInfo::flightPosInfoWithDict(path[path.size() - 1]));
        for (std::size_t i = 0; i + 2 < path.size(); ++i) addCoordinateToHistory(history, path[i]);
    } else if (path.size() == 1) {
        toFly.push_back(FlightPosInfo::flightPosInfoWithDict(path[0]));
    }
}

// Makes the requested flight the selected plane, using the one already held or building a new one,
// and then draws its track.
void FlightPathViewController::setAirlinePathAndAnnotationNew(const ns::Value& pdata) {
    std::vector<FlightPosInfoPtr> toFly;
    std::vector<cl::LocationCoordinate2D> history;
    // Runs before the queue is extended, because the split reads the plane's current time and its
    // record.
    makeFlightPosPath(toFly, history, pdata);
    const bool flag = pdata["isSub"].boolValue();
    const std::string flightNo = fpr::text(pdata["flightNo"]);
    FlightPosMovingAnnotationPtr plane;
    bool known = false;
    if (auto it = dictAnnotations.find(flightNo); it != dictAnnotations.end()) {
        plane = it->second;
        known = true;
        plane->selected = true;
        auto& queue = plane->flightInfo->planePositionList;
        queue.insert(queue.end(), toFly.begin(), toFly.end());
        if (plane->flightInfo->isSub != flag) {
            plane->flightInfo->isSub = flag;
            plane->updatePlanIcon();
        }
    } else {
        auto info = FlightInfo::create();
        info->flightNo = flightNo;
        info->deptCityCode = fpr::text(pdata["departureAirport"]);
        info->destCityCode = fpr::text(pdata["arrivalAirport"]);
        info->isSub = flag;
        info->planePositionList = toFly;
        plane = FlightPosMovingAnnotation::create();
        plane->setAdeleage(std::static_pointer_cast<FlightPathViewController>(shared_from_this()));
        plane->flightInfo = info;
        plane->isnew = true;
        plane->selected = true;
        if (!toFly.empty()) {
            plane->setCoordinate(toFly.front()->coordinate());
        } else {
            // With no position at all, the plane is placed at the location found for its departure
            // code.
            CityLocation l = CityHelper().findLocationByCode(info->deptCityCode);
            plane->setCoordinate({l.latitude, l.longitude});
        }
    }
    dictAnnotations[flightNo] = plane;
    addAnnotationToMap(plane);
    plane->historyCoordinate = history;
    // deselectPlan() is called while selectedAnnotation still holds the former plane. The new one
    // must be in place before drawLineToCoordinate() below, which extends the track of the
    // selected plane.
    if (plane != selectedAnnotation) {
        deselectPlan();
        selectedAnnotation = plane;
    }
    selectedAnnotation->selected = true;
    updatDeptDestAnnotation();
    // A known plane may still show its unselected picture. A new one gets its picture when it
    // takes up its first leg.
    if (known) plane->updatePlanIcon();
    drawLineToCoordinate(plane->coordinate());
    // The flag is up only during this call, so whatever the map calls back meanwhile can tell this
    // selection from one made on the map.
    selectingItself_ = true;
    mapView->selectAnnotation(plane, false);
    selectingItself_ = false;
}
