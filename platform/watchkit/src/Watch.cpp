/*
 * Runs watch interface controllers inside a ui window: one shared Watch decides which controller
 * is visible and active, and WatchScreen draws it below a title and clock bar. A typical
 * transition deactivates the visible controller, changes the state, redraws, and then activates
 * whatever visibleController() now returns. App scenes form a root with a stack of presentations
 * above it, while the glance and the notice are held separately. Taps and swipes come back from
 * the screen through noticeButtonHandler, closePresentation and pageDidChange. At launch the
 * delegate installs the screen in a window first, then starts the app, the glance or a
 * notification.
 */
#include "watchkit/Watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ns/DateFormatter.h"
#include "ns/HandoffExchange.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "watchkit/InterfaceDevice.h"
#include "watchkit/Storyboard.h"

namespace watchkit {

ZEL_DEFINE_CLASS_NAMED(WatchScreen, "WKWatchScreen")

namespace watch_detail {

// Returns the slot itself by reference, so shared() can fill it and reset() can empty it.
std::shared_ptr<Watch>& instance() {
    static std::shared_ptr<Watch> w;
    return w;
}

const ui::Color kTint = ui::Color::fromRGB(0x8CD8F7);

// Accepts an alert that is a plain string or a dictionary. In a dictionary the body wins over the
// title: a body "Gate 5" with a title "Flight" gives "Gate 5". Other shapes give an empty text.
std::string alertText(const ns::Value& alert) {
    if (alert.isString()) return alert.asString();
    if (alert.isDictionary()) {
        if (alert["body"].isString()) return alert["body"].asString();
        if (alert["title"].isString()) return alert["title"].asString();
    }
    return {};
}

}  // namespace watch_detail

std::shared_ptr<ui::LocalNotification> makeLocalNotification(const std::string& category, const std::string& title,
                                                             const ns::Value& userInfo) {
    // The alert body is left unset, so showLocalNotification uses the title as the text.
    auto n = ui::LocalNotification::create();
    n->category = category;
    n->alertTitle = title;
    n->userInfo = userInfo;
    return n;
}

// ---- Watch --------------------------------------------------------------------------

std::shared_ptr<Watch> Watch::shared() {
    auto& w = watch_detail::instance();
    if (!w) w = std::make_shared<Watch>();
    return w;
}

// Drops only this slot's reference; the next shared() call creates a fresh Watch without
// controllers.
void Watch::reset() { watch_detail::instance().reset(); }

const std::shared_ptr<WatchScreen>& Watch::screen() {
    if (!screen_) {
        screen_ = WatchScreen::create();
        // The Watch owns the screen and the screen owns this handler, so a shared capture would
        // form a cycle that never frees either.
        std::weak_ptr<Watch> weak = weak_from_this();
        screen_->noticeButtonHandler = [weak](const std::string& title) {
            auto self = weak.lock();
            if (!self || !self->notice_) return;
            if (title == "关闭") {
                self->dismissNotification();
                return;
            }
            // An action of the notice's category: the app opens with it.
            const auto notice = self->notice_;
            // The local copy of the notice is needed below: its category, local notification and
            // payload are still read after notice_ has been reset.
            for (const auto& action : Storyboard::notificationActions(notice->notificationCategory()))
                if (action.title == title) {
                    // active_ is a raw pointer that may refer to this notice, so only the local
                    // copy keeps the controller alive for the deactivateVisible call that follows.
                    self->notice_.reset();
                    self->deactivateVisible();
                    self->showing_ = Showing::App;
                    // A notification can be the first thing shown, with no root yet. The root must
                    // then be created and awakened before it receives the action.
                    if (!self->root_) {
                        self->root_ = Storyboard::instantiate(Storyboard::mainScene());
                        if (self->root_) self->root_->awakeWithContext(ns::Value());
                    }
                    if (self->root_) {
                        // showRemoteNotification clears the local notification and
                        // showLocalNotification sets it, so its presence tells which of the two
                        // callbacks applies.
                        if (const auto& local = notice->localNotification())
                            self->root_->handleActionWithIdentifierForLocalNotification(action.identifier, *local);
                        else
                            self->root_->handleActionWithIdentifierForRemoteNotification(action.identifier,
                                                                                        notice->remotePayload());
                    }
                    self->redraw();
                    self->activateVisible();
                    return;
                }
        };
    }
    return screen_;
}

// Derives the controller from the state and stores nothing. In the app it is the current page of
// the topmost presentation, or the root when there is no valid page: two pages with current 1 give
// pages[1]. A default notice has no visible controller, because the screen draws its text
// directly, so nothing is activated for it.
InterfaceControllerPtr Watch::visibleController() const {
    switch (showing_) {
        case Showing::App:
            if (!presentations_.empty()) {
                const auto& p = presentations_.back();
                if (p.current >= 0 && p.current < long(p.pages.size())) return p.pages[std::size_t(p.current)];
            }
            return root_;
        case Showing::Glance: return glance_;
        case Showing::Notification:
            return noticeType_ == NotificationInterfaceType::Custom ? notice_ : nullptr;
        case Showing::Nothing: break;
    }
    return nullptr;
}

std::vector<InterfaceControllerPtr> Watch::presentedPages() const {
    if (presentations_.empty()) return {};
    return presentations_.back().pages;
}

long Watch::currentPageIndex() const { return presentations_.empty() ? 0 : presentations_.back().current; }

// Clears active_ and the controller's own flag before the callback, so a nested call made from
// didDeactivate returns at once instead of deactivating twice.
void Watch::deactivateVisible() {
    if (!active_) return;
    InterfaceController* c = active_;
    active_ = nullptr;
    c->active_ = false;
    // Holds the controller through didDeactivate, which may drop the last other reference to it.
    const auto keep = c->self<InterfaceController>();
    c->didDeactivate();
}

// Does nothing while the watch is asleep or when the visible controller is already active, so
// repeated calls do not send willActivate again. If another controller was still active, it is
// deactivated first.
void Watch::activateVisible() {
    if (!awake_) return;
    auto c = visibleController();
    if (!c || active_ == c.get()) return;
    deactivateVisible();
    active_ = c.get();
    c->active_ = true;
    c->willActivate();
    // willActivate may have presented or closed something.
    if (active_ == c.get()) {
        advertise(*c);
        if (screen_) screen_->refreshBars();
    }
}

// Called on activation and again from controllerChanged, so an activity set while the controller
// is already active is advertised too.
void Watch::advertise(const InterfaceController& controller) {
    if (!controller.activity_) return;
    const auto& a = *controller.activity_;
    ns::HandoffExchange::advertise(appGroup_, kHandoffProgram, a.type, a.userInfo, a.webpageURL);
}

// Rebuilds the screen from the current state, creating the screen if needed. It sends no
// activation callbacks; callers follow it with activateVisible().
void Watch::redraw() {
    auto& s = screen();
    switch (showing_) {
        case Showing::App: {
            const bool modal = !presentations_.empty();
            s->showApp(root_, modal ? presentations_.back().pages : std::vector<InterfaceControllerPtr>{},
                       modal ? presentations_.back().current : 0, modal);
            break;
        }
        case Showing::Glance: s->showSingle(glance_, {}, {}); break;
        case Showing::Notification:
            if (noticeType_ == NotificationInterfaceType::Custom && notice_) {
                // Action buttons keep their registered order and the close button comes last. The
                // titles also serve as keys: noticeButtonHandler finds the tapped action by
                // comparing them.
                std::vector<std::string> buttons;
                for (const auto& action : Storyboard::notificationActions(notice_->notificationCategory()))
                    buttons.push_back(action.title);
                buttons.push_back("关闭");
                s->showSingle(notice_, "云翼行记", buttons);
            } else {
                s->showDefaultNotice(noticeText_);
            }
            break;
        case Showing::Nothing: s->showSingle(nullptr, {}, {}); break;
    }
}

// The root survives between launches, so it is awakened only when it is created; a later launch
// just returns to it with its presentations intact. Without a main scene it logs a warning and
// leaves the screen as it was.
void Watch::launchApp() {
    deactivateVisible();
    showing_ = Showing::App;
    awake_ = true;
    if (!root_) {
        root_ = Storyboard::instantiate(Storyboard::mainScene());
        if (!root_) {
            ns::logWarning("watch: no first scene \"%s\"\n", Storyboard::mainScene().c_str());
            return;
        }
        root_->awakeWithContext(ns::Value());
    }
    redraw();
    activateVisible();
}

void Watch::showGlance() {
    deactivateVisible();
    awake_ = true;
    // Like the root, the glance is created and awakened once and then reused. If its scene is
    // missing, a null controller is drawn as a blank page.
    if (!glance_) {
        glance_ = Storyboard::instantiate(Storyboard::glanceScene());
        if (glance_) glance_->awakeWithContext(ns::Value());
    }
    showing_ = Showing::Glance;
    redraw();
    activateVisible();
}

// Opens the app with the glance's activity: the root maps the user info to a scene name and may
// fill a context for it. An empty or unknown name still opens the app, at whatever it showed
// before. Returns false when no glance is showing or no root can be made.
bool Watch::openFromGlance() {
    if (showing_ != Showing::Glance || !glance_) return false;
    // Copied before deactivation, since didDeactivate may change the glance's activity.
    const ns::Value userInfo = glance_->activity_ ? glance_->activity_->userInfo : ns::Value();
    deactivateVisible();
    showing_ = Showing::App;
    if (!root_) {
        root_ = Storyboard::instantiate(Storyboard::mainScene());
        if (!root_) return false;
        root_->awakeWithContext(ns::Value());
    }
    ns::Value context;
    const std::string name = root_->actionForUserActivity(userInfo, context);
    if (!name.empty() && Storyboard::hasScene(name)) {
        if (auto c = Storyboard::instantiate(name)) {
            c->awakeWithContext(context);
            // Pushed directly as a single page with current 0 instead of through present(),
            // because the redraw and activation below serve both outcomes.
            presentations_.push_back({{c}, 0});
        }
    }
    redraw();
    activateVisible();
    return true;
}

// Takes the scene category and the default text from the "aps" dictionary. The entry stores the
// payload on the controller before its callback, so a later action button can hand the same
// payload to the root.
bool Watch::showRemoteNotification(const ns::Value& payload) {
    const std::string category = payload["aps"]["category"].stringValue();
    return showNotice(category, watch_detail::alertText(payload["aps"]["alert"]),
                      [payload](UserNotificationInterfaceController& c, const UserNotificationInterfaceController::Completion& done) {
                          c.payload_ = payload;
                          c.local_.reset();
                          c.didReceiveRemoteNotification(payload, done);
                      });
}

bool Watch::showLocalNotification(const std::shared_ptr<ui::LocalNotification>& notification) {
    if (!notification) return false;
    // The body is preferred, and the title stands in when the body is empty. This text appears
    // only if the controller settles on the default interface.
    const std::string text = notification->alertBody.empty() ? notification->alertTitle : notification->alertBody;
    return showNotice(notification->category, text,
                      [notification](UserNotificationInterfaceController& c,
                                     const UserNotificationInterfaceController::Completion& done) {
                          c.payload_ = ns::Value();
                          c.local_ = notification;
                          c.didReceiveLocalNotification(*notification, done);
                      });
}

// Shared path of both notification kinds. True means that a notification scene was found, not that
// it is on screen yet: that happens when the controller calls its completion. False leaves the
// state untouched, so the caller can start the app instead.
bool Watch::showNotice(const std::string& category, const std::string& text, const NoticeEntry& entry) {
    auto c = std::dynamic_pointer_cast<UserNotificationInterfaceController>(
        Storyboard::instantiate(Storyboard::notificationScene(category)));
    if (!c) return false;
    c->category_ = category;
    deactivateVisible();
    // Remembers what to return to, but not another notice. If notice A covers the glance and B
    // then replaces A, beforeNotice_ stays Glance and dismissing B goes back there.
    if (showing_ != Showing::Notification) beforeNotice_ = showing_;
    awake_ = true;
    notice_ = c;
    noticeText_ = text;
    std::weak_ptr<Watch> weak = weak_from_this();
    std::weak_ptr<UserNotificationInterfaceController> weakNotice = c;
    // The scene shows once its entry has filled it.
    entry(*c, [weak, weakNotice](NotificationInterfaceType type) {
        auto self = weak.lock();
        auto notice = weakNotice.lock();
        // The completion can arrive late. If the notice was dismissed or replaced meanwhile,
        // notice_ no longer matches and the late call must not take over the screen.
        if (!self || !notice || self->notice_ != notice) return;
        self->noticeType_ = type;
        self->showing_ = Showing::Notification;
        self->redraw();
        self->activateVisible();
    });
    return true;
}

void Watch::dismissNotification() {
    if (showing_ != Showing::Notification) return;
    // Must precede the reset below: active_ is a raw pointer and may refer to the notice that is
    // about to be released.
    deactivateVisible();
    notice_.reset();
    // With nothing to go back to, the app is the destination, and launchApp creates its root if
    // there is none yet.
    showing_ = beforeNotice_ == Showing::Nothing || beforeNotice_ == Showing::Notification ? Showing::App
                                                                                           : beforeNotice_;
    if (showing_ == Showing::App && !root_) {
        launchApp();
        return;
    }
    redraw();
    activateVisible();
}

// Puts the watch to sleep but keeps the drawn content and all controllers. With awake_ false,
// activateVisible() does nothing until activate() or another entry point wakes the watch.
void Watch::deactivate() {
    deactivateVisible();
    awake_ = false;
}

void Watch::shutDown() {
    // Runs first so that the active controller gets didDeactivate while everything is still in
    // place.
    deactivate();
    showing_ = Showing::Nothing;
    // The screen's pages hold shared references to their controllers, so they have to be replaced
    // before the resets below can free anything.
    if (screen_) screen_->showSingle(nullptr, {}, {});
    presentations_.clear();
    notice_.reset();
    glance_.reset();
    root_.reset();
}

// After shutDown() this starts the app afresh; after a plain deactivate() it resumes whatever was
// showing.
void Watch::activate() {
    awake_ = true;
    if (showing_ == Showing::Nothing) {
        launchApp();
        return;
    }
    activateVisible();
}

// Closes the whole topmost presentation, not just the page in view, because dismiss removes every
// page of the presentation it finds.
bool Watch::closePresentation() {
    if (showing_ != Showing::App || presentations_.empty()) return false;
    auto page = visibleController();
    if (!page) return false;
    dismiss(*page);
    return true;
}

// Presents the named scenes side by side as one new entry on the stack. Unknown names are logged
// and skipped; if none remains, it returns before touching the visible controller. All pages are
// created before the first one is awakened.
void Watch::present(InterfaceController& presenter, const std::vector<std::string>& names,
                    const std::vector<ns::Value>& contexts) {
    (void)presenter;
    Presentation p;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto c = Storyboard::instantiate(names[i]);
        if (!c) {
            ns::logWarning("watch: no scene \"%s\"\n", names[i].c_str());
            continue;
        }
        p.pages.push_back(c);
    }
    if (p.pages.empty()) return;
    for (std::size_t i = 0; i < p.pages.size(); ++i) {
        // Cleared right before awakening, so only a request made from then on counts.
        p.pages[i]->wantsCurrentPage_ = false;
        p.pages[i]->awakeWithContext(i < contexts.size() ? contexts[i] : ns::Value());
    }
    // When several pages ask to be current, the last one wins: requests from pages 0 and 2 open
    // page 2.
    for (std::size_t i = 0; i < p.pages.size(); ++i)
        if (p.pages[i]->wantsCurrentPage_) p.current = long(i);
    deactivateVisible();
    presentations_.push_back(std::move(p));
    // Under a glance or a notice the presentation is only stacked; it appears when the app is next
    // drawn.
    if (showing_ == Showing::App) {
        redraw();
        activateVisible();
    }
}

