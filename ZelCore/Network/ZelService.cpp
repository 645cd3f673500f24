/*
 * Sends one API call and passes its progress and ending to the caller's delegate. The two invoke
 * overloads that take an API descriptor begin with start, which lists the service in
 * ServiceQuence, makes it the request's delegate and looks the API name up in the bundled table.
 * They then complete the body and hand it to the request. The request answers through the
 * requestDid callbacks; those that end the call also take the service off the list. A call without
 * a request or a whole table entry ends through failWithoutEntry instead.
 */
#include "ZelCore/Network/ZelService.h"

#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>

#include "ZelCore/Network/ServiceQuence.h"
#include "ns/Bundle.h"
#include "ns/DateFormatter.h"
#include "ns/Dispatch.h"
#include "ns/Locale.h"
#include "ns/Log.h"
#include "ns/PropertyList.h"
#include "ns/String.h"
#include "ns/TimeZone.h"

ZEL_DEFINE_CLASS(ZelService, [](auto& c) {
    c.property("serviceType", &ZelService::serviceType, &ZelService::setServiceType);
    c.property("serviceTypeString", &ZelService::serviceTypeString, &ZelService::setServiceTypeString);
    c.property("loadingStyle", &ZelService::loadingStyle, &ZelService::setLoadingStyle);
    c.property("data", &ZelService::data, &ZelService::setData);
})

namespace zel_service_detail {

// The members of body["rparams"] joined without separator; a missing one is "".
std::string joined(const ns::Value& body, std::initializer_list<const char*> keys) {
    // Since the parts are joined bare, the order of keys is part of the result: airPort "PEK",
    // page "2" and type "1" give "PEK21".
    const ns::Value& params = body["rparams"];
    std::string key;
    for (const char* k : keys) key += params[k].stringValue();
    return key;
}

ns::DateFormatter dayFormatter(const char* pattern) {
    ns::DateFormatter f(pattern);
    f.setTimeZone(ns::TimeZone::defaultTimeZone());
    // The fixed locale keeps a user's regional settings from changing how the numeric patterns are
    // read and written. Both formatters of a conversion share one time zone, so the day does not
    // shift.
    f.setLocale(ns::Locale("en_US_POSIX"));
    return f;
}

// The callers read these four members with asString and no further test, so all of them must be
// text before a call goes on.
bool isWholeEntry(const ns::Value& entry) {
    for (const char* k : {"url", "name", "pid", "version"})
        if (!entry[k].isString()) return false;
    return true;
}

}  // namespace zel_service_detail

// ---- the API table and the registry ----

ns::Value ZelService::apiEntry(std::string_view apiName) {
    const auto path = ns::Bundle::mainBundle()->pathForResource("ProtocolSTP", "plist");
    // An absent entry is treated by start like an unknown API name: the call fails without being
    // sent.
    if (!path) return {};
    // Every call looks its entry up: the bundle's table is read once (a launch
    // sends a dozen calls, and each read parsed the whole 60 KB file).
    static std::mutex mutex;
    static std::string readPath;
    static std::optional<ns::Value> table;
    // Held until the entry has been taken out, so no other thread can replace the table during the
    // lookup.
    std::lock_guard lock(mutex);
    if (readPath != *path) {
        table = ns::readPropertyListFromFile(*path);
        // After a failed read the path is stored as empty, so the next call tries the file again
        // instead of keeping the failure.
        readPath = table ? *path : std::string();
    }
    if (!table) return {};
    return (*table)[apiName];
}

void ZelService::addToQuence(const std::shared_ptr<ZelService>& service) {
    ServiceQuence::getSharedInstance()->addService(service);
}

void ZelService::removeFromQuence(const ZelService* service) {
    ServiceQuence::getSharedInstance()->removeService(service);
}

// ---- starting ----

