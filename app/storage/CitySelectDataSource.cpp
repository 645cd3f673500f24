/*
 * Turns a server reply's city list into City records and writes them through CityHelper.
 * saveCityToDB takes the list and its stamp out of the reply and hands them to a background queue.
 * There saveData sorts the records into new and known codes, writes each group as one batch, and
 * goes to the main queue for the stamp and the listeners.
 */
#include "app/storage/CitySelectDataSource.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/storage/CityHelper.h"
#include "ns/Date.h"
#include "ns/Dispatch.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(CitySelectDataSource)

namespace city_select_detail {

// A string as it is, a number as its decimal text; none otherwise.
std::optional<std::string> textOf(const ns::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.stringValue();
    return std::nullopt;
}

std::shared_ptr<City> cityFromEntry(const ns::Value& entry, const std::string& now) {
    auto city = City::create();
    city->cityCode = textOf(entry["citycode"]);
    city->cNbabla = textOf(entry["cnbabla"]);
    city->cityName = textOf(entry["cityname"]);
    city->type = textOf(entry["type"]);
    city->isUse = entry["isuse"].intValue();
    city->summary = textOf(entry["summary"]);
    city->iscivil = entry["iscivil"].intValue();
    city->x = textOf(entry["x"]);
    city->y = textOf(entry["y"]);
    city->enname = textOf(entry["enname"]);
    city->modifyTime = now;
    city->cityMiniName = std::string();
    city->county = std::string();
    city->province = std::string();
    city->scale = std::string();
    return city;
}

}  // namespace city_select_detail

std::shared_ptr<CitySelectDataSource> CitySelectDataSource::getSharedInstance() {
    return ns::sharedInstance<CitySelectDataSource>([] { return CitySelectDataSource::create(); });
}

void CitySelectDataSource::saveCityToDB(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    ns::Value cities = pdata["pairportarray"];
    std::optional<std::string> stamp;
    // A value of another kind leaves stamp empty, and storing an empty stamp changes nothing.
    if (pdata["patimestamp"].isNumber() || pdata["patimestamp"].isString()) stamp = pdata["patimestamp"].stringValue();
    // The strong reference keeps the object alive until the save has run.
    auto self = this->self<CitySelectDataSource>();
    ns::dispatchAsync(ns::globalQueue(),
                      [self, cities = std::move(cities), stamp = std::move(stamp)] { self->saveData(cities, stamp); });
}

void CitySelectDataSource::saveData(const ns::Value& cities, const std::optional<std::string>& stamp) {
    // Taken once, so the records of one list all carry the same modifyTime.
    const std::string now = ns::Value(ns::Date::now()).description();
    CityHelper helper;
    CityHelper::CityList fresh, known;
    for (const auto& entry : cities.asArray()) {
        auto city = city_select_detail::cityFromEntry(entry, now);
        (helper.isAirportExist(city->cityCode.value_or("")) ? known : fresh).push_back(std::move(city));
    }
    // Both results are taken before they are combined, so a failed insert batch does not keep the
    // known codes from being written.
    const bool inserted = helper.insertAirports(fresh);
    const bool updated = helper.updateAirports(known);
    auto self = this->self<CitySelectDataSource>();
    // stamp can go by reference because dispatchSync returns only after the block has run.
    ns::dispatchSync(ns::mainQueue(), [self, committed = inserted && updated, &stamp] {
        if (committed) CityHelper::setUpdateCityListTimeStamp(stamp);
        self->refresh();
    });
}

void CitySelectDataSource::refresh() { refreshListeners(ns::Value()); }