// Closes the presentation that contains the controller, together with everything stacked above it.
// With three presentations, dismissing a page of the second leaves only the first. A controller
// outside the stack, such as the root, is not affected.
void Watch::dismiss(InterfaceController& controller) {
    for (std::size_t i = presentations_.size(); i-- > 0;) {
        for (const auto& page : presentations_[i].pages)
            if (page.get() == &controller) {
                // Outside the app view the active controller is a glance or a notice, which
                // closing a covered presentation must not disturb.
                const bool inView = showing_ == Showing::App;
                if (inView) deactivateVisible();
                // The screens of the closed presentations go with it.
                auto closed = std::vector<Presentation>(presentations_.begin() + long(i), presentations_.end());
                // The copies in closed keep the removed pages, and so the controller argument,
                // alive until the new content has been drawn and activated.
                presentations_.resize(i);
                if (inView) {
                    redraw();
                    activateVisible();
                }
                return;
            }
    }
}

// Only the active controller may advertise its activity, but the bars are refreshed in either
// case, since the title they show may have changed.
void Watch::controllerChanged(InterfaceController& controller) {
    if (controller.active_) advertise(controller);
    if (screen_) screen_->refreshBars();
}

bool Watch::showPage(long index) {
    if (presentations_.empty() || showing_ != Showing::App) return false;
    if (index < 0 || index >= long(presentations_.back().pages.size())) return false;
    // Moves the screen first, which records the page there. A later settle on the same page then
    // finds no change and does not report it a second time.
    screen()->scrollToPage(index, false);
    pageDidChange(index);
    return true;
}

