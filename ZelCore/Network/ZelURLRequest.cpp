/*
 * Turns a path and a body into one POST and its outcome into one closing delegate callback. Both
 * asynchronous forms report the start, merge the body into the shared qorinReq header and meet in
 * startLoading, which opens the connection and arms the timer. After that the connection's
 * callbacks, timeoutHandle and cancelRequest can each end the call, and ended_ lets only the first
 * of them through. The JSON form also keeps a record per path in the defaults, written before the
 * send and completed on a finish, so that the next call on that path can report the last one's id
 * and duration.
 */
#include "ZelCore/Network/ZelURLRequest.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ZelCore/Network/qorinReq.h"
#include "ZelCore/Utils/CryptUtil.h"
#include "ZelCore/ZelCore.h"
#include "ns/DateFormatter.h"
#include "ns/Dispatch.h"
#include "ns/Json.h"
#include "ns/Locale.h"
#include "ns/Log.h"
#include "ns/RadioAccess.h"
#include "ns/Reachability.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ns/TimeZone.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(ZelURLRequest)

namespace zel_url_request_detail {

constexpr const char* kDefaultChannel = "00000000";
constexpr const char* kDefaultClientVersion = "IOS_i01_04.00.906";

// POSIX locale: the server reads Western digits whatever the device's locale.
std::string formatWith(ns::Date date, const char* pattern, const ns::TimeZone& zone) {
    ns::DateFormatter f(pattern);
    f.setTimeZone(zone);
    f.setLocale(ns::Locale("en_US_POSIX"));
    return f.stringFromDate(date);
}

// A missing value removes the key, so a member that upDate could not use, such as a dictionary
// under "rpver", does not stay in the body.
void setOrRemove(ns::Value& body, std::string_view key, const std::optional<std::string>& v) {
    if (v)
        body.set(key, *v);
    else
        body.remove(key);
}

// A number and its text count the same, so an "rpid" of 59 and one of "59" build the same
// transaction id. Any other type, or no member, gives nullopt.
std::optional<std::string> textOf(const ns::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.stringValue();
    return std::nullopt;
}

// Rounds down: 1700000000.1239 seconds give 1700000000123. Values of this size need a 64-bit long.
long millisecondsSince1970(ns::Date date) {
    return static_cast<long>(std::floor(date.timeIntervalSince1970() * 1000.0));
}

// The product id padded on the left with "0" to seven characters.
std::string requestNumber(const std::string& pid) {
    // "59" becomes "0000059" and an empty id seven zeros. Longer ids are kept whole, and testing n
    // first keeps the unsigned 7 - n from wrapping round.
    const std::size_t n = ns::utf16Length(pid);
    return n >= 7 ? pid : std::string(7 - n, '0') + pid;
}

}  // namespace zel_url_request_detail

// The timer's block holds the request weakly, so the request can go before the timer fires;
// invalidating it here stops it from waiting out its 60 seconds for nothing.
ZelURLRequest::~ZelURLRequest() {
    if (timeOutTimer_) timeOutTimer_->invalidate();
}

// ---- base URLs and network type ----

std::string ZelURLRequest::apiHostRoot() {
    const std::string base = ns::Settings::shared()->string("api.baseURL");
    const auto scheme = base.find("://");
    const auto slash = base.rfind('/');
    if (slash == std::string::npos || (scheme != std::string::npos && slash < scheme + 3)) return base;
    return base.substr(0, slash);
}

std::string ZelURLRequest::serviceUrlWith(const std::optional<std::string>& pid) {
    auto settings = ns::Settings::shared();
    // The two exact ids are compared as numbers and come first; a missing id counts as 0 and
    // matches neither. The "1701" rule works on the text, so "1701" and "17010023" both go to the
    // community server but "01701" does not.
    const int number = pid ? ns::Value(*pid).intValue() : 0;
    if (number == 1140001) return apiHostRoot();
    if (number == 999999) return settings->string("api.imageServiceBaseURL");
    if (!pid || ns::utf16Length(*pid) < 4) return settings->string("api.baseURL");
    if (ns::hasPrefix(*pid, "1701")) return settings->string("api.communityBaseURL");
    return settings->string("api.baseURL");
}

