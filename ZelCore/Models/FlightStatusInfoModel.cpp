/*
 * Turns one flight of a status reply into a FlightStatusInfoModel, for two reply shapes that name
 * the same facts differently. The table kTextFields pairs a setter with its member name in either
 * shape, and both initializers walk it; readScalars serves both as well. City codes, hints and
 * stops are read from the current shape only. A second table, kStopFields, fills the records of
 * the stop list, which are of the same class as the flight. Apart from the hints, texts pass
 * through reply_values::textOrEmpty, so a missing member overwrites its field with "".
 */
#include "ZelCore/Models/FlightStatusInfoModel.h"

#include <utility>

#include "ZelCore/Models/ReplyValues.h"

// These are the names of the model's properties, not of the reply's members: a number that arrives
// as "pflycode" is still found under "flightNo". A field added to the class needs its own line
// here.
ZEL_DEFINE_CLASS(FlightStatusInfoModel, [](auto& c) {
    c.property("flightNo", &FlightStatusInfoModel::flightNo, &FlightStatusInfoModel::setFlightNo);
    c.property("airlineName", &FlightStatusInfoModel::airlineName, &FlightStatusInfoModel::setAirlineName);
    c.property("airlineCode", &FlightStatusInfoModel::airlineCode, &FlightStatusInfoModel::setAirlineCode);
    c.property("flightStatus", &FlightStatusInfoModel::flightStatus, &FlightStatusInfoModel::setFlightStatus);
    c.property("flightSubStatus", &FlightStatusInfoModel::flightSubStatus, &FlightStatusInfoModel::setFlightSubStatus);
    c.property("deptCity", &FlightStatusInfoModel::deptCity, &FlightStatusInfoModel::setDeptCity);
    c.property("destCity", &FlightStatusInfoModel::destCity, &FlightStatusInfoModel::setDestCity);
    c.property("deptAirportName", &FlightStatusInfoModel::deptAirportName, &FlightStatusInfoModel::setDeptAirportName);
    c.property("destAirportName", &FlightStatusInfoModel::destAirportName, &FlightStatusInfoModel::setDestAirportName);
    c.property("deptCityCode", &FlightStatusInfoModel::deptCityCode, &FlightStatusInfoModel::setDeptCityCode);
    c.property("destCityCode", &FlightStatusInfoModel::destCityCode, &FlightStatusInfoModel::setDestCityCode);
    c.property("std", &FlightStatusInfoModel::std, &FlightStatusInfoModel::setStd);
    c.property("sta", &FlightStatusInfoModel::sta, &FlightStatusInfoModel::setSta);
    c.property("deptFlightDate", &FlightStatusInfoModel::deptFlightDate, &FlightStatusInfoModel::setDeptFlightDate);
    c.property("destFlightDate", &FlightStatusInfoModel::destFlightDate, &FlightStatusInfoModel::setDestFlightDate);
    c.property("actualDeptDate", &FlightStatusInfoModel::actualDeptDate, &FlightStatusInfoModel::setActualDeptDate);
    c.property("actualDestDate", &FlightStatusInfoModel::actualDestDate, &FlightStatusInfoModel::setActualDestDate);
    c.property("estimateDeptDate", &FlightStatusInfoModel::estimateDeptDate,
               &FlightStatusInfoModel::setEstimateDeptDate);
    c.property("estimateDestDate", &FlightStatusInfoModel::estimateDestDate,
               &FlightStatusInfoModel::setEstimateDestDate);
    c.property("deptTimeZone", &FlightStatusInfoModel::deptTimeZone, &FlightStatusInfoModel::setDeptTimeZone);
    c.property("destTimeZone", &FlightStatusInfoModel::destTimeZone, &FlightStatusInfoModel::setDestTimeZone);
    c.property("etd", &FlightStatusInfoModel::etd, &FlightStatusInfoModel::setEtd);
    c.property("eta", &FlightStatusInfoModel::eta, &FlightStatusInfoModel::setEta);
    c.property("atd", &FlightStatusInfoModel::atd, &FlightStatusInfoModel::setAtd);
    c.property("ata", &FlightStatusInfoModel::ata, &FlightStatusInfoModel::setAta);
    c.property("deptGate", &FlightStatusInfoModel::deptGate, &FlightStatusInfoModel::setDeptGate);
    c.property("landPos", &FlightStatusInfoModel::landPos, &FlightStatusInfoModel::setLandPos);
    c.property("destExit", &FlightStatusInfoModel::destExit, &FlightStatusInfoModel::setDestExit);
    c.property("deptTerminal", &FlightStatusInfoModel::deptTerminal, &FlightStatusInfoModel::setDeptTerminal);
    c.property("destTerminal", &FlightStatusInfoModel::destTerminal, &FlightStatusInfoModel::setDestTerminal);
    c.property("carousel", &FlightStatusInfoModel::carousel, &FlightStatusInfoModel::setCarousel);
    c.property("ckiCounter", &FlightStatusInfoModel::ckiCounter, &FlightStatusInfoModel::setCkiCounter);
    c.property("preFlightNo", &FlightStatusInfoModel::preFlightNo, &FlightStatusInfoModel::setPreFlightNo);
    c.property("preFlightStatus", &FlightStatusInfoModel::preFlightStatus, &FlightStatusInfoModel::setPreFlightStatus);
    c.property("preFlightFlag", &FlightStatusInfoModel::preFlightFlag, &FlightStatusInfoModel::setPreFlightFlag);
    c.property("preFlightStatusDesc", &FlightStatusInfoModel::preFlightStatusDesc,
               &FlightStatusInfoModel::setPreFlightStatusDesc);
    c.property("deptTemp", &FlightStatusInfoModel::deptTemp, &FlightStatusInfoModel::setDeptTemp);
    c.property("destTemp", &FlightStatusInfoModel::destTemp, &FlightStatusInfoModel::setDestTemp);
    c.property("deptWeather", &FlightStatusInfoModel::deptWeather, &FlightStatusInfoModel::setDeptWeather);
    c.property("destWeather", &FlightStatusInfoModel::destWeather, &FlightStatusInfoModel::setDestWeather);
    c.property("planeType", &FlightStatusInfoModel::planeType, &FlightStatusInfoModel::setPlaneType);
    c.property("hostAirline", &FlightStatusInfoModel::hostAirline, &FlightStatusInfoModel::setHostAirline);
    c.property("flyTimeDesc", &FlightStatusInfoModel::flyTimeDesc, &FlightStatusInfoModel::setFlyTimeDesc);
    c.property("flyDistanceDesc", &FlightStatusInfoModel::flyDistanceDesc, &FlightStatusInfoModel::setFlyDistanceDesc);
    c.property("flyTime", &FlightStatusInfoModel::flyTime, &FlightStatusInfoModel::setFlyTime);
    c.property("flyDistance", &FlightStatusInfoModel::flyDistance, &FlightStatusInfoModel::setFlyDistance);
    c.property("distanceDesc", &FlightStatusInfoModel::distanceDesc, &FlightStatusInfoModel::setDistanceDesc);
    c.property("planeAge", &FlightStatusInfoModel::planeAge, &FlightStatusInfoModel::setPlaneAge);
    c.property("planeRegNo", &FlightStatusInfoModel::planeRegNo, &FlightStatusInfoModel::setPlaneRegNo);
    c.property("preDeptCity", &FlightStatusInfoModel::preDeptCity, &FlightStatusInfoModel::setPreDeptCity);
    c.property("preDestCity", &FlightStatusInfoModel::preDestCity, &FlightStatusInfoModel::setPreDestCity);
    // The three hint properties come from two reply members: "hintTitle" fills the first, and
    // "hintContent" fills one of the other two, depending on its kind.
    c.property("hintTitleArray", &FlightStatusInfoModel::hintTitleArray, &FlightStatusInfoModel::setHintTitleArray);
    c.property("hintContentArray", &FlightStatusInfoModel::hintContentArray,
               &FlightStatusInfoModel::setHintContentArray);
    c.property("hintContentString", &FlightStatusInfoModel::hintContentString,
               &FlightStatusInfoModel::setHintContentString);
    c.property("flyRatio", &FlightStatusInfoModel::flyRatio, &FlightStatusInfoModel::setFlyRatio);
    c.property("msgTitle", &FlightStatusInfoModel::msgTitle, &FlightStatusInfoModel::setMsgTitle);
    c.property("msgContent", &FlightStatusInfoModel::msgContent, &FlightStatusInfoModel::setMsgContent);
    c.property("msgUrl", &FlightStatusInfoModel::msgUrl, &FlightStatusInfoModel::setMsgUrl);
    c.property("flyMapTitle", &FlightStatusInfoModel::flyMapTitle, &FlightStatusInfoModel::setFlyMapTitle);
    c.property("punctualityRate", &FlightStatusInfoModel::punctualityRate, &FlightStatusInfoModel::setPunctualityRate);
    c.property("meal", &FlightStatusInfoModel::meal, &FlightStatusInfoModel::setMeal);
    c.property("alreadyFlying", &FlightStatusInfoModel::alreadyFlying, &FlightStatusInfoModel::setAlreadyFlying);
    c.property("etdOrAtdTitle", &FlightStatusInfoModel::etdOrAtdTitle, &FlightStatusInfoModel::setEtdOrAtdTitle);
    c.property("etaOrAtaTitle", &FlightStatusInfoModel::etaOrAtaTitle, &FlightStatusInfoModel::setEtaOrAtaTitle);
    c.property("etdOrAtd", &FlightStatusInfoModel::etdOrAtd, &FlightStatusInfoModel::setEtdOrAtd);
    c.property("etaOrAta", &FlightStatusInfoModel::etaOrAta, &FlightStatusInfoModel::setEtaOrAta);
    c.property("isHaveFlightStop", &FlightStatusInfoModel::isHaveFlightStop,
               &FlightStatusInfoModel::setIsHaveFlightStop);
    c.property("canPredict", &FlightStatusInfoModel::canPredict, &FlightStatusInfoModel::setCanPredict);
    c.property("isExpand", &FlightStatusInfoModel::isExpand, &FlightStatusInfoModel::setIsExpand);
    c.property("flightStopInfoList", &FlightStatusInfoModel::flightStopInfoList,
               &FlightStatusInfoModel::setFlightStopInfoList);
    c.property("destAlternateTime", &FlightStatusInfoModel::destAlternateTime,
               &FlightStatusInfoModel::setDestAlternateTime);
    c.property("deptAlternateTime", &FlightStatusInfoModel::deptAlternateTime,
               &FlightStatusInfoModel::setDeptAlternateTime);
    c.property("alternateAirport", &FlightStatusInfoModel::alternateAirport,
               &FlightStatusInfoModel::setAlternateAirport);
    c.property("airportStatus", &FlightStatusInfoModel::airportStatus, &FlightStatusInfoModel::setAirportStatus);
    c.property("hostFlightDesc", &FlightStatusInfoModel::hostFlightDesc, &FlightStatusInfoModel::setHostFlightDesc);
    c.property("subId", &FlightStatusInfoModel::subId, &FlightStatusInfoModel::setSubId);
})