// Entry for both swipes and showPage. An index out of range or equal to the current one is
// ignored, so settling back on the same page causes no deactivate and activate pair.
void Watch::pageDidChange(long index) {
    if (presentations_.empty()) return;
    auto& p = presentations_.back();
    if (index < 0 || index >= long(p.pages.size()) || index == p.current) return;
    deactivateVisible();
    // Has to change before activateVisible(), which picks the controller from this index.
    p.current = index;
    activateVisible();
    if (screen_) screen_->refreshBars();
}

// ---- WatchScreen --------------------------------------------------------------------

void WatchScreen::loadView() {
    const cg::Rect bounds = ui::Screen::mainScreen()->bounds();
    auto root = ui::View::createWithFrame(bounds);
    root->setBackgroundColor(ui::Color::blackColor());
    content_ = ui::View::createWithFrame({0, kBarHeight, bounds.size.width, bounds.size.height - kBarHeight});
    content_->setBackgroundColor(ui::Color::blackColor());
    // Clipping keeps scrolled content from being drawn over the bar above.
    content_->setClipsToBounds(true);
    root->addSubview(content_);

    close_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    close_->setTitleColor(watch_detail::kTint, ui::ControlStateNormal);
    close_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    close_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    close_->setFrame({4, 0, bounds.size.width * 0.6, kBarHeight});
    std::weak_ptr<WatchScreen> weak = self<WatchScreen>();
    close_->addTarget(
        [weak] {
            if (auto self = weak.lock()) self->pressClose();
        },
        ui::ControlEventTouchUpInside);
    root->addSubview(close_);
    // Occupies the same frame as the close button; refreshBars keeps exactly one of the two
    // visible.
    titleLabel_ = ui::Label::createWithFrame({4, 0, bounds.size.width * 0.6, kBarHeight});
    titleLabel_->setTextColor(watch_detail::kTint);
    titleLabel_->setFont(ui::Font::systemFontOfSize(14));
    root->addSubview(titleLabel_);
    // The bar is split 60 to 40. At a width of 200 the clock starts at 120 and is 76 wide, which
    // leaves a margin of 4 on the right.
    clock_ = ui::Label::createWithFrame({bounds.size.width * 0.6, 0, bounds.size.width * 0.4 - 4, kBarHeight});
    clock_->setTextColor(ui::Color::whiteColor());
    clock_->setFont(ui::Font::systemFontOfSize(14));
    clock_->setTextAlignment(ui::TextAlignment::Right);
    root->addSubview(clock_);
    setView(root);
    // Follows setView, because refreshBars does nothing until the view is loaded.
    refreshBars();
}

