/*
 * Runs the start-up exchange: startUp() builds the parameters from stored stamps and position, and
 * the data source's block brings the reply to handleStartUp(). That method stores switches and
 * stamps in the user defaults and hands the row lists to background tasks. A stamp and its rows
 * must stay in step, because the next call's parameters are taken from that stamp. The logo map is
 * read back from the airline table at the end, whatever the outcome.
 */
#include "app/services/StartUpManager.h"

#include "app/services/StartUpRequest.h"
#include "app/storage/AirLineHelper.h"
#include "app/storage/AirlineIconMap.h"
#include "app/storage/CityHelper.h"
#include "ns/Dispatch.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(StartUpManager)

namespace start_up_manager_detail {

ns::Value stored(const char* key) {
    ns::Value v = ns::UserDefaults::standardUserDefaults()->objectForKey(key);
    return v.isNil() ? ns::Value() : v;
}

// Writes one table's rows on the global queue, from the task's own copy of
// the reply's list, and stores the list's stamp on the main thread once
// every row is in (an empty list included).
template <class List, class Write>
void writeRowsThenStamp(List rows, ns::Value stamp, const char* key, Write write) {
    // The task outlives this call, so rows and stamp are moved into it. The key is captured as a
    // bare pointer and must therefore point to text that lives as long as the program, as the
    // class constants do.
    ns::dispatchAsync(ns::globalQueue(), [rows = std::move(rows), stamp = std::move(stamp), key, write] {
        // Starts as false, so a write that never reports success leaves the old stamp in place.
        bool allWritten = false;
        write(rows, &allWritten);
        // A nil stamp is how the caller asks for rows to be written without moving the stamp, as
        // it does for a cut list.
        if (!allWritten || stamp.isNil()) return;
        ns::dispatchAsync(ns::mainQueue(), [stamp, key] {
            auto defaults = ns::UserDefaults::standardUserDefaults();
            defaults->setObject(stamp, key);
            defaults->synchronize();
        });
    });
}

}  // namespace start_up_manager_detail

std::shared_ptr<StartUpManager> StartUpManager::shareStartUpInstance() {
    return ns::sharedInstance<StartUpManager>([] { return StartUpManager::create(); });
}

ns::Value StartUpManager::getAirportTimeStamp() { return start_up_manager_detail::stored(kAirportStampKey); }
ns::Value StartUpManager::getAircorpTimeStamp() { return start_up_manager_detail::stored(kAircorpStampKey); }
ns::Value StartUpManager::getLatitute() { return start_up_manager_detail::stored("latitude"); }
ns::Value StartUpManager::getLongitute() { return start_up_manager_detail::stored("longitude"); }

// Each stamp has two sources: the stored one wins, and without it the largest one found in the
// table is used. If that is missing or empty too, the parameter is left out altogether.
ns::Value StartUpManager::startUpParameters() const {
    ns::Value params = ns::Value::emptyDictionary();
    if (ns::Value stamp = getAircorpTimeStamp(); !stamp.isNil()) {
        params.set("aircorpTimeStamp", stamp);
    } else if (auto largest = AirLineHelper().queryLargestTimeStamp(); largest && !largest->empty()) {
        params.set("aircorpTimeStamp", *largest);
    }
    if (ns::Value stamp = getAirportTimeStamp(); !stamp.isNil()) {
        params.set("airportTimeStamp", stamp);
    } else if (auto largest = CityHelper().queryMaximumModifyTime(); largest && !largest->empty()) {
        params.set("airportTimeStamp", *largest);
    }
    ns::Value lat = getLatitute(), lon = getLongitute();
    // The position is sent even when unknown, as a single space; "y" carries the latitude and "x"
    // the longitude.
    params.set("y", lat.isNil() ? ns::Value(" ") : lat);
    params.set("x", lon.isNil() ? ns::Value(" ") : lon);
    return params;
}

void StartUpManager::startUp() {
    auto request = StartUpRequest::create();
    request->setInputData(startUpParameters());
    dataSource_ = StartUpDataSource::create();
    // The manager owns the data source, which owns the block, so a strong pointer in the block
    // would close a cycle and keep all three alive.
    std::weak_ptr<StartUpManager> weak = self<StartUpManager>();
    dataSource_->getStartUpInfo(request,
                                [weak](const std::shared_ptr<BaseResponse>& response, const std::optional<ns::Error>&) {
                                    if (auto manager = weak.lock()) manager->handleStartUp(response);
                                });
}

// A failure arrives here with no response: the cast gives null, the model is cleared, nothing is
// stored, and only the logo map is rebuilt.
void StartUpManager::handleStartUp(const std::shared_ptr<BaseResponse>& response) {
    namespace d = start_up_manager_detail;
    startUpResponse_ = std::dynamic_pointer_cast<StartUpResponse>(response);
    startUpModel_ = startUpResponse_ ? startUpResponse_->startUpModel : nullptr;
    if (startUpModel_ && startUpModel_->baseDataMap) {
        const auto& base = *startUpModel_->baseDataMap;
        auto defaults = ns::UserDefaults::standardUserDefaults();
        // A stamp without its list has nothing to wait for.
        if (!base.aircorpArray && !base.lastModifyTimeAircorp.isNil())
            defaults->setObject(base.lastModifyTimeAircorp, kAircorpStampKey);
        if (!base.airportArray && !base.lastModifyTimeAirport.isNil())
            defaults->setObject(base.lastModifyTimeAirport, kAirportStampKey);
        // Each task gets its own copy: a later reply replaces the model.
        // A cut list keeps the old stamp, so that its rest comes again.
        if (base.aircorpArray)
            d::writeRowsThenStamp(*base.aircorpArray, base.aircorpsCut ? ns::Value() : base.lastModifyTimeAircorp,
                                  kAircorpStampKey,
                                  [](const auto& rows, bool* all) { AirLineHelper().updateAirlineArray(rows, all); });
        // Same rule as for the airlines, but in a task of its own, so one table's failed write
        // does not hold back the other's stamp.
        if (base.airportArray)
            d::writeRowsThenStamp(*base.airportArray, base.airportsCut ? ns::Value() : base.lastModifyTimeAirport,
                                  kAirportStampKey,
                                  [](const auto& rows, bool* all) { CityHelper().updateAirports(rows, all); });
        // A switch that the reply lacks is skipped, so its previously stored value stays in force.
        if (const auto& config = startUpModel_->configMap) {
            if (!config->zelFordSwitch.isNil()) {
                defaults->setObject(config->zelFordSwitch, "zelFordSwitch");
                defaults->synchronize();
            }
            if (!config->proFordSwitch.isNil()) {
                defaults->setObject(config->proFordSwitch, "proFordSwitch");
                defaults->synchronize();
            }
        }
        defaults->synchronize();
    }
    // Reads the table as it stands now; the row tasks started above may not have finished.
    getAirlineIconUrl();
}

void StartUpManager::getAirlineIconUrl() {
    ns::Value map = ns::Value::emptyDictionary();
    if (auto rows = AirLineHelper().queryAll()) {
        for (const auto& row : *rows) {
            // Rows without a code or with no logo address get no entry. If two rows share a code,
            // the later one wins.
            if (!row || !row->code || !row->iconUrl || row->iconUrl->empty()) continue;
            map.set(*row->code, *row->iconUrl);
        }
    }
    // The whole map is replaced, so a logo gone from the table also leaves the map; a failed query
    // leaves it empty.
    AirlineIconMap::sharedInstance()->replace(std::move(map));
}