ns::Value ZelService::start(const ns::Value& api, std::shared_ptr<ZelURLRequest> httpRequest,
                            std::weak_ptr<ZelServiceDelegate> delegate, long loadingType) {
    auto me = self<ZelService>();
    // From here on the registry owns a reference, so the call survives even if the caller drops
    // its own.
    addToQuence(me);
    // The request gets only a weak reference: the service holds the request in zelURLRequest_, and
    // two strong ones would keep both alive for good. This must come before httpRequest is moved
    // from below.
    if (httpRequest) httpRequest->setRequestDelegate(std::weak_ptr<ZelUrlRequestDelegate>(me));
    serviceDelegate_ = std::move(delegate);
    zelURLRequest_ = std::move(httpRequest);
    serviceType_ = api["API"].integerValue();
    loadingStyle_ = loadingType;
    const std::string apiName = api["APIKey"].stringValue();
    ns::Value entry = apiEntry(apiName);
    // An absent result tells both invoke overloads that the failure is already on its way and that
    // they must stop.
    if (!zelURLRequest_ || !zel_service_detail::isWholeEntry(entry)) {
        failWithoutEntry(apiName);
        return {};
    }
    return entry;
}

void ZelService::failWithoutEntry(std::string apiName) {
    ns::logWarning("ZelService: cannot send \"%s\": no request, or no whole API table entry\n", apiName.c_str());
    auto me = self<ZelService>();
    // The request is never sent, and a cancel must not end the call twice.
    if (zelURLRequest_) zelURLRequest_->setRequestDelegate({});
    if (auto d = serviceDelegate()) d->serviceDidStartLoad(me);
    // The failure comes at the next turn, as a transport failure would.
    ns::dispatchAsync(ns::mainQueue(), [me] {
        auto error = std::make_shared<const ns::Error>(kErrorDomain, kNoApiEntryErrorCode);
        if (auto d = me->serviceDelegate()) d->serviceDidFailLoadWithError(me, error);
        me->finished();
    });
}

void ZelService::invoke(const ns::Value& api, ns::Value& params, std::shared_ptr<ZelURLRequest> httpRequest,
                        std::weak_ptr<ZelServiceDelegate> delegate, long loadingType) {
    // Keeps the object alive to the end of this method, even if a callback on the way removes it
    // from the registry.
    auto keep = self<ZelService>();
    serviceTypeString_ = api["APIKey"].stringValue();
    const ns::Value entry = start(api, std::move(httpRequest), std::move(delegate), loadingType);
    if (!entry.exists()) return;
    // Needs the serviceType_ that start has just set, and must come before the body is handed to
    // the request. params is the caller's own value, so the added members are visible to the
    // caller afterwards.
    addLocalKey(params);
    invoke(entry["url"].asString(), entry["name"].asString(), entry["pid"].asString(), entry["version"].asString(),
           params, zelURLRequest_);
}

void ZelService::invoke(const ns::Value& api, ns::Value& params, std::shared_ptr<ZelURLRequest> httpRequest,
                        std::weak_ptr<ZelServiceDelegate> delegate, long loadingType,
                        ns::URLRequest::BodyReader stream) {
    auto keep = self<ZelService>();
    const ns::Value entry = start(api, std::move(httpRequest), std::move(delegate), loadingType);
    if (!entry.exists()) return;
    // The streamed form goes out without a call to addLocalKey.
    invoke(entry["url"].asString(), entry["name"].asString(), entry["pid"].asString(), entry["version"].asString(),
           params, zelURLRequest_, std::move(stream));
}

void ZelService::invoke(const std::string& path, const std::string& name, const std::string& pid,
                        const std::string& version, ns::Value& params,
                        const std::shared_ptr<ZelURLRequest>& httpRequest) {
    // These members stand beside "rparams", not inside it, and replace any of the same name that
    // the caller put there.
    params.set("rname", name);
    params.set("rpversion", version);
    params.set("rpid", pid);
    if (httpRequest) httpRequest->asynchronous(path, params);
}