// Detaches the shown controllers without destroying them, so the same root can be drawn again
// later. The layout request goes first: a group that is off the screen must not trigger a relayout
// here. It needs content_, so the show methods call view() beforehand.
void WatchScreen::clear() {
    for (auto& p : pages_) {
        if (p.controller) p.controller->rootGroup()->setLayoutRequest({});
        if (p.controller) p.controller->rootGroup()->view()->removeFromSuperview();
    }
    pages_.clear();
    if (pager_) pager_->removeFromSuperview();
    pager_.reset();
    if (dots_) dots_->removeFromSuperview();
    dots_.reset();
    // Iterates over a copy, since removing a view changes the list of subviews being walked.
    for (const auto& v : std::vector<ui::ViewPtr>(content_->subviews())) v->removeFromSuperview();
}

namespace {
// Shared by custom and default notices, so their buttons have the same height.
constexpr double kNoticeButtonHeight = 30;
}

// Wraps the controller's root group in a scroll view and leaves its layout to relayout(). A null
// controller yields an empty black page.
std::shared_ptr<ui::ScrollView> WatchScreen::makePageView(const InterfaceControllerPtr& controller,
                                                          const cg::Rect& frame) {
    auto scroll = ui::ScrollView::createWithFrame(frame);
    scroll->setBackgroundColor(ui::Color::blackColor());
    scroll->setShowsHorizontalScrollIndicator(false);
    if (controller) {
        auto& group = controller->rootGroup();
        group->view()->removeFromSuperview();
        scroll->addSubview(group->view());
        std::weak_ptr<WatchScreen> weak = self<WatchScreen>();
        // Lets a group whose content changes ask for a new layout. The capture is weak because
        // controllers belong to the Watch and may outlive this screen.
        group->setLayoutRequest([weak] {
            if (auto self = weak.lock()) self->relayout();
        });
    }
    return scroll;
}

