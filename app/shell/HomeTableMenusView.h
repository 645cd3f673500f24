#pragma once
// The side menu: a list of functions in the key window under the root view.
// Opening slides the root view (the stack around the root tab bar) to the
// right and shrinks it to 80 per cent; a chosen row slides it out, announces
// the choice with "tableMenusSuccessNotification" (a function code as a
// number, or a server row's "HomeMenuData" entry, under "object" of its user
// info) and slides it back. A
// transparent overlay on the root view (tag 1111) takes taps and drags while
// the menu is open. Main thread, apart from the server rows' image fetches.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIView.h"
#include "cg/Geometry.h"
#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class HomeTableMenusView : public ZelUIView, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_VIEW(HomeTableMenusView, ZelUIView)
public:
    static constexpr const char* kNotification = "tableMenusSuccessNotification";
    static constexpr const char* kObjectKey = "object";
    static constexpr const char* kMenuDataKey = "HomeMenuData";
    static constexpr const char* kCheckinForOthersKey = "ckiForOthersFlag";
    static constexpr const char* kActivityKey = "activity2013Flag";
    static constexpr long kOverlayTag = 1111;
    static constexpr std::size_t kFixedRows = 5;
    static constexpr double kServerIconSize = 30;
    static constexpr const char* kPagingHomeClass = "HomePageViewController";
    // Openings and announcements closer together than this are dropped.
    static constexpr double kDebounce = 0.5;
    static constexpr double kAnimation = 0.4;
    static constexpr double kPushBack = 0.3;
    // The drag that opens or closes: a move of this many points or more.
    static constexpr long kSnapDistance = 42;

    static std::shared_ptr<HomeTableMenusView> getInstance();
    static void releaseInstance();

    void initWithFrame(const cg::Rect& frame) override;

    // Fixed rows, then the server rows of "HomeMenuData".
    void refreshMenu();
    void changeMenuTitle();
    void openFunctionMenu();
    static long tagFromText(const std::string& text);
    void didSelectWithTag(long tag);
    // Pops the root stack back to the paging home, or to its root (not for
    // the code that follows a server row's entry), posts, and slides the
    // root view back.
    void postMenuNotificationWithObject(const ns::Value& object);
    void pushBack();
    void showOverlay();
    void hideOverlay();
    // Gives the screen's view an overlay unless it has one.
    static void initOverlayInController(ui::ViewController& controller);
    void deselect();

    // Drags forwarded by a view (the menu's own rule: 390 or more opens,
    // 160 or less closes, and a touch that ends where it began does nothing).
    void menuTouchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event);
    void menuTouchesMoved(const ui::TouchSet& touches, const ui::EventPtr& event);
    void menuTouchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event);

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::vector<std::string>& rowTexts() const { return texts_; }
    const std::vector<std::string>& rowImages() const { return images_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selected_; }

    // The root view: the view of the key window's root view controller.
    static ui::ViewPtr rootView();
    // The states of the root view; the menu's frame goes with them.
    static void placeClosed();
    void placeOpen();
    // A page that comes from outside (a push, a URL, a widget command) opens
    // on the root stack: an open menu closes first, at once, so that the page
    // does not show squeezed to the side under the menu's overlay.
    static void closeForEntry();

private:
    // Records the time; true when the previous one is less than kDebounce ago.
    bool tooSoon();
    void setMenuTouches(bool on);
    void loadServerImage(const ui::TableViewCellPtr& cell, const std::string& url, long row);

    ui::TableViewPtr tableView_;
    std::vector<std::string> texts_;
    std::vector<std::string> images_;
    ui::LabelPtr titleLabel_;
    double lastTime_ = 0;
    std::optional<ui::IndexPath> selected_;
    // A server row's entry was just announced: its code follows without
    // popping the stack again (that would close the entry's page).
    bool entryAnnounced_ = false;
    double startCenterX_ = 0;
    cg::Point startPoint_{};
};

// The transparent view over the root view while the menu is open: a tap
// closes the menu, a drag moves the root view (its own rule: beyond 390
// opens, below 160 closes).
class OverlayView : public ui::View {
    ZEL_VIEW(OverlayView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void showOverlay() { setHidden(false); }
    void hideOverlay() { setHidden(true); }

    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) override;

    const cg::Point& startPoint() const { return startPoint_; }
    long origionX() const { return origionX_; }

private:
    cg::Point startPoint_{};
    long origionX_ = 0;
};
