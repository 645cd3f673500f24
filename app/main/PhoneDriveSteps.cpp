#include "PhoneDriveSteps.h"

#include "SdlDriveSteps.h"

#include <cmath>

#include "app/car/MySpinRemoteScreen.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/ViewControllerManager.h"
#include "app/widgets/MapView.h"
#include "mapindoorsdk/api/SWBuilding.h"
#include "mapindoorsdk/api/SWFloor.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "av/CameraFeed.h"
#include "ns/Clock.h"
#include "ns/HandoffExchange.h"
#include "ns/Json.h"
#include "services/MySpinServerSDK.h"
#include "ui/Application.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/Testing.h"

namespace phone_drive_steps {

// The head unit's screen settled and its calls answered.
void settleCar() {
    auto remote = MySpinRemoteScreen::shared();
    remote->settle();
    ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
    remote->settle();
    drive::settle();
}

std::string nothingAfter(std::string_view word, std::string_view rest) {
    return rest.empty() ? std::string() : std::string(word) + " takes nothing after it";
}

// The first point of the shown building named name: its floor and position.
bool findPoint(SWBuilding& building, const std::string& name, long* floor, double* x, double* y) {
    for (long f = 0; f < building.GetTotalFloorCount(); ++f) {
        auto level = building.GetFloorByNum(f);
        if (!level || level->PoiSearchCount(name, "") < 1) continue;
        auto page = level->PoiSearch(name, "", 0, 0);
        if (!page) continue;
        const ns::Value& p = page->PoiList[0][level->GetFloorName()][0];
        if (!p["x"].isNumber()) continue;
        *floor = f;
        *x = p["x"].doubleValue();
        *y = p["y"].doubleValue();
        return true;
    }
    return false;
}

bool indoorRoute(const std::string& from, const std::string& to) {
    auto view = MapView::sharedSWMapView();
    auto building = view->sMapGetCurBuilding();
    long f1 = 0, f2 = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!building || !findPoint(*building, from, &f1, &x1, &y1) || !findPoint(*building, to, &f2, &x2, &y2))
        return false;
    // The route shows on its start floor.
    view->sMapChangeFloor(building->BuildingNum(), f1);
    return view->sMapSearchRoute(f1, x1, y1, f2, x2, y2, 0) > 0;
}

}  // namespace phone_drive_steps