void ZelService::invoke(const std::string& path, const std::string& name, const std::string& pid,
                        const std::string& version, ns::Value& params,
                        const std::shared_ptr<ZelURLRequest>& httpRequest, ns::URLRequest::BodyReader stream) {
    params.set("rname", name);
    params.set("rpversion", version);
    params.set("rpid", pid);
    if (httpRequest) httpRequest->asynchronous(path, params, std::move(stream));
}

void ZelService::invoke(const std::string& path, const std::string& name, const std::string& pid, ns::Value& params,
                        const std::shared_ptr<ZelURLRequest>& httpRequest) {
    // This form has no version to set, so an "rpversion" already in params stays as it is.
    params.set("rname", name);
    params.set("rpid", pid);
    if (httpRequest) httpRequest->asynchronous(path, params);
}

void ZelService::invoke(const std::string& path, const std::string& name, const std::string& pid, ns::Value& params,
                        const std::shared_ptr<ZelURLRequest>& httpRequest, ns::URLRequest::BodyReader stream) {
    params.set("rname", name);
    params.set("rpid", pid);
    if (httpRequest) httpRequest->asynchronous(path, params, std::move(stream));
}

void ZelService::cancelService() {
    // Only passes the wish on; the delegate hears of it, and the registry lets go, in
    // requestDidCancelLoad.
    if (zelURLRequest_) zelURLRequest_->cancelRequest();
}

// ---- local keys ----

std::string ZelService::getLocalKeyForInstall(const ns::Value&) { return ""; }

std::string ZelService::getLocalKeyForSearchByFlightNoForSpin(const ns::Value& body) {
    return zel_service_detail::joined(body, {"rflycode", "rendcity", "rstartcity", "rdate"});
}

std::string ZelService::getLocalKeyForGetPreFlightList(const ns::Value& body) {
    return zel_service_detail::joined(body, {"regNo", "deptFlightDate", "flightNo", "deptAirportCode", "std"});
}

std::string ZelService::getLocalKeyForSearchByFlightNoMakeUp(const ns::Value& body) {
    return zel_service_detail::joined(body, {"rflycode", "rendcity", "rstartcity", "rdate"});
}

std::string ZelService::getLocalKeyForSearchByFlightNoForHD(const ns::Value& body) {
    return zel_service_detail::joined(body, {"rflycode", "rendcity", "rstartcity", "rdate"});
}

std::string ZelService::getLocalKeyForSearchByAreaForHD(const ns::Value& body) {
    // Here the date stands between the two cities, whereas the keys by flight number put it last;
    // the same values therefore give a different key.
    return zel_service_detail::joined(body, {"rendcity", "rdate", "rstartcity"});
}

std::string ZelService::getLocalKeyForGetPunctuality(const ns::Value& body) {
    return zel_service_detail::joined(body, {"flightNo", "deptFlightDate", "deptAirportCode", "destAirportCode"});
}

std::string ZelService::getLocalKeyForSearchTicket(const ns::Value& body) {
    return zel_service_detail::joined(body, {"rbeg3code", "rbegdate", "rbegtime", "rend3code", "rendtime", "page"});
}

std::string ZelService::getLocalKeyForSearchTicketInter(const ns::Value& body) {
    return zel_service_detail::joined(body, {"departureDate", "startTime", "departureCity", "arrivalCity", "endTime"});
}

std::string ZelService::getLocalKeyForAirportScreen(const ns::Value& body) {
    return zel_service_detail::joined(body, {"airPort", "page", "type"});
}

std::string ZelService::getLocalKeyForSearchByFlightNo(ns::Value& body) {
    std::string key = zel_service_detail::joined(body, {"flightNo", "deptFlightDate"});
    // Unlike the other key methods this one also stores its result, which is why body is not const
    // here.
    body.set("localKey", key);
    return key;
}

