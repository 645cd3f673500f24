#include "extensions/watch/WatchDriveSteps.h"

#include "ZelCore/Network/ExtensionRequestAdapter.h"
#include "extensions/watch/Controllers/MainInterfaceController.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "watchkit/Watch.h"

namespace watch_drive_steps {

using drive::Step;
using Result = std::optional<std::string>;

std::string nothingAfter(const std::string& word, std::string_view rest) {
    return rest.empty() ? std::string() : word + " takes nothing after it";
}

void settleCalls() {
    // Replies come over the loopback in real time, and the phone answers the
    // home's parent request with a Darwin notification once its own call is back.
    ns::Clock::runUntil([] { return ExtensionRequestAdapter::liveCount() == 0; }, 10);
    auto home = std::dynamic_pointer_cast<MainInterfaceController>(watchkit::Watch::shared()->appRoot());
    ns::Clock::runUntil([home] { return !home || !home->isLoading; }, 20);
    ns::Clock::runUntil([] { return ExtensionRequestAdapter::liveCount() == 0; }, 10);
    drive::settle();
}

drive::ProgramStep plain(const std::string& word, std::function<Result()> run) {
    return {word, [word](std::string_view rest, Step&) { return nothingAfter(word, rest); },
            [run](const Step&) -> Result {
                auto result = run();
                if (!result) settleCalls();
                return result;
            }};
}

std::string readObject(std::string_view text, Step& step, const std::string& what) {
    auto value = ns::json::parse(drive::trim(text));
    if (!value || !value->isDictionary()) return what + " needs a JSON object";
    step.text = ns::json::write(*value);
    return {};
}

}  // namespace watch_drive_steps

drive::ProgramSteps watchDriveSteps() {
    namespace d = watch_drive_steps;
    using d::Result;
    using drive::Step;
    drive::ProgramSteps steps;
    steps.push_back(d::plain("close", []() -> Result {
        if (!watchkit::Watch::shared()->closePresentation()) return "no page set is shown";
        return std::nullopt;
    }));
    steps.push_back(d::plain("deactivate", []() -> Result {
        watchkit::Watch::shared()->deactivate();
        return std::nullopt;
    }));
    steps.push_back(d::plain("activate", []() -> Result {
        watchkit::Watch::shared()->activate();
        return std::nullopt;
    }));
    steps.push_back(d::plain("glance", []() -> Result {
        watchkit::Watch::shared()->showGlance();
        return std::nullopt;
    }));
    steps.push_back(d::plain("open-glance", []() -> Result {
        if (!watchkit::Watch::shared()->openFromGlance()) return "the glance is not in view";
        return std::nullopt;
    }));
    steps.push_back(d::plain("dismiss-notification", []() -> Result {
        if (watchkit::Watch::shared()->showing() != watchkit::Watch::Showing::Notification)
            return "no notice is shown";
        watchkit::Watch::shared()->dismissNotification();
        return std::nullopt;
    }));
    steps.push_back({"notification",
                     [](std::string_view rest, Step& step) { return d::readObject(rest, step, "notification"); },
                     [](const Step& step) -> Result {
                         auto payload = ns::json::parse(step.text);
                         if (!payload || !watchkit::Watch::shared()->showRemoteNotification(*payload))
                             return "the watch has no scene for that notice";
                         d::settleCalls();
                         return std::nullopt;
                     }});
    steps.push_back({"local-notification",
                     [](std::string_view rest, Step& step) -> std::string {
                         rest = drive::trim(rest);
                         const auto first = rest.find(' ');
                         const auto second = first == std::string_view::npos ? first : rest.find(' ', first + 1);
                         if (second == std::string_view::npos)
                             return "local-notification needs a category, a title and a JSON object";
                         step.direction = std::string(rest.substr(0, first));
                         step.word = "local-notification";
                         const std::string title(rest.substr(first + 1, second - first - 1));
                         std::string error = d::readObject(rest.substr(second + 1), step, "local-notification");
                         step.text = title + "\n" + step.text;
                         return error;
                     },
                     [](const Step& step) -> Result {
                         const auto cut = step.text.find('\n');
                         auto userInfo = ns::json::parse(step.text.substr(cut + 1));
                         auto n = watchkit::makeLocalNotification(step.direction, step.text.substr(0, cut),
                                                                  userInfo ? *userInfo : ns::Value());
                         if (!watchkit::Watch::shared()->showLocalNotification(n))
                             return "the watch has no scene for that notice";
                         d::settleCalls();
                         return std::nullopt;
                     }});
    return steps;
}
