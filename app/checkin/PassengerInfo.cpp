/*
 * Fills a passenger record from server entries and judges its check-in result. takeKeys passes
 * each key to takeKey, which turns the value into an optional text and stores it by field name.
 * Those names are the ones registered in ZEL_DEFINE_CLASS, so a new field needs its entry there to
 * be reachable this way.
 */
#include "app/checkin/PassengerInfo.h"

#include <algorithm>
#include <cctype>

ZEL_DEFINE_CLASS(PassengerInfo, [](auto& c) {
    using P = PassengerInfo;
    c.field("isEboardingPassSupport", &P::isEboardingPassSupport);
    c.field("boardingNumber", &P::boardingNumber);
    c.field("certId", &P::certId);
    c.field("certType", &P::certType);
    c.field("clazz", &P::clazz);
    c.field("flightDate", &P::flightDate);
    c.field("deptCode", &P::deptCode);
    c.field("destCode", &P::destCode);
    c.field("surName", &P::surName);
    c.field("passengerName", &P::passengerName);
    c.field("selectedSeatNum", &P::selectedSeatNum);
    c.field("tktNum", &P::tktNum);
    c.field("coupon", &P::coupon);
    c.field("flightNum", &P::flightNum);
    c.field("ffpNum", &P::ffpNum);
    c.field("ffpType", &P::ffpType);
    c.field("reservedSeatNum", &P::reservedSeatNum);
    c.field("mobile", &P::mobile);
    c.field("resultCode", &P::resultCode);
    c.field("resultMsg", &P::resultMsg);
    c.field("paSeatNum", &P::paSeatNum);
    c.field("errorDes", &P::errorDes);
    c.field("tktStatus", &P::tktStatus);
    c.field("solution", &P::solution);
    c.field("DI", &P::DI);
    c.field("makeUpFlag", &P::makeUpFlag);
})

PassengerInfo::Text PassengerInfo::text(const ns::Value& v) {
    if (v.isNil() || v.isNull()) return std::nullopt;
    if (v.isString() || v.isNumber()) return v.stringValue();
    return std::nullopt;
}

void PassengerInfo::takeKey(const char* field, const ns::Value& entry, const char* key) {
    if (!entry.isDictionary()) return;
    const ns::Value& v = entry[key];
    // Only a missing key stops here. A null under an existing key goes on, becomes absent in text
    // and is stored as an empty Value instead of leaving the old text.
    if (v.isNil()) return;
    // The one bool among the fields, so it is set directly rather than through the text
    // conversion.
    if (std::string_view(field) == "isEboardingPassSupport") {
        isEboardingPassSupport = v.boolValue();
        return;
    }
    Text t = text(v);
    setValueForKey(field, t ? ns::Value(*t) : ns::Value());
}

void PassengerInfo::takeKeys(const ns::Value& entry, std::initializer_list<const char*> keys) {
    for (const char* k : keys) takeKey(k, entry, k);
}

bool PassengerInfo::succeeded() const {
    if (!resultCode) return false;
    std::string s = *resultCode;
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    // Needed because all_of is true for an empty range: a code of blanks would pass as success. "
    // 00 " trims to "00" and succeeds; "0 0" fails on its inner space.
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == '0'; });
}
