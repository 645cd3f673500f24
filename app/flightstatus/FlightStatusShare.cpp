#include "app/flightstatus/FlightStatusShare.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/sharing/ShareManager.h"
#include "ns/Settings.h"

namespace flightstatus {

namespace {
ShareHandler& handler() {
    static ShareHandler h;
    return h;
}
std::string orDash(const std::string& s) { return s.empty() ? std::string("--") : s; }
}  // namespace

std::string getShareTitle(const FlightStatusInfoModel& f) { return text(f.flightNo()) + "  云翼行记"; }

std::string getWeiChatContent(const FlightStatusInfoModel& f) {
    return text(f.deptFlightDate()) + "自" + text(f.deptAirportName()) + "起飞至" + text(f.destAirportName()) +
           "的航班" + text(f.flightNo()) + "当前状态为" + text(f.flightStatus());
}

std::string getShareData(const FlightStatusInfoModel& f) {
    const std::string atd = text(f.atd()), ata = text(f.ata()), status = text(f.flightStatus());
    std::string dep = atd.empty() ? std::string() : "实际起飞" + atd + ",";
    std::string arr = ata.empty() ? std::string() : "实际到达" + ata;
    auto part = [](const char* word, const std::string& time, const char* tail) {
        return time.empty() ? std::string() : word + time + tail;
    };
    if (status == "起飞") {
        arr = part("预计到达", text(f.eta()), "");
    } else if (status == "延误") {
        dep = part("预计起飞", text(f.etd()), ",");
        arr = part("预计到达", text(f.eta()), "");
    } else if (status == "计划") {
        dep = part("计划起飞", text(f.std()), ",");
        arr = part("计划到达", text(f.sta()), "");
    }
    const std::string separator = !dep.empty() || !arr.empty() ? "," : "。";
    std::string link = ns::Settings::shared()->value("share.downloadURL").stringValue();
    return "#云翼行记#" + text(f.deptFlightDate()) + "自" + text(f.deptAirportName()) + text(f.deptTerminal()) +
           "起飞至" + text(f.destAirportName()) + text(f.destTerminal()) + "的航班" + orDash(text(f.flightNo())) +
           "当前状态为" + orDash(status) + separator + dep + arr + " " +
           "自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记" + link + "\u200b";
}

ns::Value shareDictionary(const FlightStatusInfoModel& f) {
    return ns::Value::dictionary({
        {"pdate1", text(f.deptFlightDate())},
        {"pairport1", text(f.deptCityCode())},
        {"pairport2", text(f.destCityCode())},
        {"pterminal1", text(f.deptTerminal())},
        {"pterminal2", text(f.destTerminal())},
        {"pplantime1", text(f.std())},
        {"pplantime2", text(f.sta())},
        {"flightDistance", text(f.distanceDesc())},
        {"flightDuration", text(f.flyTimeDesc())},
        {"pflycode", text(f.flightNo())},
        {"ontime", text(f.punctualityRate())},
        {"pflytype", text(f.planeType())},
        {"pflystatus", text(f.flightStatus())},
    });
}

void setShareHandler(ShareHandler h) { handler() = std::move(h); }

void share(const ShareRequest& request, ui::ViewController& controller) {
    if (handler()) return handler()(request, controller);
    auto screen = controller.self<ui::ViewController>();
    if (request.enableMessage)
        ShareManager::shareImage(request.image, request.wxTitle, request.wxContent, request.shareString, screen,
                                 request.enableEdit, request.data, static_cast<int>(request.model), true);
    else
        ShareManager::shareImage(request.image, request.wxTitle, request.wxContent, request.shareString, screen,
                                 request.enableEdit, request.data, static_cast<int>(request.model));
}

}  // namespace flightstatus