std::string ZelURLRequest::getNetworkStatus() {
    auto reach = sc::Reachability::reachabilityForInternetConnection();
    const auto status = reach ? reach->currentReachabilityStatus() : sc::NetworkStatus::NotReachable;
    if (status == sc::NetworkStatus::NotReachable) return "2";
    if (status == sc::NetworkStatus::ReachableViaWiFi) return "1";
    const auto technology = ct::TelephonyNetworkInfo().currentRadioAccessTechnology();
    // A cellular link whose radio the system does not name counts as Wi-Fi.
    if (!technology) return "1";
    if (*technology == ct::CTRadioAccessTechnologyLTE) return "4";
    if (*technology == ct::CTRadioAccessTechnologyEdge || *technology == ct::CTRadioAccessTechnologyGPRS) return "2";
    // Every radio not named above ends here, including kinds added to the system later.
    return "3";
}

// ---- sending ----

void ZelURLRequest::asynchronous(const std::string& path, ns::Value& params) {
    namespace d = zel_url_request_detail;
    // Holds the request for the whole method, since a delegate may drop its own reference during
    // the callback.
    auto keep = self<ZelURLRequest>();
    if (auto delegate = requestDelegate()) delegate->requestDidStartLoad(keep);

    auto header = qorinReq::getQorinReq();
    // The header object is shared by all calls: what this body brings replaces the stored values,
    // and what it lacks is filled from them below.
    header->upDate(params);
    d::setOrRemove(params, "rpver", header->rpver());
    // The fallback is stored in the header and not just in the body, because the digest below
    // reads the header and both must carry the same text. The same holds for "rcver".
    if (!header->rchannel()) header->setRchannel(std::string(d::kDefaultChannel));
    params.set("rchannel", *header->rchannel());
    d::setOrRemove(params, "rpid", header->rpid());
    if (!header->rcver()) header->setRcver(std::string(d::kDefaultClientVersion));
    params.set("rcver", *header->rcver());

    auto defaults = ns::UserDefaults::standardUserDefaults();
    // Without a stored position the caller's own "latitude" and "longitude", if present, go out
    // unchanged.
    if (auto v = defaults->objectForKey("latitude")) params.set("latitude", v);
    if (auto v = defaults->objectForKey("longitude")) params.set("longitude", v);
    if (const auto& lang = ZelCore::sharedInstance()->lang()) params.set("lang", *lang);
    params.set("netType", getNetworkStatus());

    const ns::Date now = ns::Date::now();
    const std::string rkey = d::formatWith(now, "yyyy-MM-dd HH:mm:ss", ns::TimeZone::utc()) + " +0000";
    params.set("rkey", rkey);

    if (const ns::Value* localKey = params.asDictionary().find("localKey")) {
        // Copied out before the body changes, since localKey points into the dictionary that set
        // and remove modify.
        const std::string key = localKey->stringValue();
        const std::optional<std::string> sid = d::textOf(params["rsid"]);
        // The session id is rebuilt from the old one, the UTC day (the first ten characters of
        // "rkey") and the local key. The key serves only for this and is taken out so that it is
        // not part of the posted JSON.
        params.set("rsid", CryptUtil::getSid(sid, ns::utf16Substring(rkey, 0, 10), key));
        params.remove("localKey");
    }

    // Must be read before saveRequestStartTime overwrites it, or the call would report itself as
    // its predecessor. A predecessor that did not finish shows a "RequestTime" of -1.
    const ns::Value record = requestRecords()->dictionaryForKey(path);
    if (record.exists()) {
        params.set("lastTransactionID", record["TransactionID"]);
        if (record["RequestTime"].exists()) params.set("lastReqTime", record["RequestTime"].stringValue());
    }

    const std::string number = d::requestNumber(d::textOf(params["rpid"]).value_or(""));
    // Holds the padded product id only until saveRequestStartTime puts the path in its place.
    requestID_ = number;
    const long ms = d::millisecondsSince1970(now);
    const std::string rcuuid = d::textOf(params["rcuuid"]).value_or("");
    // With "rcuuid" "ABCDE-12", product id "59" and 1700000000123 ms this gives
    // "ABCDE00000591700000000123". A shorter "rcuuid" is not used at all; five zeros stand in for
    // it.
    const std::string transactionID =
        ns::utf16Length(rcuuid) >= 5 ? ns::stringWithFormat("%@%@%ld", ns::utf16Substring(rcuuid, 0, 5), number, ms)
                                     : ns::stringWithFormat("00000%@%ld", number, ms);
    params.set("transactionID", transactionID);

    // The digest's date is the device's day, while "rkey" is UTC: near
    // midnight they name different days, and the server accepts either.
    const std::string localDate = d::formatWith(now, "yyyy-MM-dd", ns::TimeZone::defaultTimeZone());
    // Uses the header's values, which were copied into the body above. A value the header lacks
    // enters as an empty text, while its member is absent from the body.
    const std::string digest = CryptUtil::md5WithKeys({localDate, transactionID, header->rcver().value_or(""),
                                                       header->rpver().value_or(""), header->rchannel().value_or("")});
    if (digest.empty()) {
        // The server refuses an envelope without its digest.
        failBeforeSending(ns::Error(kTimeoutErrorDomain, kDigestUnusableErrorCode, "请求签名无法生成，请求未发送"));
        return;
    }

    // From here on a call that fails leaves its record at -1, and the path's next call sends that
    // as "lastReqTime".
    saveRequestStartTime(path, transactionID);
    params.set("MD5digest", digest);

    ns::Error writeError;
    // Has to follow the last change to params: a member set after this point would not be posted.
    const auto json = ns::json::write(params, &writeError);
    if (!json) {
        failBeforeSending(writeError);
        return;
    }
    ns::Data body = ns::dataFromString(*json);
    // Asked once, so that the cipher step and the "encrypt" flag in the address agree. If
    // enciphering fails, the call fails too and does not fall back to plain text.
    const bool encrypt = CryptUtil::hasBodyKey();
    if (encrypt) {
        auto sealed = CryptUtil::cryptWithDefaultKey(body);
        if (!sealed) {
            failBeforeSending(ns::Error(kTimeoutErrorDomain, 3));
            return;
        }
        body = std::move(*sealed);
    }

    ns::URLRequest request(
        ns::stringWithFormat("%@%@?encrypt=%d", serviceUrlWith(header->rpid()), path, encrypt ? 1 : 0));
    request.setHTTPMethod("POST");
    request.setHTTPBody(std::move(body));
    startLoading(std::move(request));
}

