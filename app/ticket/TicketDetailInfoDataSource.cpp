/*
 * Sends the fare detail's server calls and composes the texts used to share a fare. The request
 * methods fill a request model and pass it to send, which stores it with the caller's block before
 * the call goes out. The service callbacks then read the reply against that stored request and
 * call the block. As there is one request and one block per object, a second call replaces the
 * first one's. The static methods use none of this state and work from the fare passed in.
 */
#include "app/ticket/TicketDetailInfoDataSource.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/GetAirlineDetailRequest.h"
#include "ZelCore/Models/GetPlaneTypeImageRequest.h"
#include "ZelCore/Models/GetStopDetailInfoRequest.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/storage/CityHelper.h"
#include "app/ticket/TicketCalls.h"
#include "ns/Settings.h"

ZEL_DEFINE_CLASS(TicketDetailInfoDataSource)

using ticket::str;

// Request and block are stored before the call, because the service callbacks find them only
// through these members.
void TicketDetailInfoDataSource::send(const ns::Value& api, const std::shared_ptr<BaseRequest>& request,
                                      CallBackBlock block) {
    requestModel = request;
    callBackBlock = std::move(block);
    ticket::invoke(api, request->transformRequestToDic(), self<TicketDetailInfoDataSource>(), 2);
}

void TicketDetailInfoDataSource::getAirlineDetail(const std::string& airlineCode, CallBackBlock block) {
    auto request = GetAirlineDetailRequest::create();
    request->setAirlineCode(airlineCode);
    send(ticket::airlineDetailApi(), request, std::move(block));
}

void TicketDetailInfoDataSource::getPlaneTypeImage(const std::string& airlineCode, const std::string& planeType,
                                                   CallBackBlock block) {
    // Checked before send, so a refused call leaves the stored request and block of an earlier one
    // untouched. The block runs before this method returns, with no reply and an error of code
    // -999.
    if (airlineCode.empty() || planeType.empty()) {
        if (block) block(nullptr, ns::Error(BaseResponse::errorDomain(), kInputErrorCode, "入参错误"));
        return;
    }
    auto request = GetPlaneTypeImageRequest::create();
    request->setAirlineCode(airlineCode);
    request->setPlaneType(planeType);
    send(ticket::seatImageApi(), request, std::move(block));
}

void TicketDetailInfoDataSource::getStopInfo(const std::string& flightNo, const std::string& date,
                                             CallBackBlock block) {
    // Flight number and date go into the request as given, without a check for empty text.
    auto request = GetStopDetailInfoRequest::create();
    request->setFlightNo(flightNo);
    request->setFlightDate(date);
    send(ticket::stopDetailApi(), request, std::move(block));
}

void TicketDetailInfoDataSource::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The block runs inside this call, so the loading sign is taken down only after the caller has
    // handled the reply.
    getRequestSuccess(service->data());
    hideLoadingForService(service);
}

void TicketDetailInfoDataSource::getRequestSuccess(const ns::Value& data) {
    // A reply needs the stored request to be read against, so without one it is dropped and the
    // block isn't called.
    if (!requestModel) return;
    readReply(data);
    callBack();
}

void TicketDetailInfoDataSource::handleRequestFailure(const std::shared_ptr<ZelService>&) {
    // The copy keeps the block alive while it runs, even if it starts a new call on this object
    // and so replaces callBackBlock. It gets neither a reply nor an error, so a block has to cope
    // with both being absent.
    auto block = callBackBlock;
    if (block) block(nullptr, std::nullopt);
}

