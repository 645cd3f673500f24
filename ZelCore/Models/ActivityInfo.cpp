/*
 * Fills a journey record from either of two sources and converts its template services between
 * JSON text and the stored Base64 form. Both factories make an empty object and pass it to their
 * own reader, which copies field by field under that source's key spelling. The row reader then
 * goes further: it decodes templateService, parses the JSON, builds one layout per "layoutList"
 * element and lets parseParameters replace the parameter text inside each service. templateService
 * itself keeps the encoded value, so the decoded members are an addition to it and not a
 * replacement.
 */
#include "ZelCore/Models/ActivityInfo.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "ns/Base64.h"
#include "ns/Json.h"
#include "ns/String.h"

// These are the names for access by property. The two readers below spell their keys as separate
// literals, so renaming an entry here does not change what is read from a reply or a row.
ZEL_DEFINE_CLASS(ActivityInfo, [](auto& c) {
    c.property("isFuture", &ActivityInfo::isFuture, &ActivityInfo::setIsFuture);
    c.property("isVisible", &ActivityInfo::isVisible, &ActivityInfo::setIsVisible);
    c.property("calendarEvent", &ActivityInfo::calendarEvent, &ActivityInfo::setCalendarEvent);
    c.property("templateService", &ActivityInfo::templateService, &ActivityInfo::setTemplateService);
    c.property("pageId", &ActivityInfo::pageId, &ActivityInfo::setPageId);
    c.property("resultCode", &ActivityInfo::resultCode, &ActivityInfo::setResultCode);
    c.property("templateList", &ActivityInfo::templateList, &ActivityInfo::setTemplateList);
    c.property("flightNo", &ActivityInfo::flightNo, &ActivityInfo::setFlightNo);
    c.property("deptCityCode", &ActivityInfo::deptCityCode, &ActivityInfo::setDeptCityCode);
    c.property("destCityCode", &ActivityInfo::destCityCode, &ActivityInfo::setDestCityCode);
    c.property("deptTerminal", &ActivityInfo::deptTerminal, &ActivityInfo::setDeptTerminal);
    c.property("destTerminal", &ActivityInfo::destTerminal, &ActivityInfo::setDestTerminal);
    c.property("airlineCode", &ActivityInfo::airlineCode, &ActivityInfo::setAirlineCode);
    c.property("deptCityName", &ActivityInfo::deptCityName, &ActivityInfo::setDeptCityName);
    c.property("destCityName", &ActivityInfo::destCityName, &ActivityInfo::setDestCityName);
    c.property("std", &ActivityInfo::std, &ActivityInfo::setStd);
    c.property("sta", &ActivityInfo::sta, &ActivityInfo::setSta);
    c.property("deptFlightDate", &ActivityInfo::deptFlightDate, &ActivityInfo::setDeptFlightDate);
    c.property("activityId", &ActivityInfo::activityId, &ActivityInfo::setActivityId);
    c.property("coupon", &ActivityInfo::coupon, &ActivityInfo::setCoupon);
    c.property("tktNo", &ActivityInfo::tktNo, &ActivityInfo::setTktNo);
    c.property("tktStatus", &ActivityInfo::tktStatus, &ActivityInfo::setTktStatus);
    c.property("tktStatusDesc", &ActivityInfo::tktStatusDesc, &ActivityInfo::setTktStatusDesc);
    c.property("flyKilo", &ActivityInfo::flyKilo, &ActivityInfo::setFlyKilo);
    c.property("DI", &ActivityInfo::DI, &ActivityInfo::setDI);
    c.property("makeUpFlag", &ActivityInfo::makeUpFlag, &ActivityInfo::setMakeUpFlag);
})

namespace activity_info_detail {

// A service's "pm" parameter text, parsed; text that is not JSON stays as it
// is, so the layout keeps working with its raw parameters.
void parseParameters(TemplateServiceModel& service) {
    // Works in place on the service and gives up without a change at the first condition that
    // fails: tdata is no dictionary, "pm" is no text, or the text does not parse.
    const ns::Value& tdata = service.tdata();
    if (!tdata.isDictionary()) return;
    const ns::Value& pm = tdata["pm"];
    if (!pm.isString()) return;
    auto parsed = ns::json::parse(pm.asString());
    if (!parsed) return;
    // tdata is only readable through its const reference, so the change is made on a copy that
    // then replaces the whole value. A "pm" text of {"a":1} ends up as a dictionary with the
    // member a.
    ns::Value copy = tdata;
    copy.set("pm", std::move(*parsed));
    service.setTdata(std::move(copy));
}

}  // namespace activity_info_detail

std::shared_ptr<ActivityInfo> ActivityInfo::createWithData(const ns::Value& data) {
    auto a = create();
    a->initWithData(data);
    return a;
}

std::shared_ptr<ActivityInfo> ActivityInfo::createWithDBdic(const ns::Value& row) {
    auto a = create();
    a->initWithDBdic(row);
    return a;
}