void ZelURLRequest::asynchronous(const std::string& path, ns::Value& params, ns::URLRequest::BodyReader stream) {
    namespace d = zel_url_request_detail;
    auto keep = self<ZelURLRequest>();
    if (auto delegate = requestDelegate()) delegate->requestDidStartLoad(keep);

    // The caller's body brings the header values; no fallbacks here.
    auto header = qorinReq::getQorinReq();
    header->upDate(params);
    d::setOrRemove(params, "rpver", header->rpver());
    d::setOrRemove(params, "rchannel", header->rchannel());
    d::setOrRemove(params, "rpid", header->rpid());
    d::setOrRemove(params, "rkey", header->rkey());
    d::setOrRemove(params, "rcver", header->rcver());
    if (const auto& lang = ZelCore::sharedInstance()->lang()) params.set("lang", *lang);

    std::string query;
    // Only text members reach the query; numbers and nested values are left out. "rpid" is skipped
    // as well, though through the header it still chooses the server. Names are inserted as they
    // stand and only values are encoded, so a name must not need encoding.
    for (const auto& [name, value] : params.asDictionary()) {
        // The session never goes into an address: servers and proxies log those.
        if (!value.isString() || name == "rpid" || name == kUploadSessionHeader) continue;
        if (!query.empty()) query += '&';
        query +=
            ns::stringWithFormat("%@=%@", name, ns::percentEncode(value.asString(), {}, ns::kURLReservedCharacters));
    }

    ns::URLRequest request(ns::stringWithFormat("%@%@?%@", serviceUrlWith(header->rpid()), path, query));
    request.setValue(ns::URLConnection::webViewUserAgent(), "User-Agent");
    request.setValue(std::string("gzip"), "Accept-Encoding");
    request.setHTTPMethod("POST");
    request.setValue(std::string(kUploadContentType), "Content-Type");
    if (const ns::Value* sid = params.asDictionary().find(kUploadSessionHeader); sid && sid->isString())
        request.setValue(sid->asString(), kUploadSessionHeader);
    // An empty reader leaves the request without a body; it is still sent.
    if (stream) request.setHTTPBodyStream(std::move(stream));
    startLoading(std::move(request));
}

