#include "SampleWorld.h"

#include <algorithm>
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

std::string text(const ns::Value& v, const char* key, const char* fallback = "") {
    return v[key].isString() ? v[key].stringValue() : std::string(fallback);
}

// "2小时15分", as the trip pages write a duration.
std::string durationText(long minutes) {
    if (minutes < 0) minutes = 0;
    const long h = minutes / 60, m = minutes % 60;
    char out[32];
    std::snprintf(out, sizeof out, "%ld小时%02ld分", h, m);
    return h > 0 ? std::string(out) : std::to_string(m) + "分";
}

std::vector<std::string> strings(const ns::Value& list) {
    std::vector<std::string> out;
    for (const auto& v : list.asArray())
        if (v.isString()) out.push_back(v.stringValue());
    return out;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace sample_world_detail

const SampleWorld& SampleWorld::shared() {
    static const SampleWorld world = [] {
        const std::string path = ns::Bundle::mainBundle()->resourcePath() + "/sample-world.json";
        std::ifstream in(path, std::ios::binary);
        std::string error = "cannot read " + path;
        if (in) {
            const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (auto w = fromText(json, &error)) return std::move(*w);
        }
        std::fprintf(stderr, "zelvane-sample-backend: warning: the sample world: %s\n", error.c_str());
        return SampleWorld();
    }();
    return world;
}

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
        x.day = f["day"].intValue();
        x.std = d::text(f, "std");
        x.sta = d::text(f, "sta");
        x.etd = d::text(f, "etd");
        x.eta = d::text(f, "eta");
        x.atd = d::text(f, "atd");
        x.ata = d::text(f, "ata");
        x.status = d::text(f, "status");
        if (x.id.empty() || x.std.empty() || x.sta.empty()) {
            d::fail(error, "a flight needs an id, std and sta");
            return std::nullopt;
        }
        if (w.flight(x.id)) {
            d::fail(error, "two flights are " + x.id);
            return std::nullopt;
        }
        w.flights_.push_back(std::move(x));
    }
    for (const auto& t : (*root)["travellers"].asArray()) {
        Traveller x;
        x.login = d::text(t, "login");
        x.uid = d::text(t, "uid");
        x.name = d::text(t, "name");
        x.mobile = d::text(t, "mobile");
        x.password = d::text(t, "password");
        x.verified = t["verified"].boolValue();
        x.sample = t["sample"].boolValue();
        x.flights = t["statistics"]["flights"].integerValue();
        x.mileage = t["statistics"]["mileage"].integerValue();
        x.minutes = t["statistics"]["minutes"].integerValue();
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
            trip.eboardingPass = !r["eboardingPass"].exists() || r["eboardingPass"].boolValue();
            if (!w.flight(trip.flight)) {
                d::fail(error, x.login + "'s trip names the flight " + trip.flight + ", which the world does not have");
                return std::nullopt;
            }
            if (w.tripOfTicket(trip.ticket) || std::any_of(x.trips.begin(), x.trips.end(), [&](const Trip& o) {
                    return ticket_number::digitsOf(o.ticket) == ticket_number::digitsOf(trip.ticket) ||
                           o.flight == trip.flight;
                })) {
                d::fail(error, "two trips have the ticket " + trip.ticket + " or the flight " + trip.flight);
                return std::nullopt;
            }
            x.trips.push_back(std::move(trip));
        }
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

const SampleWorld::Flight* SampleWorld::flight(std::string_view id) const {
    for (const auto& f : flights_)
        if (f.id == id) return &f;
    return nullptr;
}

const SampleWorld::Traveller* SampleWorld::traveller(std::string_view who) const {
    if (who.empty()) return nullptr;
    for (const auto& t : travellers_)
        if (t.login == who || t.uid == who) return &t;
    return nullptr;
}

const SampleWorld::Trip* SampleWorld::trip(std::string_view who, std::string_view flightId) const {
    if (const Traveller* t = traveller(who))
        for (const auto& trip : t->trips)
            if (trip.flight == flightId) return &trip;
    return nullptr;
}

const SampleWorld::Trip* SampleWorld::tripOfTicket(std::string_view ticket) const {
    const std::string number = ticket_number::digitsOf(ticket);
    if (number.empty()) return nullptr;
    for (const auto& t : travellers_)
        for (const auto& trip : t.trips)
            if (ticket_number::digitsOf(trip.ticket) == number) return &trip;
    return nullptr;
}

const SampleWorld::Traveller* SampleWorld::sampleTraveller() const {
    for (const auto& t : travellers_)
        if (t.sample) return &t;
    return travellers_.empty() ? nullptr : &travellers_.front();
}

// ---- the view ----

SampleWorld::View::View(const SampleWorld& world, ns::Date start, ns::Date now, CheckinOf checkins)
    : world_(&world),
      start_(start),
      now_(now),
      dayZero_(reply_template::startOfDay(start)),
      checkins_(std::move(checkins)) {}