namespace flight_status_detail {

using TextSetter = void (FlightStatusInfoModel::*)(ns::Value);

// A text field and the member each reply shape feeds it from (nullptr: that
// shape leaves the field unset). City codes and the hints are read apart.
struct TextField {
    // Takes an ns::Value, so the setters for bool, int, double and long long do not fit the table;
    // readScalars calls those by name.
    TextSetter set;
    // No row has nullptr here, and initWithData relies on that: it looks the member up without a
    // test.
    const char* current;
    // May be nullptr, so it has to be tested before it is used as a key.
    const char* older;
};

using M = FlightStatusInfoModel;
// The rows set different fields, so their order does not matter. A flight number "AB123" arrives
// as "flightNo" in the current shape and as "pflycode" in the older one, and ends in flightNo_
// either way. One member may feed two fields: the older "flightDistance" goes to both flyDistance_
// and distanceDesc_. A text field without a row here is filled by neither initializer unless it
// gets code of its own, as the city codes do.
constexpr TextField kTextFields[] = {
    {&M::setFlightNo, "flightNo", "pflycode"},
    {&M::setAirlineName, "airlineName", "pname"},
    {&M::setAirlineCode, "airlineCode", nullptr},
    {&M::setFlightStatus, "flightStatus", "pstatus"},
    {&M::setFlightSubStatus, "flightSubStatus", nullptr},
    {&M::setDeptCity, "deptCity", "pcity1"},
    {&M::setDestCity, "destCity", "pcity2"},
    {&M::setDeptAirportName, "deptAirportName", "pairport1"},
    {&M::setDestAirportName, "destAirportName", "pairport2"},
    {&M::setStd, "std", "pplantime1"},
    {&M::setSta, "sta", "pplantime2"},
    {&M::setDeptFlightDate, "deptFlightDate", "pdate1"},
    {&M::setDestFlightDate, "destFlightDate", "pdate2"},
    {&M::setActualDeptDate, "actualDeptDate", nullptr},
    {&M::setActualDestDate, "actualDestDate", nullptr},
    {&M::setEstimateDeptDate, "estimateDeptDate", nullptr},
    {&M::setEstimateDestDate, "estimateDestDate", nullptr},
    {&M::setDeptTimeZone, "deptTimeZone", "deptTimeZone"},
    {&M::setDestTimeZone, "destTimeZone", "destTimeZone"},
    {&M::setEtd, "etd", "ptd"},
    {&M::setEta, "eta", "pta"},
    {&M::setAtd, "atd", "prealtime1"},
    {&M::setAta, "ata", "prealtime2"},
    {&M::setDeptGate, "deptGate", "pgate1"},
    {&M::setDestExit, "destExit", "exit"},
    {&M::setDeptTerminal, "deptTerminal", "pterminal1"},
    {&M::setDestTerminal, "destTerminal", "pterminal2"},
    {&M::setCarousel, "carousel", "baggageTurn"},
    {&M::setCkiCounter, "ckiCounter", "ckiCounter"},
    {&M::setPreFlightNo, "preFlightNo", "preflightno"},
    {&M::setPreFlightStatus, "preFlightStatus", "preflightstatus"},
    {&M::setPreFlightStatusDesc, "preFlightStatusDesc", nullptr},
    {&M::setDeptTemp, "deptTemp", "ptemp1"},
    {&M::setDestTemp, "destTemp", "ptemp2"},
    {&M::setDeptWeather, "deptWeather", "deptWeather"},
    {&M::setDestWeather, "destWeather", "destWeather"},
    {&M::setPlaneType, "planeType", "planetype"},
    {&M::setHostAirline, "hostAirline", nullptr},
    {&M::setFlyTimeDesc, "flyTimeDesc", "flightDuration"},
    {&M::setFlyDistanceDesc, "flyDistanceDesc", nullptr},
    {&M::setFlyTime, "flyTime", "flyTime"},
    {&M::setFlyDistance, "flyDistance", "flightDistance"},
    {&M::setDistanceDesc, "distanceDesc", "flightDistance"},
    {&M::setPlaneAge, "planeAge", "planeage"},
    {&M::setPlaneRegNo, "planeRegNo", nullptr},
    {&M::setPreDeptCity, "preDeptCity", nullptr},
    {&M::setPreDestCity, "preDestCity", nullptr},
    {&M::setMsgTitle, "msgTitle", nullptr},
    {&M::setMsgContent, "msgContent", nullptr},
    {&M::setMsgUrl, "msgUrl", nullptr},
    {&M::setFlyMapTitle, "flyMapTitle", "flyMapTitle"},
    {&M::setPunctualityRate, "punctualityRate", "ontime"},
    {&M::setMeal, "meal", "pmeal"},
    {&M::setEtdOrAtdTitle, "etdOrAtdTitle", "etdOrAtdTitle"},
    {&M::setEtaOrAtaTitle, "etaOrAtaTitle", "etaOrAtaTitle"},
    {&M::setEtdOrAtd, "etdOrAtd", "etdOrAtd"},
    {&M::setEtaOrAta, "etaOrAta", "etaOrAta"},
    {&M::setDestAlternateTime, "destAlternateTime", "destAlternateTime"},
    {&M::setDeptAlternateTime, "deptAlternateTime", "deptAlternateTime"},
    {&M::setAlternateAirport, "alternateAirport", "alternateAirport"},
    {&M::setHostFlightDesc, "hostFlightDesc", nullptr},
};

// A stop of "flightStopInfoList": the stop airport goes into the arrival-side
// fields, its times into both sides' fields.
constexpr std::pair<TextSetter, const char*> kStopFields[] = {
    {&M::setFlightStatus, "airportStatus"},
    {&M::setDestCityCode, "airportCode"},
    {&M::setDestAirportName, "airportName"},
    {&M::setDestTerminal, "terminal"},
    {&M::setDestWeather, "weather"},
    {&M::setDestTemp, "temp"},
    {&M::setStd, "std"},
    {&M::setSta, "sta"},
    {&M::setEtd, "etd"},
    {&M::setEta, "eta"},
    {&M::setAtd, "atd"},
    {&M::setAta, "ata"},
    {&M::setDeptFlightDate, "deptFlightDate"},
    {&M::setDestFlightDate, "destFlightDate"},
    {&M::setActualDeptDate, "actualDeptDate"},
    {&M::setActualDestDate, "actualDestDate"},
    {&M::setEstimateDeptDate, "estimateDeptDate"},
    {&M::setEstimateDestDate, "estimateDestDate"},
    {&M::setDeptTimeZone, "deptTimeZone"},
    {&M::setDestTimeZone, "destTimeZone"},
    {&M::setDeptGate, "gate"},
    {&M::setAirportStatus, "airportStatus"},
};

// The kind is tested first, so asString is reached for strings only. A number is never empty here,
// not even 0.
bool isEmptyText(const ns::Value& v) { return v.isString() && v.asString().empty(); }

// The fields both shapes read under the same member.
void readScalars(FlightStatusInfoModel& m, const ns::Value& d) {
    // These members have the same name in both replies, which is why they need no table with two
    // columns.
    m.setLandPos(d["landPos"].boolValue());
    // Single precision, as the server's ratio always was.
    m.setFlyRatio(static_cast<double>(d["flyRatio"].floatValue()));
    // Kept as an int, so a value other than 0 or 1 is not flattened to a flag.
    m.setAlreadyFlying(d["alreadyFlying"].intValue());
    m.setIsHaveFlightStop(d["isHaveFlightStop"].boolValue());
    m.setCanPredict(d["canPredict"].boolValue());
    // Read as long long, so an id above 2147483647 keeps its value.
    m.setSubId(d["subId"].longLongValue());
}

// Builds one entry of the stop list from the stop's own, smaller set of members. It goes through
// create() and not createWithData, so the flight's tables are not applied to a stop: its flight
// number, cities and own stop list keep their defaults, and a nested list in the reply is not
// followed.
std::shared_ptr<FlightStatusInfoModel> stopOf(const ns::Value& s) {
    auto stop = FlightStatusInfoModel::create();
    // The setter is called through the raw pointer because shared_ptr has no ->* operator. A stop
    // with "airportCode" "XIY" and "gate" "12" gets destCityCode "XIY" and deptGate "12"; members
    // it lacks become "". "airportStatus" is read twice, once for flightStatus and once for
    // airportStatus.
    for (const auto& [set, key] : kStopFields) (stop.get()->*set)(reply_values::textOrEmpty(s[key]));
    // Read for stops only; initWithData leaves the flag of the flight itself alone.
    stop->setIsExpand(s["isExpand"].boolValue());
    return stop;
}

}  // namespace flight_status_detail

