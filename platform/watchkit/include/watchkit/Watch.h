#pragma once
// The watch itself, as the watch program shows it: one watch-sized screen
// (window or headless) showing the watch app (its first scene and what it
// presented), or its glance, or a notification scene. It creates, wakes,
// activates and deactivates the controllers as the wearer moves between
// them, advertises the activity of the active screen for hand-off
// (ns::HandoffExchange, program "watch") and opens the app from the glance.
//
// Each screen has a top bar: the title at the left (in a presented set, the
// set's close control: the title, or 取消 without one) and the time at the
// right; a page set shows its dots at the bottom.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Value.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"
#include "watchkit/InterfaceController.h"

namespace watchkit {

class WatchScreen;

class Watch : public std::enable_shared_from_this<Watch> {
public:
    enum class Showing { Nothing, App, Glance, Notification };
    static constexpr const char* kHandoffProgram = "watch";

    // The process's watch (reset between tests).
    static std::shared_ptr<Watch> shared();
    static void reset();
    // The app group whose hand-off exchange the watch uses.
    void setAppGroup(std::string group) { appGroup_ = std::move(group); }

    // The view of the screen (created on first use at the device's size).
    const std::shared_ptr<WatchScreen>& screen();

    // The wearer opens the watch app: its first scene (once), then what it showed.
    void launchApp();
    // The glance in view (created once and kept).
    void showGlance();
    // A tap on the glance: the app opens through the glance's activity.
    bool openFromGlance();
    // A notice arrives: the scene of its category, filled by the notice.
    bool showRemoteNotification(const ns::Value& payload);
    bool showLocalNotification(const std::shared_ptr<ui::LocalNotification>& notification);
    // The notice's dismiss control: back to what was shown before (or the app).
    void dismissNotification();
    // The wearer lowers / raises the wrist.
    void deactivate();
    void activate();
    // The program ends: every screen goes (before the process's statics do).
    void shutDown();
    bool isAwake() const { return awake_; }
    // The close control of the frontmost presentation; false without one.
    bool closePresentation();

    Showing showing() const { return showing_; }
    const InterfaceControllerPtr& appRoot() const { return root_; }
    const InterfaceControllerPtr& glance() const { return glance_; }
    const std::shared_ptr<UserNotificationInterfaceController>& notification() const { return notice_; }
    NotificationInterfaceType notificationType() const { return noticeType_; }
    // The screen in view (null when nothing is).
    InterfaceControllerPtr visibleController() const;
    // The pages of the frontmost presentation (empty without one), and the current one.
    std::vector<InterfaceControllerPtr> presentedPages() const;
    long currentPageIndex() const;
    // Scrolls the frontmost set to that page (as a swipe does).
    bool showPage(long index);

    // Used by the controllers.
    void present(InterfaceController& presenter, const std::vector<std::string>& names,
                 const std::vector<ns::Value>& contexts);
    void dismiss(InterfaceController& controller);
    void controllerChanged(InterfaceController& controller);
    // The set's pages settled on another page.
    void pageDidChange(long index);

private:
    struct Presentation {
        std::vector<InterfaceControllerPtr> pages;
        long current = 0;
    };

    using NoticeEntry = std::function<void(UserNotificationInterfaceController&,
                                           const UserNotificationInterfaceController::Completion&)>;
    bool showNotice(const std::string& category, const std::string& text, const NoticeEntry& entry);
    void activateVisible();
    void deactivateVisible();
    void advertise(const InterfaceController& controller);
    void redraw();

    std::string appGroup_ = "group.ZelvanePro";
    std::shared_ptr<WatchScreen> screen_;
    Showing showing_ = Showing::Nothing;
    Showing beforeNotice_ = Showing::Nothing;
    bool awake_ = true;
    InterfaceControllerPtr root_;
    std::vector<Presentation> presentations_;
    InterfaceControllerPtr glance_;
    std::shared_ptr<UserNotificationInterfaceController> notice_;
    NotificationInterfaceType noticeType_ = NotificationInterfaceType::Default;
    std::string noticeText_;
    InterfaceController* active_ = nullptr;
};

// The screen's view controller: draws what the watch shows.
class WatchScreen : public ui::ViewController, public ui::ScrollViewDelegate {
    ZEL_OBJECT(WatchScreen, ui::ViewController)
public:
    void loadView() override;

    // The app's first screen, with a presentation's pages over it (or none).
    void showApp(const InterfaceControllerPtr& root, const std::vector<InterfaceControllerPtr>& pages, long current,
                 bool modal);
    void showSingle(const InterfaceControllerPtr& controller, const std::string& header,
                    const std::vector<std::string>& buttons);
    void showDefaultNotice(const std::string& text);
    void scrollToPage(long index, bool animated);
    void refreshBars();
    void relayout();

    // The close control's title ("" when there is none).
    std::string closeTitle() const;
    bool pressClose();
    // The notice scene's buttons; pressed by title.
    std::function<void(const std::string&)> noticeButtonHandler;

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    static constexpr double kBarHeight = 19;

private:
    struct Page {
        InterfaceControllerPtr controller;
        std::shared_ptr<ui::ScrollView> scroll;
        // A notice's actions, after its content in the same scroll.
        std::vector<std::shared_ptr<ui::Button>> buttons;
    };
    std::shared_ptr<ui::Button> noticeButton(const std::string& title);
    std::shared_ptr<ui::ScrollView> makePageView(const InterfaceControllerPtr& controller, const cg::Rect& frame);
    void layoutPage(Page& page);
    void clear();
    void pageSettled();

    std::vector<Page> pages_;
    std::shared_ptr<ui::ScrollView> pager_;
    std::shared_ptr<ui::PageControl> dots_;
    std::shared_ptr<ui::Button> close_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> clock_;
    ui::ViewPtr content_;
    bool modal_ = false;
    bool laying_ = false;
    long shownPage_ = 0;
};

// The watch program's application delegate: a window of the watch's size
// with the watch's screen, opened on the app, the glance or a notice.
class WatchApplicationDelegate : public ui::ApplicationDelegate {
public:
    enum class Start { App, Glance, RemoteNotification, LocalNotification };
    WatchApplicationDelegate(Start start, ns::Value notice = {}) : start_(start), notice_(std::move(notice)) {}

    bool applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                  const ns::Value& launchOptions) override;
    void applicationWillTerminate(ui::Application& application) override;

private:
    Start start_;
    ns::Value notice_;
    std::shared_ptr<ui::Window> window_;
};

// A local notification from a category, an alert title and user info.
std::shared_ptr<ui::LocalNotification> makeLocalNotification(const std::string& category, const std::string& title,
                                                             const ns::Value& userInfo);

}  // namespace watchkit