void WatchScreen::layoutPage(Page& page) {
    if (!page.controller) return;
    auto& group = page.controller->rootGroup();
    const cg::Size size = page.scroll->bounds().size;
    group->setPageHeight(size.height);
    const double fitted = group->fittingSize(size.width).height;
    if (page.buttons.empty()) {
        // Without buttons the group fills at least the page: in a page 160 high, content of 120 is
        // stretched to 160, while content of 300 keeps its height and scrolls.
        const double height = std::max(fitted, size.height);
        group->layoutInFrame({0, 0, size.width, height});
        page.scroll->setContentSize({size.width, height});
        return;
    }
    // The actions follow the content, as on the watch: a long text scrolls to them.
    group->layoutInFrame({0, 0, size.width, fitted});
    // With content 100 high and two buttons, they land at 104 and 136 and y ends at 168. The
    // content size is then 168 or the page height, whichever is larger.
    double y = fitted + 4;
    for (const auto& b : page.buttons) {
        b->setFrame({2, y, size.width - 4, kNoticeButtonHeight});
        y += kNoticeButtonHeight + 2;
    }
    page.scroll->setContentSize({size.width, std::max(y, size.height)});
}

void WatchScreen::relayout() {
    // Laying out a group may fire its layout request, which leads back here; laying_ stops that
    // recursion.
    if (laying_ || !isViewLoaded()) return;
    laying_ = true;
    for (auto& p : pages_) layoutPage(p);
    laying_ = false;
}

