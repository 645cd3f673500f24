/*
 * Runs a side menu that lies under the window's root view and is revealed by moving that view to
 * the right and shrinking it. It opens through openFunctionMenu or by a drag, which reaches the
 * helpers follow and settle from the menu's own touch handlers or from the transparent overlay on
 * the root view. A chosen row slides the root view out, posts a notification with a function code,
 * for a server row after one with the row's dictionary, and then brings the root view back. The
 * state is spread over the shared menu, the root view's centre and the overlay's hidden flag.
 */
#include "app/shell/HomeTableMenusView.h"

#include "app/profile/UserInfo.h"
#include "app/services/ZelUtil.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/widgets/URLImageCache.h"
#include "app/widgets/URLImageFetcher.h"
#include "cg/AffineTransform.h"
#include "ns/Date.h"
#include "ns/Dispatch.h"
#include "ns/NotificationCenter.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/Touch.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(HomeTableMenusView)
ZEL_DEFINE_CLASS(OverlayView)

namespace home_table_menus_detail {

struct FixedRow {
    const char* text;
    const char* image;
};
// refreshMenu puts these rows first, in this order. Rows below kFixedRows load their image by name
// and later ones by address, so that constant has to match the number of rows here.
const FixedRow kFixed[] = {
    {"行李限额", "tablemenu_icon_baggage.png"},   {"航空公司", "TableMenus_航空公司_icon.png"},
    {"意见反馈", "TableMenus_意见反馈_icon.png"}, {"常见问题", "TableMenus_帮助_icon"},
    {"关注云翼", "tableMenus_关注云翼_icon.png"},
};
// The rows held from the menu's creation until the first refreshMenu replaces them.
const FixedRow kBeforeRefresh[] = {
    {"快捷退税", "tax_side_menu"},
    {"行李限额", "tablemenu_icon_baggage.png"},
    {"航空公司", "TableMenus_航空公司_icon.png"},
    {"意见反馈", "TableMenus_意见反馈_icon.png"},
    {"常见问题", "TableMenus_帮助_icon"},
    {"关注云翼", "tableMenus_关注云翼_icon.png"},
    {"关注微信", "tableMenus_关注微信_icon.png"},
};

double menuW() { return ZelScreenMetrics::screenWidth(); }
double menuH() { return ZelScreenMetrics::screenHeight(); }

// Null until getInstance makes the menu and again after a release, so the helpers test it before
// use.
std::shared_ptr<HomeTableMenusView>& shared() {
    static std::shared_ptr<HomeTableMenusView> menu;
    return menu;
}

// The server rows that have both a title and an icon.
ns::Value serverRows() {
    // The stored value comes back unfiltered: callers check that it is an array and skip rows
    // without a title or an icon themselves.
    return ns::UserDefaults::standardUserDefaults()->objectForKey(HomeTableMenusView::kMenuDataKey);
}

// Open means a scale of 0.8 as well as a shifted centre. On a screen 320 wide the open centre is
// 390 and half the shrunken width is 128, so the root view's left edge stands at 262 and the menu
// shows to the left of it.
void setRoot(ui::View& root, double x, bool open) {
    root.setCenter(cg::Point(x, menuH() / 2));
    root.setTransform(open ? cg::AffineTransformMakeScale(0.8, 0.8) : cg::AffineTransformIdentity);
}

void setMenuFrame(const cg::Rect& frame) {
    if (auto& menu = shared()) menu->setFrame(frame);
}

cg::Rect openMenuFrame() { return cg::Rect(0, 20, menuW(), menuH() - 20); }
// The open frame drawn in by 5 points at the left, top and bottom: on a screen 480 tall it runs
// from 25 to 475 instead of 20 to 480, so the menu seems to grow as it opens.
cg::Rect closedMenuFrame() { return cg::Rect(5, 25, menuW(), menuH() - 30); }

// The drag rule both handlers share; the thresholds differ in whether the
// bound itself counts.
void follow(ui::View& root, double x, bool inclusive, bool scaleMenuFrame) {
    // On a screen 320 wide, 160 and 390 are the closed and the open centre, half the width and the
    // width plus 70.
    const bool open = inclusive ? x >= 390 : x > 390;
    const bool closed = inclusive ? x <= 160 : x < 160;
    if (open) {
        setRoot(root, menuW() + 70, true);
    } else if (closed) {
        setRoot(root, menuW() / 2, false);
    } else {
        root.setCenter(cg::Point(x, menuH() / 2));
        // Between the bounds the scale falls from 1 to 0.8 while the menu's inset falls from 5 to
        // 0. On a 320-wide screen with the centre halfway at 275, s is 1 - 0.2 * 115 / 230 = 0.9
        // and e is 5 - 115 / 46 = 2.5.
        const double s = 1 - 0.2 * (x - menuW() / 2) / (menuW() / 2 + 70);
        root.setTransform(cg::AffineTransformMakeScale(s, s));
        const double e = 5 - (x - 160) / 46;
        setMenuFrame(scaleMenuFrame ? AdaptiveRectMake(e, e + 20, menuW(), menuH() - 20 - 2 * e)
                                    : cg::Rect(e, e + 20, menuW(), menuH() - 20 - 2 * e));
    }
}

void setOverlayHidden(bool hidden) {
    auto root = HomeTableMenusView::rootView();
    if (!root) return;
    // Looked up by tag under the current root view; nothing happens where initOverlayInController
    // has not added an overlay.
    if (auto overlay = root->viewWithTag(HomeTableMenusView::kOverlayTag)) overlay->setHidden(hidden);
}

// The end of a drag: d is how far the root view's centre moved.
void settle(long d, bool tapCloses) {
    auto root = HomeTableMenusView::rootView();
    if (!root) return;
    std::weak_ptr<ui::View> weak = root;
    ui::View::animateWithDuration(HomeTableMenusView::kAnimation, [weak, d, tapCloses] {
        auto r = weak.lock();
        if (!r) return;
        // A move to the right is an attempt to open, one to the left an attempt to close. Less
        // than kSnapDistance springs back, while exactly that distance already completes the move.
        // Zero is a touch that moved nothing, which closes the menu only when the caller asks for
        // it.
        if (d == 0) {
            if (!tapCloses) return;
            setRoot(*r, menuW() / 2, false);
            setOverlayHidden(true);
            setMenuFrame(closedMenuFrame());
        } else if (d > 0 && d < HomeTableMenusView::kSnapDistance) {
            setRoot(*r, menuW() / 2, false);
        } else if (d >= HomeTableMenusView::kSnapDistance) {
            setRoot(*r, menuW() + 70, true);
            setOverlayHidden(false);
            setMenuFrame(openMenuFrame());
        } else if (d > -HomeTableMenusView::kSnapDistance) {
            setRoot(*r, menuW() + 70, true);
            setMenuFrame(openMenuFrame());
        } else {
            setRoot(*r, menuW() / 2, false);
            setOverlayHidden(true);
        }
    });
}

}  // namespace home_table_menus_detail

