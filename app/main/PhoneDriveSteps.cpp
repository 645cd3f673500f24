#include "PhoneDriveSteps.h"

#include <cmath>

#include "app/car/MySpinRemoteScreen.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/shell/FunctionProxy.h"
#include "av/CameraFeed.h"
#include "ns/Clock.h"
#include "ns/HandoffExchange.h"
#include "ui/Application.h"
#include "services/MySpinServerSDK.h"
#include "ui/SavedPhotosAlbum.h"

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

}  // namespace phone_drive_steps

drive::ProgramSteps phoneDriveSteps(const std::string& shotsDir) {
    using drive::Step;
    using phone_drive_steps::settleCar;
    using Result = std::optional<std::string>;
    drive::ProgramSteps steps;
    steps.push_back({"function",
                     [](std::string_view rest, Step& step) {
                         auto n = drive::number(rest);
                         if (!n || *n != std::floor(*n)) return std::string("function needs a function code");
                         step.code = static_cast<long>(*n);
                         return std::string();
                     },
                     [](const Step& step) -> Result {
                         FunctionProxy::show(step.code);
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
    return steps;
}
