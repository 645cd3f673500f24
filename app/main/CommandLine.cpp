#include "CommandLine.h"

#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/Value.h"

const char* CommandLine::usage() {
    using namespace program_options;
    static const std::string text =
        std::string(
            "usage: zelvane [--headless] [--screen WxH] [--system-version V] [--server URL]\n"
            "               [--settings FILE] [--open-url URL] [--push JSON] [--shots DIR]\n"
            "               [--drive FILE]\n"
            "               [--scale 1|2] [--verbose] [--help] [--version]\n"
            "\n") +
        kHeadlessHelp + kScreenHelp + "  --system-version V  the phone's system version (default 9.0)\n" +
        kServerAndSettingsHelp +
        "  --push JSON         start as if opened from that push message (zelvane-push)\n"
        "  --open-url URL      open that address: in the running program, or start with it\n"
        "  --shots DIR         headless: a PNG of each screen once it has settled\n"
        "  --drive FILE        headless: walk the program by the steps in FILE (- for\n"
        "                      standard input), one a line:\n"
        "                        tap TEXT, tap-at X Y, type TEXT, return, clear (empties the\n"
        "                        focused field), back, texts,\n"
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
        "                        sdl-record NAME, sdl-disconnect\n" +
        kScaleAndVerboseHelp;
    return text.c_str();
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    using program_options::option;
    CommandLine cl;
    for (std::size_t i = 1; i < args.size() && cl.error.empty(); ++i) {
        if (cl.readCommon(args, i, true)) continue;
        const std::string& a = args[i];
        std::string value;
        if (option(args, i, "--settings", value, cl.error)) {
            cl.settingsFile = value;
        } else if (option(args, i, "--open-url", value, cl.error)) {
            cl.openUrl = value;
        } else if (option(args, i, "--push", value, cl.error)) {
            const auto message = cl.error.empty() ? ns::json::parse(value) : std::nullopt;
            if (cl.error.empty() && (!message || !message->isDictionary()))
                cl.error = "--push needs a push message as a JSON object, e.g. {\"aps\":{\"alert\":\"...\"}}";
            cl.push = value;
        } else {
            cl.error = "unknown option \"" + a + "\"";
        }
    }
    cl.finishCommon();
    return cl;
}

void CommandLine::applyToSettings() const {
    applyCommonSettings();
    auto settings = ns::Settings::shared();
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