void WatchScreen::showApp(const InterfaceControllerPtr& root, const std::vector<InterfaceControllerPtr>& pages,
                          long current, bool modal) {
    // Forces loadView, which creates the content_ that clear() and the lines below use.
    view();
    clear();
    modal_ = modal;
    const cg::Rect area = content_->bounds();
    // Without a presentation only the root is drawn, and pages and current are ignored.
    if (!modal) {
        Page p{root, makePageView(root, area)};
        content_->addSubview(p.scroll);
        pages_.push_back(p);
    } else {
        // A single page needs no dots and keeps the full height; several pages give up 10 at the
        // bottom for them.
        const bool many = pages.size() > 1;
        const double dotsHeight = many ? 10 : 0;
        pager_ = ui::ScrollView::createWithFrame({0, 0, area.size.width, area.size.height - dotsHeight});
        pager_->setPagingEnabled(true);
        pager_->setShowsHorizontalScrollIndicator(false);
        pager_->setShowsVerticalScrollIndicator(false);
        pager_->setBackgroundColor(ui::Color::blackColor());
        // The screen listens to the pager, so a finished swipe reaches pageSettled and from there
        // the Watch.
        pager_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self<WatchScreen>()));
        content_->addSubview(pager_);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Pages sit side by side, one area width apart: with a width of 150, page 2 starts at
            // x 300.
            Page p{pages[i], makePageView(pages[i], {area.size.width * double(i), 0, area.size.width,
                                                     area.size.height - dotsHeight})};
            pager_->addSubview(p.scroll);
            pages_.push_back(p);
        }
        pager_->setContentSize({area.size.width * double(pages.size()), area.size.height - dotsHeight});
        if (many) {
            dots_ = ui::PageControl::createWithFrame({0, area.size.height - dotsHeight, area.size.width, dotsHeight});
            dots_->setNumberOfPages(long(pages.size()));
            dots_->setUserInteractionEnabled(false);
            content_->addSubview(dots_);
        }
        // Comes after the content size and the dots are set up, as it moves the pager and marks
        // the current dot.
        scrollToPage(current, false);
    }
    relayout();
    refreshBars();
}

