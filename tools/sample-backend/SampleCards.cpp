/*
 * Plays the airlines' side of the frequent-flyer card calls. annotate() takes the session's card
 * table, made from the sample world at first use, applies the request to it and writes the outcome
 * into the envelope's rparams as _state and other underscore members, which a reply can be chosen
 * by. Refreshing a card other than CA's puts it under update, and later list calls count that down
 * until settle() finishes it. Picture codes link calls too: API_FFPVRIFY_CODE issues a uuid that a
 * later call must send back with the code.
 */
#include <algorithm>

#include "SampleCards.h"

#include "SampleWorld.h"

#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ns/Locale.h"
#include "ns/String.h"
#include "ns/TimeZone.h"

namespace sample_cards_detail {

struct Programme {
    const char* code;
    const char* name;
    long typeListCode;  // "ifNeedVeriCode" of the programme list: 1 asks for a picture code
    long baseMileage;
};

// The programmes a card can be added for, in the order of the programme list.
const Programme kProgrammes[] = {
    {"CA", "国航常客卡", 0, 12345}, {"MU", "东航常客卡", 1, 5600}, {"CZ", "南航常客卡", 0, 23800},
    {"HU", "海航常客卡", 2, 3200},  {"ZH", "深航常客卡", 0, 1500},
};

// Null for an unknown code: settle() and dictionary() then use fallbacks, while adding a card
// answers "badcard".
const Programme* programme(const std::string& code) {
    for (const auto& p : kProgrammes)
        if (code == p.code) return &p;
    return nullptr;
}

// A clazz outside 1 to 3 counts as the ordinary card.
const char* tierName(long clazz) {
    return clazz == 1 ? "银卡" : clazz == 2 ? "金卡" : clazz == 3 ? "白金卡" : "普通卡";
}

// The time in Shanghai whatever the host's zone, or in UTC if that zone can't be found; the fixed
// locale keeps the host's regional settings out of the text.
std::string nowText(const char* pattern) {
    ns::DateFormatter f(pattern);
    f.setTimeZone(ns::TimeZone::timeZoneWithName("Asia/Shanghai").value_or(ns::TimeZone::utc()));
    f.setLocale(ns::Locale("en_US_POSIX"));
    return f.stringFromDate(ns::Date::now());
}

// base must not end in a slash, since the path brings its own.
std::string picture(const std::string& base, const std::string& name) {
    return base + "/zelvane/getImage?filekey=" + name;
}

}  // namespace sample_cards_detail

// uid matters only when the session's table is made; a later call with another uid still gets the
// first traveller's cards. An unknown traveller gets an empty table. The caller holds mutex_.
SampleCards::Table& SampleCards::tableFor(const std::string& session, const std::string& uid) {
    auto [it, fresh] = tables_.try_emplace(session);
    if (!fresh) return it->second;
    const std::string now = sample_cards_detail::nowText("yyyy-MM-dd HH:mm");
    // The session's traveller's cards of the sample world; how each airline's card behaves is the
    // table's: CA's a gold card with its number masked, MU's password refused (a picture code
    // asked), CZ's under update until the next list.
    const SampleWorld::Traveller* who = SampleWorld::shared().travellerOfSession(uid);
    // Numbering restarts at 9001 for each session, so an id means something only within its own
    // table.
    std::int64_t id = 9001;
    if (who) it->second.holder = who->cardHolder;
    if (who)
        for (const auto& w : who->cards) {
            Card c;
            c.id = id++, c.airline = w.airline, c.number = w.number, c.mileage = w.mileage, c.upDate = now;
            if (c.airline == "CA") c.status = 4, c.clazz = 2, c.maskNumber = 1;
            if (c.airline == "MU") c.status = 3, c.needsCode = true;
            if (c.airline == "CZ") c.status = 2, c.listsUntilDone = 1, c.clazz = 1;
            it->second.cards.push_back(c);
        }
    return it->second;
}

