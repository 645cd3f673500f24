// The sample replies against the sample world: every reply file, each case,
// rendered for a fixed clock, states what the world says of each trip,
// flight and traveller it names; and after a session's check-in and its
// cancel, every reply of that session reads the changed trip.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "ReplyTemplate.h"
#include "ZelCore/Models/TicketNumber.h"
#include "ZelCore/Models/TicketStatus.h"
#include "SampleBackend.h"
#include "SampleWorld.h"
#include "WorldCheck.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Json.h"

namespace tools_sample_world {

// 2026-05-10 14:30:00 in Asia/Shanghai.
const ns::Date kNow = ns::Date::dateWithTimeIntervalSince1970(1778394600);

std::string repliesFolder() { return ns::Bundle::mainBundle()->resourcePath() + "/sample-replies"; }

const SampleWorld& world() { return SampleWorld::shared(); }

// The traveller whose trip (by its ticket or journey) or identity card a request names, if any: what a
// session asks of another traveller's trip is that traveller's to see, not the asking one's.
const SampleWorld::Traveller* travellerNamedBy(const ns::Value& params) {
    for (const auto& [key, value] : params.asDictionary()) {
        const std::string text = value.stringValue(), digits = ticket_number::digitsOf(text);
        for (const auto& t : world().travellers()) {
            if (!t.idNumber.empty() && text == t.idNumber) return &t;
            for (const auto& trip : t.trips)
                if (text == std::to_string(trip.journey) ||
                    (!digits.empty() && digits.find(ticket_number::digitsOf(trip.ticket)) != std::string::npos))
                    return &t;
        }
    }
    return nullptr;
}

// One case of a reply file: the request it answers and the traveller it is for.
struct Case {
    std::string api;
    std::size_t index = 0;
    ns::Value params;  // the request's parameters its "when" names
    ns::Value when;
    const SampleWorld::Traveller* who = nullptr;
    bool forNobody = false;  // a case for a request without a session
    bool fixture = false;    // a case of a test's own session ("SID-EMPTY", ...)
    ns::Value reply;
};

ns::Value fileOf(const std::filesystem::path& p) {
    std::ifstream in(p);
    const auto file = ns::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    return file ? *file : ns::Value();
}

// The request parameters a case's "when" names ("rparams.flightNo": "CA1501" -> flightNo).
ns::Value paramsOf(const ns::Value& when) {
    ns::Value params = ns::Value::emptyDictionary();
    for (const auto& [path, value] : when.asDictionary())
        if (path.rfind("rparams.", 0) == 0 && !value.isNull()) params.set(path.substr(8), value);
    return params;
}

// Every case of every reply file, each rendered for the request it names.
std::vector<Case> allCases(const SampleWorld::View& view) {
    std::vector<Case> out;
    for (const auto& entry : std::filesystem::directory_iterator(repliesFolder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string api = entry.path().stem().string();
        const ns::Value file = fileOf(entry.path());
        const ns::Value cases =
            file["cases"].isArray() ? file["cases"] : ns::Value::array({ns::Value::dictionary({{"reply", file}})});
        for (std::size_t i = 0; i < cases.count(); ++i) {
            Case c{api, i, paramsOf(cases[i]["when"]), cases[i]["when"]};
            const ns::Value& when = c.when;
            const std::string uid = when["rparams._uid"].stringValue();
            if (when.contains("rsid") && when["rsid"].isNull()) {
                c.forNobody = true;
            } else if (!uid.empty()) {
                c.who = world().traveller(uid);
            } else if (when["rsid"].isString()) {
                const std::string sid = when["rsid"].stringValue();
                c.who = sid.rfind("SID", 0) == 0 ? world().traveller(sid.substr(3)) : nullptr;
                c.fixture = !c.who;
            } else {
                c.who = world().sampleTraveller();
            }
            SampleWorld::View seen = view;
            if (c.who && !c.forNobody) seen.setMe(c.who->uid);
            std::string error;
            const auto rendered =
                reply_template::render(file, {view.now(), "http://127.0.0.1:8600", c.params, &seen}, &error);
            EXPECT_TRUE(rendered) << api << ": " << error;
            if (!rendered) continue;
            c.reply = (*rendered)["cases"].isArray() ? (*rendered)["cases"][i]["reply"] : *rendered;
            out.push_back(std::move(c));
        }
    }
    return out;
}

std::string findingsText(const world_check::Checker& checker) {
    std::string out;
    for (const auto& f : checker.findings()) out += "\n  " + f;
    return out;
}

// Every test here reads the bundle's world: one it could not read fails each, naming why.
class SampleWorldTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SampleWorld::sharedProblem(), ""); }
};