// Draws one page without paging, for a glance, a custom notice or, with a null controller, a blank
// screen. The header stays fixed above the page, while the buttons are inside its scroll view and
// move with the content.
void WatchScreen::showSingle(const InterfaceControllerPtr& controller, const std::string& header,
                             const std::vector<std::string>& buttons) {
    view();
    clear();
    modal_ = false;
    cg::Rect area = content_->bounds();
    if (!header.empty()) {
        auto sash = ui::Label::createWithFrame({0, 0, area.size.width, 22});
        sash->setText(header);
        sash->setTextColor(ui::Color::whiteColor());
        sash->setBackgroundColor(ui::Color::fromRGB(0x1F5F8B));
        sash->setFont(ui::Font::boldSystemFontOfSize(13));
        sash->setTextAlignment(ui::TextAlignment::Center);
        content_->addSubview(sash);
        area.origin.y += 22;
        area.size.height -= 22;
    }
    Page p{controller, makePageView(controller, area)};
    for (const auto& title : buttons) {
        p.buttons.push_back(noticeButton(title));
        p.scroll->addSubview(p.buttons.back());
    }
    content_->addSubview(p.scroll);
    pages_.push_back(p);
    relayout();
    refreshBars();
}

std::shared_ptr<ui::Button> WatchScreen::noticeButton(const std::string& title) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    b->setBackgroundColor(ui::Color::colorWithWhite(1, 0.16));
    b->layer()->setCornerRadius(6);
    std::weak_ptr<WatchScreen> weak = self<WatchScreen>();
    b->addTarget(
        [weak, title] {
            // The handler is looked up at the time of the tap, so a button does not depend on it
            // being set when the button was made.
            auto self = weak.lock();
            if (self && self->noticeButtonHandler) self->noticeButtonHandler(title);
        },
        ui::ControlEventTouchUpInside);
    return b;
}

// Adds no Page: with pages_ empty, relayout has nothing to do, the bar title is empty, and the
// layout below has to be complete by itself.
void WatchScreen::showDefaultNotice(const std::string& text) {
    view();
    clear();
    modal_ = false;
    const cg::Rect area = content_->bounds();
    auto sash = ui::Label::createWithFrame({0, 0, area.size.width, 22});
    sash->setText("云翼行记");
    sash->setTextColor(ui::Color::whiteColor());
    sash->setBackgroundColor(ui::Color::fromRGB(0x1F5F8B));
    sash->setFont(ui::Font::boldSystemFontOfSize(13));
    sash->setTextAlignment(ui::TextAlignment::Center);
    content_->addSubview(sash);
    // The whole text, then the close button; a long text scrolls to it.
    auto scroll = ui::ScrollView::createWithFrame({0, 22, area.size.width, area.size.height - 22});
    scroll->setBackgroundColor(ui::Color::blackColor());
    scroll->setShowsHorizontalScrollIndicator(false);
    auto body = ui::Label::createWithFrame({6, 6, area.size.width - 12, 10});
    body->setText(text);
    body->setNumberOfLines(0);
    body->setTextColor(ui::Color::whiteColor());
    body->setFont(ui::Font::systemFontOfSize(15));
    // The height of 100000 is in effect no limit, so the label reports how tall the wrapped text
    // really is at this width.
    const cg::Size fits = body->sizeThatFits({area.size.width - 12, 100000});
    body->setFrame({6, 6, area.size.width - 12, fits.height});
    scroll->addSubview(body);
    auto b = noticeButton("关闭");
    // For a text 40 high the button starts at 52 and ends at 82, which makes the content at least
    // 84 high.
    const double y = 6 + fits.height + 6;
    b->setFrame({2, y, area.size.width - 4, kNoticeButtonHeight});
    scroll->addSubview(b);
    scroll->setContentSize({area.size.width, std::max(y + kNoticeButtonHeight + 2, area.size.height - 22)});
    content_->addSubview(scroll);
    refreshBars();
}