// Leaves isFuture, calendarEvent and templateService untouched, as well as the members decoded
// from the latter; on a new record the two numbers stay 0 and the list stays unset.
void ActivityInfo::initWithData(const ns::Value& d) {
    using reply_values::asItComes;
    setIsVisible(d["isVisible"].intValue());
    setFlightNo(asItComes(d["flightNo"]));
    setDeptCityCode(asItComes(d["deptCityCode"]));
    setDestCityCode(asItComes(d["destCityCode"]));
    setDeptTerminal(asItComes(d["deptTerminal"]));
    setDestTerminal(asItComes(d["destTerminal"]));
    setAirlineCode(asItComes(d["airlineCode"]));
    setDeptCityName(asItComes(d["deptCityName"]));
    setDestCityName(asItComes(d["destCityName"]));
    setStd(asItComes(d["std"]));
    setSta(asItComes(d["sta"]));
    setDeptFlightDate(asItComes(d["deptFlightDate"]));
    setActivityId(d["activityId"].integerValue());
    setCoupon(asItComes(d["coupon"]));
    setTktNo(asItComes(d["tktNo"]));
    setTktStatus(asItComes(d["tktStatus"]));
    setTktStatusDesc(asItComes(d["tktStatusDesc"]));
    setFlyKilo(asItComes(d["flyKilo"]));
    setDI(asItComes(d["DI"]));
    // The reply spells it with a lower-case "u".
    setMakeUpFlag(asItComes(d["makeupFlag"]));
}

// The keys are all lower case here, unlike those of the reply. The plain columns come first
// because the decoding at the end works on the templateService_ set among them.
void ActivityInfo::initWithDBdic(const ns::Value& r) {
    using reply_values::asItComes;
    setIsFuture(r["isfuture"].intValue());
    setIsVisible(r["isvisible"].intValue());
    setCalendarEvent(r["calendarevent"].intValue());
    setTemplateService(asItComes(r["templateservice"]));
    setFlightNo(asItComes(r["flightno"]));
    setDeptCityCode(asItComes(r["deptcitycode"]));
    setDestCityCode(asItComes(r["destcitycode"]));
    setDeptTerminal(asItComes(r["deptterminal"]));
    setDestTerminal(asItComes(r["destterminal"]));
    setAirlineCode(asItComes(r["airlinecode"]));
    setDeptCityName(asItComes(r["deptcityname"]));
    setDestCityName(asItComes(r["destcityname"]));
    setStd(asItComes(r["std"]));
    setSta(asItComes(r["sta"]));
    setDeptFlightDate(asItComes(r["deptflightdate"]));
    setActivityId(r["activityid"].integerValue());
    setCoupon(asItComes(r["coupon"]));
    setTktNo(asItComes(r["tktno"]));
    setTktStatus(asItComes(r["tktstatus"]));
    setTktStatusDesc(asItComes(r["tktstatusdesc"]));
    setFlyKilo(asItComes(r["flykilo"]));

    // Without any encoded text the method ends here and templateList is not set. Text that is
    // present but cannot be decoded or parsed still reaches the end and sets an empty list, so a
    // caller can tell the two cases apart.
    if (!templateService_.isString() || templateService_.asString().empty()) return;
    std::vector<std::shared_ptr<TemplateLayoutModel>> layouts;
    std::optional<ns::Value> services;
    if (auto text = decodeTemplateService(templateService_.asString())) services = ns::json::parse(*text);
    // A parsed result that is not a dictionary, such as a bare list, is treated like a failed
    // parse: pageId and resultCode are not touched and no layout is added.
    if (services && services->isDictionary()) {
        setPageId(asItComes((*services)["pageId"]));
        setResultCode(asItComes((*services)["resultCode"]));
        for (const ns::Value& element : (*services)["layoutList"].asArray()) {
            auto layout = TemplateLayoutModel::createWithData(element);
            // The layout has already built its services from the element, so their parameters are
            // parsed on those objects before the layout joins the list.
            for (const auto& service : layout->templateServiceArray())
                if (service) activity_info_detail::parseParameters(*service);
            layouts.push_back(std::move(layout));
        }
    }
    setTemplateList(std::move(layouts));
}

std::string ActivityInfo::encodeTemplateService(std::string_view json) {
    // For the text {} the mark takes 2 bytes and the two characters 4, and these 6 bytes become 8
    // Base64 characters.
    return ns::base64Encode(ns::utf16DataWithBOM(json));
}

std::optional<std::string> ActivityInfo::decodeTemplateService(std::string_view base64) {
    // Undoes encodeTemplateService in reverse order. Bad Base64 has to stop here, since there
    // would be no bytes to dereference for the UTF-16 step.
    auto bytes = ns::base64Decode(base64);
    if (!bytes) return std::nullopt;
    return ns::stringFromUTF16Data(*bytes);
}