using namespace home_table_menus_detail;

std::shared_ptr<HomeTableMenusView> HomeTableMenusView::getInstance() {
    // The reset hook is registered once, even if the menu is released and made again; it clears
    // whichever menu is held when it runs.
    static bool registered = false;
    if (!registered) {
        registered = true;
        ns::registerSingletonReset([] { shared().reset(); });
    }
    if (!shared()) shared() = createWithFrame(AdaptiveRectMake(0, 20, menuW(), menuH()));
    return shared();
}

void HomeTableMenusView::releaseInstance() { shared().reset(); }

void HomeTableMenusView::initWithFrame(const cg::Rect& frame) {
    ZelUIView::initWithFrame(frame);
    setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    // The menu starts 20 points down the screen, so this strip lies above its bounds to fill the
    // gap at the top.
    auto strip = ui::View::createWithFrame(AdaptiveRectMake(0, -20, menuW(), 20));
    strip->setBackgroundColor(ZelUIStyles::navBarTitColor());
    addSubview(strip);

    auto barImage = ui::Image::imageNamed("TableMenus_tittle bar_bg.png");
    auto titleBar = ui::View::createWithFrame(AdaptiveRectMake(0, 0, barImage ? barImage->size().width : menuW(), 44));
    titleBar->setBackgroundColor(ui::Color::whiteColor().colorWithAlphaComponent(0.6));
    titleLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(30, 3, 200, 34));
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setFont(ui::Font::systemFontOfSize(20));
    titleLabel_->setTextColor(ui::Color::blackColor());
    titleBar->addSubview(titleLabel_);
    addSubview(titleBar);

    tableView_ =
        ui::TableView::createWithFrame(AdaptiveRectMake(0, 44, menuW(), menuH() - 20 - 44), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    auto back = ui::View::createWithFrame(tableView_->bounds());
    back->setBackgroundColor(ui::Color::whiteColor().colorWithAlphaComponent(0.8));
    tableView_->setBackgroundView(back);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setScrollsToTop(false);
    tableView_->setDataSource(self<HomeTableMenusView>());
    tableView_->setDelegate(self<HomeTableMenusView>());
    addSubview(tableView_);

    auto defaults = ns::UserDefaults::standardUserDefaults();
    // Kept as a number; written only when the stored value is not one.
    const long checkinForOthers = defaults->integerForKey(kCheckinForOthersKey);
    if (defaults->objectForKey(kCheckinForOthersKey) != ns::Value(checkinForOthers)) {
        // A missing key reads as 0, so the first run stores 0 and later runs find an equal number
        // and skip the write.
        defaults->setObject(ns::Value(checkinForOthers), kCheckinForOthersKey);
        defaults->synchronize();
    }
    for (const auto& row : kBeforeRefresh) {
        texts_.emplace_back(row.text);
        images_.emplace_back(row.image);
    }
    // This row's title contains "我的", which tagFromText turns into code 1005. refreshMenu does not
    // add the row again.
    if (defaults->integerForKey(kActivityKey) == 2) {
        texts_.emplace_back("我的2013");
        images_.emplace_back("tableMenus_star.png");
    }
    changeMenuTitle();
}