void WatchScreen::scrollToPage(long index, bool animated) {
    if (!pager_) return;
    // Recorded before the scroll, so that pageSettled sees no change when a scroll made by the
    // program ends. Watch is not told from here; showPage does that itself.
    shownPage_ = index;
    pager_->setContentOffset({pager_->bounds().size.width * double(index), 0}, animated);
    if (dots_) dots_->setCurrentPage(index);
}

std::string WatchScreen::closeTitle() const {
    if (!modal_ || pages_.empty()) return {};
    // Keeps the index inside the list: shownPage_ 3 with two pages gives 1. The list is known not
    // to be empty at this point.
    const long i = std::clamp(shownPage_, 0L, long(pages_.size()) - 1);
    const auto& c = pages_[std::size_t(i)].controller;
    return c && !c->title().empty() ? c->title() : "取消";
}

// Every call also rewrites the clock. In a presentation the close button carries the title of the
// shown page; otherwise the label shows the title of the first page, or nothing when there is no
// controller.
void WatchScreen::refreshBars() {
    if (!isViewLoaded()) return;
    ns::DateFormatter f("HH:mm");
    clock_->setText(f.stringFromDate(ns::Date::now()));
    if (modal_) {
        close_->setHidden(false);
        close_->setTitle("‹ " + closeTitle(), ui::ControlStateNormal);
        titleLabel_->setHidden(true);
    } else {
        close_->setHidden(true);
        const auto c = pages_.empty() ? nullptr : pages_.front().controller;
        titleLabel_->setText(c ? c->title() : std::string());
        titleLabel_->setHidden(false);
    }
}

// Only presentations can be closed. False tells the caller that the press had no effect.
bool WatchScreen::pressClose() {
    if (!modal_) return false;
    return Watch::shared()->closePresentation();
}

void WatchScreen::pageSettled() {
    if (!pager_) return;
    const double w = pager_->bounds().size.width;
    // Guards the division below against a pager without width.
    if (w <= 0) return;
    // Rounds to the nearest page: an offset of 290 at a width of 150 is 1.93, so page 2.
    const long index = std::lround(pager_->contentOffset().x / w);
    if (index == shownPage_) return;
    // Must be set before the Watch is told, because pageDidChange refreshes the bars and
    // closeTitle reads this index.
    shownPage_ = index;
    if (dots_) dots_->setCurrentPage(index);
    Watch::shared()->pageDidChange(index);
}

void WatchScreen::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // The pointer comparison limits this to the pager, so vertical scrolling inside a page never
    // counts as a page change.
    if (&scrollView == pager_.get()) pageSettled();
}

void WatchScreen::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
    if (&scrollView == pager_.get()) pageSettled();
}

void WatchScreen::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    // If the pager is still decelerating, the page is not final yet and
    // scrollViewDidEndDecelerating reports it. Without deceleration that callback does not come,
    // so the page is settled here.
    if (&scrollView == pager_.get() && !willDecelerate) pageSettled();
}

// ---- WatchApplicationDelegate -------------------------------------------------------

bool WatchApplicationDelegate::applicationDidFinishLaunchingWithOptions(ui::Application&, const ns::Value&) {
    auto watch = Watch::shared();
    window_ = ui::Window::createWithFrame(ui::Screen::mainScreen()->bounds());
    // The screen becomes the window's root before anything starts, so the first redraw already
    // goes into an installed view.
    ui::setRootViewController(*window_, watch->screen());
    window_->makeKeyAndVisible();
    switch (start_) {
        case Start::App: watch->launchApp(); break;
        case Start::Glance: watch->showGlance(); break;
        case Start::RemoteNotification:
            // False means that no notification scene fits the category; the app then opens so that
            // the window is not left empty.
            if (!watch->showRemoteNotification(notice_)) watch->launchApp();
            break;
        case Start::LocalNotification: {
            // For a local start notice_ is a flat dictionary with category, title and userInfo,
            // unlike the nested "aps" payload of a remote one.
            auto n = makeLocalNotification(notice_["category"].stringValue(), notice_["title"].stringValue(),
                                           notice_["userInfo"]);
            if (!watch->showLocalNotification(n)) watch->launchApp();
            break;
        }
    }
    return true;
}

void WatchApplicationDelegate::applicationWillTerminate(ui::Application&) { Watch::shared()->shutDown(); }

}  // namespace watchkit
