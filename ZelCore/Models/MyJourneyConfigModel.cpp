/*
 * Copies the journey summary out of a reply's data and builds one ActivityInfo for each usable
 * entry of activityList. The single values go through asItComes straight into their setters. The
 * journeys are taken apart, since an entry wraps the journey itself and keeps its future mark and
 * its services text beside it.
 */
#include "ZelCore/Models/MyJourneyConfigModel.h"

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(MyJourneyConfigModel, [](auto& c) {
    c.property("status", &MyJourneyConfigModel::status, &MyJourneyConfigModel::setStatus);
    c.property("totalMilage", &MyJourneyConfigModel::totalMilage, &MyJourneyConfigModel::setTotalMilage);
    c.property("totalFlyTime", &MyJourneyConfigModel::totalFlyTime, &MyJourneyConfigModel::setTotalFlyTime);
    c.property("totalFlyCount", &MyJourneyConfigModel::totalFlyCount, &MyJourneyConfigModel::setTotalFlyCount);
    c.property("airlineCodes", &MyJourneyConfigModel::airlineCodes, &MyJourneyConfigModel::setAirlineCodes);
    c.property("years", &MyJourneyConfigModel::years, &MyJourneyConfigModel::setYears);
    c.property("activityInfoArray", &MyJourneyConfigModel::activityInfoArray,
               &MyJourneyConfigModel::setActivityInfoArray);
    c.property("maxModifyTimeStamp", &MyJourneyConfigModel::maxModifyTimeStamp,
               &MyJourneyConfigModel::setMaxModifyTimeStamp);
    c.property("minFlightTimeStamp", &MyJourneyConfigModel::minFlightTimeStamp,
               &MyJourneyConfigModel::setMinFlightTimeStamp);
    c.property("deptCountMap", &MyJourneyConfigModel::deptCountMap, &MyJourneyConfigModel::setDeptCountMap);
    c.property("airlineCountMap", &MyJourneyConfigModel::airlineCountMap, &MyJourneyConfigModel::setAirlineCountMap);
    c.property("desc", &MyJourneyConfigModel::desc, &MyJourneyConfigModel::setDesc);
    c.property("descShare", &MyJourneyConfigModel::descShare, &MyJourneyConfigModel::setDescShare);
    c.property("percent", &MyJourneyConfigModel::percent, &MyJourneyConfigModel::setPercent);
})

std::shared_ptr<MyJourneyConfigModel> MyJourneyConfigModel::createWithData(const ns::Value& data) {
    auto m = create();
    m->initWithData(data);
    return m;
}

void MyJourneyConfigModel::initWithData(const ns::Value& d) {
    using reply_values::asItComes;
    setStatus(asItComes(d["status"]));
    // The reply key is totalMileage while the property is totalMilage; a change to one spelling
    // must leave the other alone.
    setTotalMilage(asItComes(d["totalMileage"]));
    setTotalFlyTime(asItComes(d["totalFlyTime"]));
    setTotalFlyCount(asItComes(d["totalFlyCount"]));
    setAirlineCodes(asItComes(d["airlineCodes"]));
    setYears(asItComes(d["years"]));

    std::vector<std::shared_ptr<ActivityInfo>> journeys;
    for (const ns::Value& entry : d["activityList"].asArray()) {
        const ns::Value& info = entry["activityInfo"];
        // An entry without activityInfo gives no journey, so the result can be shorter than
        // activityList: three entries, one of them without it, give two journeys.
        if (info.isNil()) continue;
        auto journey = ActivityInfo::createWithData(info);
        // isFuture sits beside activityInfo in the entry, not inside it, so it is set by hand once
        // the journey exists.
        journey->setIsFuture(entry["isFuture"].intValue());
        // Kept in the form the journey table stores and ActivityInfo decodes.
        const ns::Value& services = entry["templateService"];
        // A value that is not text is skipped, and the journey keeps what createWithData left
        // there.
        if (services.isString()) journey->setTemplateService(ActivityInfo::encodeTemplateService(services.asString()));
        journeys.push_back(std::move(journey));
    }
    setActivityInfoArray(std::move(journeys));

    setMaxModifyTimeStamp(asItComes(d["maxModifyTimeStamp"]));
    setMinFlightTimeStamp(asItComes(d["minFlightTimeStamp"]));
    setDeptCountMap(asItComes(d["deptCountMap"]));
    setAirlineCountMap(asItComes(d["airlineCountMap"]));
    setDesc(asItComes(d["desc"]));
    setDescShare(asItComes(d["descShare"]));
    setPercent(asItComes(d["percent"]));
}
