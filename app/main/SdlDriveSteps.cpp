#include "SdlDriveSteps.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "app/car/HSDLProxyManager.h"
#include "app/services/ZelRequestAdapter.h"
#include "ns/Clock.h"
#include "sdl/testing/HeadUnit.h"

namespace sdl_drive_steps {

using Result = std::optional<std::string>;

std::shared_ptr<sdl::testing::HeadUnit>& unit() {
    static std::shared_ptr<sdl::testing::HeadUnit> u;
    return u;
}

// Calls answered and both ends quiet, then the sentence that follows a Show.
void settle() {
    auto manager = HSDLProxyManager::manager();
    for (int i = 0; i < 3; ++i) {
        ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
        if (auto proxy = manager->proxy(); proxy && unit() && unit()->isConnected())
            sdl::testing::settleLink(*proxy, *unit());
    }
    drive::runFor(1.2);
    if (auto proxy = manager->proxy(); proxy && unit() && unit()->isConnected())
        sdl::testing::settleLink(*proxy, *unit());
    drive::settle();
}

Result needUnit() {
    if (!unit() || !unit()->isConnected()) return std::string("no head unit is connected (sdl-connect)");
    return std::nullopt;
}

std::string needsText(std::string_view word, std::string_view rest, drive::Step& step) {
    step.text = std::string(drive::trim(rest));
    return step.text.empty() ? std::string(word) + " needs a text" : std::string();
}

}  // namespace sdl_drive_steps

