/*
 * Turns friend dictionaries from a reply into objects and registers the members that get archived.
 * createWithDictionary reads the text and integer fields directly and leaves the date to
 * parseAddDate, which accepts several forms. fromArray and valueArray convert between a list value
 * and typed friends, keeping the order.
 */
#include "app/community/S2cFriendsStub.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ns/DateFormatter.h"

// Only what the friend file keeps is in the table: the archiver writes the table.
ZEL_DEFINE_CLASS(S2cFriendsStub, [](auto& c) {
    // These names are the keys of the archived record, so renaming one cuts the field off from
    // files already written.
    c.property("id", &S2cFriendsStub::ID, &S2cFriendsStub::setID);
    c.property("clientId", &S2cFriendsStub::clientId, &S2cFriendsStub::setClientId);
    c.property("name", &S2cFriendsStub::name, &S2cFriendsStub::setName);
    c.property("mobile", &S2cFriendsStub::mobile, &S2cFriendsStub::setMobile);
    c.property("isuser", &S2cFriendsStub::isuser, &S2cFriendsStub::setIsuser);
    c.property("isTwitterBind", &S2cFriendsStub::isTwitterBind, &S2cFriendsStub::setIsTwitterBind);
    c.property("addDate", &S2cFriendsStub::addDate, &S2cFriendsStub::setAddDate);
})

namespace s2c_friends_detail {

using reply_values::text;

bool allDigits(const std::string& s) {
    // Fifteen digits stay below 1e15, the same ceiling parseAddDate sets for numbers, and a double
    // holds such integers exactly.
    if (s.empty() || s.size() > 15) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace s2c_friends_detail

// Tries a number first, then an all-digit string, then the date pattern. Both 1500000000000 and
// "1500000000000" give 1500000000 seconds since 1970. A number that is zero, negative or 1e15 and
// above gives no date, as does a value that is neither number nor string.
std::optional<ns::Date> S2cFriendsStub::parseAddDate(const ns::Value& value) {
    namespace d = s2c_friends_detail;
    if (value.isNumber()) {
        const double ms = value.doubleValue();
        if (ms > 0 && ms < 1e15) return ns::Date::dateWithTimeIntervalSince1970(ms / 1000.0);
        return std::nullopt;
    }
    if (!value.isString()) return std::nullopt;
    const std::string& text = value.asString();
    if (d::allDigits(text)) return ns::Date::dateWithTimeIntervalSince1970(value.doubleValue() / 1000.0);
    ns::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    return formatter.dateFromString(text);
}

std::shared_ptr<S2cFriendsStub> S2cFriendsStub::createWithDictionary(const ns::Value& dictionary) {
    namespace d = s2c_friends_detail;
    auto f = create();
    f->ID_ = d::text(dictionary["id"]);
    f->clientId_ = d::text(dictionary["clientId"]);
    f->name_ = d::text(dictionary["name"]);
    f->mobile_ = d::text(dictionary["mobile"]);
    f->isuser_ = dictionary["isuser"].intValue();
    f->isTwitterBind_ = dictionary["isTwitterBind"].intValue();
    f->addDate_ = parseAddDate(dictionary["addDate"]);
    // Neither this nor nickName is in the property table, so a friend restored from the archive
    // has both empty.
    f->logonName_ = d::text(dictionary["logonName"]);
    f->nickName_ = d::text(dictionary["nickName"]);
    return f;
}

std::vector<std::shared_ptr<S2cFriendsStub>> S2cFriendsStub::fromArray(const ns::Value& list) {
    std::vector<std::shared_ptr<S2cFriendsStub>> out;
    for (const auto& v : list.asArray())
        if (auto f = v.objectAs<S2cFriendsStub>()) out.push_back(f);
    return out;
}

ns::Value S2cFriendsStub::valueArray(const std::vector<std::shared_ptr<S2cFriendsStub>>& friends) {
    ns::Array out;
    for (const auto& f : friends) out.push_back(ns::Value(f));
    return ns::Value(std::move(out));
}