// The result points into table.cards, so finish with it before adding or erasing cards.
SampleCards::Card* SampleCards::find(Table& table, std::int64_t id) {
    for (auto& c : table.cards)
        if (c.id == id) return &c;
    return nullptr;
}

// Ends an update. A mileage already known is kept; a negative one stands for unknown and takes the
// programme's base, so a ZH card at -1 becomes 1500. needsCode is left as it was.
void SampleCards::settle(Card& card) {
    const auto* p = sample_cards_detail::programme(card.airline);
    card.status = 4;
    card.listsUntilDone = 0;
    if (card.mileage < 0) card.mileage = p ? p->baseMileage : 1000;
    card.upDate = sample_cards_detail::nowText("yyyy-MM-dd HH:mm");
}

ns::Value SampleCards::dictionary(const Card& c, const std::string& holder, const std::string& base, bool band) {
    namespace d = sample_cards_detail;
    const auto* p = d::programme(c.airline);
    const std::string name = p ? p->name : c.airline + "常客卡";
    std::string message;
    switch (c.status) {
        case 2:
            message = "查询中，请稍候";
            break;
        case 3:
            message = "密码错误，点击重新输入";
            break;
        case 4:
            message = "可用里程:" + std::to_string(c.mileage) + "公里";
            break;
        case 7:
            message = "请输入验证码";
            break;
        case 8:
            message = "验证码错误，点击重新输入";
            break;
        default:
            message = "点击刷新里程";
            break;
    }
    ns::Value v = ns::Value::dictionary({
        {"ffpId", c.id},
        {"ffpNo", c.number},
        {"ffpAirlineCode", c.airline},
        {"ffpAirlineName", name},
        {"ffpDesc", name + "·" + d::tierName(c.clazz)},
        {"ffpUserName", holder},
        {"upDate", c.upDate},
        {"expireDate", d::nowText("yyyy") + "-12-31"},
        {"ffpIOSPicUrl", d::picture(base, std::string(band ? "ffpband_" : "ffpcard_") + c.airline + ".png")},
        {"ffpTextColor", "ffffff"},
        {"supportUpdate", 1},
        {"status", c.status},
        {"ifNeedVeriCode", c.needsCode},
        {"displayMsg", message},
        {"clazz", c.clazz},
        {"cardType", d::tierName(c.clazz)},
        {"needEnFfpNo", c.maskNumber},
        {"needEnMileage", c.maskMileage},
        {"isNewVersion", c.airline == "CA" ? "1" : "0"},
        {"isNewRefreshFFP", c.airline == "CA" ? "1" : "0"},
        {"processStep", ""},
        {"errorCode", ""},
        {"errorMsg", ""},
    });
    // While the mileage is unknown these members are left out altogether, not sent as zero.
    if (c.mileage >= 0) {
        v.set("ffpMileage", c.mileage);
        // The gold card is 60 % of the way up and 20 % of the way to keep its tier.
        const bool gold = c.clazz == 2;
        v.set("upStageMileage", gold ? "8000" : "20000");
        v.set("keepStageMileage", gold ? "3000" : "0");
        v.set("ffpToUpStageMileage", gold ? 0.6 : 0.25);
        v.set("keepToUpStageMileage", gold ? 0.2 : 0.0);
    }
    return v;
}