void SampleWorld::View::setMe(std::string_view uid) { me_ = world_->traveller(uid); }

ns::Date SampleWorld::View::dayOf(const Flight& f) const { return dayZero_.dateByAddingTimeInterval(86400.0 * f.day); }

std::optional<ns::Date> SampleWorld::View::moment(const Flight& f, const std::string& written) const {
    if (written.empty()) return std::nullopt;
    if (written.rfind("start", 0) == 0) {
        const auto offset = reply_template::offsetSeconds(std::string_view(written).substr(5));
        return offset ? std::optional(start_.dateByAddingTimeInterval(*offset)) : std::nullopt;
    }
    // "HH:mm", or "HH:mm+1d" on a later day.
    if (written.size() < 5 || written[2] != ':') return std::nullopt;
    const double hours = ns::Value(written.substr(0, 2)).doubleValue(),
                 minutes = ns::Value(written.substr(3, 2)).doubleValue();
    double later = 0;
    if (written.size() > 5) {
        const auto offset = reply_template::offsetSeconds(std::string_view(written).substr(5));
        if (!offset) return std::nullopt;
        later = *offset;
    }
    return dayOf(f).dateByAddingTimeInterval(hours * 3600 + minutes * 60 + later);
}

std::optional<ns::Date> SampleWorld::View::time(const Flight& f, std::string_view which) const {
    const auto planned = [&](bool departure) { return moment(f, departure ? f.std : f.sta); };
    // Estimates where the world gives them; the plan stands in for the clock's rules.
    const auto given = [&](bool departure) { return moment(f, departure ? f.etd : f.eta); };
    const auto estimated = [&](bool departure) {
        const auto e = given(departure);
        return e ? e : planned(departure);
    };
    // An actual time once the clock has passed it; it stays.
    const auto actual = [&](bool departure) -> std::optional<ns::Date> {
        auto a = moment(f, departure ? f.atd : f.ata);
        if (!a) a = estimated(departure);
        if (!a || *a > now_) return std::nullopt;
        return a;
    };
    if (which == "std") return planned(true);
    if (which == "sta") return planned(false);
    if (which == "etd") return given(true);
    if (which == "eta") return given(false);
    if (which == "atd") return actual(true);
    // A diverted flight has not arrived where it was going.
    if (which == "ata") return f.status.empty() && actual(true) ? actual(false) : std::nullopt;
    if (which == "departure") return actual(true) ? actual(true) : estimated(true);
    if (which == "arrival") {
        const auto a = time(f, "ata");
        return a ? a : estimated(false);
    }
    return std::nullopt;
}

std::string SampleWorld::View::status(const Flight& f) const {
    if (!f.status.empty()) return f.status;
    if (time(f, "ata")) return "到达";
    if (time(f, "atd")) return "起飞";
    const auto planned = time(f, "std"), estimated = time(f, "etd");
    if (planned && estimated && estimated->timeIntervalSinceDate(*planned) >= 30 * 60) return "延误";
    return "计划";
}

std::string SampleWorld::View::departureTitle(const Flight& f) const {
    if (time(f, "atd")) return "实际起飞";
    return time(f, "etd") ? "预计起飞" : "计划起飞";
}

std::string SampleWorld::View::arrivalTitle(const Flight& f) const {
    if (time(f, "ata")) return "实际到达";
    return time(f, "eta") ? "预计到达" : "计划到达";
}

SampleWorld::Checkin SampleWorld::View::checkinOf(const Trip& t) const {
    return checkins_ ? checkins_(t.ticket) : Checkin{};
}

std::string SampleWorld::View::ticketStatus(const Trip& t) const {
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
    return "未使用";
}

std::string SampleWorld::View::seat(const Trip& t) const {
    const Checkin c = checkinOf(t);
    if (c.checkedIn) return *c.checkedIn ? c.seat : std::string();
    return ticketStatus(t) == "OPEN FOR USE" ? std::string() : t.seat;
}

ns::Date SampleWorld::View::changed(const Trip& t) const {
    // What the files tell was last changed two hours before the back end started.
    const Checkin c = checkinOf(t);
    return c.changed ? *c.changed : start_.dateByAddingTimeInterval(-2 * 3600);
}

long SampleWorld::View::openTrips(const Traveller& who) const {
    return static_cast<long>(std::count_if(who.trips.begin(), who.trips.end(), [&](const Trip& t) {
        return ticket_status::isStillToFly(ticketStatus(t));
    }));
}

