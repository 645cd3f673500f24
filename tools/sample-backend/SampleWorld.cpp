/*
 * Reads the sample world from its JSON file once, refuses it when its parts do not fit together,
 * and answers placeholders from it. shared() drives the load: fromText builds the flights,
 * airports and travellers and resolves the names between them, then contradiction compares times
 * and statistics. A View adds the back end's start, the moment of the answer and the session's
 * check-ins to that fixed world. Its fact() splits a placeholder and hands it to flightFact,
 * tripFact or travellerFact, which rest on time() and ticketStatus(). What is shown therefore
 * moves with the clock while the world itself stays unchanged.
 */
#include "SampleWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "ReplyTemplate.h"
#include "ZelCore/Models/TicketNumber.h"
#include "ZelCore/Models/TicketStatus.h"
#include "ns/Bundle.h"
#include "ns/Json.h"
#include "ns/Value.h"

namespace sample_world_detail {

// The fallback stands in for a value that is missing or no string. An empty string in the file is
// kept as it is.
std::string text(const ns::Value& v, const char* key, const char* fallback = "") {
    return v[key].isString() ? v[key].stringValue() : std::string(fallback);
}

// "2小时15分", as the trip pages write a duration.
std::string durationText(long minutes) {
    // A negative duration is shown as zero, "0分".
    if (minutes < 0) minutes = 0;
    const long h = minutes / 60, m = minutes % 60;
    char out[32];
    std::snprintf(out, sizeof out, "%ld小时%02ld分", h, m);
    // Minutes are padded only after an hour: 125 gives "2小时05分", but 5 gives "5分".
    return h > 0 ? std::string(out) : std::to_string(m) + "分";
}

// Entries that are no strings are dropped without an error.
std::vector<std::string> strings(const ns::Value& list) {
    std::vector<std::string> out;
    for (const auto& v : list.asArray())
        if (v.isString()) out.push_back(v.stringValue());
    return out;
}

// The error pointer may be null. Callers in fromText ignore the result and return nullopt
// themselves, since they return an optional.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// How far from day 0 a flight's day and a time's offset may lie.
constexpr double kMaxDays = 1000;

// "+0800" or "-0700" in minutes east of UTC.
std::optional<int> zoneMinutes(std::string_view zone) {
    if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-') ||
        zone.substr(1).find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int hours = (zone[1] - '0') * 10 + (zone[2] - '0'), minutes = (zone[3] - '0') * 10 + (zone[4] - '0');
    // The limits are on each part, so "+1430" passes as 870 minutes and "+1500" does not.
    if (hours > 14 || minutes > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-0730" is -450.
    return (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

// A time as written: a clock time on the flight's day ("14:20", "09:15+1d") or
// a moment from the back end's start ("start-1h"); nullopt when it is neither.
struct Written {
    bool fromStart = false;
    double seconds = 0;  // after the start, or after the day's midnight
};

std::optional<Written> parseTime(std::string_view written) {
    Written out;
    std::string_view offset;
    // Plain "start" is valid too: its offset is empty and the seconds stay 0.
    if (written.rfind("start", 0) == 0) {
        out.fromStart = true;
        offset = written.substr(5);
    } else {
        const auto digit = [&](std::size_t i) { return written[i] >= '0' && written[i] <= '9'; };
        // The size is tested first because the digit checks index into the text. Hours need two
        // digits, so "9:15" is refused, and so is an empty text.
        if (written.size() < 5 || written[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4))
            return std::nullopt;
        const int hours = (written[0] - '0') * 10 + (written[1] - '0'),
                  minutes = (written[3] - '0') * 10 + (written[4] - '0');
        if (hours > 23 || minutes > 59) return std::nullopt;
        out.seconds = hours * 3600 + minutes * 60;
        offset = written.substr(5);
    }
    if (!offset.empty()) {
        // The offset is added to the clock time: "09:15+1d" is 33300 + 86400 = 119700 seconds
        // after the day's midnight.
        const auto later = reply_template::offsetSeconds(offset);
        if (!later || std::abs(*later) > kMaxDays * 86400) return std::nullopt;
        out.seconds += *later;
    }
    return out;
}

// Either the world is filled and the problem empty, or the world is empty and the problem says
// why.
struct Shared {
    SampleWorld world;
    std::string problem;
};

const Shared& shared() {
    // A function-local static is initialised once, even when several threads arrive together. The
    // file is therefore read at the first use, and later changes to it are not seen.
    static const Shared loaded = [] {
        Shared out;
        const std::string path = ns::Bundle::mainBundle()->resourcePath() + "/sample-world.json";
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            out.problem = "cannot read " + path;
            return out;
        }
        const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        auto w = SampleWorld::fromText(json, &why);
        if (w) {
            // Runs only on a world that was parsed. fromText leaves the error text untouched on
            // success, so a text found in it afterwards comes from here.
            if (auto fault = w->contradiction(ns::Date::now())) why = *fault;
        }
        if (!w || !why.empty()) {
            out.problem = path + ": " + why;
            return out;
        }
        // The world is handed over only after both checks, so a faulty one is never partly
        // visible.
        out.world = std::move(*w);
        return out;
    }();
    return loaded;
}

}  // namespace sample_world_detail

// Gives an empty world when the file was refused, so a caller that needs the data has to look at
// sharedProblem() as well. Whichever of the two is called first does the loading.
const SampleWorld& SampleWorld::shared() { return sample_world_detail::shared().world; }

const std::string& SampleWorld::sharedProblem() { return sample_world_detail::shared().problem; }

// The order of the sections matters: flights come first because trips and followed flights are
// checked against them. The first fault ends the reading with nullopt, and the error names it.
std::optional<SampleWorld> SampleWorld::fromText(const std::string& json, std::string* error) {
    namespace d = sample_world_detail;
    ns::Error parseError;
    const auto root = ns::json::parse(json, &parseError);
    if (!root || !root->isDictionary()) {
        if (error) *error = "not a JSON object: " + parseError.userInfo()["NSDebugDescription"].stringValue();
        return std::nullopt;
    }
    SampleWorld w;
    for (const auto& f : (*root)["flights"].asArray()) {
        Flight x;
        x.id = d::text(f, "id");
        // Without a number of its own, a flight takes the part of its id before the first "-":
        // "AB123-1" gives "AB123", and an id without a dash is taken whole. The temporary text
        // lives until the end of the statement, long enough for text() to copy it.
        x.number = d::text(f, "number", x.id.substr(0, x.id.find('-')).c_str());
        x.airline = d::text(f, "airline");
        x.airlineName = d::text(f, "airlineName");
        x.from = d::text(f, "from");
        x.fromCity = d::text(f, "fromCity");
        x.fromAirport = d::text(f, "fromAirport");
        x.fromTerminal = d::text(f, "fromTerminal");
        x.to = d::text(f, "to");
        x.toCity = d::text(f, "toCity");
        x.toAirport = d::text(f, "toAirport");
        x.toTerminal = d::text(f, "toTerminal");
        x.gate = d::text(f, "gate");
        x.counter = d::text(f, "counter");
        x.baggageBelt = d::text(f, "baggageBelt");
        x.punctuality = d::text(f, "punctuality");
        x.distance = f["distance"].integerValue();
        const ns::Value& day = f["day"];
        // Whole days only, with both limits included: -2 and 1000 pass, 1.5 and 1001 do not. The
        // range also keeps the conversion to an int below from overflowing.
        if (day.exists() && (!day.isNumber() || day.doubleValue() != std::floor(day.doubleValue()) ||
                             std::abs(day.doubleValue()) > d::kMaxDays)) {
            d::fail(error, "flight " + x.id + ": its day " + day.stringValue() + " is no whole number of days within " +
                               std::to_string(long(d::kMaxDays)) + " of day 0");
            return std::nullopt;
        }
        x.day = day.intValue();
        x.std = d::text(f, "std");
        x.sta = d::text(f, "sta");
        x.etd = d::text(f, "etd");
        x.eta = d::text(f, "eta");
        x.atd = d::text(f, "atd");
        x.ata = d::text(f, "ata");
        x.status = d::text(f, "status");
        // The pairs point into x, so a zone that is given is written straight into the flight. A
        // zone left out keeps the value a new Flight starts with.
        for (const auto& [name, zone] : {std::pair{"fromZone", &x.fromZone}, {"toZone", &x.toZone}})
            if (f[name].exists()) {
                const auto minutes = d::zoneMinutes(f[name].stringValue());
                if (!minutes) {
                    d::fail(error, "flight " + x.id + ": its " + name + " \"" + f[name].stringValue() +
                                       "\" is no zone (\"-0700\")");
                    return std::nullopt;
                }
                *zone = *minutes;
            }
        if (x.id.empty() || x.std.empty() || x.sta.empty()) {
            d::fail(error, "a flight needs an id, std and sta");
            return std::nullopt;
        }
        // flight() returns the first match, so a second flight with the same id could never be
        // reached.
        if (w.flight(x.id)) {
            d::fail(error, "two flights are " + x.id);
            return std::nullopt;
        }
        // Tests each written time once, at loading. After this, moment() gives nullopt for a
        // flight of the world only where the text is empty, which is allowed for the estimated and
        // actual times but not for std and sta.
        for (const auto& [name, written] : {std::pair{"std", &x.std},
                                            {"sta", &x.sta},
                                            {"etd", &x.etd},
                                            {"eta", &x.eta},
                                            {"atd", &x.atd},
                                            {"ata", &x.ata}})
            if (!written->empty() && !d::parseTime(*written)) {
                d::fail(error, "flight " + x.id + ": its " + name + " \"" + *written +
                                   "\" is no time (\"14:20\", \"09:15+1d\" or \"start-1h\")");
                return std::nullopt;
            }
        w.flights_.push_back(std::move(x));
    }
    for (const auto& a : (*root)["airports"].asArray()) {
        Airport x{d::text(a, "code"), d::text(a, "weather"), a["temperature"].stringValue()};
        // The code is the only key of an airport, so it may be neither empty nor used twice.
        if (x.code.empty() || w.airport(x.code)) {
            d::fail(error, "an airport needs a code of its own, not \"" + x.code + "\"");
            return std::nullopt;
        }
        w.airports_.push_back(std::move(x));
    }
    for (const auto& t : (*root)["travellers"].asArray()) {
        Traveller x;
        x.login = d::text(t, "login");
        x.uid = d::text(t, "uid");
        x.name = d::text(t, "name");
        x.mobile = d::text(t, "mobile");
        x.password = d::text(t, "password");
        x.cardHolder = d::text(t, "cardHolder");
        x.idNumber = d::text(t, "idNumber");
        x.verified = t["verified"].boolValue();
        x.sample = t["sample"].boolValue();
        x.flights = t["statistics"]["flights"].integerValue();
        x.mileage = t["statistics"]["mileage"].integerValue();
        x.minutes = t["statistics"]["minutes"].integerValue();
        // A card without a mileage gets -1, which keeps it apart from a card with a mileage of 0.
        for (const auto& c : t["cards"].asArray())
            x.cards.push_back({d::text(c, "airline"), d::text(c, "number"), d::text(c, "level"),
                               c["mileage"].exists() ? c["mileage"].integerValue() : -1});
        x.followed = d::strings(t["followed"]);
        x.followedForOthers = d::strings(t["followedForOthers"]);
        for (const auto& r : t["trips"].asArray()) {
            Trip trip;
            trip.traveller = x.login;
            trip.flight = d::text(r, "flight");
            trip.ticket = d::text(r, "ticket");
            // A trip that names only its flight and ticket is coupon 1 in cabin Y, still open for
            // use.
            trip.coupon = d::text(r, "coupon", "1");
            trip.cabin = d::text(r, "cabin", "Y");
            trip.status = d::text(r, "status", "OPEN FOR USE");
            trip.seat = d::text(r, "seat");
            trip.baggage = d::text(r, "baggage");
            trip.ffp = d::text(r, "ffp");
            trip.journey = r["journey"].integerValue();
            trip.fare = r["fare"].integerValue();
            trip.airportFee = r["airportFee"].integerValue();
            trip.fuelTax = r["fuelTax"].integerValue();
            trip.hidden = r["hidden"].boolValue();
            // Left out means yes: a trip has an electronic boarding pass unless the file denies
            // it.
            trip.eboardingPass = !r["eboardingPass"].exists() || r["eboardingPass"].boolValue();
            // contradiction() dereferences the flight of a trip without a test and relies on this
            // check.
            if (!w.flight(trip.flight)) {
                d::fail(error, x.login + "'s trip names the flight " + trip.flight + ", which the world does not have");
                return std::nullopt;
            }
            // Two searches are needed: tripOfTicket sees the travellers already stored, while this
            // traveller's earlier trips are still in x. Tickets are compared by their digits, so
            // another way of writing the same number counts as a duplicate. The flight is compared
            // within one traveller only, so two travellers may share a flight. Two trips of one
            // traveller that both lack a ticket also clash.
            if (w.tripOfTicket(trip.ticket) || std::any_of(x.trips.begin(), x.trips.end(), [&](const Trip& o) {
                    return ticket_number::digitsOf(o.ticket) == ticket_number::digitsOf(trip.ticket) ||
                           o.flight == trip.flight;
                })) {
                d::fail(error, "two trips have the ticket " + trip.ticket + " or the flight " + trip.flight);
                return std::nullopt;
            }
            x.trips.push_back(std::move(trip));
        }
        // Followed flights have to exist as well, so a list of them can be resolved without gaps.
        for (const auto& f : x.followed)
            if (!w.flight(f)) {
                d::fail(error, x.login + " follows " + f + ", which the world does not have");
                return std::nullopt;
            }
        for (const auto& f : x.followedForOthers)
            if (!w.flight(f)) {
                d::fail(error, x.login + " follows " + f + " for others, which the world does not have");
                return std::nullopt;
            }
        w.travellers_.push_back(std::move(x));
    }
    return w;
}

// The result points into the world's own list and is null for an unknown id. While fromText is
// still adding flights it uses the result only as a yes or no, because growing the list may move
// them.
const SampleWorld::Flight* SampleWorld::flight(std::string_view id) const {
    for (const auto& f : flights_)
        if (f.id == id) return &f;
    return nullptr;
}

const SampleWorld::Airport* SampleWorld::airport(std::string_view code) const {
    for (const auto& a : airports_)
        if (a.code == code) return &a;
    return nullptr;
}

const SampleWorld::Traveller* SampleWorld::traveller(std::string_view who) const {
    // An empty name must not match, or it would find a traveller whose login or uid was left out.
    if (who.empty()) return nullptr;
    for (const auto& t : travellers_)
        if (t.login == who || t.uid == who) return &t;
    return nullptr;
}

const SampleWorld::Trip* SampleWorld::trip(std::string_view who, std::string_view flightId) const {
    // An unknown traveller and an unknown flight both end in null.
    if (const Traveller* t = traveller(who))
        for (const auto& trip : t->trips)
            if (trip.flight == flightId) return &trip;
    return nullptr;
}

const SampleWorld::Trip* SampleWorld::tripOfTicket(std::string_view ticket) const {
    // Compares digits on both sides, so separators in a ticket number make no difference. A text
    // without digits finds nothing, and so cannot match a trip that has no ticket.
    const std::string number = ticket_number::digitsOf(ticket);
    if (number.empty()) return nullptr;
    for (const auto& t : travellers_)
        for (const auto& trip : t.trips)
            if (ticket_number::digitsOf(trip.ticket) == number) return &trip;
    return nullptr;
}

// The first traveller marked as the sample, else the first of the list; null only in a world
// without travellers.
const SampleWorld::Traveller* SampleWorld::sampleTraveller() const {
    for (const auto& t : travellers_)
        if (t.sample) return &t;
    return travellers_.empty() ? nullptr : &travellers_.front();
}

std::optional<std::string> SampleWorld::contradiction(ns::Date start) const {
    // Start and now are the same moment here. The checks below use the written times and the
    // file's own statuses, not the clock's view of them.
    const View view(*this, start, start);
    for (const auto& f : flights_)
        for (const auto& [leaves, lands] :
             {std::pair{&Flight::std, &Flight::sta}, {&Flight::etd, &Flight::eta}, {&Flight::atd, &Flight::ata}}) {
            // Planned is compared with planned, estimated with estimated and actual with actual; a
            // pair with one side missing is skipped. Instants are needed because local clocks
            // mislead: a flight leaving at 14:20 in +0800 and landing at 10:00 in -0700 on the
            // same date lands 10 hours 40 minutes later.
            const auto from = view.instant(f, f.*leaves, false), to = view.instant(f, f.*lands, true);
            if (from && to && *to < *from)
                return "flight " + f.id + " arrives (" + f.*lands + ") before it leaves (" + f.*leaves + ")";
        }
    // The account's statistics count the trips its tickets say were flown.
    for (const auto& who : travellers_) {
        long flights = 0, mileage = 0, minutes = 0;
        for (const auto& t : who.trips) {
            // Reads the status in the file, not ticketStatus(). The same trips are then counted
            // whenever the back end starts, although an open ticket turns into a flown one with
            // the clock.
            if (t.status != "USED/FLOWN") continue;
            const Flight& f = *flight(t.flight);
            ++flights;
            mileage += f.distance;
            minutes += view.plannedMinutes(f);
        }
        // All three figures must match exactly. A change to a flown flight's distance or planned
        // times, or to the status of a trip, needs the statistics adjusted too.
        if (flights != who.flights || mileage != who.mileage || minutes != who.minutes) {
            const auto figures = [](long n, long km, long min) {
                return std::to_string(n) + " flights, " + std::to_string(km) + " km, " + std::to_string(min) +
                       " minutes";
            };
            return who.login + "'s statistics say " + figures(who.flights, who.mileage, who.minutes) +
                   "; the trips flown add up to " + figures(flights, mileage, minutes);
        }
    }
    return std::nullopt;
}

const SampleWorld::Traveller* SampleWorld::travellerOfSession(std::string_view uid) const {
    // No uid means the sample traveller, but a uid the world does not know gives null and not the
    // sample traveller.
    return uid.empty() ? sampleTraveller() : traveller(uid);
}

// ---- the view ----

SampleWorld::View::View(const SampleWorld& world, ns::Date start, ns::Date now, CheckinOf checkins)
    : world_(&world),
      start_(start),
      now_(now),
      dayZero_(reply_template::startOfDay(start)),
      checkins_(std::move(checkins)) {}

// An empty or unknown uid leaves me_ null, and fact() then answers "me" from a blank traveller.
void SampleWorld::View::setMe(std::string_view uid) { me_ = world_->traveller(uid); }

// Counted from the day of the start, not of the answer, so the timetable does not jump when the
// back end runs past midnight.
ns::Date SampleWorld::View::dayOf(const Flight& f) const { return dayZero_.dateByAddingTimeInterval(86400.0 * f.day); }

// Gives the time as the local clock shows it, without regard to zones; this is the form the pages
// print. For a duration or a comparison across zones use instant().
std::optional<ns::Date> SampleWorld::View::moment(const Flight& f, const std::string& written) const {
    const auto t = sample_world_detail::parseTime(written);
    if (!t) return std::nullopt;
    return (t->fromStart ? start_ : dayOf(f)).dateByAddingTimeInterval(t->seconds);
}

long SampleWorld::View::plannedMinutes(const Flight& f) const {
    // Follows the plan alone, so delays do not change it. Part minutes are cut off, and a time
    // that cannot be read gives 0.
    const auto a = instant(f, f.std, false), b = instant(f, f.sta, true);
    return a && b ? static_cast<long>(b->timeIntervalSinceDate(*a) / 60) : 0L;
}

std::optional<ns::Date> SampleWorld::View::instant(const Flight& f, const std::string& written, bool arrival) const {
    const auto at = moment(f, written);
    // A time counted from the start is already a real moment, so no zone is applied to it.
    if (!at || written.rfind("start", 0) == 0) return at;
    // 480 minutes is +0800, for which the shift is zero. An arrival at 10:00 in -0700 moves by 480
    // + 420 = 900 minutes, to 01:00 of the next day on the +0800 clock.
    return at->dateByAddingTimeInterval(60.0 * (480 - (arrival ? f.toZone : f.fromZone)));
}

std::optional<ns::Date> SampleWorld::View::time(const Flight& f, std::string_view which) const {
    // The names fall into three groups: "std" and "sta" are the plan, "etd" and "eta" exist only
    // where the file gives an estimate, and "atd" and "ata" exist only once the time has passed.
    // "departure" and "arrival" pick the best of these.
    const auto planned = [&](bool departure) { return moment(f, departure ? f.std : f.sta); };
    // Estimates where the world gives them; the plan stands in for the clock's rules.
    const auto given = [&](bool departure) { return moment(f, departure ? f.etd : f.eta); };
    const auto estimated = [&](bool departure) {
        const auto e = given(departure);
        return e ? e : planned(departure);
    };
    // An actual time once the clock has passed it; it stays.
    const auto actual = [&](bool departure) -> std::optional<ns::Date> {
        // Falls back from the actual time to the estimate and then to the plan. With std 14:20,
        // etd 14:50 and no atd, a view at 14:40 has no departure yet, and one at 15:00 reports
        // 14:50.
        auto a = moment(f, departure ? f.atd : f.ata);
        if (!a) a = estimated(departure);
        if (!a || *a > now_) return std::nullopt;
        return a;
    };
    if (which == "std") return planned(true);
    // Boarding begins 40 minutes before the planned departure.
    if (which == "boarding") {
        // Based on the plan, so an estimate does not move it: std 14:20 boards at 13:40 even when
        // etd is 15:00.
        const auto leaves = planned(true);
        return leaves ? std::optional(leaves->dateByAddingTimeInterval(-40 * 60)) : std::nullopt;
    }
    if (which == "sta") return planned(false);
    if (which == "etd") return given(true);
    if (which == "eta") return given(false);
    if (which == "atd") return actual(true);
    // A diverted flight has not arrived where it was going.
    if (which == "ata") return f.status.empty() && actual(true) ? actual(false) : std::nullopt;
    if (which == "departure") return actual(true) ? actual(true) : estimated(true);
    if (which == "arrival") {
        // Asks for "ata" by name rather than calling actual(false), so that the conditions above
        // apply here too. A flight with a status of its own keeps showing its estimate.
        const auto a = time(f, "ata");
        return a ? a : estimated(false);
    }
    return std::nullopt;
}

std::string SampleWorld::View::status(const Flight& f) const {
    // A status written in the file overrides the clock.
    if (!f.status.empty()) return f.status;
    // Arrival is tested before departure, because a flight that has landed has also left.
    if (time(f, "ata")) return "到达";
    if (time(f, "atd")) return "起飞";
    // Only an estimate given in the file can make a flight late, from 30 minutes on: std 14:20
    // with etd 14:50 is late, with 14:49 it is still on plan.
    const auto planned = time(f, "std"), estimated = time(f, "etd");
    if (planned && estimated && estimated->timeIntervalSinceDate(*planned) >= 30 * 60) return "延误";
    return "计划";
}

// Has to choose in the same order as time() does for "departure", or the title would not describe
// the time shown beside it. The arrival title below pairs with "arrival" in the same way.
std::string SampleWorld::View::departureTitle(const Flight& f) const {
    if (time(f, "atd")) return "实际起飞";
    return time(f, "etd") ? "预计起飞" : "计划起飞";
}

std::string SampleWorld::View::arrivalTitle(const Flight& f) const {
    if (time(f, "ata")) return "实际到达";
    return time(f, "eta") ? "预计到达" : "计划到达";
}

SampleWorld::Checkin SampleWorld::View::checkinOf(const Trip& t) const {
    // A view made without a check-in callback gets a blank Checkin.
    return checkins_ ? checkins_(t.ticket) : Checkin{};
}

std::string SampleWorld::View::ticketStatus(const Trip& t) const {
    // Three sources in rising order: the file's status, then what the session did (checked in, or
    // undone and so open again), then the clock, which turns a ticket still open into a flown one.
    // A refunded or exchanged ticket is not touched by the clock.
    const Checkin c = checkinOf(t);
    std::string status = t.status;
    if (c.checkedIn) status = *c.checkedIn ? "CHECKED IN" : "OPEN FOR USE";
    // A coupon still open once its flight has left was flown.
    const Flight* f = world_->flight(t.flight);
    if (status == "OPEN FOR USE" && f && time(*f, "atd")) return "USED/FLOWN";
    return status;
}

std::string SampleWorld::View::ticketStatusText(const std::string& status) {
    if (status == "CHECKED IN") return "已值机";
    if (status == "USED/FLOWN") return "已使用";
    if (status == "REFUNDED") return "已退票";
    if (status == "EXCHANGED") return "已换开";
    // Covers an open ticket and also a status not listed above.
    return "未使用";
}

std::string SampleWorld::View::seat(const Trip& t) const {
    const Checkin c = checkinOf(t);
    // The session's word comes first: after an undone check-in no seat is shown, even when the
    // file has one.
    if (c.checkedIn) return *c.checkedIn ? c.seat : std::string();
    // A seat in the file stays hidden while the ticket is open. Once the flight has left, the
    // ticket counts as flown and the seat appears.
    return ticketStatus(t) == "OPEN FOR USE" ? std::string() : t.seat;
}

ns::Date SampleWorld::View::changed(const Trip& t) const {
    // What the files tell was last changed two hours before the back end started.
    const Checkin c = checkinOf(t);
    return c.changed ? *c.changed : start_.dateByAddingTimeInterval(-2 * 3600);
}

long SampleWorld::View::openTrips(const Traveller& who) const {
    // Counts by the status computed for this view, so check-ins and departures are taken into
    // account.
    return static_cast<long>(std::count_if(who.trips.begin(), who.trips.end(), [&](const Trip& t) {
        return ticket_status::isStillToFly(ticketStatus(t));
    }));
}

// Takes the text between the braces, KIND:NAME.FIELD with an optional |PATTERN. A failure returns
// nullopt and repeats the whole placeholder in the error, so that it can be found in the reply
// file.
std::optional<std::string> SampleWorld::View::fact(std::string_view placeholder, std::string* error) const {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = "{{" + std::string(placeholder) + "}}: " + why;
        return std::nullopt;
    };
    // "trip:xiaozhou.AB123-1.std|HH:mm" splits into the kind "trip", the name "xiaozhou.AB123-1",
    // the field "std" and the pattern "HH:mm".
    const auto colon = placeholder.find(':');
    const std::string_view kind = placeholder.substr(0, colon);
    std::string_view ref = placeholder.substr(colon + 1), pattern;
    // The pattern is cut off before the dot is looked for, since a pattern may contain dots
    // itself.
    const auto bar = ref.find('|');
    const bool patterned = bar != std::string_view::npos;
    if (patterned) {
        pattern = ref.substr(bar + 1);
        ref = ref.substr(0, bar);
    }
    // The last dot starts the field, because the name of a trip contains a dot of its own.
    const auto dot = ref.rfind('.');
    if (dot == std::string_view::npos) return fail("a fact is NAME.FIELD");
    const std::string_view field = ref.substr(dot + 1), name = ref.substr(0, dot);
    std::string why;
    std::optional<std::string> out;
    if (kind == "flight") {
        const Flight* f = world_->flight(name);
        if (!f) return fail("the world has no flight " + std::string(name));
        out = flightFact(*f, field, pattern, patterned, &why);
    } else if (kind == "trip") {
        // The first dot ends the traveller; the rest is the flight's id.
        const auto cut = name.find('.');
        const Trip* t =
            cut == std::string_view::npos ? nullptr : world_->trip(name.substr(0, cut), name.substr(cut + 1));
        if (!t) return fail("the world has no trip " + std::string(name) + " (TRAVELLER.FLIGHT)");
        out = tripFact(*t, field, pattern, patterned, &why);
    } else if (kind == "airport") {
        const Airport* a = world_->airport(name);
        if (!a) return fail("the world has no airport " + std::string(name));
        if (field == "weather") return a->weather;
        if (field == "temperature") return a->temperature;
        return fail("an airport has no " + std::string(field));
    } else {
        // "me" without a known user answers from this blank traveller, with empty texts, so a
        // reply can still be filled in. Another name that is unknown is treated as a mistake and
        // fails.
        static const Traveller nobody;
        const Traveller* who = name == "me" ? (me_ ? me_ : &nobody) : world_->traveller(name);
        if (!who) return fail("the world has no traveller " + std::string(name));
        out = travellerFact(*who, field, pattern, patterned, &why);
    }
    if (!out) return fail(why);
    return out;
}

namespace sample_world_detail {

// A text fact, or the text after "|" when it is empty.
std::string shown(const std::string& value, std::string_view pattern) {
    return value.empty() ? std::string(pattern) : value;
}

std::optional<std::string> timed(const std::optional<ns::Date>& at, std::string_view pattern, bool patterned,
                                 std::string* error) {
    // The pattern is demanded even when there is no time to show. A placeholder without one thus
    // fails at once, and not only after the flight has left.
    if (!patterned || pattern.empty()) {
        if (error) *error = "a time needs |pattern, |ms or |s";
        return std::nullopt;
    }
    // A time that does not exist yet, such as the actual arrival of a flight still in the air,
    // gives an empty text and no error.
    return at ? reply_template::formatMoment(*at, std::string(pattern)) : std::string();
}

}  // namespace sample_world_detail

std::optional<std::string> SampleWorld::View::flightFact(const Flight& f, std::string_view field,
                                                         std::string_view pattern, bool patterned,
                                                         std::string* error) const {
    namespace d = sample_world_detail;
    for (const char* t : {"std", "sta", "etd", "eta", "atd", "ata", "departure", "arrival", "boarding"})
        if (field == t) {
            // The milliseconds from the answer to the time (below 0 once it has passed), as countdowns read it.
            const auto at = time(f, field);
            // Handled before timed() because it needs the moment of the answer, which timed() does
            // not receive. A time 90 seconds ahead gives "90000".
            if (pattern == "msFromNow")
                return at ? std::to_string(std::llround(at->timeIntervalSinceDate(now_) * 1000)) : std::string();
            return d::timed(at, pattern, patterned, error);
        }
    // Both dates come from the plan, so a delay past midnight does not change the date shown.
    if (field == "date") return d::timed(time(f, "std"), pattern, patterned, error);
    if (field == "arrivalDate") return d::timed(time(f, "sta"), pattern, patterned, error);
    // clang-format off
    const std::pair<const char*, const std::string*> texts[] = {
        {"number", &f.number}, {"airline", &f.airline}, {"airlineName", &f.airlineName},
        {"from", &f.from}, {"fromCity", &f.fromCity}, {"fromAirport", &f.fromAirport},
        {"fromTerminal", &f.fromTerminal}, {"to", &f.to}, {"toCity", &f.toCity}, {"toAirport", &f.toAirport},
        {"toTerminal", &f.toTerminal}, {"gate", &f.gate}, {"counter", &f.counter},
        {"baggageBelt", &f.baggageBelt}, {"punctuality", &f.punctuality}};
    // clang-format on
    for (const auto& [name, value] : texts)
        if (field == name) return d::shown(*value, pattern);
    if (field == "distance") return std::to_string(f.distance);
    if (field == "status") return status(f);
    if (field == "departureTitle") return departureTitle(f);
    if (field == "arrivalTitle") return arrivalTitle(f);
    // 实际, 预计 or 计划: which of the times "departure" and "arrival" give.
    if (field == "departureKind") return departureTitle(f).substr(0, 6);
    // Six bytes are two characters, at three bytes each in UTF-8: 预计到达 becomes 预计. A title added
    // later has to begin with a word of that length.
    if (field == "arrivalKind") return arrivalTitle(f).substr(0, 6);
    if (field == "minutes") return std::to_string(plannedMinutes(f));
    if (field == "flyTime") return d::durationText(plannedMinutes(f));
    if (field == "inTheAir") return time(f, "atd") && !time(f, "ata") ? "1" : "0";
    // How late it leaves: the departure (actual, else estimated) after the plan, in milliseconds.
    if (field == "delayMs") {
        // std 14:20 with a departure at 14:50 gives "1800000". Leaving early gives "0", and so
        // does a missing time.
        const auto planned = time(f, "std"), leaves = time(f, "departure");
        const double late = planned && leaves ? leaves->timeIntervalSinceDate(*planned) : 0;
        return std::to_string(std::llround(std::max(0.0, late) * 1000));
    }
    if (error) *error = "a flight has no " + std::string(field);
    return std::nullopt;
}

std::optional<std::string> SampleWorld::View::tripFact(const Trip& t, std::string_view field, std::string_view pattern,
                                                       bool patterned, std::string* error) const {
    namespace d = sample_world_detail;
    // Only the check-in's facts need the status, which asks the session's check-ins.
    std::optional<std::string> known;
    const auto status = [&]() -> const std::string& {
        // Worked out at most once in a call, then kept for the tests that follow.
        if (!known) known = ticketStatus(t);
        return *known;
    };
    if (field == "changed") return d::timed(changed(t), pattern, patterned, error);
    if (field == "ticket") return t.ticket;
    if (field == "ticketDigits") return ticket_number::digitsOf(t.ticket);
    if (field == "coupon") return t.coupon;
    if (field == "cabin") return t.cabin;
    // F is first class, J and C are business, and a different letter counts as economy.
    if (field == "cabinName") return t.cabin == "F" ? "头等舱" : t.cabin == "J" || t.cabin == "C" ? "公务舱" : "经济舱";
    if (field == "seat") return d::shown(seat(t), pattern);
    if (field == "ticketStatus") return status();
    if (field == "ticketStatusText") return ticketStatusText(status());
    if (field == "checkedIn") return status() == "CHECKED IN" ? "1" : "0";
    if (field == "open" || field == "checkinOpen") return status() == "OPEN FOR USE" ? "1" : "0";
    // What the watch and the home say of the trip's check-in.
    if (field == "checkinText")
        return status() == "CHECKED IN"     ? "已值机"
               : status() == "OPEN FOR USE" ? "在线值机已开放"
                                            : ticketStatusText(status());
    // Says whether a pass can be shown now, which needs the check-in as well; "eboardingPass"
    // tells only whether the trip offers one.
    if (field == "boardingPass") return status() == "CHECKED IN" && t.eboardingPass ? "1" : "0";
    if (field == "eboardingPass") return t.eboardingPass ? "1" : "0";
    if (field == "visible") return t.hidden ? "0" : "1";
    if (field == "baggage") return d::shown(t.baggage, pattern);
    if (field == "ffp") return d::shown(t.ffp, pattern);
    // "HU 6688001234" as its airline and number, as the seat maps give the card on file.
    if (field == "ffpType") return t.ffp.substr(0, t.ffp.find(' '));
    // A text without a space has no number part, and "ffpType" then gives the whole of it.
    if (field == "ffpNum")
        return t.ffp.find(' ') == std::string::npos ? std::string() : t.ffp.substr(t.ffp.find(' ') + 1);
    if (field == "journey") return std::to_string(t.journey);
    if (field == "fare") return std::to_string(t.fare);
    if (field == "airportFee") return std::to_string(t.airportFee);
    if (field == "fuelTax") return std::to_string(t.fuelTax);
    if (field == "passenger") {
        // The trip keeps its traveller's login, and the name is looked up from that.
        const Traveller* who = world_->traveller(t.traveller);
        return who ? who->name : std::string();
    }
    // "future" ends with the arrival. A flight whose status the file fixes never gets an arrival
    // time, so for that one it ends with the departure.
    const Flight* f = world_->flight(t.flight);
    // Still to come or under way: my journeys lists it among the trips ahead.
    if (f && field == "future") return time(*f, "ata") || (time(*f, "atd") && !f->status.empty()) ? "0" : "1";
    // A field that is not the trip's own is asked of its flight, so "std" or "gate" works on a
    // trip too. An unknown field then gets the flight's error text.
    if (f) return flightFact(*f, field, pattern, patterned, error);
    if (error) *error = "a trip has no " + std::string(field);
    return std::nullopt;
}

std::optional<std::string> SampleWorld::View::travellerFact(const Traveller& who, std::string_view field,
                                                            std::string_view pattern, bool patterned,
                                                            std::string* error) const {
    namespace d = sample_world_detail;
    if (field == "changed") {
        // The newest change among the trips. The distant past is the starting value, so it is also
        // the answer for a traveller without trips.
        ns::Date latest = ns::Date::distantPast();
        for (const auto& t : who.trips) latest = std::max(latest, changed(t));
        return d::timed(latest, pattern, patterned, error);
    }
    if (field == "uid") return who.uid;
    if (field == "login") return who.login;
    if (field == "name") return who.name;
    if (field == "mobile") return who.mobile;
    if (field == "idNumber") return who.idNumber;
    // These totals are the file's statistics and stand still, while "openTrips" and "checkins"
    // below are counted anew from the clock and the session.
    if (field == "flights") return std::to_string(who.flights);
    if (field == "mileage") return std::to_string(who.mileage);
    if (field == "minutes") return std::to_string(who.minutes);
    if (field == "flyTime") return d::durationText(who.minutes);
    if (field == "openTrips") return std::to_string(openTrips(who));
    if (field == "cards") return std::to_string(who.cards.size());
    // Check-ins made: the trips that hold or held a seat.
    if (field == "checkins")
        return std::to_string(
            std::count_if(who.trips.begin(), who.trips.end(), [&](const Trip& t) { return !seat(t).empty(); }));
    if (error) *error = "a traveller has no " + std::string(field);
    return std::nullopt;
}
