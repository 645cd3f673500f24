/*
 * Compares JSON replies with the facts of a SampleWorld and collects the contradictions as
 * sentences in findings_. Checker::reply() goes through a reply twice: first to gather in context_
 * the flights named by a ticket or a date, then with walk(), which hands each dictionary to
 * object(). There named() finds the flight and trip meant, and the key tables tell which fact a
 * member must state and how the two are compared. api_ and context_ belong to one reply, while
 * findings_, compared_ and tickets_ grow from reply to reply.
 */
#include "WorldCheck.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <span>
#include <string_view>

#include "ReplyTemplate.h"
#include "ZelCore/Models/TicketNumber.h"
#include "ns/Json.h"
#include "ns/String.h"

namespace world_check {

namespace world_check_detail {

// How object() compares a member with its fact. Status, Code and Han also pass over a text of
// another form, without counting it as compared.
enum class Kind {
    Text,      // the same text
    Time,      // "HH:mm", "yyyy-MM-dd HH:mm", "yyyy-MM-dd" or epoch milliseconds of the same moment
    Day,       // the day of the moment
    Number,    // the same number, as a number or as text
    Distance,  // the kilometres, "1125" or "1125公里"
    Seat,      // "--" and "" both say no seat
    Cabin,     // a letter ("Y"), or its name (经济舱)
    Status,    // a flight's status word, where the key holds one
    Code,      // an airport code: three capitals
    Han,       // a Chinese name (some keys hold codes elsewhere)
    Weather,   // the weather or the temperature ("3℃") at the airport the fact names ("from.weather")
};

// A row's fact must be one the view can answer: object() uses the result of view_.fact() without
// testing it. The moments of Time and Day may be missing, and then the reply's text must be empty
// too.
struct Key {
    // Matched as whole words by hasKey(): "sta" does not take in "statInfo".
    const char* names;  // the reply keys, separated by spaces
    const char* fact;   // the world's fact (a trip's, falling back to its flight's)
    Kind kind;
    bool trip;  // a fact of the trip: compared only where the object names the trip
};

// What each reply key states.
const Key kKeys[] = {
    {"coupon pcoupon", "coupon", Kind::Text, true},
    {"passengerName cnName pname", "passenger", Kind::Text, true},
    {"pcabin clazz cabin", "cabin", Kind::Cabin, true},
    {"pcabinchn", "cabinName", Kind::Text, true},
    {"seatNo paSeatNum pseatnum selectedSeatNum pseat", "seat", Kind::Seat, true},
    {"tktStatus ptkstatus tkStatus", "ticketStatus", Kind::Text, true},
    {"tktStatusDesc statInfo", "ticketStatusText", Kind::Text, true},
    {"boardingPassFlag", "boardingPass", Kind::Number, true},
    {"tktFare pticketfare", "fare", Kind::Number, true},
    {"acfee pacfee", "airportFee", Kind::Number, true},
    {"fuelTax pfueltax", "fuelTax", Kind::Number, true},
    {"bagWeightAllow pbaggageallowance", "baggage", Kind::Text, true},
    {"ffp", "ffp", Kind::Text, true},
    {"deptFlightDate flightDate pflydate pdate1 flightdate schDate pflightdate", "std", Kind::Day, false},
    {"destFlightDate pdate2", "sta", Kind::Day, false},
    {"deptGate pgate1 pboardinggatenum bdGate bdgate pgate", "gate", Kind::Text, false},
    {"ckiCounter ckicounter", "counter", Kind::Text, false},
    {"deptTerminal pterminal1 pflybegterm pbegterm", "fromTerminal", Kind::Text, false},
    {"destTerminal pterminal2 pflyendterm pendterm", "toTerminal", Kind::Text, false},
    {"deptCode deptAirportCode pairport1 pbegaddress dept pbegcode pdeptcode", "from", Kind::Code, false},
    {"destCode destAirportCode arrCode pairport2 pendaddress dest pendcode parrcode", "to", Kind::Code, false},
    {"deptCityName pbegcity pcity1 deptCity", "fromCity", Kind::Han, false},
    {"destCityName pendcity pcity2 destCity arrCity", "toCity", Kind::Han, false},
    {"deptAirportName pbegairport", "fromAirport", Kind::Text, false},
    {"destAirportName pendairport", "toAirport", Kind::Text, false},
    {"std pplantime1 pflybegtime schOffTime deptTime pbegtime ptdTime pstarttime", "std", Kind::Time, false},
    {"sta pplantime2 pflyendtime schOnnTime arrTime pendtime", "sta", Kind::Time, false},
    {"etd ptd", "etd", Kind::Time, false},
    {"eta pta", "eta", Kind::Time, false},
    {"atd prealtime1 actualOffTime takeOffTime", "atd", Kind::Time, false},
    {"ata prealtime2 actualOnnTime", "ata", Kind::Time, false},
    {"etdOrAtd departureTime", "departure", Kind::Time, false},
    {"etaOrAta arrivalTime", "arrival", Kind::Time, false},
    {"bdTime boardingTime", "boarding", Kind::Time, false},
    {"etdOrAtdTitle", "departureTitle", Kind::Text, false},
    {"etaOrAtaTitle", "arrivalTitle", Kind::Text, false},
    {"actualDeptDate", "atd", Kind::Day, false},
    {"estimateDeptDate", "etd", Kind::Day, false},
    {"estimateDestDate", "eta", Kind::Day, false},
    {"actualDestDate", "ata", Kind::Day, false},
    {"flightStatus pstatus flightStatusDesc status", "status", Kind::Status, false},
    {"ontimeperformance punctualityRate ontime", "punctuality", Kind::Text, false},
    {"flyKilo pflykilo flyDistance distanceDesc flyDistanceDesc", "distance", Kind::Distance, false},
    {"flyTimeDesc pflytime flightDuration", "flyTime", Kind::Text, false},
    {"delayTime", "delayMs", Kind::Number, false},
    {"deptWeather", "from.weather", Kind::Weather, false},
    {"destWeather", "to.weather", Kind::Weather, false},
    {"deptTemp ptemp1", "from.temperature", Kind::Weather, false},
    {"destTemp ptemp2", "to.temperature", Kind::Weather, false},
    {"baggageTurn carousel", "baggageBelt", Kind::Text, false},
    {"alreadyFlying", "inTheAir", Kind::Number, false},
};

// Keys that mean something else in one API's replies.
const struct {
    const char* api;
    // Read before kKeys, where the first row holding a reply key wins: "ptd" is compared with
    // "std" on the airport's board and with "etd" elsewhere.
    Key key;
} kKeysOfApis[] = {
    // The airport's board: its departure and arrival columns are the planned times.
    {"API_AIRPORT_SCREEN", {"ptd", "std", Kind::Time, false}},
    {"API_AIRPORT_SCREEN", {"pta", "sta", Kind::Time, false}},
    // The car's status page gives the route's distance (the radar's is as the crow flies).
    {"API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP", {"flightDistance", "distance", Kind::Distance, false}},
};

// Replies whose statistics are not the account's: the annual summary tells of last year.
const char* const kOtherStatistics[] = {"API_MYJOURNEY_ANNUALSUMMARY"};

// A traveller's statistics and the trips still to fly, where a reply gives them.
const Key kTravellerKeys[] = {
    {"triptotalmileage totalMileage", "mileage", Kind::Distance, false},
    {"tripamount totalFlyCount", "flights", Kind::Distance, false},
    {"triptotaltime", "minutes", Kind::Number, false},
    {"totalFlyTime", "flyTime", Kind::Text, false},
    {"tripopenamount", "openTrips", Kind::Number, false},
};

// firstText() tries these in the order written, and the first text that is not empty counts.
const char* const kTicketKeys[] = {"tktNo", "tktNum", "pflytknum", "ticketNo", "petknum", "tktnum"};
const char* const kFlightKeys[] = {"flightNo", "fltno", "flightNum", "pflynum",  "pflycode",
                                   "flyCode",  "flyNo", "flightno",  "pflightno"};
const char* const kPassengerKeys[] = {"passengerName", "cnName", "pname"};
// A frequent-flyer card's number.
const char* const kCardKeys[] = {"ffpNo", "ffpNum", "cardNo"};
// The same names stand in the "std" row of kKeys. Here they choose the flight, there the day is
// compared, so a new name for the flight's date belongs in both.
const char* const kDateKeys[] = {"deptFlightDate", "flightDate", "pflydate",   "pdate1",
                                 "flightdate",     "schDate",    "pflightdate"};

bool hasKey(const char* names, std::string_view key) {
    std::string_view all(names);
    while (!all.empty()) {
        const auto space = all.find(' ');
        if (all.substr(0, space) == key) return true;
        // The last word has no space after it. Going on would add 1 to npos, which gives 0, and
        // the loop would never shorten the text.
        if (space == std::string_view::npos) break;
        all.remove_prefix(space + 1);
    }
    return false;
}

// Numbers and empty texts are passed over, so a later key may still answer; "" when none does.
std::string firstText(const ns::Value& o, const char* const* keys, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (o[keys[i]].isString() && !o[keys[i]].stringValue().empty()) return o[keys[i]].stringValue();
    return "";
}

bool isStatusWord(const std::string& s) {
    // The whole text must be equal: "计划" is a status word, "计划起飞" is not.
    for (const char* w : {"计划", "起飞", "到达", "延误", "取消", "备降", "返航"})
        if (s == w) return true;
    return false;
}

bool hasHan(const std::string& s) {
    // In UTF-8 the common Han characters (from U+4E00) start with a byte of 0xE4 or more, and
    // continuation bytes end at 0xBF. So "上海", which starts with E4 B8 8A, is found, while "SHA"
    // and "℃" (E2 84 83) are not.
    for (unsigned char c : s)
        if (c >= 0xE4) return true;
    return false;
}

// The text that is compared and quoted in findings. Arrays, dictionaries and null give "".
std::string said(const ns::Value& v) {
    if (v.isString()) return v.stringValue();
    if (v.isNumber()) return v.stringValue();
    if (v.isBool()) return v.boolValue() ? "true" : "false";
    return "";
}

// Lets the checks see into an object that a reply carries as text. A string that starts with "{"
// but does not parse stays a string, and an array written as text is not unpacked.
ns::Value jsonMember(const ns::Value& v) {
    if (v.isString() && !v.stringValue().empty() && v.stringValue().front() == '{')
        if (auto inner = ns::json::parse(v.stringValue())) return *inner;
    return v;
}

}  // namespace world_check_detail

// Finds the flight an object speaks of, by the strongest sign it gives: a known ticket, then a
// flight number with a date, then the number alone with the help of context. The result has no
// flight when nothing fits or when more than one flight does, and callers must test for that.
Named named(const ns::Value& o, const SampleWorld::View& view, const std::vector<const SampleWorld::Flight*>& context) {
    namespace d = world_check_detail;
    Named n;
    const std::string ticket = d::firstText(o, d::kTicketKeys, std::size(d::kTicketKeys));
    // A known ticket settles both trip and flight, even where the object gives another flight
    // number; object() reports that difference. dated stays unset on this path.
    if (const SampleWorld::Trip* t = view.world().tripOfTicket(ticket)) {
        n.trip = t;
        n.flight = view.world().flight(t->flight);
        return n;
    }
    const std::string number = d::firstText(o, d::kFlightKeys, std::size(d::kFlightKeys));
    if (number.empty()) return n;
    // The first date key present decides, even if its value is empty; later ones are not tried.
    const char* dateKey = nullptr;
    for (const char* k : d::kDateKeys)
        if (o.contains(k)) {
            dateKey = k;
            break;
        }
    std::vector<const SampleWorld::Flight*> candidates;
    for (const auto& f : view.world().flights())
        if (f.number == number) candidates.push_back(&f);
    if (!dateKey) {
        // Without a date: the one the reply names elsewhere, else the one today or still to come.
        std::vector<const SampleWorld::Flight*> named;
        // Choosing among the candidates, not copying context, keeps the number's match and lists a
        // flight once even if the reply named it several times.
        for (const auto* f : candidates)
            if (std::find(context.begin(), context.end(), f) != context.end()) named.push_back(f);
        if (!named.empty())
            candidates = named;
        else
            std::erase_if(candidates, [](const SampleWorld::Flight* f) { return f->day < 0; });
    } else {
        static const std::regex day(R"(\d{4}-\d{2}-\d{2}.*)");
        const std::string date = o[dateKey].stringValue();
        // A date in another form, such as "20261217" or "", names no flight; it does not fall back
        // to the rule for objects without a date.
        if (!std::regex_match(date, day)) return n;
        // Only the first ten characters count, so "2026-12-17 08:30" finds the flight planned for
        // 2026-12-17. A flight without a planned departure is dropped.
        std::erase_if(candidates, [&](const SampleWorld::Flight* f) {
            const auto at = view.time(*f, "std");
            return !at || reply_template::formatMoment(*at, "yyyy-MM-dd") != date.substr(0, 10);
        });
    }
    // With two flights left none is chosen, as facts compared with the wrong one would give false
    // findings.
    if (candidates.size() == 1) {
        n.flight = candidates.front();
        n.dated = dateKey != nullptr;
    }
    return n;
}

// who is the traveller whose session got the reply, or null without one. It must point into the
// travellers of this view's world: object() tells travellers apart by address, and a copy would
// count as someone else.
void Checker::reply(const std::string& api, const ns::Value& reply, const SampleWorld::Traveller* who,
                    const std::string& at) {
    api_ = api;
    // First the flights the reply names by a date or a ticket, for the objects that name only a number.
    context_.clear();
    // A std::function, since the lambda calls itself for members and elements.
    std::function<void(const ns::Value&)> dated = [&](const ns::Value& v) {
        const ns::Value inner = world_check_detail::jsonMember(v);
        if (inner.isArray())
            for (const auto& e : inner.asArray()) dated(e);
        if (!inner.isDictionary()) return;
        // Called without context, and a flight found by its number alone is left out: such a guess
        // must not become the evidence by which other objects are resolved.
        if (const Named n = named(inner, view_, {}); n.flight && (n.trip || n.dated)) context_.push_back(n.flight);
        for (const auto& [k, item] : inner.asDictionary()) dated(item);
    };
    dated(reply);
    walk(reply, who, at);
}

// Visits every dictionary, parents before their members, and unpacks objects held as text on the
// way down.
void Checker::walk(const ns::Value& v, const SampleWorld::Traveller* who, const std::string& at) {
    const ns::Value inner = world_check_detail::jsonMember(v);
    if (inner.isArray()) {
        // at grows into a path for the findings, such as "x.presp.pdata.flightStatusList[0]".
        for (std::size_t i = 0; i < inner.count(); ++i) walk(inner[i], who, at + "[" + std::to_string(i) + "]");
        return;
    }
    if (!inner.isDictionary()) return;
    object(inner, who, at);
    for (const auto& [k, item] : inner.asDictionary()) walk(item, who, at + "." + k);
}

// Each call counts as one comparison, equal or not, so compared_ tells how much was really
// checked.
void Checker::fact(const std::string& at, const std::string& key, const std::string& said, const std::string& world) {
    ++compared_;
    if (said != world) findings_.push_back(at + "." + key + " says \"" + said + "\", the world \"" + world + "\"");
}

// True also when neither side has a moment: an empty text beside a missing one. A number always
// needs a moment to match.
bool Checker::sameTime(const ns::Value& said, std::optional<ns::Date> world) const {
    // Milliseconds may differ from the world by less than a minute: for a moment at 1000000 s,
    // 1000059000 is the same and 1000060000 is not.
    if (said.isNumber()) return world && std::abs(said.doubleValue() / 1000 - world->timeIntervalSince1970()) < 60;
    const std::string text = said.stringValue();
    if (text.empty() || !world) return text.empty() && !world;
    // The text may be as short as the reply likes. "08:30" is compared by the clock alone, so a
    // wrong day does not show here; the Day keys check that.
    for (const char* pattern : {"HH:mm", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss", "MM-dd HH:mm", "yyyy-MM-dd"})
        if (reply_template::formatMoment(*world, pattern) == text) return true;
    return false;
}

// Makes the checks for one dictionary, without going into its members. Statistics, cards and an
// airport's temperature come first, because they need no flight; what follows the call of named()
// does.
void Checker::object(const ns::Value& o, const SampleWorld::Traveller* who, const std::string& at) {
    namespace d = world_check_detail;
    using d::Kind;
    // A traveller's statistics, in the replies to that traveller.
    const bool otherStatistics = std::find(std::begin(d::kOtherStatistics), std::end(d::kOtherStatistics), api_) !=
                                 std::end(d::kOtherStatistics);
    for (const auto& key : otherStatistics ? std::span<const d::Key>() : std::span<const d::Key>(d::kTravellerKeys))
        for (const auto& [k, v] : o.asDictionary()) {
            if (!d::hasKey(key.names, k) || !(v.isString() || v.isNumber())) continue;
            // Statistics belong to a session, so without one their mere presence is a finding,
            // whatever the value.
            if (!who) {
                findings_.push_back(at + "." + k + " states a traveller's " + key.fact + " without a session");
                continue;
            }
            const std::string world = *view_.fact(std::string("traveller:") + who->login + "." + key.fact, nullptr);
            // Distance reduces the reply's text to its digits, so "1125公里" is compared as "1125";
            // the counts of flights use the same rule.
            fact(at, k, key.kind == Kind::Distance ? ns::digitsOf(d::said(v)) : d::said(v), world);
        }

    // Another traveller's card, named to this one.
    for (const char* key : d::kCardKeys) {
        const std::string number = o[key].stringValue();
        if (!who || number.empty()) continue;
        for (const auto& t : view_.world().travellers()) {
            bool theirs = false;
            // A card is a traveller's when it is listed among the cards or ends the ffp of one of
            // the trips. The space put before the number there keeps "3456" from matching a card
            // that ends in 123456.
            for (const auto& c : t.cards) theirs = theirs || c.number == number;
            for (const auto& trip : t.trips)
                theirs = theirs || (!trip.ffp.empty() && ns::hasSuffix(trip.ffp, " " + number));
            if (theirs && &t != who)
                findings_.push_back(at + "." + key + " names " + t.login + "'s card " + number + " in a reply to " +
                                    who->login);
        }
    }

    // An airport's own page: its temperature.
    if (const SampleWorld::Airport* a = view_.world().airport(o["airport"].stringValue()))
        for (const char* key : {"temprature", "temperature"})
            if (o[key].isString()) fact(at, key, o[key].stringValue(), a->temperature + "℃");

    // Here context_ is used, so an object with only a flight number takes the flight that another
    // part of the reply dated.
    const Named n = named(o, view_, context_);
    if (!n.flight) return;
    // A passenger of the world beside one of its flights: the traveller asking, no one else.
    for (const char* key : d::kPassengerKeys) {
        const std::string name = o[key].stringValue();
        // A name that belongs to no traveller of the world is not reported here; beside a known
        // ticket it is still compared through the "passenger" row of kKeys.
        if (!who || name.empty() || name == who->name) continue;
        for (const auto& t : view_.world().travellers())
            if (t.name == name)
                findings_.push_back(at + "." + key + " names " + t.login + " (" + name + ") in a reply to " +
                                    who->login);
    }
    const SampleWorld::Trip* trip = n.trip;
    if (trip) {
        // Recorded for each object that names the ticket, so one reply can add the same ticket
        // more than once.
        tickets_.push_back(trip->ticket);
        if (!who)
            findings_.push_back(at + " names " + trip->ticket + " (" + trip->traveller + "'s) without a session");
        else if (trip->traveller != who->login)
            findings_.push_back(at + " names " + trip->ticket + ", " + trip->traveller + "'s, in a reply to " +
                                who->login);
        // The flight came from the ticket, so the number written beside it has not been looked at
        // yet.
        const std::string number = d::firstText(o, d::kFlightKeys, std::size(d::kFlightKeys));
        if (!number.empty() && number != n.flight->number)
            findings_.push_back(at + " gives " + trip->ticket + " to " + number + ", the world to " + n.flight->number);
    } else if (who) {
        // The traveller's own trip on this flight: a ticket named here for the traveller must be its ticket.
        const SampleWorld::Trip* own = nullptr;
        for (const auto& t : who->trips)
            if (t.flight == n.flight->id) own = &t;
        const std::string ticket = d::firstText(o, d::kTicketKeys, std::size(d::kTicketKeys));
        const std::string passenger = d::firstText(o, d::kPassengerKeys, std::size(d::kPassengerKeys));
        // named() looked up this same ticket and found no trip, so whatever it is, it is not the
        // one of own. It is reported unless it has no digits or stands beside another passenger's
        // name.
        if (own && !ticket_number::digitsOf(ticket).empty() && (passenger.empty() || passenger == who->name))
            findings_.push_back(at + " gives " + n.flight->id + " the ticket " + ticket + ", the world " + own->ticket);
    }
    // Put before a fact's name, this gives the reference view_.fact() reads, as in "flight:" + id
    // + ".gate".
    const std::string flightRef = "flight:" + n.flight->id + ".";
    // The home card's items: its counter, gate and on-time rate.
    for (const auto& item : o["itemList"].isArray() ? o["itemList"].asArray() : ns::Array())
        for (const auto& [property, fact] :
             {std::pair{"值机柜台", "counter"}, {"登机口", "gate"}, {"准点率", "punctuality"}})
            if (item["property"].stringValue() == property)
                this->fact(at + ".itemList", property, item["value"].stringValue(),
                           *view_.fact(flightRef + fact, nullptr));
    // Empty without a trip; rows marked trip are then skipped before it is used.
    const std::string tripRef = trip ? "trip:" + trip->traveller + "." + trip->flight + "." : "";
    // The API's own meanings first; each reply key is read once, by the first key that names it.
    std::vector<d::Key> keys;
    // The order matters: these rows must stand before the general ones to take their keys first.
    for (const auto& own : d::kKeysOfApis)
        if (api_ == own.api) keys.push_back(own.key);
    keys.insert(keys.end(), std::begin(d::kKeys), std::end(d::kKeys));
    std::set<std::string> read;
    for (const auto& key : keys)
        for (const auto& [k, v] : o.asDictionary()) {
            // Dictionaries, arrays and null are no statements; walk() visits the members of the
            // first two by itself.
            if (!d::hasKey(key.names, k) || !(v.isString() || v.isNumber() || v.isBool())) continue;
            // Marked before the tests below, so a key skipped there is not tried again under a
            // later row.
            if (!read.insert(k).second) continue;
            if (key.trip && !trip) continue;
            // A pass without a boarding time (one of a flight long flown) states none.
            if (std::string_view(key.fact) == "boarding" && d::said(v).empty()) continue;
            const std::string ref = (key.trip ? tripRef : flightRef) + key.fact;
            const std::string text = d::said(v);
            switch (key.kind) {
                case Kind::Time:
                case Kind::Day: {
                    // The moment itself is needed, not a text, because the reply may write it in
                    // several forms.
                    const auto world = view_.time(*n.flight, key.fact);
                    // Counted here because Time and Day do not go through fact(): equal moments
                    // may be written differently, and the finding quotes the world's full date and
                    // time.
                    ++compared_;
                    const bool same =
                        key.kind == Kind::Day
                            ? (world ? reply_template::formatMoment(*world, "yyyy-MM-dd") == text.substr(0, 10)
                                     : text.empty())
                            : sameTime(v, world);
                    if (!same)
                        findings_.push_back(
                            at + "." + k + " says \"" + text + "\", the world " +
                            (world ? reply_template::formatMoment(*world, "yyyy-MM-dd HH:mm") : "none"));
                    break;
                }
                case Kind::Number:
                    // Through an integer, 1 and "1" both become "1".
                    fact(at, k, std::to_string(v.integerValue()), *view_.fact(ref, nullptr));
                    break;
                case Kind::Distance:
                    fact(at, k, ns::digitsOf(text), *view_.fact(ref, nullptr));
                    break;
                case Kind::Seat:
                    // "--" becomes "", so both match a trip without a seat, and both are findings
                    // where the world has one.
                    fact(at, k, text == "--" ? "" : text, *view_.fact(ref, nullptr));
                    break;
                case Kind::Cabin:
                    // The length in bytes tells a letter from a name: "Y" has 1 and is compared
                    // with "cabin", "经济舱" has 9 and is compared with "cabinName".
                    fact(at, k, text, *view_.fact(text.size() <= 2 ? ref : tripRef + "cabinName", nullptr));
                    break;
                case Kind::Status:
                    // The key may hold a code or another text elsewhere; only the seven words of
                    // isStatusWord() are compared.
                    if (d::isStatusWord(text)) fact(at, k, text, *view_.fact(ref, nullptr));
                    break;
                case Kind::Code:
                    // "SHA" is compared; a city's name or a code in small letters under the same
                    // key is passed over.
                    if (text.size() == 3 && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos)
                        fact(at, k, text, *view_.fact(ref, nullptr));
                    break;
                case Kind::Han:
                    // A code such as "SHA" under a city's key is passed over, not reported.
                    if (d::hasHan(text)) fact(at, k, text, *view_.fact(ref, nullptr));
                    break;
                case Kind::Text:
                    fact(at, k, text, *view_.fact(ref, nullptr));
                    break;
                case Kind::Weather: {
                    // This local name hides the member function, hence this->fact below.
                    const std::string fact = key.fact;
                    // "from.weather" splits at 4 into the airport's side, "from", and what is
                    // asked of it, "weather".
                    const auto dot = fact.find('.');
                    const SampleWorld::Airport* a =
                        view_.world().airport(fact.substr(0, dot) == "from" ? n.flight->from : n.flight->to);
                    if (!a) break;
                    // The weather may come with its temperature: "雷阵雨 3℃".
                    const bool weather = fact.substr(dot + 1) == "weather";
                    // With "雷阵雨" and 3 this is "雷阵雨 3℃". A text equal to it is cut to the weather
                    // alone before comparing, so a wrong temperature beside the right weather is
                    // still a finding.
                    const std::string both = a->weather + " " + a->temperature + "℃";
                    this->fact(at, k, weather && text == both ? a->weather : text,
                               weather ? a->weather : a->temperature + "℃");
                    break;
                }
            }
        }
}

}  // namespace world_check