std::optional<std::string> SampleWorld::View::fact(std::string_view placeholder, std::string* error) const {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = "{{" + std::string(placeholder) + "}}: " + why;
        return std::nullopt;
    };
    const auto colon = placeholder.find(':');
    const std::string_view kind = placeholder.substr(0, colon);
    std::string_view ref = placeholder.substr(colon + 1), pattern;
    const auto bar = ref.find('|');
    const bool patterned = bar != std::string_view::npos;
    if (patterned) {
        pattern = ref.substr(bar + 1);
        ref = ref.substr(0, bar);
    }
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
        const auto cut = name.find('.');
        const Trip* t =
            cut == std::string_view::npos ? nullptr : world_->trip(name.substr(0, cut), name.substr(cut + 1));
        if (!t) return fail("the world has no trip " + std::string(name) + " (TRAVELLER.FLIGHT)");
        out = tripFact(*t, field, pattern, patterned, &why);
    } else {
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
    if (!patterned || pattern.empty()) {
        if (error) *error = "a time needs |pattern, |ms or |s";
        return std::nullopt;
    }
    return at ? reply_template::formatMoment(*at, std::string(pattern)) : std::string();
}

}  // namespace sample_world_detail

std::optional<std::string> SampleWorld::View::flightFact(const Flight& f, std::string_view field,
                                                         std::string_view pattern, bool patterned,
                                                         std::string* error) const {
    namespace d = sample_world_detail;
    for (const char* t : {"std", "sta", "etd", "eta", "atd", "ata", "departure", "arrival"})
        if (field == t) return d::timed(time(f, field), pattern, patterned, error);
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
    if (field == "arrivalKind") return arrivalTitle(f).substr(0, 6);
    const auto minutes = [&] {
        const auto a = time(f, "std"), b = time(f, "sta");
        return a && b ? static_cast<long>(b->timeIntervalSinceDate(*a) / 60) : 0L;
    };
    if (field == "minutes") return std::to_string(minutes());
    if (field == "flyTime") return d::durationText(minutes());
    if (field == "inTheAir") return time(f, "atd") && !time(f, "ata") ? "1" : "0";
    if (error) *error = "a flight has no " + std::string(field);
    return std::nullopt;
}

std::optional<std::string> SampleWorld::View::tripFact(const Trip& t, std::string_view field, std::string_view pattern,
                                                       bool patterned, std::string* error) const {
    namespace d = sample_world_detail;
    // Only the check-in's facts need the status, which asks the session's check-ins.
    std::optional<std::string> known;
    const auto status = [&]() -> const std::string& {
        if (!known) known = ticketStatus(t);
        return *known;
    };
    if (field == "changed") return d::timed(changed(t), pattern, patterned, error);
    if (field == "ticket") return t.ticket;
    if (field == "ticketDigits") return ticket_number::digitsOf(t.ticket);
    if (field == "coupon") return t.coupon;
    if (field == "cabin") return t.cabin;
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
    if (field == "boardingPass") return status() == "CHECKED IN" && t.eboardingPass ? "1" : "0";
    if (field == "eboardingPass") return t.eboardingPass ? "1" : "0";
    if (field == "visible") return t.hidden ? "0" : "1";
    if (field == "baggage") return d::shown(t.baggage, pattern);
    if (field == "ffp") return d::shown(t.ffp, pattern);
    // "HU 6688001234" as its airline and number, as the seat maps give the card on file.
    if (field == "ffpType") return t.ffp.substr(0, t.ffp.find(' '));
    if (field == "ffpNum")
        return t.ffp.find(' ') == std::string::npos ? std::string() : t.ffp.substr(t.ffp.find(' ') + 1);
    if (field == "journey") return std::to_string(t.journey);
    if (field == "fare") return std::to_string(t.fare);
    if (field == "airportFee") return std::to_string(t.airportFee);
    if (field == "fuelTax") return std::to_string(t.fuelTax);
    if (field == "passenger") {
        const Traveller* who = world_->traveller(t.traveller);
        return who ? who->name : std::string();
    }
    const Flight* f = world_->flight(t.flight);
    // Still to come or under way: my journeys lists it among the trips ahead.
    if (f && field == "future") return time(*f, "ata") || (time(*f, "atd") && !f->status.empty()) ? "0" : "1";
    if (f) return flightFact(*f, field, pattern, patterned, error);
    if (error) *error = "a trip has no " + std::string(field);
    return std::nullopt;
}

std::optional<std::string> SampleWorld::View::travellerFact(const Traveller& who, std::string_view field,
                                                            std::string_view pattern, bool patterned,
                                                            std::string* error) const {
    namespace d = sample_world_detail;
    if (field == "changed") {
        ns::Date latest = ns::Date::distantPast();
        for (const auto& t : who.trips) latest = std::max(latest, changed(t));
        return d::timed(latest, pattern, patterned, error);
    }
    if (field == "uid") return who.uid;
    if (field == "login") return who.login;
    if (field == "name") return who.name;
    if (field == "mobile") return who.mobile;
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
