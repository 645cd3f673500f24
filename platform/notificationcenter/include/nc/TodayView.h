#pragma once
// The Today view of the notification centre, as the widget program shows it:
// a dark translucent ground, the widget's header row (its icon
// "ZelvaneIcon" and display name) and the widget controller's view below it.
//
// Before system 10 the view sits at the margins the widget answers (48 on
// the left proposed) and takes its preferred height. From 10 on it lies on a
// rounded platter without margins: 110 points compact, or its preferred
// height (at most what the screen leaves) once the user expanded it with the
// header's 展开 (shown only when the widget offers the expanded mode).
//
// show() is the user pulling the Today view down: the widget's view appears
// (viewWillAppear, viewDidAppear) and the host asks it for an update;
// hide() takes it away again (viewWillDisappear, viewDidDisappear).
//
// Main thread.

#include <memory>
#include <optional>
#include <string>

#include "nc/Widget.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace nc {

class TodayViewHost : public ui::ViewController {
    ZEL_OBJECT(TodayViewHost, ui::ViewController)
public:
    // controller must also be a WidgetProviding.
    static std::shared_ptr<TodayViewHost> createWithWidget(const ui::ViewControllerPtr& controller);
    // The widget of the class the bundle names (NSExtension's
    // NSExtensionPrincipalClass), or null when it names none that is a widget.
    static std::shared_ptr<TodayViewHost> createWithPrincipalClass();
    ~TodayViewHost() override;

    const ui::ViewControllerPtr& widgetController() const { return widget_; }
    WidgetProviding& widget() const { return *provider_; }
    ExtensionContext& context() { return context_; }

    bool isShowingWidget() const { return shown_; }
    // False when it shows already / does not show.
    bool show();
    bool hide();

    // What the user chooses on system 10 and later (the header's button).
    void setActiveDisplayMode(DisplayMode mode);
    // The last answer of the widget's update (nullopt while it has not answered).
    std::optional<UpdateResult> lastUpdateResult() const { return lastUpdate_; }

    // The widget's view's frame in the host's view, its margins (zero from
    // 10 on) and the largest frame it can get.
    cg::Rect widgetFrame() const;
    ui::EdgeInsets widgetMargins() const { return margins_; }
    double maximumWidgetHeight() const;

    void loadView() override;
    void viewDidLayoutSubviews() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

    static constexpr double kCompactHeight = 110;
    static constexpr double kHeaderHeight = 36;

    // Told by the widget and its context.
    void preferredContentSizeDidChange();
    void largestModeDidChange();

private:
    bool isPlatter() const;
    void layoutWidget();

    ui::ViewControllerPtr widget_;
    WidgetProviding* provider_ = nullptr;
    ExtensionContext context_{*this};
    ui::ViewPtr ground_;
    ui::ViewPtr platter_;
    ui::ViewPtr header_;
    ui::ImageViewPtr icon_;
    ui::LabelPtr title_;
    std::shared_ptr<ui::Button> modeButton_;
    ui::ViewPtr container_;
    ui::EdgeInsets margins_;
    bool shown_ = false;
    std::optional<UpdateResult> lastUpdate_;
};

// The widget program's application delegate: a window with the Today view
// of the principal class, shown at launch unless told otherwise, hidden at
// termination.
class TodayApplicationDelegate : public ui::ApplicationDelegate {
public:
    explicit TodayApplicationDelegate(bool showAtLaunch) : showAtLaunch_(showAtLaunch) {}

    bool applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                  const ns::Value& launchOptions) override;
    void applicationWillTerminate(ui::Application& application) override;

    const std::shared_ptr<TodayViewHost>& host() const { return host_; }

private:
    bool showAtLaunch_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<TodayViewHost> host_;
};

}  // namespace nc
