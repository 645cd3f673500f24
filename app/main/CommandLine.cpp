#include "CommandLine.h"

#include <cstdlib>

#include "ProgramOptions.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/Value.h"

namespace command_line_detail {

using program_options::option;
using program_options::positive;

}  // namespace command_line_detail

const char* CommandLine::usage() {
    return "usage: zelvane [--headless] [--screen WxH] [--system-version V] [--server URL]\n"
           "               [--settings FILE] [--open-url URL] [--push JSON] [--shots DIR]\n"
           "               [--drive FILE]\n"
           "               [--scale 1|2] [--verbose] [--help] [--version]\n"
           "\n"
           "  --headless          run without a window\n"
           "  --screen WxH        the phone's screen in points (default 320x568)\n"
           "  --system-version V  the phone's system version (default 9.0)\n"
           "  --server URL        the back end, e.g. http://127.0.0.1:8600\n"
           "  --settings FILE     settings merged over the shipped ones\n"
           "  --push JSON         start as if opened from that push message (zelvane-push)\n"
           "  --open-url URL      open that address: in the running program, or start with it\n"
           "  --shots DIR         headless: a PNG of each screen once it has settled\n"
           "  --drive FILE        headless: walk the program by the steps in FILE, one a line:\n"
           "                        tap TEXT, tap-at X Y, type TEXT, return, back, texts,\n"
           "                        swipe left|right|up|down [TEXT], pull down|up POINTS [TEXT],\n"
           "                        drag X Y X2 Y2, wait SECONDS, wait-text TEXT [SECONDS], shot NAME,\n"
           "                        open CLASS, function CODE [JSON], page ID [JSON], open-url URL,\n"
           "                        camera FILE|none, album-add FILE, signal NAME,\n"
           "                        wait-signal NAME [SECONDS], continue-activity (the watch's\n"
           "                        hand-off), quit;\n"
           "                        gestures: pinch FACTOR, rotate DEGREES, drag2 X Y X2 Y2,\n"
           "                        double-tap-at X Y, hold-at X Y (a long press); the indoor map:\n"
           "                        indoor-route FROM TO, indoor-floor NAME;\n"
           "                        the car head unit: car-connect WxH, car-shot NAME, car-tap X Y,\n"
           "                        car-alert-button N, car-disconnect;\n"
           "                        a head unit of the head-unit protocol: sdl-connect [WxH]\n"
           "                        [nographics] [make NAME], sdl-hmi LEVEL, sdl-press TEXT,\n"
           "                        sdl-choose TEXT, sdl-cancel, sdl-expect TEXT, sdl-shot NAME,\n"
           "                        sdl-record NAME, sdl-disconnect\n"
           "  --scale 1|2         window pixels per point\n"
           "  --verbose           the diagnostic log lines too ($ZELVANE_LOG: error, warning,\n"
           "                      info or debug; by default warnings and errors)\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    using command_line_detail::option;
    CommandLine cl;
    for (std::size_t i = 1; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (option(args, i, "--screen", value, cl.error)) {
            const std::size_t x = value.find('x');
            auto w = x == std::string::npos ? std::nullopt : command_line_detail::positive(value.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : command_line_detail::positive(value.substr(x + 1));
            if (cl.error.empty() && (!w || !h)) cl.error = "--screen needs WIDTHxHEIGHT in points, e.g. 375x667";
            if (w && h) cl.screen = std::make_pair(*w, *h);
        } else if (option(args, i, "--system-version", value, cl.error)) {
            if (cl.error.empty() && (value.empty() || value.front() < '0' || value.front() > '9'))
                cl.error = "--system-version needs a version such as 9.0";
            cl.systemVersion = value;
        } else if (option(args, i, "--server", value, cl.error)) {
            while (!value.empty() && value.back() == '/') value.pop_back();
            if (cl.error.empty() && value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
                cl.error = "--server needs an http:// or https:// address";
            cl.server = value;
        } else if (option(args, i, "--settings", value, cl.error)) {
            cl.settingsFile = value;
        } else if (option(args, i, "--open-url", value, cl.error)) {
            cl.openUrl = value;
        } else if (option(args, i, "--push", value, cl.error)) {
            const auto message = cl.error.empty() ? ns::json::parse(value) : std::nullopt;
            if (cl.error.empty() && (!message || !message->isDictionary()))
                cl.error = "--push needs a push message as a JSON object, e.g. {\"aps\":{\"alert\":\"...\"}}";
            cl.push = value;
        } else if (option(args, i, "--shots", value, cl.error)) {
            if (cl.error.empty() && value.empty()) cl.error = "--shots needs a folder";
            cl.shotsDir = value;
        } else if (option(args, i, "--drive", value, cl.error)) {
            cl.driveFile = value;
        } else if (option(args, i, "--scale", value, cl.error)) {
            if (cl.error.empty() && value != "1" && value != "2") cl.error = "--scale is 1 or 2";
            cl.scale = value == "2" ? 2 : 1;
        } else {
            cl.error = "unknown argument " + a;
        }
    }
    // Screen pictures and scripts need no display.
    if (cl.shotsDir || cl.driveFile) cl.headless = true;
    return cl;
}

void CommandLine::applyToSettings() const {
    if (verbose) ns::setLogLevel(ns::LogLevel::Debug);
    auto settings = ns::Settings::shared();
    if (screen) {
        settings->setOverride("screen.width", ns::Value(screen->first));
        settings->setOverride("screen.height", ns::Value(screen->second));
    }
    if (systemVersion) settings->setOverride("systemVersion", ns::Value(*systemVersion));
    if (server) {
        const std::string& s = *server;
        settings->setOverride("api.baseURL", ns::Value(s + "/zelvane"));
        settings->setOverride("api.communityBaseURL", ns::Value(s + "/zelvane"));
        settings->setOverride("api.imageFrontBaseURL", ns::Value(s + "/zelvane"));
        settings->setOverride("api.imageServiceBaseURL", ns::Value(s + "/image/service"));
        settings->setOverride("api.imageHost", ns::Value(s + "/images"));
        settings->setOverride("api.webHost", ns::Value(s + "/web"));
        settings->setOverride("appStoreURL", ns::Value(s + "/web/appstore"));
        settings->setOverride("sina.redirectURI", ns::Value(s + "/web/weibo-callback.html"));
        settings->setOverride("sina.apiHost", ns::Value(s + "/social/sina"));
        settings->setOverride("sina.uploadHost", ns::Value(s + "/social/sina"));
        settings->setOverride("tqq.host", ns::Value(s + "/social/tqq"));
        settings->setOverride("tqq.callbackURL", ns::Value(s + "/social/tqq/callback"));
        settings->setOverride("qq.openApiHost", ns::Value(s + "/social/qzone"));
        settings->setOverride("weChat.oauthBaseURL", ns::Value(s + "/social/weixin/sns/oauth2/"));
    }
}
