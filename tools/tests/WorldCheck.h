#pragma once
// The check of the sample replies against the sample world: every object of
// a reply that names a trip of the world (by its ticket) or one of its
// flights (by number and day) is read key by key, and each fact it states
// (seat, gate, counter, terminals, times, status, fare, ...) is compared with
// what the world says at that moment; so are the statistics a traveller's
// replies give, and a reply to one traveller names no other traveller's trip,
// passenger name or card. A reply file that contradicts the world fails
// without anyone naming it.

#include <string>
#include <vector>

#include "SampleWorld.h"
#include "ns/Value.h"

namespace world_check {

class Checker {
public:
    explicit Checker(const SampleWorld::View& view) : view_(view) {}

    // The facts of api's reply (embedded JSON texts included), read for
    // traveller who (null: a reply without a session); at names the reply in
    // the findings.
    void reply(const std::string& api, const ns::Value& reply, const SampleWorld::Traveller* who,
               const std::string& at);

    // What contradicted the world, one line each.
    const std::vector<std::string>& findings() const { return findings_; }
    // How many facts were compared.
    int compared() const { return compared_; }
    // The tickets of world trips the replies named.
    const std::vector<std::string>& ticketsSeen() const { return tickets_; }

private:
    void walk(const ns::Value& v, const SampleWorld::Traveller* who, const std::string& at);
    void object(const ns::Value& o, const SampleWorld::Traveller* who, const std::string& at);
    void fact(const std::string& at, const std::string& key, const std::string& said, const std::string& world);
    bool sameTime(const ns::Value& said, std::optional<ns::Date> world) const;

    const SampleWorld::View& view_;
    std::string api_;
    std::vector<const SampleWorld::Flight*> context_;  // the flights the reply names by date or ticket
    std::vector<std::string> findings_;
    std::vector<std::string> tickets_;
    int compared_ = 0;
};

// The flight of the world a reply object names, with the trip when it names one's ticket.
struct Named {
    const SampleWorld::Flight* flight = nullptr;
    const SampleWorld::Trip* trip = nullptr;
    bool dated = false;  // named by its number and date
};
// An object without a date names the flight of its number that the rest of the reply names by
// date or ticket (context), else the one of today or later.
Named named(const ns::Value& object, const SampleWorld::View& view,
            const std::vector<const SampleWorld::Flight*>& context = {});

}  // namespace world_check