// Both lists are rebuilt together because the table reads text and image by the same index. A
// stored value that is not an array leaves just the fixed rows. Touches are switched back on here
// because selecting a row turns them off.
void HomeTableMenusView::refreshMenu() {
    texts_.clear();
    images_.clear();
    for (const auto& row : kFixed) {
        texts_.emplace_back(row.text);
        images_.emplace_back(row.image);
    }
    const ns::Value rows = serverRows();
    for (std::size_t i = 0; rows.isArray() && i < rows.count(); ++i) {
        const ns::Value& row = rows[i];
        if (!row.contains("title") || !row.contains("icon")) continue;
        texts_.push_back(row["title"].stringValue());
        images_.push_back(row["icon"].stringValue());
    }
    setMenuTouches(true);
    tableView_->reloadData();
}

// A logged-in user with no stored name also gets the default title. The label does not follow a
// login by itself, so this has to be called again when the user changes.
void HomeTableMenusView::changeMenuTitle() {
    std::string title = "未登录";
    if (ZelUtil::checkUserLogin())
        if (auto user = LocalDataManager::getActiveUser(); user && user->userName) title = *user->userName;
    titleLabel_->setText(title);
}

// Opening the menu and choosing a function share this one time stamp. A refused call renews it
// too: with calls spaced at 0.8 of kDebounce, each one after the first is refused until a pause of
// at least kDebounce.
bool HomeTableMenusView::tooSoon() {
    const double now = ns::Date::now().timeIntervalSince1970();
    const bool soon = now - lastTime_ < kDebounce;
    lastTime_ = now;
    return soon;
}

void HomeTableMenusView::setMenuTouches(bool on) {
    setUserInteractionEnabled(on);
    tableView_->setUserInteractionEnabled(on);
}

ui::ViewPtr HomeTableMenusView::rootView() {
    // The window the menu lies in: while an alert shows, the alert's own
    // window is the key one.
    ui::Window* window = shared() ? shared()->window() : nullptr;
    // Keep this pointer to the end of the method, as window may be a raw pointer to the object it
    // holds.
    auto key = ui::Application::sharedApplication()->keyWindow();
    if (!window) window = key.get();
    if (!window) return nullptr;
    auto root = ui::rootViewController(*window);
    return root ? root->view() : nullptr;
}

void HomeTableMenusView::placeClosed() {
    if (auto root = rootView()) setRoot(*root, menuW() / 2, false);
}

// Closes in one step without an animation, and does nothing while no menu exists.
void HomeTableMenusView::closeForEntry() {
    if (!shared()) return;
    placeClosed();
    setOverlayHidden(true);
    setMenuFrame(closedMenuFrame());
}

void HomeTableMenusView::placeOpen() {
    if (auto root = rootView()) setRoot(*root, menuW() + 70, true);
    setFrame(openMenuFrame());
}