void ZelURLRequest::startLoading(ns::URLRequest request) {
    // The guard is our own timer on the run loop, so the connection has none.
    request.setTimeoutInterval(0);
    // connect_ must be set before the first callback arrives, because finish and failure ignore
    // any connection that is not this one.
    connect_ = openConnection(request);
    // True means that the guard is armed, not that the time has run out; timeoutHandle acts only
    // while it is set.
    isTimeOut_ = true;
    std::weak_ptr<ZelURLRequest> weak = self<ZelURLRequest>();
    timeOutTimer_ = ns::Timer::scheduledTimerWithTimeInterval(kTimeoutSeconds, false, [weak](ns::Timer& t) {
        if (auto s = weak.lock()) s->timeoutHandle(t);
    });
}

std::shared_ptr<ns::URLConnection> ZelURLRequest::openConnection(const ns::URLRequest& request) {
    std::weak_ptr<ns::URLConnectionDelegate> delegate = self<ZelURLRequest>();
    return ns::URLConnection::createWithRequest(request, delegate, true);
}

void ZelURLRequest::failBeforeSending(ns::Error error) {
    ns::logWarning("ZelURLRequest: the envelope cannot be sent (%s %ld)\n", error.domain().c_str(), error.code());
    auto keep = self<ZelURLRequest>();
    auto shared = std::make_shared<const ns::Error>(std::move(error));
    // Posted and not called directly, so the caller gets back from asynchronous before the
    // delegate hears of the failure. The block keeps the request alive until then, and ended_ is
    // tested again because cancelRequest may have come in between.
    ns::dispatchAsync(ns::mainQueue(), [keep, shared] {
        if (keep->ended_) return;
        keep->endWithFailure(shared);
    });
}

void ZelURLRequest::cancelRequest() {
    if (ended_) return;
    auto keep = self<ZelURLRequest>();
    // Set before anything is called, so that a second cancel from inside the delegate does
    // nothing. The delegate is told before releaseAll, which drops it.
    ended_ = true;
    if (connect_) connect_->cancel();
    if (auto delegate = requestDelegate()) delegate->requestDidCancelLoad(keep);
    closeTimer();
    releaseAll();
}

// ---- per-API record ----

std::shared_ptr<ns::UserDefaults> ZelURLRequest::requestRecords() {
    // The struct gives sharedInstance a type of its own to look up for this suite.
    struct Records {
        std::shared_ptr<ns::UserDefaults> defaults;
    };
    return ns::sharedInstance<Records>([] {
               auto r = std::make_shared<Records>();
               r->defaults = ns::UserDefaults::createWithSuiteName(kRequestRecordsSuite);
               return r;
           })->defaults;
}

void ZelURLRequest::saveRequestStartTime(const std::string& path, const std::string& transactionID) {
    ns::Value record = ns::Value::emptyDictionary();
    record.set("TransactionID", transactionID);
    record.set("RequestStartTime", ns::Date::now());
    // -1 marks a call without a finish; saveRequestEndTime replaces it with the duration.
    record.set("RequestTime", -1);
    // A change of the defaults lands in the file at once; no flush is needed
    // for the next call, or another process, to read it.
    requestRecords()->setObject(record, path);
    // saveRequestEndTime looks the record up under this value, so it has to be the path from now
    // on.
    requestID_ = path;
    requestTransactionID_ = transactionID;
}

