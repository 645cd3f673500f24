#include "extensions/widget/WidgetDriveSteps.h"

#include "ZelCore/Network/ExtensionRequestAdapter.h"
#include "nc/TodayView.h"
#include "ns/Clock.h"
#include "ui/Application.h"

namespace widget_drive_steps {

std::shared_ptr<nc::TodayViewHost> host() {
    auto delegate =
        std::dynamic_pointer_cast<nc::TodayApplicationDelegate>(ui::Application::sharedApplication()->delegate());
    return delegate ? delegate->host() : nullptr;
}

std::string nothingAfter(const char* word, std::string_view rest) {
    return rest.empty() ? std::string() : std::string(word) + " takes nothing after it";
}

}  // namespace widget_drive_steps

drive::ProgramSteps widgetDriveSteps() {
    using drive::Step;
    using Result = std::optional<std::string>;
    namespace d = widget_drive_steps;
    drive::ProgramSteps steps;
    steps.push_back({"show", [](std::string_view rest, Step&) { return d::nothingAfter("show", rest); },
                     [](const Step&) -> Result {
                         auto host = d::host();
                         if (!host) return "no Today view";
                         if (!host->show()) return "the Today view shows already";
                         // Replies come over the loopback in real time.
                         ns::Clock::runUntil([] { return ExtensionRequestAdapter::liveCount() == 0; }, 10);
                         drive::settle();
                         return std::nullopt;
                     }});
    steps.push_back({"hide", [](std::string_view rest, Step&) { return d::nothingAfter("hide", rest); },
                     [](const Step&) -> Result {
                         auto host = d::host();
                         if (!host || !host->hide()) return "the Today view does not show";
                         drive::settle();
                         return std::nullopt;
                     }});
    return steps;
}
