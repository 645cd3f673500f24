#pragma once
// A bottom bar a home layout may place: the home and followed-flights buttons
// with a radial pop-out menu of five functions between them, a number badge on
// the followed-flights button and the "new" markers of the bar, remembered in
// the user defaults ("Airport2.0.5", "JOURNEYV1.3", "MESSAGE1.4"). The owner
// hears taps through its delegate. Laid out in 320-point coordinates.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

class TabBarViewDelegate {
public:
    virtual ~TabBarViewDelegate() = default;
    // 0 the home button, 1 the followed-flights button.
    virtual void tabBarItemClickedAtIndex(long index) = 0;
    virtual void menuClickedAtIndex(long index) = 0;
};

// The pop-out menu: a centre button that opens and closes a fan of items.
class RadialMenu : public ui::View {
    ZEL_VIEW(RadialMenu, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // One picture per item, for both states.
    void setItems(const std::vector<std::string>& imageNames);
    const std::vector<ui::ButtonPtr>& items() const { return items_; }
    const ui::ButtonPtr& centreButton() const { return centre_; }
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    std::function<void(long index)> onSelect;

private:
    std::vector<ui::ButtonPtr> items_;
    ui::ButtonPtr centre_;
    bool open_ = false;
};

class TabBarView : public ui::View {
    ZEL_VIEW(TabBarView, ui::View)
public:
    static constexpr long kNewMarkTag = 1019;
    static constexpr const char* kAirportSeenKey = "Airport2.0.5";
    static constexpr const char* kJourneyKey = "JOURNEYV1.3";
    static constexpr const char* kMessageKey = "MESSAGE1.4";

    void initWithFrame(const cg::Rect& frame) override;

    // A number on the followed-flights button; "0" leaves none.
    void setBadge(const std::string& text);
    void buff1();
    void buff2();
    void menuSelected(long index);

    std::shared_ptr<TabBarViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarViewDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<RadialMenu>& menu() const { return menu_; }
    const ui::ViewPtr& badgeView() const { return badgeView_; }
    const ui::ButtonPtr& homeButton() const { return homeButton_; }
    const ui::ButtonPtr& attentionButton() const { return attentionButton_; }

private:
    std::shared_ptr<RadialMenu> makeMenu();
    static void removeNewMark(ui::View& view);
    // Takes the button's marker off and remembers it under key.
    static void clearMarker(ui::View& button, const char* key);

    std::shared_ptr<RadialMenu> menu_;
    ui::ViewPtr badgeView_;
    ui::ViewPtr background_;
    ui::ButtonPtr homeButton_;
    ui::ButtonPtr attentionButton_;
    std::weak_ptr<TabBarViewDelegate> delegate_;
};