// Creates the record first and fills it afterwards, so the virtual initWithData runs on a complete
// object and not inside a constructor.
std::shared_ptr<FlightStatusInfoModel> FlightStatusInfoModel::createWithData(const ns::Value& data) {
    auto m = create();
    m->initWithData(data);
    return m;
}

// The counterpart of createWithData for the older reply. The caller has to know which shape it
// holds: nothing here inspects the data to choose, and the wrong choice would look for names the
// reply does not use.
std::shared_ptr<FlightStatusInfoModel> FlightStatusInfoModel::createWithFlyStatusData(const ns::Value& data) {
    auto m = create();
    m->initWithFlyStatusData(data);
    return m;
}

// Fills the record in four steps: the text table, the city codes with their fallback, the scalars
// both shapes share, then the hints and stops. Only the two city codes depend on an order within
// this method.
void FlightStatusInfoModel::initWithData(const ns::Value& d) {
    namespace detail = flight_status_detail;
    using reply_values::textOrEmpty;
    // Every row is written, also when its member is missing, so calling this on a used record
    // clears old texts to "" instead of leaving them.
    for (const detail::TextField& f : detail::kTextFields) (this->*f.set)(textOrEmpty(d[f.current]));
    // An airport code stands in for a city code the reply leaves empty.
    setDeptCityCode(textOrEmpty(d["deptCityCode"]));
    // Read outside the table because the fallback below has to look at the result.
    setDestCityCode(textOrEmpty(d["destCityCode"]));
    // Tests the stored field, so it must come after the assignment above, where a missing member
    // has already become "". With no "destCityCode" and "destAirportCode" "PVG" the field ends as
    // "PVG"; with "destCityCode" "SHA" the airport code is not consulted. When both are missing it
    // stays "".
    if (detail::isEmptyText(destCityCode_)) setDestCityCode(textOrEmpty(d["destAirportCode"]));
    // The departure side falls back by itself: one side can hold a city code while the other holds
    // an airport code.
    if (detail::isEmptyText(deptCityCode_)) setDeptCityCode(textOrEmpty(d["deptAirportCode"]));
    detail::readScalars(*this, d);

    // Uses asItComes, not textOrEmpty, so that a missing title stays nil and does not turn into
    // "". The kind is not checked here, unlike that of the content below.
    setHintTitleArray(reply_values::asItComes(d["hintTitle"]));
    // The content comes either as a list or as a single value. An array goes to hintContentArray;
    // anything else, a missing member included, goes to hintContentString, so on a new record the
    // other field keeps its default.
    const ns::Value& hint = d["hintContent"];
    if (hint.isArray())
        setHintContentArray(hint);
    else
        setHintContentString(reply_values::asItComes(hint));

    // Collected in a local vector and handed over whole, so the record never shows a half-built
    // list.
    std::vector<std::shared_ptr<FlightStatusInfoModel>> stops;
    // The stops keep the order in which the reply lists them.
    for (const ns::Value& s : d["flightStopInfoList"].asArray()) stops.push_back(detail::stopOf(s));
    // Set even when there were no stops: an empty list here differs from the unset list that the
    // older reply leaves.
    setFlightStopInfoList(std::move(stops));
}

// Reads the older reply with the same table, through its other column. It does not touch the city
// codes, the hints or the stop list, so on a new record those keep their defaults.
void FlightStatusInfoModel::initWithFlyStatusData(const ns::Value& p) {
    namespace detail = flight_status_detail;
    // A row without an older name is skipped, not written as "". So after this call airlineCode
    // keeps its default, while a missing "pname" still makes airlineName "".
    for (const detail::TextField& f : detail::kTextFields)
        if (f.older) (this->*f.set)(reply_values::textOrEmpty(p[f.older]));
    // The scalars are not prefixed in this reply, so the shared reader works on it unchanged.
    detail::readScalars(*this, p);
}

// Without the test an empty zone would show as a bare pair of brackets, "()".
std::string FlightStatusInfoModel::zoneText(const std::string& zone) { return zone.empty() ? zone : "(" + zone + ")"; }

// The zone is tested here too, because zoneText alone would leave the separating space behind:
// "2026-12-29" would become "2026-12-29 ". The date itself is not checked or parsed.
std::string FlightStatusInfoModel::dateWithZone(const std::string& date, const std::string& zone) {
    return zone.empty() ? date : date + " " + zoneText(zone);
}