// The closed frame is set outside the animation to give the menu a start to grow from. The rows
// are refreshed before the move so that they are current when they come into view, and the overlay
// is up in time to take touches on the shifted root view.
void HomeTableMenusView::openFunctionMenu() {
    if (tooSoon()) return;
    setFrame(closedMenuFrame());
    refreshMenu();
    showOverlay();
    std::weak_ptr<HomeTableMenusView> weak = self<HomeTableMenusView>();
    ui::View::animateWithDuration(kAnimation, [weak] {
        if (auto menu = weak.lock()) menu->placeOpen();
    });
}

// The code depends on the title and not on the row, so it holds wherever a title stands in the
// list. Exact names are tried first, then a title containing "我的" gives 1005: "我的2013" becomes
// 1005, while "关注微信" matches nothing and gives 0.
long HomeTableMenusView::tagFromText(const std::string& text) {
    static const std::pair<const char*, long> kCodes[] = {
        {"快捷退税", 1040}, {"行李限额", 1024}, {"云翼广场", 1034}, {"航空公司", 1012},
        {"意见反馈", 1014}, {"常见问题", 1015}, {"关注云翼", 1017}, {"扫我下载", 1019},
    };
    for (const auto& [name, code] : kCodes)
        if (text == name) return code;
    if (text == "我的2014" || text.find("我的") != std::string::npos) return 1005;
    return 0;
}

void HomeTableMenusView::didSelectWithTag(long tag) {
    if (tooSoon()) return;
    if (auto root = rootView()) {
        std::weak_ptr<ui::View> weak = root;
        ui::View::animateWithDuration(kAnimation, [weak] {
            // Far enough to clear the screen: at 320 wide the centre goes to 480, and at a scale
            // of 0.8 the left edge is at 352.
            if (auto r = weak.lock()) r->setCenter(cg::Point(1.5 * menuW(), menuH() / 2));
        });
    }
    hideOverlay();
    std::weak_ptr<HomeTableMenusView> weak = self<HomeTableMenusView>();
    // The post waits until the slide is over, so the change of screens happens out of sight. The
    // weak pointer lets the menu be released in the meantime.
    ns::dispatchAfter(kAnimation, ns::mainQueue(), [weak, tag] {
        if (auto menu = weak.lock()) menu->postMenuNotificationWithObject(ns::Value(tag));
    });
}

void HomeTableMenusView::postMenuNotificationWithObject(const ns::Value& object) {
    // A server row leads to two posts, first its dictionary, then its number. The dictionary sets
    // the flag, and the number that follows finds it set, skips the return to the home page and
    // clears it. Without this the second post would pop a screen pushed in answer to the first.
    const bool followsEntry = entryAnnounced_ && !object.isDictionary();
    entryAnnounced_ = object.isDictionary();
    if (auto window = ui::Application::sharedApplication()->keyWindow(); window && !followsEntry)
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(*window))) {
            // Back to the home page the menu belongs to: the paging home when
            // it was opened over the root stack, else the stack's root.
            const ns::Class* home = ns::Class::named(kPagingHomeClass);
            // The search runs from the bottom of the stack and takes the first match; an
            // unregistered home class leaves target null and falls back to the stack's root. There
            // is no animation, as the root view has been moved aside.
            ui::ViewControllerPtr target;
            for (const auto& vc : nav->viewControllers())
                if (home && vc->isKindOfClass(*home)) {
                    target = vc;
                    break;
                }
            if (target)
                nav->popToViewController(target, false);
            else
                nav->popToRootViewControllerAnimated(false);
        }
    ns::NotificationCenter::defaultCenter()->postNotificationName(kNotification, nullptr,
                                                                  ns::Value::dictionary({{kObjectKey, object}}));
    std::weak_ptr<HomeTableMenusView> weak = self<HomeTableMenusView>();
    ns::dispatchAfter(kPushBack, ns::mainQueue(), [weak] {
        if (auto menu = weak.lock()) menu->pushBack();
    });
}

void HomeTableMenusView::pushBack() {
    setMenuTouches(true);
    ui::View::animateWithDuration(kPushBack, [] { placeClosed(); });
}

void HomeTableMenusView::showOverlay() { setOverlayHidden(false); }
void HomeTableMenusView::hideOverlay() { setOverlayHidden(true); }