// The world as shipped is sound; one that contradicts itself is refused naming the fault, as it is read
// or as the clock of a start reads it.
TEST_F(SampleWorldTest, TheWorldFileIsSoundAndOneThatContradictsItselfIsRefused) {
    ASSERT_FALSE(world().flights().empty());
    ASSERT_NE(world().sampleTraveller(), nullptr);
    EXPECT_EQ(world().sampleTraveller()->login, "xiaozhou");
    for (const char* bad :
         {R"({"flights": [{"id": "X1", "std": "10:00"}]})",
          R"({"flights": [{"id": "X1", "std": "10:00", "sta": "11:00"}, {"id": "X1", "std": "1", "sta": "2"}]})",
          "[]"}) {
        std::string error;
        EXPECT_FALSE(SampleWorld::fromText(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }

    std::ifstream in(ns::Bundle::mainBundle()->resourcePath() + "/sample-world.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    const auto shipped = SampleWorld::fromText(text, &error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_EQ(shipped->contradiction(kNow), std::nullopt);
    const struct {
        const char *from, *to, *fault;
    } edits[] = {
        {R"("flight": "HU7601", "journey")", R"("flight": "HU7609", "journey")",
         "xiaozhou's trip names the flight HU7609, which the world does not have"},
        {R"("std": "14:20", "sta": "16:35")", R"("std": "14:20", "sta": "12:35")",
         "flight HU7601 arrives (12:35) before it leaves (14:20)"},
        {R"("etd": "start-55m", "eta": "start+1h12m")", R"("etd": "start-55m", "eta": "start-1h12m")",
         "flight CA1501 arrives (start-1h12m) before it leaves (start-55m)"},
        {R"("std": "14:20")", R"("std": "99:99")", R"(flight HU7601: its std "99:99" is no time)"},
        {R"("std": "14:20")", R"("std": "x")", R"(flight HU7601: its std "x" is no time)"},
        {R"("std": "14:20")", R"("std": "14:20+1e12d")", R"(its std "14:20+1e12d" is no time)"},
        {R"("id": "HU7601", "day": 1,)", R"("id": "HU7601", "day": 1e12,)",
         "flight HU7601: its day 1000000000000 is no whole number"},
        {R"("id": "HU7601", "day": 1,)", R"("id": "HU7601", "day": 1.5,)",
         "flight HU7601: its day 1.5 is no whole number"},
        {R"("toZone": "-0700")", R"("toZone": "LAX")", R"(flight MU583-22d: its toZone "LAX" is no zone)"},
        // Without its zone, the flight to Los Angeles lands before it leaves.
        {R"(, "toZone": "-0700")", "", "flight MU583-22d arrives (09:15) before it leaves (13:00)"},
        {R"("flights": 3, "mileage": 4924, "minutes": 610)", R"("flights": 4, "mileage": 5448, "minutes": 535)",
         "xiaozhou's statistics say 4 flights, 5448 km, 535 minutes; the trips flown add up to 3 flights, 4924 km, "
         "610 minutes"},
        {R"("status": "USED/FLOWN", "hidden": true)", R"("status": "REFUNDED", "hidden": true)",
         "the trips flown add up to 2 flights, 4010 km, 475 minutes"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.to);
        std::string edited = text;
        const auto at = edited.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.from;
        edited.replace(at, std::string_view(e.from).size(), e.to);
        const auto w = SampleWorld::fromText(edited, &error);
        const std::string fault = w ? w->contradiction(kNow).value_or("none") : error;
        EXPECT_NE(fault.find(e.fault), std::string::npos) << fault;
    }
}

// The world's clock: times count from the back end's start, an actual time once passed stays, and
// the status follows the times.
TEST_F(SampleWorldTest, FlightsFollowTheClockFromTheStart) {
    const SampleWorld::Flight* ca1501 = world().flight("CA1501");
    ASSERT_NE(ca1501, nullptr);
    const struct {
        double after;  // seconds after the start
        const char* status;
        const char* atd;
        const char* ata;
    } cases[] = {
        {0, "起飞", "13:38", ""},
        {3600, "起飞", "13:38", ""},
        {2 * 3600, "到达", "13:38", "15:42"},
        {6 * 3600, "到达", "13:38", "15:42"},
    };
    for (const auto& c : cases) {
        const SampleWorld::View view(world(), kNow, kNow.dateByAddingTimeInterval(c.after));
        EXPECT_EQ(view.status(*ca1501), c.status) << c.after;
        EXPECT_EQ(*view.fact("flight:CA1501.atd|HH:mm", nullptr), c.atd) << c.after;
        EXPECT_EQ(*view.fact("flight:CA1501.ata|HH:mm", nullptr), c.ata) << c.after;
    }
    // An open coupon of a flight that has left was flown; a checked-in one stays checked in.
    const SampleWorld::Trip* hu7601 = world().trip("xiaozhou", "HU7601");
    ASSERT_NE(hu7601, nullptr);
    const SampleWorld::View dayAfter(world(), kNow, kNow.dateByAddingTimeInterval(2 * 86400));
    EXPECT_EQ(dayAfter.ticketStatus(*hu7601), "USED/FLOWN");
    EXPECT_EQ(dayAfter.ticketStatus(*world().trip("xiaozhou", "CA1501")), "CHECKED IN");
    const SampleWorld::View checkedIn(world(), kNow, kNow.dateByAddingTimeInterval(2 * 86400), [](const std::string&) {
        return SampleWorld::Checkin{true, "34A", kNow};
    });
    EXPECT_EQ(checkedIn.ticketStatus(*hu7601), "CHECKED IN");
    EXPECT_EQ(checkedIn.seat(*hu7601), "34A");

    const SampleWorld::View view(world(), kNow, kNow);
    EXPECT_EQ(*view.fact("flight:HU7601.std|yyyy-MM-dd HH:mm", nullptr), "2026-05-11 14:20");
    EXPECT_EQ(*view.fact("flight:HU7601.status", nullptr), "计划");
    EXPECT_EQ(*view.fact("flight:CA1831.status", nullptr), "备降");
    EXPECT_EQ(*view.fact("flight:CA1501.departureTitle", nullptr), "实际起飞");
    EXPECT_EQ(*view.fact("flight:HU7601.departureTitle", nullptr), "计划起飞");
    EXPECT_EQ(*view.fact("trip:xiaozhou.HU7601.seat|--", nullptr), "--");
    EXPECT_EQ(*view.fact("trip:xiaozhou.CA1501.seat", nullptr), "12A");
    // CA1501 (checked in, in the air), HU7601 and HU7605.
    EXPECT_EQ(*view.fact("traveller:xiaozhou.openTrips", nullptr), "3");
    for (const char* bad : {"flight:XX1.gate", "flight:HU7601.nothing", "trip:xiaozhou.CA1831.seat",
                            "flight:HU7601.std", "traveller:nobody.mileage", "trip:HU7601.seat"}) {
        std::string error;
        EXPECT_FALSE(view.fact(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Every reply, each case, states the world's facts of what it names; a reply to a request without
// a session names no one's trip and no one's statistics.
TEST_F(SampleWorldTest, EveryReplyAgreesWithTheWorld) {
    const SampleWorld::View view(world(), kNow, kNow);
    world_check::Checker checker(view);
    for (const auto& c : allCases(view)) {
        if (c.fixture) continue;
        checker.reply(c.api, c.reply, c.forNobody ? nullptr : c.who, c.api + "#" + std::to_string(c.index));
    }
    EXPECT_TRUE(checker.findings().empty()) << checker.findings().size() << " contradictions:" << findingsText(checker);
    EXPECT_GT(checker.compared(), 500);
}

// Each traveller's trip lists (my journeys, the watch's trips) list exactly the traveller's trips, and
// the followed list exactly the flights the traveller follows, for them and for others.
TEST_F(SampleWorldTest, EachTravellersListsAreTheTravellersOwn) {
    const SampleWorld::View view(world(), kNow, kNow);
    const auto cases = allCases(view);
    for (const char* api : {"API_MYJOURNEYNEW_SYNC", "API_MYJOURNEY_SYNC"})
        for (const auto& who : world().travellers()) {
            std::set<std::string> listed, own;
            bool answered = false;
            for (const auto& c : cases) {
                if (c.api != api || c.who != &who || c.forNobody || c.fixture) continue;
                answered = true;
                world_check::Checker checker(view);
                checker.reply(api, c.reply, &who, api);
                for (const auto& t : checker.ticketsSeen()) listed.insert(t);
            }
            if (!answered) continue;
            for (const auto& t : who.trips) own.insert(t.ticket);
            EXPECT_EQ(listed, own) << api << " for " << who.login;
        }
    auto numbered = [&](const std::vector<std::string>& ids) {
        std::set<std::string> out;
        for (const auto& id : ids) {
            const SampleWorld::Flight* f = world().flight(id);
            out.insert(f->number + " " + reply_template::formatMoment(*view.time(*f, "std"), "yyyy-MM-dd"));
        }
        return out;
    };
    int lists = 0;
    for (const auto& c : cases) {
        if (c.api != "API_FLIGHTSTATUS_SUBSCRIBELIST" || !c.who || c.fixture || c.forNobody) continue;
        ++lists;
        for (const auto& [list, ids] :
             {std::pair{"subForSelfList", c.who->followed}, {"subForOtherList", c.who->followedForOthers}}) {
            std::set<std::string> listed;
            for (const auto& f : c.reply["presp"]["pdata"][list].asArray())
                listed.insert(f["flightNo"].stringValue() + " " + f["deptFlightDate"].stringValue());
            EXPECT_EQ(listed, numbered(ids)) << list << " for " << c.who->login;
        }
    }
    EXPECT_EQ(lists, int(world().travellers().size()));
    // The statuses the widget and the followed cards ask of them: of those flights, on their days.
    int statuses = 0;
    for (const auto& c : cases) {
        if (c.api != "API_FLIGHTSTATUS_GETSTATUS" || !c.who || c.fixture || c.forNobody) continue;
        ++statuses;
        std::vector<std::string> all = c.who->followed;
        all.insert(all.end(), c.who->followedForOthers.begin(), c.who->followedForOthers.end());
        std::set<std::string> listed;
        for (const auto& f : c.reply["presp"]["pdata"]["pcont"].asArray())
            listed.insert(f["pflycode"].stringValue() + " " + f["pdate1"].stringValue());
        EXPECT_EQ(listed, numbered(all)) << "the statuses for " << c.who->login;
    }
    EXPECT_EQ(statuses, int(world().travellers().size()));
}

// The back end driven in process for the sample user's session: after a check-in of HU7601 on 34A
// every reply of the session reads HU7601 checked in on 34A, after the cancel open again.
class SampleWorldSession : public SampleWorldTest {
protected:
    void SetUp() override {
        SampleWorldTest::SetUp();
        if (HasFatalFailure()) return;
        ns::Clock::useVirtualTime(kNow);
        backend = std::make_unique<SampleBackend>(SampleBackend::Options{});
        std::string error;
        ASSERT_TRUE(backend->load(&error)) << error;
    }

    // A call in the session a login of the traveller opens (the sample traveller's by default).
    ns::Value ask(const std::string& api, ns::Value params, const SampleWorld::Traveller* who = nullptr) {
        const std::string uid = who ? who->uid : world().sampleTraveller()->uid;
        return backend->answer(api, ns::Value::dictionary({{"rsid", "SID" + uid}, {"rparams", std::move(params)}}));
    }

    // Every API the reply files answer, asked as each of their cases names it, in the traveller's session:
    // each reply states the world's facts, and of the traveller's own trips, cards and statistics only.
    // The tickets of world trips the replies named.
    std::vector<std::string> everyReplyAgrees(const SampleWorld::Traveller& who, const SampleWorld::View& view,
                                              const std::string& stage) {
        world_check::Checker checker(view);
        std::set<std::string> asked;
        for (const auto& c : allCases(view)) {
            // What changes the session's trips.
            if (c.api == "API_CHECKIN_PACHECKIN" || c.api == "API_CHECKIN_CHANGESEAT") continue;
            ns::Value params = c.params;
            params.remove("_uid");
            if (const auto* other = travellerNamedBy(params); other && other != &who) continue;
            const std::string call = c.api + "(" + ns::json::write(params) + ")";
            if (!asked.insert(call).second) continue;
            checker.reply(c.api, ask(c.api, params, &who), &who, call);
        }
        EXPECT_TRUE(checker.findings().empty()) << stage << " as " << who.login << ": " << checker.findings().size()
                                                << " contradictions:" << findingsText(checker);
        return checker.ticketsSeen();
    }

    // The sample traveller's replies, which name HU7601's seat in many places.
    void everyReplyAgrees(const SampleWorld::View& view, const char* stage) {
        int seatsSeen = 0;
        for (const auto& t : everyReplyAgrees(*world().sampleTraveller(), view, stage))
            seatsSeen += t == "880-2153400021";
        EXPECT_GT(seatsSeen, 8) << stage;
    }

    // The watch's trips page: its count of trips still to fly (the home data's) is its list's (the
    // trip sync's trips still to fly). The count, which it returns, is the same at every stage of one
    // trip's check-in: a seat taken or given back leaves the trip to fly.
    long watchCountsTheTripsItLists(const char* stage) {
        const long count =
            ask("API_HOMEVIEW_UPDATE",
                ns::Value::dictionary({{"userAuthenFlag", 1}}))["presp"]["pdata"]["ptripstat"]["tripopenamount"]
                .integerValue();
        long listed = 0;
        const ns::Value trips = ask("API_MYJOURNEY_SYNC", ns::Value::dictionary({{"rtimestamp", "0"}}));
        for (const auto& t : trips["presp"]["pdata"]["ptraveldata"].asArray())
            listed += ticket_status::isStillToFly(t["ptkstatus"].stringValue());
        EXPECT_EQ(count, listed) << stage;
        EXPECT_GT(listed, 0) << stage;
        return count;
    }

    SampleWorld::View viewWith(std::optional<bool> checkedIn, const std::string& seat) {
        return SampleWorld::View(world(), kNow, kNow, [=](const std::string& ticket) {
            SampleWorld::Checkin c;
            if (ticket_number::digitsOf(ticket) == "8802153400021") c = {checkedIn, seat, kNow};
            return c;
        });
    }

    std::unique_ptr<SampleBackend> backend;
};

// The trips my journeys' sync lists as changed since the time stamp the device keeps (its last reply's).
std::vector<std::string> changedSince(const ns::Value& reply) {
    std::vector<std::string> out;
    for (const auto& a : reply["presp"]["pdata"]["activityList"].asArray())
        out.push_back(a["activityInfo"]["tktNo"].stringValue());
    return out;
}

TEST_F(SampleWorldSession, TheJourneySyncListsWhatChangedSinceTheDevicesTimeStamp) {
    auto sync = [&](const std::string& stamp) {
        return ask("API_MYJOURNEYNEW_SYNC",
                   ns::Value::dictionary({{"isPaging", "1"}, {"direction", "1"}, {"maxModifyTimeStamp", stamp}}));
    };
    const ns::Value first = sync("");
    EXPECT_EQ(changedSince(first).size(), 5u);
    const std::string stamp = first["presp"]["pdata"]["maxModifyTimeStamp"].stringValue();
    EXPECT_TRUE(changedSince(sync(stamp)).empty());

    ns::Clock::advanceBy(60);
    ask("API_CHECKIN_PACHECKIN",
        ns::Value::dictionary(
            {{"dataFromH5", "authCode=2468"},
             {"c2sPaCheckInMessages",
              ns::Value::array({ns::Value::dictionary({{"tktNo", "880-2153400021"}, {"selectedSeatNum", "34A"}})})}}));
    const ns::Value changed = sync(stamp);
    ASSERT_EQ(changedSince(changed), std::vector<std::string>{"880-2153400021"});
    EXPECT_EQ(changed["presp"]["pdata"]["activityList"][0]["activityInfo"]["tktStatusDesc"].stringValue(), "已值机");
    // The reply's own stamp moves on: asked with it, nothing is new.
    EXPECT_TRUE(changedSince(sync(changed["presp"]["pdata"]["maxModifyTimeStamp"].stringValue())).empty());
    // The watch's older sync reads the same changes by its own stamp.
    const ns::Value older =
        ask("API_MYJOURNEY_SYNC", ns::Value::dictionary({{"rtimestamp", stamp}}))["presp"]["pdata"]["ptraveldata"];
    ASSERT_EQ(older.count(), 1u);
    EXPECT_EQ(older[0]["statInfo"].stringValue(), "已值机");
}

// The punctuality page gives each flight of the world its own departure: taken off, estimated or planned.
TEST_F(SampleWorldSession, ThePunctualityOfAFlightGivesItsOwnDeparture) {
    const SampleWorld::View view(world(), kNow, kNow);
    int flights = 0;
    for (const auto& f : world().flights()) {
        if (f.day < 0 || !f.status.empty()) continue;
        ++flights;
        const ns::Value p =
            ask("API_FLIGHTSTATUS_GETPUNCTUALITY", ns::Value::dictionary({{"flightNo", f.number}}))["presp"]["pdata"];
        EXPECT_EQ(p["time"].stringValue(), reply_template::formatMoment(*view.time(f, "departure"), "HH:mm")) << f.id;
        EXPECT_EQ(p["timeDesc"].stringValue(), view.departureTitle(f) + "时间") << f.id;
    }
    EXPECT_GE(flights, 3);
}

// Each traveller's session is answered from that traveller's facts: every reply agrees with the world and
// names none of another traveller's trips, cards or statistics.
TEST_F(SampleWorldSession, EachTravellerIsAnsweredFromTheirOwnFacts) {
    const SampleWorld::View view(world(), kNow, kNow);
    for (const auto& who : world().travellers())
        if (!who.sample) everyReplyAgrees(who, view, "before any check-in");
}

// A session's card list starts with its traveller's cards of the world, which the home counts.
TEST_F(SampleWorldSession, TheCardListIsTheTravellersCards) {
    for (const auto& who : world().travellers()) {
        SCOPED_TRACE(who.login);
        std::vector<std::string> listed, own;
        const ns::Value cards = ask("API_GETFFPLIST", ns::Value::emptyDictionary(), &who);
        for (const auto& c : cards["presp"]["pdata"]["list"].asArray())
            listed.push_back(c["ffpAirlineCode"].stringValue() + " " + c["ffpNo"].stringValue() + " " +
                             c["ffpUserName"].stringValue());
        for (const auto& c : who.cards) own.push_back(c.airline + " " + c.number + " " + who.cardHolder);
        EXPECT_EQ(listed, own);
        const ns::Value home = ask("API_HOMEPAGE_GETCONFIGURE", ns::Value::emptyDictionary(), &who);
        EXPECT_NE(home["presp"]["pdata"]["templateService"].stringValue().find(std::to_string(own.size()) + "张卡"),
                  std::string::npos);
    }
}

// A flight the session follows joins its subscription list under the id the follow gave it, and leaves
// it when that id is cancelled, as does one of the list's own.
TEST_F(SampleWorldSession, AFollowedFlightJoinsTheListAndACancelledOneLeavesIt) {
    auto listed = [&] {
        std::vector<std::string> out;
        const ns::Value data = ask("API_FLIGHTSTATUS_SUBSCRIBELIST", ns::Value::emptyDictionary())["presp"]["pdata"];
        for (const char* list : {"subForSelfList", "subForOtherList"})
            for (const auto& f : data[list].asArray()) out.push_back(f["flightNo"].stringValue());
        return out;
    };
    using L = std::vector<std::string>;
    ASSERT_EQ(listed(), (L{"CA1501", "MU5101", "CA1831", "CZ3101"}));
    const std::string date = reply_template::formatMoment(
        *SampleWorld::View(world(), kNow, kNow).time(*world().flight("HU7601"), "std"), "yyyy-MM-dd");
    const ns::Value followed =
        ask("API_FLIGHTSTATUS_NEWSUBSCRIBE", ns::Value::dictionary({{"flightNo", "HU7601"},
                                                                    {"deptFlightDate", date},
                                                                    {"deptAirportCode", "PEK"},
                                                                    {"destAirportCode", "HGH"},
                                                                    {"type", 1}}))["presp"]["pdata"];
    ASSERT_EQ(followed["result"].intValue(), 1);
    EXPECT_EQ(listed(), (L{"CA1501", "MU5101", "CA1831", "HU7601", "CZ3101"}));
    // A flight followed again is listed once; a cancel by its new id takes it out.
    const ns::Value again =
        ask("API_FLIGHTSTATUS_NEWSUBSCRIBE",
            ns::Value::dictionary(
                {{"flightNo", "CA1501"},
                 {"deptFlightDate",
                  ask("API_FLIGHTSTATUS_SUBSCRIBELIST",
                      ns::Value::emptyDictionary())["presp"]["pdata"]["subForSelfList"][0]["deptFlightDate"]},
                 {"type", 1}}))["presp"]["pdata"];
    EXPECT_EQ(listed(), (L{"CA1501", "MU5101", "CA1831", "HU7601", "CZ3101"}));
    ask("API_FLIGHTSTATUS_CANCELSUBSCRIBE", ns::Value::dictionary({{"rsubId", again["subId"].stringValue()}}));
    EXPECT_EQ(listed(), (L{"MU5101", "CA1831", "HU7601", "CZ3101"}));
    // Refused (its file says so): nothing joins.
    ask("API_FLIGHTSTATUS_NEWSUBSCRIBE", ns::Value::dictionary({{"flightNo", "CA1831"}, {"type", 1}}));
    ask("API_FLIGHTSTATUS_CANCELSUBSCRIBE", ns::Value::dictionary({{"rsubId", followed["subId"].stringValue()}}));
    ask("API_FLIGHTSTATUS_CANCELSUBSCRIBEANDATTENTION",
        ns::Value::dictionary({{"subidList", ns::Value::array({7002, 7101, 7102})}}));
    EXPECT_EQ(listed(), (L{"CA1831"}));
    // Another session's list is as the world has it.
    EXPECT_EQ(ask("API_FLIGHTSTATUS_SUBSCRIBELIST", ns::Value::emptyDictionary(),
                  world().traveller("xiaoli"))["presp"]["pdata"]["subForSelfList"]
                  .count(),
              3u);
}

// The balance of beans every reply gives is what the session's bets left of it.
TEST_F(SampleWorldSession, TheBalanceIsWhatTheBetsLeft) {
    auto balances = [&] {
        return std::vector<long long>{
            ask("API_USERPOINTSTATUS", ns::Value::emptyDictionary())["presp"]["pdata"]["bean_num"].longLongValue(),
            ask("API_USERPOINTCENTER", ns::Value::emptyDictionary())["presp"]["pdata"]["skypeas"].longLongValue(),
            ask("API_DELAY_ENTRANCE", ns::Value::emptyDictionary())["presp"]["pdata"]["delayGuess"]["beanNum"]
                .longLongValue(),
            ask("API_DELAY_BETINIT", ns::Value::emptyDictionary())["presp"]["pdata"]["userPeas"].longLongValue()};
    };
    using B = std::vector<long long>;
    EXPECT_EQ(balances(), (B{520, 520, 520, 520}));
    ask("API_USERPOINTSGUESS", ns::Value::emptyDictionary());
    EXPECT_EQ(balances(), (B{495, 495, 495, 495}));
    ask("API_DELAY_BET", ns::Value::dictionary({{"predictTime", 35}, {"betPeas", "50"}}));
    EXPECT_EQ(balances(), (B{445, 445, 445, 445}));
}

// Each trip of the world is found by its route on its day.
TEST_F(SampleWorldSession, ARouteSearchFindsEveryTripOnItsDay) {
    const SampleWorld::View view(world(), kNow, kNow);
    for (const auto& who : world().travellers())
        for (const auto& t : who.trips) {
            const SampleWorld::Flight& f = *world().flight(t.flight);
            const std::string day = reply_template::formatMoment(*view.time(f, "std"), "yyyy-MM-dd");
            const ns::Value found =
                ask("API_FLIGHTSTATUS_SEARCHBYAREA",
                    ns::Value::dictionary({{"rstartcity", f.from},
                                           {"rendcity", f.to},
                                           {"rdate", reply_template::formatMoment(*view.time(f, "std"), "yyyyMMdd")}}));
            bool listed = false;
            for (const auto& e : found["presp"]["pdata"]["pcont"].asArray())
                listed = listed || (e["pflycode"].stringValue() == f.number && e["pdate1"].stringValue() == day);
            EXPECT_TRUE(listed) << f.id << " " << f.from << "-" << f.to << " " << day;
        }
}

TEST_F(SampleWorldSession, TheRepliesReadTheTripTheSessionCheckedInAndCancelled) {
    everyReplyAgrees(viewWith(std::nullopt, ""), "before the check-in");
    const long toFly = watchCountsTheTripsItLists("before the check-in");

    const ns::Value checkin = ask(
        "API_CHECKIN_PACHECKIN",
        ns::Value::dictionary(
            {{"dataFromH5", "authCode=2468"},
             {"c2sPaCheckInMessages",
              ns::Value::array({ns::Value::dictionary({{"tktNo", "880-2153400021"}, {"selectedSeatNum", "34A"}})})}}));
    ASSERT_EQ(checkin["presp"]["pdata"]["passengerInfos"][0]["paSeatNum"].stringValue(), "34A");
    everyReplyAgrees(viewWith(true, "34A"), "after the check-in");
    EXPECT_EQ(watchCountsTheTripsItLists("after the check-in"), toFly);

    // The cancel page's confirmation, with the token the seat information hands it.
    const std::string url =
        ask("API_CHECKIN_GETSEATINFO", ns::Value::dictionary({{"tktNum", "880-2153400021"}}))["presp"]["pdata"]["pwUrl"]
            .stringValue();
    ASSERT_NE(url.find("token="), std::string::npos) << url;
    const auto [status, body] =
        backend->get("/web/checkin/cancel-confirm", {{"token", url.substr(url.find("token=") + 6)}});
    ASSERT_EQ(status, 200) << body;
    everyReplyAgrees(viewWith(false, ""), "after the cancel");
    EXPECT_EQ(watchCountsTheTripsItLists("after the cancel"), toFly);
}

}  // namespace tools_sample_world