void SampleCards::annotate(const std::string& api, ns::Value& envelope, const std::string& base,
                           sample_state::Effect effect) {
    static const char* const kApis[] = {"API_GETFFPLIST",    "API_GETFFPMILE",     "API_GETFFPMILE_SYN",
                                        "API_FFPVRIFY_CODE", "API_SETFFPPASS_SYN", "API_ADDFFP",
                                        "API_ADDFFP_SYN",    "API_DELETEFFP",      "API_UPDATEFFP",
                                        "API_UPDATEFFPSET",  "API_GETFFPTYPELIST"};
    bool ours = false;
    // Other APIs leave before the lock, so they neither change the envelope nor create a table.
    for (const char* a : kApis) ours = ours || api == a;
    if (!ours) return;
    ns::Value params = envelope["rparams"];
    if (!params.isDictionary()) return;
    std::lock_guard lock(mutex_);
    // Made after the lock and so destroyed before it is released, which keeps its work on the
    // tables and both counters under mutex_.
    const sample_state::PutBack putBack(effect, tables_, nextId_, nextUuid_);
    Table& table = tableFor(envelope["rsid"].stringValue(), params["_uid"].stringValue());
    auto text = [&params](const char* key) { return params[key].stringValue(); };
    auto state = [&params](const char* s) { params.set("_state", ns::Value(s)); };
    // The code must come with the uuid of the session's latest picture; an earlier picture's uuid
    // no longer fits. The empty check stops a blank uuid from matching when no picture was asked
    // for.
    auto codeFits = [&] {
        return text("veriCode") == kPictureCode && !table.lastUuid.empty() && text("uuid") == table.lastUuid;
    };
    // A card id may come as a number or as its decimal text; the edit form names it "id".
    auto cardId = [&params]() -> std::int64_t {
        const ns::Value& v = params.contains("ffpId") ? params["ffpId"] : params["id"];
        return v.longLongValue();
    };

    if (api == "API_GETFFPLIST") {
        std::vector<std::string> named;
        if (params["list"].isArray())
            for (const auto& id : params["list"].asArray()) named.push_back(id.stringValue());
        ns::Value list = ns::Value::emptyArray();
        for (auto& c : table.cards) {
            // Counted before the filter below, so a card moves on even when the request doesn't
            // name it. With listsUntilDone 1, the first list still shows the update and lowers it
            // to 0, and the second settles the card.
            if (c.status == 2) {
                if (c.listsUntilDone <= 0)
                    settle(c);
                else
                    --c.listsUntilDone;
            }
            const bool wanted =
                named.empty() || std::find(named.begin(), named.end(), std::to_string(c.id)) != named.end();
            if (wanted) list.append(dictionary(c, table.holder, base, params.contains("screenWidth")));
        }
        params.set("_list", list);
        params.set("_size", static_cast<long>(list.count()));
        params.set("_filtered", named.empty() ? 0L : 1L);
        state("ok");
    } else if (api == "API_GETFFPMILE" || api == "API_GETFFPMILE_SYN") {
        Card* c = find(table, cardId());
        if (!c) {
            state("nocard");
        } else if (c->status == 3) {
            // A refused password blocks refreshing until API_SETFFPPASS_SYN settles the card.
            state("password");
        } else if (api == "API_GETFFPMILE_SYN" && c->needsCode && !params.contains("veriCode")) {
            // Only the _SYN call demands a code, but a veriCode that is sent is checked below for
            // both calls.
            state("code");
        } else if (params.contains("veriCode") && !codeFits()) {
            // Status 8 stays on the card, so later lists show the wrong code too; it doesn't block
            // another try.
            c->status = 8;
            state("badcode");
        } else if (c->airline == "CA") {
            // This airline answers at once.
            settle(*c);
            state("done");
        } else {
            c->status = 2;
            // Two more lists show the update and the third settles it. Refreshing again meanwhile
            // starts the count over.
            c->listsUntilDone = 2;
            state("updating");
        }
        // Built after the status change, so the reply shows the card's new state, also when the
        // refresh was refused.
        if (c) {
            params.set("_card", dictionary(*c, table.holder, base, false));
            params.set("_status", c->status);
        }
    } else if (api == "API_FFPVRIFY_CODE") {
        // Replaces the session's previous uuid. The counter is shared between sessions, so two
        // sessions don't get the same one.
        table.lastUuid = "vc-" + std::to_string(nextUuid_++);
        params.set("_uuid", ns::Value(table.lastUuid));
        state("ok");
    } else if (api == "API_SETFFPPASS_SYN") {
        Card* c = find(table, cardId());
        if (!c)
            state("nocard");
        else if (ns::trimWhitespaceAndNewlines(text("ffpPwd")) != kPassword)
            state("badpassword");
        else if (c->needsCode && !codeFits())
            state("badcode");
        else {
            // A right password settles the card at once, without the update stage, and so clears
            // status 3 or 8.
            settle(*c);
            state("ok");
        }
    } else if (api == "API_ADDFFP" || api == "API_ADDFFP_SYN") {
        const std::string airline = text("ffpAirlineCode");
        bool held = false;
        // Adding allows one card per airline in a session, whatever its number.
        for (const auto& c : table.cards) held = held || c.airline == airline;
        if (!sample_cards_detail::programme(airline) || text("ffpNo").empty())
            state("badcard");
        else if (held)
            state("taken");
        else if (text("ffpPwd") != kPassword)
            state("badpassword");
        else if (api == "API_ADDFFP_SYN" && !codeFits())
            state("badcode");
        else {
            Card c;
            // The next list shows the new card under update, and the one after that settles it.
            c.id = nextId_++, c.airline = airline, c.number = text("ffpNo"), c.status = 2, c.listsUntilDone = 1;
            c.needsCode = api == "API_ADDFFP_SYN";
            c.upDate = sample_cards_detail::nowText("yyyy-MM-dd HH:mm");
            table.cards.push_back(c);
            state("ok");
        }
    } else if (api == "API_DELETEFFP") {
        const std::int64_t id = cardId();
        auto it = std::find_if(table.cards.begin(), table.cards.end(), [id](const Card& c) { return c.id == id; });
        // Tested before the search result, so a request without an id gets "noid" and not
        // "nocard".
        if (!params.contains("ffpId") && !params.contains("id")) {
            state("noid");
        } else if (it == table.cards.end()) {
            state("nocard");
        } else {
            table.cards.erase(it);
            state("ok");
        }
    } else if (api == "API_UPDATEFFP") {
        Card* c = find(table, cardId());
        const std::string airline = params.contains("ffpAirline") ? text("ffpAirline") : (c ? c->airline : "");
        bool taken = false;
        // The card itself is left out, so saving it unchanged isn't "taken". Testing c first keeps
        // a missing card from being dereferenced before "nocard" is answered.
        for (const auto& other : table.cards)
            taken = taken || (c && other.id != c->id && other.airline == airline && other.number == text("ffpNum"));
        if (!c) {
            state("nocard");
        } else if (taken) {
            state("taken");
        } else {
            if (!airline.empty()) c->airline = airline;
            c->number = text("ffpNum");
            state("ok");
        }
    } else if (api == "API_UPDATEFFPSET") {
        // This airline keeps its own masking.
        if (text("ffpAirline") == "MU") {
            state("refused");
        } else {
            // Masking is set by airline, not by card id; values other than "1" turn it off, and
            // holding no such card still answers "ok".
            for (auto& c : table.cards)
                if (c.airline == text("ffpAirline")) {
                    c.maskNumber = text("needEnFfpNo") == "1" ? 1 : 0;
                    c.maskMileage = text("needEnMileage") == "1" ? 1 : 0;
                }
            state("ok");
        }
    } else if (api == "API_GETFFPTYPELIST") {
        // Sets a flag for every programme, held or not, such as _addedCA true and _addedHU false.
        for (const auto& p : sample_cards_detail::kProgrammes) {
            bool held = false;
            for (const auto& c : table.cards) held = held || c.airline == p.code;
            params.set(std::string("_added") + p.code, held);
        }
        state("ok");
    }
    // Hands the outcome back to the caller, so a branch above must fall through to here and not
    // return early.
    envelope.set("rparams", params);
}