void HomeTableMenusView::initOverlayInController(ui::ViewController& controller) {
    auto view = controller.view();
    // Prevents a second overlay when called again for the same view. The overlay is added last,
    // above the content present by then, and stays hidden so that the closed page gets its own
    // touches.
    if (view->viewWithTag(kOverlayTag)) return;
    auto overlay = OverlayView::createWithFrame(view->bounds());
    overlay->setTag(kOverlayTag);
    overlay->setHidden(true);
    view->addSubview(overlay);
}

void HomeTableMenusView::deselect() {
    if (selected_) tableView_->deselectRowAtIndexPath(*selected_, true);
}

void HomeTableMenusView::menuTouchesBegan(const ui::TouchSet& touches, const ui::EventPtr&) {
    auto root = rootView();
    if (!root || touches.empty()) return;
    // The centre is cut to whole points here, and menuTouchesEnded measures the drag from it.
    startCenterX_ = static_cast<long>(root->center().x);
    startPoint_ = touches.front()->locationInView(root.get());
}

void HomeTableMenusView::menuTouchesMoved(const ui::TouchSet& touches, const ui::EventPtr&) {
    auto root = rootView();
    if (!root || touches.empty()) return;
    // The touch is read in the root view's own coordinates, and that view moves along with the
    // finger, so the difference from the start point is just the step still to make. With the
    // centre at 160 and the finger 12 points past the start, x becomes 172.
    const double x = touches.front()->locationInView(root.get()).x - startPoint_.x + root->center().x;
    follow(*root, x, true, true);
}

void HomeTableMenusView::menuTouchesEnded(const ui::TouchSet&, const ui::EventPtr&) {
    auto root = rootView();
    if (!root) return;
    // Cutting the difference to whole points hides the fraction lost at the start: an unmoved
    // centre of 187.5 was stored as 187 and gives 0.5, which becomes 0.
    const long d = static_cast<long>(root->center().x - startCenterX_);
    if (d > 0)
        if (auto window = ui::Application::sharedApplication()->keyWindow()) window->endEditing(true);
    settle(d, false);
}

long HomeTableMenusView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(texts_.size());
}

std::optional<double> HomeTableMenusView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // From 667 points of height on, the row grows with the width: 375 wide gives 375 * 55 / 320 =
    // 64.5.
    return menuH() < 667 ? 55.0 : menuW() * 55 / 320;
}

ui::TableViewCellPtr HomeTableMenusView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "Cell");
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->contentView()->setBackgroundColor(ui::Color::clearColor());
        const ui::Color grey = qorinColor::colorWithHexString("#898e91").value_or(ui::Color::grayColor());
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Left);
        cell->textLabel()->setFont(ui::Font::fontWithName("Arial Unicode MS", 18));
        cell->textLabel()->setTextColor(grey);
        // The same grey as in the normal state, so a pressed row changes only its background
        // picture.
        cell->textLabel()->setHighlightedTextColor(grey);
        cell->textLabel()->setBackgroundColor(ui::Color::clearColor());
        auto down = ui::ImageView::createWithImage(ui::Image::imageNamed("homeTableMenusDown.png"));
        down->setBackgroundColor(ui::Color::whiteColor());
        cell->setSelectedBackgroundView(down);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= texts_.size()) return cell;
    cell->textLabel()->setText(texts_[row]);
    cell->setTag(tagFromText(texts_[row]));
    // A reused cell would otherwise keep the former row's picture until a server image arrives, or
    // for good if none does.
    cell->imageView()->setImage(nullptr);
    if (row < kFixedRows)
        cell->imageView()->setImage(ui::Image::imageNamed(images_[row]));
    else
        loadServerImage(cell, images_[row], static_cast<long>(row));
    return cell;
}

