/*
 * Turns a server record into optional text fields and back into request parameters, and names the
 * document type. The server's "id" key corresponds to travellerID here.
 */
#include "app/checkin/TravellerInfo.h"

#include "app/checkin/PassengerInfo.h"

ZEL_DEFINE_CLASS(TravellerInfo, [](auto& c) {
    using T = TravellerInfo;
    c.field("userName", &T::userName);
    c.field("certType", &T::certType);
    c.field("certNo", &T::certNo);
    c.field("userMobile", &T::userMobile);
    c.field("travellerID", &T::travellerID);
})

std::shared_ptr<TravellerInfo> TravellerInfo::createWithDict(const ns::Value& record) {
    auto t = create();
    t->certNo = PassengerInfo::text(record["certNo"]);
    t->travellerID = PassengerInfo::text(record["id"]);
    t->certType = PassengerInfo::text(record["certType"]);
    t->userName = PassengerInfo::text(record["userName"]);
    t->userMobile = PassengerInfo::text(record["userMobile"]);
    return t;
}

// A missing or empty code counts as an identity card. Text that is no number also reads as 0, so
// the first character tells it from a real zero: "0" gives "身份证", "x" gives "".
std::string TravellerInfo::typeName(const std::optional<std::string>& certType) {
    if (!certType) return "身份证";
    const long code = ns::Value(*certType).integerValue();
    if (code == 0 && !certType->empty() && (*certType)[0] != '0') return "";
    if (code == 0) return "身份证";
    if (code == 2) return "护照";
    return "";
}

// Absent fields add no key, so a record without travellerID sends no "id".
ns::Value TravellerInfo::params() const {
    ns::Value p = ns::Value::emptyDictionary();
    if (userName) p.set("userName", *userName);
    if (certType) p.set("certType", *certType);
    if (certNo) p.set("certNo", *certNo);
    if (userMobile) p.set("userMobile", *userMobile);
    if (travellerID) p.set("id", *travellerID);
    return p;
}
