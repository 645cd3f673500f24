/*
 * Holds the header values that requests have in common. The single instance is built from
 * ZelCore's versions and channel on first use; each sending form of ZelURLRequest then passes its
 * body to upDate and reads the merged values back. What one body brings therefore stays in force
 * for later bodies that lack it.
 */
#include "ZelCore/Network/qorinReq.h"

#include <mutex>

#include "ZelCore/ZelCore.h"
#include "ns/Clock.h"
#include "ns/DateFormatter.h"
#include "ns/Locale.h"
#include "ns/Singleton.h"
#include "ns/TimeZone.h"

// The names are the body keys that upDate reads. "rpversion" has no property because its value
// lands in rpver.
ZEL_DEFINE_CLASS(qorinReq, [](auto& c) {
    c.property("rpver", &qorinReq::rpver, &qorinReq::setRpver);
    c.property("rcver", &qorinReq::rcver, &qorinReq::setRcver);
    c.property("rchannel", &qorinReq::rchannel, &qorinReq::setRchannel);
    c.property("rpid", &qorinReq::rpid, &qorinReq::setRpid);
    c.property("rkey", &qorinReq::rkey, &qorinReq::setRkey);
    c.property("rcid", &qorinReq::rcid, &qorinReq::setRcid);
    c.property("rsid", &qorinReq::rsid, &qorinReq::setRsid);
})

namespace qorin_req_detail {

std::string utcTimeKey(ns::Date date) {
    // POSIX locale: the server reads Western digits whatever the device's locale.
    ns::DateFormatter f("yyyy-MM-dd HH:mm:ss");
    f.setTimeZone(ns::TimeZone::utc());
    f.setLocale(ns::Locale("en_US_POSIX"));
    // The fixed suffix is true only because the formatter is set to UTC.
    return f.stringFromDate(date) + " +0000";
}

// A body member as header text: nullopt when the body has none usable.
std::optional<std::string> textMember(const ns::Value& body, std::string_view key) {
    const ns::Value& v = body[key];
    // An empty text counts as usable and replaces the stored value.
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.stringValue();
    return std::nullopt;
}

}  // namespace qorin_req_detail

std::shared_ptr<qorinReq> qorinReq::getQorinReq() {
    return ns::sharedInstance<qorinReq>([] {
        auto core = ZelCore::sharedInstance();
        auto req = qorinReq::create();
        req->setRpver(core->rpVer());
        req->setRcver(core->rcVer());
        req->setRchannel(core->rcChannel());
        // Stands until a body brings its own "rpid"; serviceUrlWith sends this one to the plain
        // API base URL.
        req->setRpid("100001");
        req->setRkey(qorin_req_detail::utcTimeKey(ns::Date::now()));
        return req;
    });
}

// Values taken from bodies are lost with the instance; the next getQorinReq starts again from
// ZelCore.
void qorinReq::releaseQorinReq() {
    ns::releaseSharedInstance<qorinReq>();
}

void qorinReq::upDate(const ns::Value& body) {
    using qorin_req_detail::textMember;
    // The order matters: "rpversion" comes after "rpver" and wins over it.
    if (auto v = textMember(body, "rpver")) rpver_ = std::move(*v);
    if (auto v = textMember(body, "rcver")) rcver_ = std::move(*v);
    // With "rpver" "3" and "rpversion" "5" the header ends at "5", which ZelURLRequest then writes
    // back as "rpver".
    if (auto v = textMember(body, "rpversion")) rpver_ = std::move(*v);
    if (auto v = textMember(body, "rchannel")) rchannel_ = std::move(*v);
    if (auto v = textMember(body, "rpid")) rpid_ = std::move(*v);
    if (auto v = textMember(body, "rkey")) rkey_ = std::move(*v);
    if (auto v = textMember(body, "rsid")) rsid_ = std::move(*v);
    if (auto v = textMember(body, "rcid")) rcid_ = std::move(*v);
}