void appendSdlDriveSteps(drive::ProgramSteps& steps, const std::string& shotsDir) {
    using namespace sdl_drive_steps;
    using drive::Step;
    steps.push_back({"sdl-connect",
                     [](std::string_view rest, Step& step) {
                         step.x = 800;
                         step.y = 480;
                         step.text = "Ford";
                         step.direction.clear();
                         std::string_view r = drive::trim(rest);
                         while (!r.empty()) {
                             const std::size_t sp = r.find(' ');
                             std::string_view word = r.substr(0, sp);
                             r = sp == std::string_view::npos ? std::string_view() : drive::trim(r.substr(sp + 1));
                             if (word == "nographics") {
                                 step.direction = "nographics";
                             } else if (word == "make") {
                                 const std::size_t sp2 = r.find(' ');
                                 step.text = std::string(r.substr(0, sp2));
                                 r = sp2 == std::string_view::npos ? std::string_view() : drive::trim(r.substr(sp2 + 1));
                                 if (step.text.empty()) return std::string("sdl-connect's make needs a name");
                             } else {
                                 const std::size_t by = word.find('x');
                                 auto w = by == std::string_view::npos ? std::nullopt : drive::number(word.substr(0, by));
                                 auto h = by == std::string_view::npos ? std::nullopt : drive::number(word.substr(by + 1));
                                 if (!w || !h || *w < 100 || *h < 100)
                                     return std::string("sdl-connect takes WxH, nographics and make NAME");
                                 step.x = *w;
                                 step.y = *h;
                             }
                         }
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         auto manager = HSDLProxyManager::manager();
                         if (!manager->proxy())
                             return std::string("the program's head-unit manager is not started (proFordSwitch is not 1)");
                         if (unit() && unit()->isConnected()) return std::string("a head unit is already connected");
                         sdl::testing::HeadUnitOptions o;
                         o.width = step.x;
                         o.height = step.y;
                         o.graphicSupported = step.direction != "nographics";
                         o.make = step.text;
                         // A head unit keeps its files: a second connect finds the icon.
                         if (unit()) unit()->mutableOptions() = o;
                         else unit() = sdl::testing::HeadUnit::createWithOptions(o);
                         std::string error;
                         if (!unit()->connect(&error)) return error;
                         if (!ns::Clock::runUntil([] { return unit()->isRegistered(); }, 10))
                             return std::string("the program did not register with the head unit");
                         settle();
                         return std::nullopt;
                     }});
    steps.push_back({"sdl-hmi",
                     [](std::string_view rest, Step& step) {
                         step.text = std::string(drive::trim(rest));
                         for (const char* l : {"FULL", "LIMITED", "BACKGROUND", "NONE"})
                             if (step.text == l) return std::string();
                         return std::string("sdl-hmi needs FULL, LIMITED, BACKGROUND or NONE");
                     },
                     [](const Step& step) -> Result {
                         if (auto e = needUnit()) return e;
                         unit()->sendHMIStatus(step.text);
                         settle();
                         return std::nullopt;
                     }});
    steps.push_back({"sdl-press", [](std::string_view rest, Step& step) { return needsText("sdl-press", rest, step); },
                     [](const Step& step) -> Result {
                         if (auto e = needUnit()) return e;
                         if (!unit()->pressSoftButton(step.text))
                             return "the head unit shows no soft button " + step.text;
                         settle();
                         return std::nullopt;
                     }});
    steps.push_back({"sdl-choose", [](std::string_view rest, Step& step) { return needsText("sdl-choose", rest, step); },
                     [](const Step& step) -> Result {
                         if (auto e = needUnit()) return e;
                         if (!unit()->interaction()) return std::string("the head unit shows no pick list");
                         if (!unit()->choose(step.text)) return "the pick list has no line with " + step.text;
                         settle();
                         return std::nullopt;
                     }});
    steps.push_back({"sdl-cancel",
                     [](std::string_view rest, Step&) {
                         return rest.empty() ? std::string() : std::string("sdl-cancel takes nothing after it");
                     },
                     [](const Step&) -> Result {
                         if (auto e = needUnit()) return e;
                         if (!unit()->cancelInteraction()) return std::string("the head unit shows no pick list");
                         settle();
                         return std::nullopt;
                     }});
    steps.push_back({"sdl-expect", [](std::string_view rest, Step& step) { return needsText("sdl-expect", rest, step); },
                     [](const Step& step) -> Result {
                         if (auto e = needUnit()) return e;
                         // As wait-text: what the program fetches first may come a little later.
                         // Ten seconds of the program's time and at least as many real ones, calls answered.
                         const double limit = ns::Clock::mediaTime() + 10;
                         const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                         while (!unit()->shows(step.text)) {
                             ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
                             if ((ns::Clock::mediaTime() >= limit && std::chrono::steady_clock::now() >= realLimit &&
                                  ZelRequestAdapter::liveCount() == 0) ||
                                 !unit()->isConnected()) {
                                 const auto& sc = unit()->screen();
                                 return "the head unit does not show " + step.text + " (it shows \"" + sc.mainField1 +
                                        "\" / \"" + sc.mainField2 + "\" / \"" + sc.mainField3 + "\")";
                             }
                             drive::runFor(0.1);
                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                             if (auto proxy = HSDLProxyManager::manager()->proxy(); proxy && unit()->isConnected())
                                 sdl::testing::settleLink(*proxy, *unit());
                         }
                         return std::nullopt;
                     }});
    const auto named = [](std::string_view word) {
        return [word](std::string_view rest, Step& step) {
            if (rest.empty()) return std::string(word) + " needs a name";
            if (rest.find('/') != std::string_view::npos) return std::string("a name cannot hold \"/\"");
            step.text = rest;
            return std::string();
        };
    };
    steps.push_back({"sdl-shot", named("sdl-shot"), [shotsDir](const Step& step) -> Result {
                         if (!unit()) return std::string("no head unit was connected (sdl-connect)");
                         const auto path = drive::shotPath(shotsDir, step.text);
                         if (!path || !unit()->renderToPNG(*path))
                             return "the head unit's screen could not be written to " +
                                    (shotsDir.empty() ? std::string(".") : shotsDir);
                         return std::nullopt;
                     }});
    steps.push_back({"sdl-record", named("sdl-record"), [shotsDir](const Step& step) -> Result {
                         if (!unit()) return std::string("no head unit was connected (sdl-connect)");
                         const std::string path = (shotsDir.empty() ? std::string(".") : shotsDir) + "/" + step.text + ".txt";
                         std::ofstream out(path);
                         out << unit()->recordText();
                         if (!out) return "the record could not be written to " + path;
                         return std::nullopt;
                     }});
    steps.push_back({"sdl-disconnect",
                     [](std::string_view rest, Step&) {
                         return rest.empty() ? std::string() : std::string("sdl-disconnect takes nothing after it");
                     },
                     [](const Step&) -> Result {
                         if (auto e = needUnit()) return e;
                         unit()->disconnect();
                         auto manager = HSDLProxyManager::manager();
                         ns::Clock::runUntil([&] { return manager->proxy() && manager->proxy()->isListening(); }, 5);
                         drive::settle();
                         return std::nullopt;
                     }});
}
