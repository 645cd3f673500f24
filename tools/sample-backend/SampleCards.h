#pragma once
// The sample back end's frequent-flyer cards: one table per session (the
// request's "rsid"), each starting with the cards of the session's traveller
// in the sample world (the sample traveller's for a session the account table
// does not know, none for a user registered while the back end runs), so
// that adding, deleting, refreshing and masking change what the next list
// shows. It does not answer: it marks the request's "rparams" with what it
// found ("_state", the card list "_list", the card "_card", ...) and the
// reply files choose their case by those marks, inserting the values with
// {{=param:NAME}}.
//
// A card under update (status 2) stays so for a number of list calls, then
// shows status 4 with its miles, as an airline that answers after a while.
// The card password is "123456" everywhere; the picture code is the one
// drawn on the sample picture, "2468", sent back with the "uuid" last issued
// to the session. Safe across the server's worker threads.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "SampleState.h"
#include "ns/Value.h"

class SampleCards {
public:
    static constexpr const char* kPassword = "123456";
    static constexpr const char* kPictureCode = "2468";

    // Marks the request of a card API; other APIs are left alone. base: the
    // back end's own address, for the picture addresses.
    void annotate(const std::string& apiName, ns::Value& envelope, const std::string& base,
                  sample_state::Effect effect = sample_state::Effect::Change);

private:
    struct Card {
        std::int64_t id = 0;
        std::string airline, number, holder;
        long status = 4;
        int listsUntilDone = 0;  // list calls a status-2 card still shows 2
        long mileage = -1;       // -1: none known yet
        bool needsCode = false;
        long clazz = 0;
        int maskNumber = 0, maskMileage = 0;
        std::string upDate;
    };
    struct Table {
        std::vector<Card> cards;
        std::string holder;  // the name the traveller's cards carry
        std::string lastUuid;
    };

    // uid: the session's user, "" for a session the account table does not know.
    Table& tableFor(const std::string& session, const std::string& uid);
    static Card* find(Table& table, std::int64_t id);
    static ns::Value dictionary(const Card& card, const std::string& holder, const std::string& base, bool band);
    static void settle(Card& card);

    std::mutex mutex_;
    std::map<std::string, Table> tables_;
    std::int64_t nextId_ = 9004;
    long nextUuid_ = 1;
};