namespace ticket_detail_source {
// The value, or the fallback when it is absent.
std::string orElse(const ns::Value& v, const std::string& fallback) { return v.isNil() ? fallback : str(v); }
// None when the code isn't found, so each caller picks its own fallback text.
std::optional<std::string> airportName(const ns::Value& code) {
    return CityHelper().findAirportNameByCode(str(code));
}
// What the share texts need of a route: the first leg's flight, and the display names of where the
// whole route begins and ends.
struct RouteEnds {
    std::shared_ptr<FlightStatusInfoModel> first;
    std::string from, to;
};
// The first leg, the name of the route's first airport ("--" when not
// found) and of its last ("" when not found).
RouteEnds routeEnds(const TicketInfoForInternationalModel& route) {
    // A route without legs hands null to statusOf, which answers with an empty flight, so the
    // flights can be read below without a check. With a single leg, front and back are the same
    // one.
    const auto& legs = route.legInfos();
    auto first = ticket::statusOf(legs.empty() ? nullptr : legs.front());
    auto last = ticket::statusOf(legs.empty() ? nullptr : legs.back());
    return {first, airportName(first->deptCityCode()).value_or("--"), airportName(last->destCityCode()).value_or("")};
}
// A format's "%@" (and "%d") filled in order.
std::string fill(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Comparing single bytes is fine in the Chinese formats, since no byte of a multi-byte
        // UTF-8 character equals "%". A "%" before any other character is copied as it is.
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '@' || format[i + 1] == 'd')) {
            // A placeholder without a value left disappears, and surplus values are ignored:
            // "从%@到%@" with just "A" gives "从A到". Inserted values aren't scanned again, so a "%@"
            // inside one stays.
            if (next < values.size()) out += values[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
}  // namespace ticket_detail_source


TicketDetailInfoDataSource::AirlineMap TicketDetailInfoDataSource::getAirlineDic(
    const std::shared_ptr<TicketInfoForInternationalModel>& fare) {
    AirlineMap map;
    if (!fare) return map;
    // Searches the list so far for each leg's code, which keeps the order of first appearance.
    // Legs with codes CA, MU, CA give two entries, CA then MU.
    for (const auto& leg : fare->legInfos()) {
        auto m = ticket::statusOf(leg);
        const std::string code = str(m->airlineCode());
        // A leg without an airline code can't be looked up later, so it gets no entry.
        if (code.empty()) continue;
        bool known = false;
        for (const auto& [k, v] : map) known = known || k == code;
        // The first leg of an airline decides its name; when that leg has none, the code itself is
        // shown.
        if (!known) map.emplace_back(code, ticket_detail_source::orElse(m->airlineName(), code));
    }
    return map;
}

std::string TicketDetailInfoDataSource::getWeixinTitle(const std::shared_ptr<TicketInfoModel>& leg) {
    // Airline name and flight number run together, with "--" for an absent number and nothing for
    // an absent name.
    auto m = ticket::statusOf(leg);
    return ticket_detail_source::orElse(m->airlineName(), "") + ticket_detail_source::orElse(m->flightNo(), "--") + "  云翼行记";
}

std::string TicketDetailInfoDataSource::getWeiChatContent(const std::shared_ptr<BaseModel>& fare) {
    // The type of the record picks the wording. A null fare fails this cast as well and takes the
    // domestic path below.
    if (auto route = std::dynamic_pointer_cast<TicketInfoForInternationalModel>(fare)) {
        const auto& legs = route->legInfos();
        const auto [first, from, to] = ticket_detail_source::routeEnds(*route);
        // Transfers are one fewer than legs, so three legs read as 2 transfers. This short text
        // then leaves out the flight numbers, which it gives for a direct route.
        if (legs.size() >= 2)
            return ticket_detail_source::fill("从%@到%@可经过%d次转机到达。", {from, to, std::to_string(legs.size() - 1)});
        return ticket_detail_source::fill("从%@到%@可乘坐航班%@%@直达。",
                    {from, to, ticket_detail_source::orElse(first->airlineName(), ""), ticket_detail_source::orElse(first->flightNo(), "--")});
    }
    auto f = std::dynamic_pointer_cast<TicketInfoModel>(fare);
    // f is null when the fare is null or of another type. statusOf covers that for the flight, so
    // only the seat count needs its own check.
    auto m = ticket::statusOf(f);
    return ticket_detail_source::fill("从%@到%@可乘坐%@%@航班。该航班%@。",
                {ticket_detail_source::airportName(m->deptCityCode()).value_or(""),
                 ticket_detail_source::airportName(m->destCityCode()).value_or(""), ticket_detail_source::orElse(m->airlineName(), ""),
                 ticket_detail_source::orElse(m->flightNo(), "--"), f ? ticket_detail_source::orElse(f->seatCount(), "") : ""});
}

// The long share text: a body chosen by the kind of fare and the number of legs, followed by an
// invitation to download and the link.
std::string TicketDetailInfoDataSource::getShareData(const std::shared_ptr<BaseModel>& fare) {
    std::string body;
    if (auto route = std::dynamic_pointer_cast<TicketInfoForInternationalModel>(fare)) {
        const auto& legs = route->legInfos();
        const auto [first, from, to] = ticket_detail_source::routeEnds(*route);
        const std::string name = ticket_detail_source::orElse(first->airlineName(), ""), number = ticket_detail_source::orElse(first->flightNo(), "--");
        // Both times are the first leg's, while from and to are the ends of the whole route. For a
        // direct route these belong together; with transfers the text describes the first leg and
        // breaks off at the second.
        const std::string dep = ticket_detail_source::orElse(first->std(), "--"), arr = ticket_detail_source::orElse(first->sta(), "--");
        if (legs.size() >= 2)
            body = ticket_detail_source::fill("从%@到%@可经过%d次转机到达。第一段,乘坐%@%@航班从%@到%@。第二段...",
                        {from, to, std::to_string(legs.size() - 1), name, number, dep, arr});
        else
            body = ticket_detail_source::fill("从%@到%@可乘坐航班%@%@直达。该航班计划起飞时间是%@,计划到达时间是%@。",
                        {from, to, name, number, dep, arr});
    } else {
        auto f = std::dynamic_pointer_cast<TicketInfoModel>(fare);
        auto m = ticket::statusOf(f);
        const std::string name = ticket_detail_source::orElse(m->airlineName(), ""), number = ticket_detail_source::orElse(m->flightNo(), "--");
        const std::string dep = ticket_detail_source::orElse(m->std(), "--"), arr = ticket_detail_source::orElse(m->sta(), "--");
        // The domestic names come from the record itself, not from a lookup by city code as in
        // getWeiChatContent.
        const std::string depName = ticket_detail_source::orElse(m->deptAirportName(), ""), arrName = ticket_detail_source::orElse(m->destAirportName(), "");
        const std::string depPlace = depName + ticket_detail_source::orElse(m->deptTerminal(), "");
        const std::string arrPlace = arrName + ticket_detail_source::orElse(m->destTerminal(), "");
        const std::string seats = f ? ticket_detail_source::orElse(f->seatCount(), "") : "";
        // A place is the airport name plus terminal, such as "首都" and "T3" giving "首都T3". The long
        // sentence needs both places; if either is empty, the shorter one leaves the terminals
        // out. A name without a terminal still counts as a place.
        if (!depPlace.empty() && !arrPlace.empty())
            body = ticket_detail_source::fill("从%@到%@可乘坐%@%@航班。该航班计划起飞时间是%@,起飞航站楼是%@,计划到达时间是%@，到达航站楼是%@。"
                        "该航班%@。",
                        {depName, arrName, name, number, dep, depPlace, arr, arrPlace, seats});
        else
            body = ticket_detail_source::fill("从%@到%@可乘坐%@%@航班。该航班计划起飞时间是%@,计划到达时间是%@。该航班%@。",
                        {depName, arrName, name, number, dep, arr, seats});
    }
    // Read from the settings at each call, so the link isn't fixed in the text.
    const std::string link = ns::Settings::shared()->value("share.downloadURL").stringValue();
    return body + " " + "自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记" + link + "  \u200B";
}
