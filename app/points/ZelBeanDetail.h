#pragma once
// One deal of the beans deals list (a "pointslist" entry): a flight bet with
// its stake and win, or an activity entry. The server's values are kept as
// sent; an open deal (non-empty "consume") shows "待结算" as its win.

#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class ZelBeanDetail : public ns::Object {
    ZEL_OBJECT(ZelBeanDetail, ns::Object)
public:
    static constexpr const char* kPending = "待结算";

    // initWithDict:
    static std::shared_ptr<ZelBeanDetail> createWithDict(const ns::Value& dict);

    ns::Value costpeas, date, deptcity, destcity, flightno, gainpeas, is_activity, peaschange, title, consume;

    bool isActivity() const { return is_activity.intValue() == 1; }
    // The title before the first "##" (the whole title without one), and the
    // hint: with a "##", from the first "(" through the first ")" after it.
    std::string titleText() const;
    std::string hintText() const;
};
using ZelBeanDetailPtr = std::shared_ptr<ZelBeanDetail>;
