#pragma once
// One passenger on one flight segment through check-in, seat change, seat
// information and history; the trip pages of my journeys build it too.
// Every text starts absent: a reply entry without a key leaves its field
// absent, which is not the same as an empty text (the seat information's
// buttons tell an absent ticket status from an empty one).

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class PassengerInfo : public ns::Object {
    ZEL_OBJECT(PassengerInfo, ns::Object)
public:
    using Text = std::optional<std::string>;

    bool isEboardingPassSupport = false;
    Text boardingNumber, certId, certType, clazz, flightDate, deptCode, destCode, surName, passengerName;
    Text selectedSeatNum, tktNum, coupon, flightNum, ffpNum, ffpType, reservedSeatNum, mobile;
    Text resultCode, resultMsg, paSeatNum, errorDes, tktStatus, solution, DI, makeUpFlag;

    // A server value as a field's text: absent for a missing key or null, a
    // number as its decimal text.
    static Text text(const ns::Value& v);
    // The field's text, "" when absent.
    static std::string plain(const Text& t) { return t.value_or(std::string()); }
    // Absent or empty.
    static bool blank(const Text& t) { return !t || t->empty(); }

    // Copies each key of the entry into the field of the same name; a key the
    // entry lacks leaves its field as it was.
    void takeKeys(const ns::Value& entry, std::initializer_list<const char*> keys);
    // Copies entry[key] into the named field, when the entry has the key.
    void takeKey(const char* field, const ns::Value& entry, const char* key);

    // Checked in: "resultCode" present and, trimmed, all digits of value 0
    // ("0", "00"). An absent or other code counts as failed.
    bool succeeded() const;
};

using PassengerInfoPtr = std::shared_ptr<PassengerInfo>;