void ZelService::addLocalKey(ns::Value& params) const {
    namespace d = zel_service_detail;
    // Stays unset for types without a case below, and then params gets no "localKey" at all.
    std::optional<std::string> key;
    switch (serviceType_) {
        case 0:
        case 1:
            key = getLocalKeyForInstall(params);
            break;
        case 58:
            key = getLocalKeyForSearchByFlightNoForSpin(params);
            break;
        case 59: {
            // A date given as eight digits goes out as "yyyy-MM-dd".
            const ns::Value& date = params["rparams"]["deptFlightDate"];
            if (date.exists()) {
                const std::string text = date.stringValue();
                // A date that already has dashes is left alone, and so is a text that does not
                // parse as year, month and day. The change is made before the key is joined, so
                // the key holds the same form as the body.
                if (!ns::containsString(text, "-")) {
                    if (auto day = d::dayFormatter("yyyyMMdd").dateFromString(text))
                        params.mutableDictionary()["rparams"].set("deptFlightDate",
                                                                  d::dayFormatter("yyyy-MM-dd").stringFromDate(*day));
                }
            }
            key = d::joined(params, {"flightNo", "deptFlightDate"});
            break;
        }
        case 60:
            key = getLocalKeyForGetPreFlightList(params);
            break;
        case 61: {
            key = getLocalKeyForSearchByFlightNoMakeUp(params);
            ns::Value& rparams = params.mutableDictionary()["rparams"];
            for (const char* k : {"rendcity", "rstartcity"}) {
                // Taken as a copy, because set changes the dictionary it was read from. A city the
                // caller left out is filled in, so both members are present in the body.
                ns::Value v = rparams[k];
                rparams.set(k, v.exists() ? v : ns::Value(""));
            }
            break;
        }
        case 63:
            key = getLocalKeyForSearchByFlightNoForHD(params);
            break;
        case 64: {
            const ns::Value& date = params["rparams"]["rdate"];
            // The reverse of type 59: dashes are taken out here. It is again done before joining,
            // so that key and body agree.
            if (date.exists())
                params.mutableDictionary()["rparams"].set(
                    "rdate", ns::stringByReplacingOccurrencesOfString(date.stringValue(), "-", ""));
            key = d::joined(params, {"rendcity", "rdate", "rstartcity"});
            break;
        }
        case 65:
            key = getLocalKeyForSearchByAreaForHD(params);
            break;
        case 72:
            key = getLocalKeyForGetPunctuality(params);
            break;
        case 79:
            key = getLocalKeyForSearchTicket(params);
            break;
        case 84:
            key = getLocalKeyForSearchTicketInter(params);
            break;
        case 111:
            key = getLocalKeyForAirportScreen(params);
            break;
        default:
            break;
    }
    if (key) params.set("localKey", *key);
}

// ---- callbacks from the request ----

void ZelService::finished() { removeFromQuence(this); }

void ZelService::requestDidStartLoad(const std::shared_ptr<ZelURLRequest>&) {
    auto me = self<ZelService>();
    // The start does not call finished(), as the service must stay listed until an ending arrives.
    if (auto d = serviceDelegate()) d->serviceDidStartLoad(me);
}

void ZelService::requestDidFinishLoad(const std::shared_ptr<ZelURLRequest>& request) {
    auto me = self<ZelService>();
    zelURLRequest_ = request;
    // Stored before the delegate is called, so that it can read the reply from the service inside
    // its callback. A finish without a request clears any earlier data.
    data_ = request ? request->responseDic() : ns::Value();
    if (auto d = serviceDelegate()) d->serviceDidFinishLoad(me);
    finished();
}

void ZelService::requestDidFailLoadWithError(const std::shared_ptr<ZelURLRequest>&, const ns::ErrorPtr& error) {
    auto me = self<ZelService>();
    // data_ is left untouched by a failure, so a delegate must go by the error and not by what
    // data() holds.
    if (auto d = serviceDelegate()) d->serviceDidFailLoadWithError(me, error);
    finished();
}

void ZelService::requestDidCancelLoad(const std::shared_ptr<ZelURLRequest>&) {
    auto me = self<ZelService>();
    // A cancel has its own callback and brings no error, so a delegate that shows loading must end
    // it here as well.
    if (auto d = serviceDelegate()) d->serviceDidCancelLoad(me);
    finished();
}