drive::ProgramSteps phoneDriveSteps(const std::string& shotsDir) {
    using drive::Step;
    using phone_drive_steps::settleCar;
    using Result = std::optional<std::string>;
    drive::ProgramSteps steps;
    // Gestures on the key window: a pinch and a turn about its centre, a
    // two-finger drag (the indoor map's tilt), a double tap.
    auto keyRoot = []() -> ui::ViewPtr {
        auto window = ui::Application::sharedApplication()->keyWindow();
        return window;
    };
    steps.push_back({"pinch",
                     [](std::string_view rest, Step& step) {
                         auto f = drive::number(rest);
                         if (!f || *f <= 0) return std::string("pinch needs a factor above 0");
                         step.x = *f;
                         return std::string();
                     },
                     [keyRoot](const Step& step) -> Result {
                         auto root = keyRoot();
                         if (!root) return "no key window";
                         ui::testing::pinch(*root, 100, 100 * step.x);
                         drive::settle();
                         return std::nullopt;
                     }});
    steps.push_back({"rotate",
                     [](std::string_view rest, Step& step) {
                         auto d = drive::number(rest);
                         if (!d) return std::string("rotate needs degrees (clockwise)");
                         step.x = *d;
                         return std::string();
                     },
                     [keyRoot](const Step& step) -> Result {
                         auto root = keyRoot();
                         if (!root) return "no key window";
                         ui::testing::rotate(*root, step.x * M_PI / 180);
                         drive::settle();
                         return std::nullopt;
                     }});
    steps.push_back({"drag2",
                     [](std::string_view rest, Step& step) {
                         std::string_view r = drive::trim(rest);
                         const std::size_t mid = r.find(' ', r.find(' ') + 1);
                         if (mid == std::string_view::npos || !drive::twoNumbers(r.substr(0, mid), step.x, step.y) ||
                             !drive::twoNumbers(r.substr(mid + 1), step.x2, step.y2))
                             return std::string("drag2 needs X Y X2 Y2");
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         ui::testing::twoFingerDrag({step.x, step.y}, {step.x2, step.y2});
                         drive::settle();
                         return std::nullopt;
                     }});
    steps.push_back({"double-tap-at",
                     [](std::string_view rest, Step& step) {
                         if (!drive::twoNumbers(rest, step.x, step.y)) return std::string("double-tap-at needs X Y");
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         ui::testing::tapAt({step.x, step.y});
                         ui::testing::tapAt({step.x, step.y});
                         drive::settle();
                         return std::nullopt;
                     }});
    // The indoor map's route search, which no screen offers: between the
    // first points named FROM and TO of the shown building.
    steps.push_back({"indoor-route",
                     [](std::string_view rest, Step& step) {
                         std::string_view r = drive::trim(rest);
                         const std::size_t sep = r.find(' ');
                         if (sep == std::string_view::npos) return std::string("indoor-route needs FROM TO");
                         step.text = std::string(r.substr(0, sep));
                         step.direction = std::string(drive::trim(r.substr(sep + 1)));
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         if (!phone_drive_steps::indoorRoute(step.text, step.direction))
                             return "no route from " + step.text + " to " + step.direction;
                         drive::settle();
                         return std::nullopt;
                     }});
    // Shows the floor named NAME through the building, which keeps the route.
    steps.push_back({"indoor-floor",
                     [](std::string_view rest, Step& step) {
                         step.text = std::string(drive::trim(rest));
                         if (step.text.empty()) return std::string("indoor-floor needs a floor name");
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         auto building = MapView::sharedSWMapView()->sMapGetCurBuilding();
                         for (long f = 0; building && f < building->GetTotalFloorCount(); ++f)
                             if (building->GetFloorByNum(f)->GetFloorName() == step.text) {
                                 building->SetCurFloorNum(f);
                                 drive::settle();
                                 return std::nullopt;
                             }
                         return "no floor " + step.text + " on the indoor map";
                     }});
    // function CODE [JSON]: with a JSON object the code opens with it as its option.
    steps.push_back({"function",
                     [](std::string_view rest, Step& step) {
                         std::string_view r = drive::trim(rest);
                         const std::size_t sep = r.find(' ');
                         auto n = drive::number(r.substr(0, sep));
                         if (!n || *n != std::floor(*n)) return std::string("function needs a function code");
                         step.code = static_cast<long>(*n);
                         if (sep != std::string_view::npos) {
                             step.text = std::string(drive::trim(r.substr(sep + 1)));
                             auto option = ns::json::parse(step.text);
                             if (!option || !option->isDictionary())
                                 return std::string("function's option must be a JSON object");
                         }
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         if (step.text.empty())
                             FunctionProxy::show(step.code);
                         else
                             FunctionProxy::showWithOption(step.code, *ns::json::parse(step.text));
                         drive::settle();
                         return std::nullopt;
                     }});
    // page ID [JSON]: the page router opens the page id, with the JSON object as its input.
    steps.push_back({"page",
                     [](std::string_view rest, Step& step) {
                         step.text = std::string(drive::trim(rest));
                         const std::size_t sep = step.text.find(' ');
                         if (step.text.empty()) return std::string("page needs a page id");
                         if (sep != std::string::npos) {
                             auto input = ns::json::parse(step.text.substr(sep + 1));
                             if (!input || !input->isDictionary())
                                 return std::string("page's input must be a JSON object");
                         }
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         const std::size_t sep = step.text.find(' ');
                         const std::string id = step.text.substr(0, sep);
                         auto router = ViewControllerManager::shareManager();
                         if (!router->getViewControllerClass(id)) return "no page " + id + " in the page table";
                         router->openViewController(
                             id, sep == std::string::npos ? ns::Value() : *ns::json::parse(step.text.substr(sep + 1)));
                         drive::settle();
                         return std::nullopt;
                     }});
    steps.push_back({"car-connect",
                     [](std::string_view rest, Step& step) {
                         const std::size_t by = rest.find('x');
                         auto w = by == std::string_view::npos ? std::nullopt : drive::number(rest.substr(0, by));
                         auto h = by == std::string_view::npos ? std::nullopt : drive::number(rest.substr(by + 1));
                         if (!w || !h || *w < 1 || *h < 1) return std::string("car-connect needs a screen size, WxH");
                         step.x = *w;
                         step.y = *h;
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         if (!MySpinRemoteScreen::shared()->connect(step.x, step.y))
                             return "the car kit got no screen for the head unit";
                         settleCar();
                         return std::nullopt;
                     }});
    steps.push_back({"car-shot",
                     [](std::string_view rest, Step& step) {
                         if (rest.empty()) return std::string("car-shot needs a text");
                         if (rest.find('/') != std::string_view::npos)
                             return std::string("a shot's name cannot hold \"/\"");
                         step.text = rest;
                         return std::string();
                     },
                     [shotsDir](const Step& step) -> Result {
                         auto remote = MySpinRemoteScreen::shared();
                         if (!remote->isConnected()) return "no head unit is connected";
                         const auto path = drive::shotPath(shotsDir, step.text);
                         if (!path || !remote->renderToPNG(*path))
                             return "the head unit's screen could not be written to " +
                                    (shotsDir.empty() ? std::string(".") : shotsDir);
                         return std::nullopt;
                     }});
    steps.push_back({"car-tap",
                     [](std::string_view rest, Step& step) {
                         return drive::twoNumbers(rest, step.x, step.y)
                                    ? std::string()
                                    : std::string("car-tap needs two numbers, X and Y");
                     },
                     [](const Step& step) -> Result {
                         if (!MySpinRemoteScreen::shared()->isConnected()) return "no head unit is connected";
                         if (!MySpinRemoteScreen::shared()->tapAt({step.x, step.y}))
                             return "nothing on the head unit's screen took the tap";
                         settleCar();
                         return std::nullopt;
                     }});
    steps.push_back({"car-alert-button",
                     [](std::string_view rest, Step& step) {
                         auto n = drive::number(rest);
                         if (!n || *n != std::floor(*n)) return std::string("car-alert-button needs a button number");
                         step.code = static_cast<long>(*n);
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         if (!myspin::ServerSDK::sharedInstance()->pressAlertButtonForTesting(step.code))
                             return "the car kit shows no alert with button " + std::to_string(step.code);
                         settleCar();
                         return std::nullopt;
                     }});
    steps.push_back(
        {"car-disconnect",
         [](std::string_view rest, Step&) { return phone_drive_steps::nothingAfter("car-disconnect", rest); },
         [](const Step&) -> Result {
             MySpinRemoteScreen::shared()->disconnect();
             drive::settle();
             return std::nullopt;
         }});
    const auto needsFile = [](std::string_view word) {
        return [word](std::string_view rest, Step& step) {
            if (rest.empty()) return std::string(word) + " needs a file";
            step.text = rest;
            return std::string();
        };
    };
    steps.push_back({"camera", needsFile("camera"), [](const Step& step) -> Result {
                         if (step.text == "none") {
                             av::CameraFeed::showNothing();
                         } else if (ns::Error error; !av::CameraFeed::showImageFile(step.text, &error)) {
                             return error.localizedDescription();
                         }
                         return std::nullopt;
                     }});
    steps.push_back({"album-add", needsFile("album-add"), [](const Step& step) -> Result {
                         ns::Error error;
                         if (ui::SavedPhotosAlbum::addFile(av::CameraFeed::resolvePath(step.text), &error).empty())
                             return step.text + ": " + error.localizedDescription();
                         return std::nullopt;
                     }});
    steps.push_back(
        {"continue-activity",
         [](std::string_view rest, Step&) { return phone_drive_steps::nothingAfter("continue-activity", rest); },
         [](const Step&) -> Result {
             const auto activity = ns::HandoffExchange::latest("group.ZelvanePro", "phone");
             if (!activity) return "no other program advertises an activity";
             if (!ui::Application::sharedApplication()->continueUserActivity({activity->type, activity->userInfo}))
                 return "the program did not continue the activity " + activity->type;
             ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
             drive::settle();
             return std::nullopt;
         }});
    // The head unit of the head-unit protocol (SdlDriveSteps.h).
    appendSdlDriveSteps(steps, shotsDir);
    return steps;
}