void HomeTableMenusView::loadServerImage(const ui::TableViewCellPtr& cell, const std::string& url, long row) {
    if (!URLImageFetcher::isFetchable(url)) return;
    std::weak_ptr<ui::TableViewCell> weakCell = cell;
    std::weak_ptr<HomeTableMenusView> weak = self<HomeTableMenusView>();
    auto done = [weakCell, weak, url, row](const ui::ImagePtr& image) {
        auto c = weakCell.lock();
        auto menu = weak.lock();
        // The cell may show another row by now.
        if (!c || !menu || static_cast<std::size_t>(row) >= menu->images_.size() || menu->images_[row] != url) return;
        // Two rows may share one picture address, so the title is compared as well.
        if (c->textLabel()->text() != menu->texts_[row]) return;
        // Server pictures come in any size: shown as large as the fixed rows' icons.
        ui::ImagePtr shown = image;
        // Dividing the pixel width by kServerIconSize gives the scale at which the picture is that
        // many points wide, with its proportions kept. A null or zero-width image is passed on as
        // it is, which avoids a scale of 0.
        if (const double px = image ? image->size().width * image->scale() : 0; px > 0)
            shown = ui::Image::imageWithCGImage(image->CGImage(), px / kServerIconSize);
        c->imageView()->setImage(shown);
        // The picture can come after the cell was laid out, so the layout has to be done again to
        // make room for it.
        c->setNeedsLayout();
    };
    // A failed load leaves the row with its text and no icon.
    auto failed = [](const ns::Error&) {};
    if (URLImageCache::sharedImageCache()->hasDataForURL(url))
        URLImageFetcher::readCache(url, done, failed);
    else
        URLImageFetcher::fetch(url, true, done, failed);
}

void HomeTableMenusView::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    selected_ = indexPath;
    // Blocks further taps while the choice is carried out; pushBack or the next refreshMenu lifts
    // this.
    setMenuTouches(false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= texts_.size()) return;
    if (row >= kFixedRows) {
        if (auto root = rootView()) {
            std::weak_ptr<ui::View> weakRoot = root;
            ui::View::animateWithDuration(kAnimation, [weakRoot] {
                if (auto r = weakRoot.lock()) r->setCenter(cg::Point(1.5 * menuW(), menuH() / 2));
            });
        }
        hideOverlay();
        // The entry of the row as shown: the server rows that were skipped
        // (no title or no icon) do not count.
        ns::Value entry;
        const ns::Value rows = serverRows();
        std::size_t shown = kFixedRows;
        // This must skip the same rows as refreshMenu, or the index shifts. If the first stored
        // row has no icon, the second is the one shown at kFixedRows and the third at kFixedRows +
        // 1. If the stored rows have changed and none fits, entry stays null and no dictionary is
        // posted.
        for (std::size_t i = 0; rows.isArray() && i < rows.count(); ++i) {
            if (!rows[i].contains("title") || !rows[i].contains("icon")) continue;
            if (shown++ == row) {
                entry = rows[i];
                break;
            }
        }
        if (!entry.isNull()) {
            std::weak_ptr<HomeTableMenusView> weak = self<HomeTableMenusView>();
            // Scheduled before the number's post below with the same delay, so that the dictionary
            // arrives first, as postMenuNotificationWithObject expects.
            ns::dispatchAfter(kAnimation, ns::mainQueue(), [weak, entry] {
                if (auto menu = weak.lock()) menu->postMenuNotificationWithObject(entry);
            });
        }
    }
    // Server rows come through here too; one whose title is not known to tagFromText passes 0.
    didSelectWithTag(tagFromText(texts_[row]));
}

void OverlayView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    // Clear but not hidden, so the page shows through while the overlay takes its touches.
    setBackgroundColor(ui::Color::clearColor());
}

void OverlayView::touchesBegan(const ui::TouchSet& touches, const ui::EventPtr&) {
    auto root = HomeTableMenusView::rootView();
    if (!root || touches.empty()) return;
    origionX_ = static_cast<long>(root->center().x);
    startPoint_ = touches.front()->locationInView(root.get());
}

void OverlayView::touchesMoved(const ui::TouchSet& touches, const ui::EventPtr&) {
    auto root = HomeTableMenusView::rootView();
    if (!root || touches.empty()) return;
    const double x = touches.front()->locationInView(root.get()).x - startPoint_.x + root->center().x;
    // Works as in menuTouchesMoved, except that the bounds themselves still count as in between
    // and the menu frame is set without adapting it.
    follow(*root, x, false, false);
}

void OverlayView::touchesEnded(const ui::TouchSet&, const ui::EventPtr&) {
    auto root = HomeTableMenusView::rootView();
    if (!root) return;
    // Both centres are cut to whole points, so a plain tap gives 0 and, with tapCloses set, closes
    // the menu.
    settle(static_cast<long>(root->center().x) - origionX_, true);
}
