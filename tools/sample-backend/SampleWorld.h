#pragma once
// The sample world: the flights, travellers and trips every sample reply
// tells of, written once in tools/sample-backend/world.json (copied into the
// bundle as sample-world.json). The reply files name its facts with
// placeholders ({{flight:HU7601.gate}}, {{trip:xiaozhou.HU7601.seat}},
// {{traveller:xiaozhou.mileage}}, ReplyTemplate.h), and a View answers them
// for one session at one moment: the flights' times and status follow the
// clock from the back end's start, and the session's check-ins decide the
// trips' ticket status and seat.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Date.h"

class SampleWorld {
public:
    struct Flight {
        std::string id, number, airline, airlineName;
        std::string from, fromCity, fromAirport, fromTerminal, to, toCity, toAirport, toTerminal;
        std::string gate, counter, baggageBelt, punctuality;
        long distance = 0;
        int day = 0;  // from the back end's first day
        // Times as written: "14:20", "09:15+1d", "start-1h"; "" when not given.
        std::string std, sta, etd, eta, atd, ata;
        std::string status;  // fixed status ("备降"), or "" to follow the clock
        // The zones of the airports whose clocks the departure and arrival times read, in minutes east of
        // UTC ("toZone": "-0700"); Beijing's by default. The replies show those clock times as written.
        int fromZone = 480, toZone = 480;
    };
    struct Trip {
        std::string traveller, flight, ticket, coupon = "1", cabin, status, seat, baggage, ffp;
        long journey = 0;  // the record id my journeys gives the trip
        long fare = 0, airportFee = 0, fuelTax = 0;
        bool hidden = false, eboardingPass = true;
    };
    struct Card {
        std::string airline, number, level;
        long mileage = -1;
    };
    // The weather at an airport as the back end tells it all day.
    struct Airport {
        std::string code, weather, temperature;  // "PEK", "雷阵雨", "3" (℃)
    };
    struct Traveller {
        std::string login, uid, name, mobile, password;
        std::string cardHolder;  // the name on the traveller's frequent-flyer cards
        std::string idNumber;    // the identity card the traveller checks in with
        bool verified = false, sample = false;
        long flights = 0, mileage = 0, minutes = 0;  // the account's statistics
        std::vector<Card> cards;
        std::vector<std::string> followed, followedForOthers;
        std::vector<Trip> trips;
    };

    // The world of the bundle (sample-world.json), read once; empty when it
    // cannot be read or contradicts itself, with the reason in sharedProblem().
    static const SampleWorld& shared();
    // Why shared() is empty; "" when the world was read.
    static const std::string& sharedProblem();
    // nullopt, with the reason, for a text that is no world: a flight without its
    // times or with a time that is no time, a day too far, a trip or a followed
    // flight the world does not have, two trips of one ticket.
    static std::optional<SampleWorld> fromText(const std::string& json, std::string* error);
    // What contradicts itself in a world started at start: an arrival before its
    // departure, statistics that are not the sum of the trips the tickets say were flown.
    std::optional<std::string> contradiction(ns::Date start) const;

    const std::vector<Flight>& flights() const { return flights_; }
    const std::vector<Traveller>& travellers() const { return travellers_; }
    const Airport* airport(std::string_view code) const;
    const Flight* flight(std::string_view id) const;
    // By login name or user id.
    const Traveller* traveller(std::string_view who) const;
    const Trip* trip(std::string_view who, std::string_view flightId) const;
    // The trip of a ticket number, dashes or not.
    const Trip* tripOfTicket(std::string_view ticket) const;
    const Traveller* sampleTraveller() const;
    // The traveller a session's calls are answered for, by the user id the account table marks on them: the
    // world's traveller of that id, none for a user the world does not have (registered while the back end
    // runs), and the sample traveller for a session the account table does not know (no id), as the reply
    // files' cases without a traveller's condition are.
    const Traveller* travellerOfSession(std::string_view uid) const;

    // What a session did to a coupon: none, checked in on a seat, or opened again.
    struct Checkin {
        std::optional<bool> checkedIn;
        std::string seat;
        std::optional<ns::Date> changed;  // when the session did it
    };
    using CheckinOf = std::function<Checkin(const std::string& ticket)>;

    // The world as one session sees it at one moment.
    class View {
    public:
        // start: the back end's start, from which the "start..." times count and whose day is day 0.
        View(const SampleWorld& world, ns::Date start, ns::Date now, CheckinOf checkins = {});
        // The session's traveller, whom "traveller:me" names (by user id; one the world does
        // not know, a user registered while the back end runs, has no trips and no statistics).
        void setMe(std::string_view uid);

        const SampleWorld& world() const { return *world_; }
        ns::Date now() const { return now_; }

        // A placeholder's fact: "flight:ID.FIELD", "trip:WHO.ID.FIELD",
        // "traveller:WHO.FIELD" or "airport:CODE.FIELD", with "|PATTERN" for a time (an ICU pattern,
        // "ms" or "s") or "|TEXT" shown for an empty text. nullopt and the
        // reason when it names nothing of the world.
        std::optional<std::string> fact(std::string_view placeholder, std::string* error) const;

        // A time of a flight ("std", "sta", "etd", "eta", "atd", "ata",
        // "departure", "arrival", "boarding"): none for an estimate the world
        // does not give and for an actual time still to come; "departure" and
        // "arrival" are the actual time, else the estimate, else the plan;
        // boarding begins 40 minutes before the planned departure.
        std::optional<ns::Date> time(const Flight& f, std::string_view which) const;
        // The moment a time as written names ("14:20" on the flight's day, "start-1h"), a clock time
        // read as Beijing's, as the replies show it; none for "".
        std::optional<ns::Date> moment(const Flight& f, const std::string& written) const;
        // The same instant for every airport: a clock time read in its airport's zone.
        std::optional<ns::Date> instant(const Flight& f, const std::string& written, bool arrival) const;
        // Planned departure to planned arrival, in minutes of flight.
        long plannedMinutes(const Flight& f) const;
        std::string status(const Flight& f) const;
        std::string departureTitle(const Flight& f) const;
        std::string arrivalTitle(const Flight& f) const;
        std::string ticketStatus(const Trip& t) const;                   // "OPEN FOR USE", "CHECKED IN", ...
        static std::string ticketStatusText(const std::string& status);  // 未使用, 已值机, ...
        std::string seat(const Trip& t) const;
        ns::Date changed(const Trip& t) const;
        long openTrips(const Traveller& who) const;
        // The midnight that begins the flight's day.
        ns::Date dayOf(const Flight& f) const;

    private:
        std::optional<std::string> flightFact(const Flight& f, std::string_view field, std::string_view pattern,
                                              bool patterned, std::string* error) const;
        std::optional<std::string> tripFact(const Trip& t, std::string_view field, std::string_view pattern,
                                            bool patterned, std::string* error) const;
        std::optional<std::string> travellerFact(const Traveller& who, std::string_view field, std::string_view pattern,
                                                 bool patterned, std::string* error) const;
        Checkin checkinOf(const Trip& t) const;

        const SampleWorld* world_;
        ns::Date start_, now_;
        ns::Date dayZero_;  // the midnight that begins the day of start_
        CheckinOf checkins_;
        const Traveller* me_ = nullptr;
    };

private:
    std::vector<Flight> flights_;
    std::vector<Traveller> travellers_;
    std::vector<Airport> airports_;
};