void ZelURLRequest::saveRequestEndTime() {
    // Uploads write no start record and so normally leave here.
    if (!requestID_) return;
    auto defaults = requestRecords();
    ns::Value record = defaults->dictionaryForKey(*requestID_);
    // A record that a later call of the same API has overwritten is left alone.
    if (!record.exists() || !requestTransactionID_ || record["TransactionID"].stringValue() != *requestTransactionID_)
        return;
    const double elapsed = ns::Date::now().timeIntervalSinceDate(record["RequestStartTime"].asDate());
    // Whole milliseconds, cut and not rounded: 1.2345 seconds are stored as 1234.
    record.set("RequestTime", static_cast<long>(elapsed * 1000.0));
    defaults->setObject(record, *requestID_);
}

// ---- ending ----

void ZelURLRequest::closeTimer() {
    isTimeOut_ = false;
    if (timeOutTimer_) {
        timeOutTimer_->invalidate();
        timeOutTimer_.reset();
    }
}

// The parsed reply is left in place, so it can be read after the call. With connect_ empty, a late
// finish or failure from the old connection no longer matches and is dropped.
void ZelURLRequest::releaseAll() {
    connect_.reset();
    receiveData_.clear();
    receiveData_.shrink_to_fit();
    requestDelegate_.reset();
}

// Does not test ended_ or stop the timer; callers must have done both where they apply. The
// delegate is copied out and told before releaseAll clears it.
void ZelURLRequest::endWithFailure(const ns::ErrorPtr& error) {
    auto keep = self<ZelURLRequest>();
    ended_ = true;
    if (auto delegate = requestDelegate()) delegate->requestDidFailLoadWithError(keep, error);
    releaseAll();
}

void ZelURLRequest::timeoutHandle(ns::Timer&) {
    if (!isTimeOut_ || ended_) return;
    auto keep = self<ZelURLRequest>();
    // The connection is stopped before the delegate is told, and the record keeps its -1 because
    // only a finish saves a duration.
    if (connect_) connect_->cancel();
    closeTimer();
    endWithFailure(std::make_shared<const ns::Error>(kTimeoutErrorDomain, kTimeoutErrorCode));
}

void ZelURLRequest::connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>&, const ns::URLResponse&) {
    // A new response (also a later part of a multipart reply) starts afresh.
    receiveData_.clear();
}

void ZelURLRequest::connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>&, const ns::Data& data) {
    receiveData_.insert(receiveData_.end(), data.begin(), data.end());
}

void ZelURLRequest::connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>& connection) {
    auto keep = self<ZelURLRequest>();
    closeTimer();
    if (connection != connect_ || ended_) return;
    ended_ = true;
    // Comes before the parsing, so the duration leaves that out, and before the callback, so a
    // delegate that calls the same path again already finds it.
    saveRequestEndTime();
    // The HTTP status is not looked at and the reply is never enciphered;
    // text that is not a JSON object (an error page) leaves the reply empty.
    auto parsed = ns::json::parse(receiveData_);
    if (parsed && parsed->isDictionary())
        responseDic_ = std::move(*parsed);
    else
        responseDic_ = ns::Value();
    if (auto delegate = requestDelegate()) delegate->requestDidFinishLoad(keep);
    releaseAll();
}

void ZelURLRequest::connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>& connection,
                                               const ns::Error& error) {
    auto keep = self<ZelURLRequest>();
    if (connection != connect_ || ended_) return;
    closeTimer();
    // Copied into a shared object, since the delegate receives an ErrorPtr that it may keep beyond
    // this callback.
    endWithFailure(std::make_shared<const ns::Error>(error));
}

// ---- JSON files ----

ns::Value ZelURLRequest::loadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = ns::json::parse(text);
    // A text that does not parse gives an absent value, just like a file that cannot be opened.
    // Unlike a server reply, an array is accepted here.
    return parsed ? std::move(*parsed) : ns::Value();
}

bool ZelURLRequest::saveJsonfile(const std::string& path, const ns::Value& dictionary) {
    // The text is made before the file is opened: opening empties the file, so a value that cannot
    // be written as JSON leaves the old content alone.
    const auto json = ns::json::write(dictionary, nullptr);
    if (!json) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *json;
    return static_cast<bool>(out);
}
