/*
 * Builds a bottom bar with two side buttons and, between them, a round button that opens a half
 * ring of shortcuts. Taps end at the delegate: a side button reports tab 0 or 1, while a shortcut
 * passes through the menu's onSelect to menuSelected and reports its place in the ring. "New"
 * marks are image subviews found again by one shared tag, and user defaults record what has been
 * seen. The round button has to exist before the ring is laid out, since the ring is centred on
 * it.
 */
#include "app/shell/TabBarView.h"

#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ca/Layer.h"
#include "ns/NotificationCenter.h"
#include "ns/UserDefaults.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(RadialMenu)
ZEL_DEFINE_CLASS(TabBarView)

namespace tab_bar_view_detail {

// The order is a contract: a position here is the index the delegate receives, and the marks are
// tied to positions 2 and 4. Reordering the images moves both.
constexpr const char* kMenuImages[] = {"home_airportinfo_button.png", "home_ticketsearch_button.png",
                                       "home_flightstatus_button.png", "home_ticketverify_button.png",
                                       "home_friends_button.png"};
constexpr const char* kFriendsNotification = "setbaritemBadgeForFriendMessage";
// Distance in points from the middle of the round button to the middle of each shortcut.
constexpr double kMenuRadius = 55;

// The tag is what lets the mark be detected and removed later, so no pointer to it is kept.
ui::ImageViewPtr barNewMark(const cg::Rect& frame) {
    auto mark = ui::ImageView::createWithFrame(frame);
    mark->setImage(ui::Image::imageNamed("homepage_new_little.png"));
    mark->setTag(TabBarView::kNewMarkTag);
    return mark;
}

ui::ButtonPtr barImageButton(const cg::Rect& frame, const char* normal, const char* highlighted) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setImage(ui::Image::imageNamed(normal), ui::ControlStateNormal);
    b->setImage(ui::Image::imageNamed(highlighted), ui::ControlStateHighlighted);
    return b;
}

}  // namespace tab_bar_view_detail

using namespace tab_bar_view_detail;

void RadialMenu::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    centre_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    centre_->setFrame(cg::Rect(frame.size.width / 2 - 25, frame.size.height - 50, 50, 50));
    centre_->setBackgroundColor(qorinColor::hexColor("53ab3a"));
    centre_->layer()->setCornerRadius(25);
    centre_->setTitle("+", ui::ControlStateNormal);
    // Held weakly because the menu owns this button and the button owns the handler; a strong
    // capture would keep the menu alive for good.
    std::weak_ptr<RadialMenu> weak = self<RadialMenu>();
    centre_->addTarget(
        [weak] {
            if (auto m = weak.lock()) m->setOpen(!m->isOpen());
        },
        ui::ControlEventTouchUpInside);
    addSubview(centre_);
}

// Replaces the whole ring. The new buttons follow the current open state, so the items can be
// changed while the ring is showing.
void RadialMenu::setItems(const std::vector<std::string>& imageNames) {
    for (const auto& b : items_) b->removeFromSuperview();
    items_.clear();
    const cg::Point hub = centre_->center();
    const std::size_t n = imageNames.size();
    std::weak_ptr<RadialMenu> weak = self<RadialMenu>();
    for (std::size_t i = 0; i < n; ++i) {
        // A half circle above the centre button, left to right.
        const double angle = M_PI - M_PI * static_cast<double>(i) / static_cast<double>(n > 1 ? n - 1 : 1);
        // With five items the angles are 180, 135, 90, 45 and 0 degrees. In a 120 by 150 menu the
        // hub is (60, 125), so the first lands at (5, 125), the third at (60, 70) and the last at
        // (115, 125). A single item goes to the left end, its divisor held at 1 to avoid dividing
        // by zero.
        auto b = barImageButton(cg::Rect(0, 0, 36, 36), imageNames[i].c_str(), imageNames[i].c_str());
        b->setCenter(cg::Point(hub.x + kMenuRadius * std::cos(angle), hub.y - kMenuRadius * std::sin(angle)));
        b->setHidden(!open_);
        const long index = static_cast<long>(i);
        b->addTarget(
            [weak, index] {
                auto m = weak.lock();
                if (!m) return;
                // Closes the ring before the callback, so the handler already finds the menu shut.
                m->setOpen(false);
                if (m->onSelect) m->onSelect(index);
            },
            ui::ControlEventTouchUpInside);
        // Index 0 puts the shortcut beneath the round button, which stays on top.
        insertSubviewAtIndex(b, 0);
        items_.push_back(std::move(b));
    }
}

void RadialMenu::setOpen(bool open) {
    open_ = open;
    for (const auto& b : items_) b->setHidden(!open);
}

