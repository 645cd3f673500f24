#include "nc/Widget.h"

#include "nc/TodayView.h"
#include "ns/URLOpener.h"

namespace nc {

void ExtensionContext::openURL(const std::string& url, std::function<void(bool success)> completion) {
    ns::URLOpener::openURL(url, std::move(completion));
}

void ExtensionContext::setWidgetLargestAvailableDisplayMode(DisplayMode mode) {
    if (largest_ == mode) return;
    largest_ = mode;
    // A widget that gives the expanded mode up falls back to compact.
    if (largest_ == DisplayMode::Compact) active_ = DisplayMode::Compact;
    host_.largestModeDidChange();
}

cg::Size ExtensionContext::widgetMaximumSizeForDisplayMode(DisplayMode mode) const {
    const double width = host_.widgetFrame().size.width;
    return {width, mode == DisplayMode::Compact ? TodayViewHost::kCompactHeight : host_.maximumWidgetHeight()};
}

void WidgetProviding::setPreferredContentSize(cg::Size size) {
    if (preferredContentSize_ == size) return;
    preferredContentSize_ = size;
    if (host_) host_->preferredContentSizeDidChange();
}

}  // namespace nc
