/*
 * Turns server values into the texts, status and button list that the car screen shows.
 * flightStatusOf picks the flight out of a reply and flightLines words it; both read fields
 * through str, so a nil field becomes empty text. Nothing here keeps state or sends anything.
 */
#include "app/car/SdlText.h"

#include <algorithm>
#include <optional>

#include "app/services/CommonUtil.h"
#include "sdl/Requests.h"
#include "ui/Image.h"

namespace car_sdl {

namespace {

// A time line 2's plan does not give: the actual one, else the estimate, named
// so; "" with neither.
std::string laterTime(const ns::Value& f, const char* actual, const char* estimate, const std::string& word) {
    // The actual time wins over the estimate: with both given, only the 实际 text is returned.
    if (const std::string at = str(f[actual]); !at.empty()) return "实际" + word + " " + at;
    if (const std::string at = str(f[estimate]); !at.empty()) return "预计" + word + " " + at;
    return {};
}

// The value as text, none when it says nothing ("", "null", "(null)").
std::optional<std::string> shown(const ns::Value& v) {
    // A value that is not a string counts as saying nothing, even a number.
    if (!v.isString() || CommonUtil::isNullOrEmptyString(v.asString())) return std::nullopt;
    return v.asString();
}

}  // namespace

FlightLines flightLines(const ns::Value& f, const std::string& day) {
    FlightLines out;
    out.from = str(f["pcity1"]) + str(f["pterminal1"]);
    out.to = str(f["pcity2"]) + str(f["pterminal2"]);
    // The counter is used only when the gate says nothing: a gate of "null" with counter "F12"
    // gives "F12".
    const std::string gate = shown(f["pgate1"]).value_or(shown(f["ckiCounter"]).value_or("--"));
    out.line1 = str(f["pflycode"]) + " " + out.from + "-" + out.to;
    out.line2 = "日期：" + day + " 计划 " + str(f["pplantime1"]) + "--" + str(f["pplantime2"]) + " 登机口 " + gate;
    const std::string departure = laterTime(f, "prealtime1", "ptd", "起飞");
    const std::string arrival = laterTime(f, "prealtime2", "pta", "到达");
    // With one time missing, joining the two gives the other one without a comma; with both
    // missing it is empty.
    out.line3 = departure.empty() || arrival.empty() ? departure + arrival : departure + " , " + arrival;
    return out;
}

std::optional<FlightStatus> flightStatusOf(const ServerReply& reply, const std::vector<std::string>& pictures) {
    if (!reply.succeeded()) return std::nullopt;
    const ns::Value& pdata = reply.success();
    const ns::Value& flight = pdata["pflystatus"][0];
    // An empty list yields no dictionary at index 0, so it ends here as well.
    if (str(pdata["ptype"]) != "1" || !flight.isDictionary()) return std::nullopt;
    FlightStatus out{flight, str(flight["preflightstatus"]), "ford_" + str(flight["pstatus"])};
    if (std::find(pictures.begin(), pictures.end(), out.picture) == pictures.end()) out.picture = "ford_异常";
    return out;
}

ns::Value softButtons(const ns::Value* previousFlight, const ns::Value& refresh, const ns::Value& trips,
                      const ns::Value& followed) {
    // The order is the order on the screen; without a previous flight, refresh comes first.
    ns::Value list = ns::Value::emptyArray();
    if (previousFlight) list.append(*previousFlight);
    list.append(refresh);
    list.append(trips);
    list.append(followed);
    return list;
}

ns::Value statusImage(const std::string& name) {
    // Checked against the program's own images, so that the head unit is not told to show a name
    // that does not exist here.
    if (name.empty() || !ui::Image::imageNamed(name)) return ns::Value();
    return sdl::image(name, "DYNAMIC");
}

}  // namespace car_sdl
