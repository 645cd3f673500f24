/*
 * Sends the check-in requests and turns their replies into values the screens can use. A request
 * is an API number paired with its table name, and its reply reaches the delegate later, not the
 * caller of send. seatMapOf and contactChangeDone wrap that reply in ServerReply, rule out a
 * failed call, then look at the codes inside its data. When either reports failure it has already
 * shown an alert, so the caller only has to stop.
 */
#include "app/checkin/CheckinCalls.h"

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TicketNumber.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"

namespace checkinCalls {

ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

bool send(int number, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate) {
    return ZelRequestHandler::invoke(api(number), params, delegate, 2);
}

std::string text(const ns::Value& v) {
    if (v.isString() || v.isNumber()) return v.stringValue();
    return std::string();
}

ui::AlertViewPtr alert(std::optional<std::string> title, std::optional<std::string> message,
                       const std::string& button, std::weak_ptr<ui::AlertViewDelegate> delegate,
                       const std::vector<std::string>& others) {
    return UIAlertViewUtil::showAlertViewWithTitle(std::move(title), std::move(message), std::move(delegate), button,
                                                   others);
}

// Masking keeps one byte whatever the sign or size of the integer: -1 becomes 255 and 300 becomes
// 44.
ns::Data bytes(const ns::Value& array) {
    ns::Data data;
    if (!array.isArray()) return data;
    data.reserve(array.count());
    for (const auto& b : array.asArray()) data.push_back(static_cast<std::uint8_t>(b.longLongValue() & 0xff));
    return data;
}

ui::ImagePtr imageFromBytes(const ns::Value& array) {
    const ns::Data data = bytes(array);
    if (data.empty()) return nullptr;
    return ui::Image::imageWithData(data);
}

// With tktNo and flightDate in params but no flight, the ticket and the date must match and the
// flight is not looked at. Params with none of the three match any map.
bool seatMapMatches(const ns::Value& map, const ns::Value& params) {
    const ns::Value& trip = map["checkinTravelInfo"];
    // The notes screen names the flight "flightNo", the other senders "fltno".
    const std::string ticket = text(params["tktNo"]), date = text(params["flightDate"]),
                      flight = text(params["fltno"].exists() ? params["fltno"] : params["flightNo"]);
    // Tickets are compared by ticket_number::same, whereas the flight and the date must be equal
    // character for character.
    if (!ticket.empty() && !ticket_number::same(ticket, text(map["passengerInfo"]["tktNum"]))) return false;
    if (!flight.empty() && text(trip["fltno"]) != flight) return false;
    return date.empty() || text(trip["flightDate"]) == date;
}

std::optional<ns::Value> seatMapOf(const ns::Value& reply, const ns::Value& params, const std::string& title,
                                   const std::string& otherMapText) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        const std::string message = r.message();
        alert(title, message.empty() ? std::nullopt : std::optional<std::string>(message), "确定");
        return std::nullopt;
    }
    const ns::Value& map = r.success();
    // A map without an errCode counts as good, because the default is 0.
    if (code(map["errCode"], 0) != 0) {
        alert(title, text(map["errMsg"]), "确定");
        return std::nullopt;
    }
    // A check-in on another trip's map would seat the traveller on that trip.
    if (!seatMapMatches(map, params)) {
        alert(title, otherMapText, "确定");
        return std::nullopt;
    }
    return map;
}

// One unnamed entry fails the whole list, and so does an empty list, so a caller never takes a
// partly readable result for a check-in.
bool namesItsPassengers(const ns::Value& entries) {
    if (!entries.isArray() || entries.asArray().empty()) return false;
    const auto named = [](const ns::Value& e) {
        for (const char* key : {"tktNum", "passengerName"})
            if (e[key].isString() && !e[key].asString().empty()) return true;
        return false;
    };
    for (const auto& e : entries.asArray())
        if (!e.isDictionary() || !named(e)) return false;
    return true;
}

void sayNoSeatResult(const ServerReply& reply, const std::string& refusalTitle,
                     std::weak_ptr<ui::AlertViewDelegate> delegate) {
    if (reply.refused())
        alert(refusalTitle, reply.message(kSeatFailedText), "确定", std::move(delegate));
    else
        alert(std::string("选座失败"), std::string(kNoSeatResultText), "取消", std::move(delegate));
}

bool contactChangeDone(const ns::Value& reply, const std::string& failureText) {
    const ServerReply r(reply);
    const std::string result = text(r.success()["result"]);
    // Both conditions are needed: a call can succeed while its resultFlag says the change was not
    // made. In that case the server's own result text is shown if there is one, otherwise the
    // reply's message with failureText as fallback.
    if (!r.succeeded() || code(r.success()["resultFlag"]) != 1) {
        alert(std::nullopt, r.succeeded() && !result.empty() ? result : r.message(failureText), "确定");
        return false;
    }
    CustomAlertView::getInstance()->show(result);
    return true;
}

}  // namespace checkinCalls