void TabBarView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    // Positions are fixed for a bar 320 wide, whatever frame is passed. The menu starts at x 100,
    // so its round button covers 135 to 185, in the gap between the side buttons (120 to 200).
    background_ = ui::View::createWithFrame(cg::Rect(0, 81, 320, 49));
    if (auto pattern = ui::Image::imageNamed("tabbar_bg.png"))
        background_->setBackgroundColor(ui::Color::colorWithPatternImage(pattern));
    addSubview(background_);
    menu_ = makeMenu();
    addSubview(menu_);
    homeButton_ = barImageButton(cg::Rect(0, 83, 120, 50), "Home_stroke.png", "Home_stroke_down.png");
    homeButton_->addTarget(self<TabBarView>(), &TabBarView::buff1, ui::ControlEventTouchUpInside);
    addSubview(homeButton_);
    attentionButton_ = barImageButton(cg::Rect(200, 83, 120, 50), "flight_attention.png", "flight_attention_down.png");
    attentionButton_->addTarget(self<TabBarView>(), &TabBarView::buff2, ui::ControlEventTouchUpInside);
    addSubview(attentionButton_);
}

std::shared_ptr<RadialMenu> TabBarView::makeMenu() {
    auto menu = RadialMenu::createWithFrame(cg::Rect(100, 0, 120, 150));
    menu->setItems(std::vector<std::string>(std::begin(kMenuImages), std::end(kMenuImages)));
    // Only the key's existence counts, not its value: the mark appears until the third shortcut
    // has been chosen once.
    if (!ns::UserDefaults::standardUserDefaults()->objectForKey(kAirportSeenKey).exists())
        menu->items()[2]->addSubview(barNewMark(cg::Rect(25, -3, 24, 13.5)));
    std::weak_ptr<RadialMenu> weakMenu = menu;
    ns::NotificationCenter::defaultCenter()->addObserver(
        std::weak_ptr<ns::Object>(menu), kFriendsNotification, [weakMenu](const ns::Notification&) {
            auto m = weakMenu.lock();
            // The tag check keeps repeated notifications from stacking marks on the fifth
            // shortcut.
            if (!m || m->items().size() < 5 || m->items()[4]->viewWithTag(kNewMarkTag)) return;
            m->items()[4]->addSubview(barNewMark(cg::Rect(25, -3, 24, 13.5)));
        });
    // The bar holds the menu and the menu holds this callback, so a strong capture would form a
    // cycle.
    std::weak_ptr<TabBarView> weak = self<TabBarView>();
    menu->onSelect = [weak](long index) {
        if (auto bar = weak.lock()) bar->menuSelected(index);
    };
    return menu;
}

void TabBarView::removeNewMark(ui::View& view) {
    // A tag search can return the view it starts from, so that case is excluded to avoid removing
    // the button itself.
    if (auto mark = view.viewWithTag(kNewMarkTag); mark && mark.get() != &view) mark->removeFromSuperview();
}

void TabBarView::menuSelected(long index) {
    if (index == 2 && menu_->items().size() > 2) {
        removeNewMark(*menu_->items()[2]);
        auto defaults = ns::UserDefaults::standardUserDefaults();
        defaults->setObject(ns::Value("1"), kAirportSeenKey);
        defaults->synchronize();
    }
    if (auto d = delegate()) d->menuClickedAtIndex(index);
}

// Writes "0" under the key only when a mark is showing; otherwise the stored value is left
// untouched.
void TabBarView::clearMarker(ui::View& button, const char* key) {
    if (!button.viewWithTag(kNewMarkTag)) return;
    removeNewMark(button);
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value("0"), key);
    defaults->synchronize();
}

void TabBarView::buff1() {
    clearMarker(*homeButton_, kJourneyKey);
    if (auto d = delegate()) d->tabBarItemClickedAtIndex(0);
}

void TabBarView::buff2() {
    clearMarker(*attentionButton_, kMessageKey);
    if (auto d = delegate()) d->tabBarItemClickedAtIndex(1);
}

// Rebuilds the count badge from scratch on each call. The text "0" just removes it and leaves any
// "new" mark in place; other text replaces that mark.
void TabBarView::setBadge(const std::string& text) {
    if (badgeView_) badgeView_->removeFromSuperview();
    badgeView_.reset();
    if (text == "0") return;
    removeNewMark(*attentionButton_);
    auto badge = ui::Label::create();
    badge->setText(text);
    badge->setFont(ui::Font::boldSystemFontOfSize(13));
    badge->setTextColor(ui::Color::whiteColor());
    badge->setTextAlignment(ui::TextAlignment::Center);
    badge->sizeToFit();
    const double h = badge->frame().size.height + 6;
    // The width never drops below the height, so short text gives a circle: a label 8 by 16
    // becomes 22 by 22, and one 23 wide becomes a 35 by 22 pill.
    const double w = std::max(h, badge->frame().size.width + 12);
    badge->setFrame(cg::Rect(70, 0, w, h));
    badge->setBackgroundColor(qorinColor::hexColor("f35050"));
    badge->layer()->setCornerRadius(h / 2);
    badge->layer()->setBorderWidth(2);
    badge->layer()->setBorderColor(ui::Color::whiteColor());
    badge->setClipsToBounds(true);
    // Applied after the frame is set, because a view's frame is no longer reliable for layout once
    // it is scaled. A 22 point badge shows at 17.6.
    badge->setTransform(cg::AffineTransform::makeScale(0.8, 0.8));
    attentionButton_->addSubview(badge);
    badgeView_ = badge;
}
