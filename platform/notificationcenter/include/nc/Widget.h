#pragma once
// NCWidgetProviding and the widget's extension context: what a Today
// widget's controller offers its host, and what the host offers it.

#include <functional>
#include <optional>
#include <string>

#include "cg/Geometry.h"
#include "ui/EdgeInsets.h"

namespace nc {

// NCUpdateResult, the platform's values.
enum class UpdateResult { NewData = 0, NoData = 1, Failed = 2 };
// NCWidgetDisplayMode (system 10 and later).
enum class DisplayMode { Compact = 0, Expanded = 1 };

class TodayViewHost;

// NSExtensionContext as a widget sees it.
class ExtensionContext {
public:
    // Hands the URL to the phone program (ns::URLOpener): the running one,
    // else it starts with it. The completion (may be empty) says whether it
    // was handed over; on the main run loop.
    void openURL(const std::string& url, std::function<void(bool success)> completion);

    // The most the widget offers (Compact until it says Expanded), and the
    // mode the user chose; system 10 and later.
    DisplayMode widgetLargestAvailableDisplayMode() const { return largest_; }
    void setWidgetLargestAvailableDisplayMode(DisplayMode mode);
    DisplayMode widgetActiveDisplayMode() const { return active_; }
    // Compact: the host's width and 110 points; expanded: the host's width
    // and what the screen leaves below the widget's header.
    cg::Size widgetMaximumSizeForDisplayMode(DisplayMode mode) const;

private:
    friend class TodayViewHost;
    explicit ExtensionContext(TodayViewHost& host) : host_(host) {}

    TodayViewHost& host_;
    DisplayMode largest_ = DisplayMode::Compact;
    DisplayMode active_ = DisplayMode::Compact;
};

// The protocol, and UIViewController's preferredContentSize, which only the
// Today host reads here. A widget's controller derives from ui::ViewController
// and from this.
class WidgetProviding {
public:
    virtual ~WidgetProviding() = default;

    // The host asks for fresh content; the default answers NewData at once.
    virtual void widgetPerformUpdateWithCompletionHandler(const std::function<void(UpdateResult)>& completion) {
        if (completion) completion(UpdateResult::NewData);
    }
    // Before system 10: the insets around the widget's view (nullopt keeps
    // the proposed ones: 48 on the left for the icon column).
    virtual std::optional<ui::EdgeInsets> widgetMarginInsetsForProposedMarginInsets(const ui::EdgeInsets& proposed) {
        (void)proposed;
        return std::nullopt;
    }
    // System 10 and later: the user switched modes.
    virtual void widgetActiveDisplayModeDidChange(DisplayMode mode, cg::Size maxSize) {
        (void)mode;
        (void)maxSize;
    }

    // The height the widget asks for (the width is the host's).
    cg::Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(cg::Size size);

    // While the host shows the widget; null otherwise.
    ExtensionContext* extensionContext() const { return context_; }

private:
    friend class TodayViewHost;
    cg::Size preferredContentSize_;
    ExtensionContext* context_ = nullptr;
    TodayViewHost* host_ = nullptr;
};

}  // namespace nc
