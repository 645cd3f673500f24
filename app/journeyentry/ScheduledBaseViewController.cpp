/*
 * Shows the user's trips in two table sections, future and ended, with totals above them and a
 * tool bar for route map, filter, export and share. The table is fed from the local database: a
 * sync reply first goes through TravelDataManager, then applyLists splits and sorts what a query
 * returns, and the filter takes the same way with a narrower query. A delete hides its row at
 * once, but the stored trip is removed only after the server confirms, and otherwise the row
 * returns. needAuthentication_ comes from the latest sync reply and is remembered between
 * launches; while set, a lock view covers the list and several actions lead to identity
 * verification instead.
 */
#include "app/journeyentry/ScheduledBaseViewController.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/journey/JourneyExport.h"
#include "app/journey/MyFlightDetailController.h"
#include "app/journey/TravelDataManager.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/journeyentry/flightCell.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "app/widgets/UIImageView+Notice.h"
#include "app/widgets/ZelBlurView.h"
#include "ns/DateFormatter.h"
#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/KeyedArchiver.h"
#include "ns/Log.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(ScheduledBaseViewController)

namespace scheduled_detail {

std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

ns::Value api(long number, const char* name) {
    return ns::Value::dictionary({{"API", ns::Value(number)}, {"APIKey", ns::Value(name)}});
}

// The trip's full server record is archived inside the activity. An archive that cannot be decoded
// gives a nil value, not an optional, so callers can go straight on to reading fields.
ns::Value recordOf(const Activity& a) {
    return ns::KeyedUnarchiver::unarchiveObjectWithData(a.contData).value_or(ns::Value());
}

// Missing fields and explicit nulls both become an empty string, so the comparisons with status
// codes and names below need no separate null check.
std::string textOf(const ns::Value& v) { return v.isNil() || v.isNull() ? std::string() : v.stringValue(); }

// The 320-point design through AdaptiveRectMake.
cg::Rect R(double x, double y, double w, double h) { return AdaptiveRectMake(x, y, w, h); }
// A length that grows with the screen only on tall screens.
double scaled(double v) { return v * ZelScreenMetrics::scaleY(); }

ui::LabelPtr label(const cg::Rect& frame, double size, const ui::Color& color, const std::string& text = {}) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setText(text);
    return l;
}

// An empty code or a city not found in the local data counts as not civil, which keeps such a trip
// out of getAvailableFlight.
bool isCivil(const std::string& code) {
    if (code.empty()) return false;
    auto city = LocalDataManager::getCityByCode(code);
    return city && city->iscivil != 0;
}

// A trip shown again after its delete was refused goes back where the order puts it.
void insertSorted(ScheduledBaseViewController::ActivityList& list, const std::shared_ptr<Activity>& trip,
                  int (*compare)(const Activity&, const Activity&)) {
    // Finds the first entry that sorts strictly after the trip, so the trip lands behind its
    // equals. With ended trips keyed 300, 200, 100, a returning 200 goes just before 100. The list
    // must already be sorted by the same comparison.
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& other) { return compare(*trip, *other) < 0; });
    list.insert(at, trip);
}

}  // namespace scheduled_detail

// One delete call: it knows its trip, so its answer finds the row it hid.
struct ScheduledBaseViewController::PendingDelete : ns::Object, ZelServiceDelegate {
    // Weak, so a delete still under way does not keep a closed screen alive.
    std::weak_ptr<ScheduledBaseViewController> screen;
    // Strong, because the trip has left the lists by now and this reference is what lets
    // restoreTrip put it back.
    std::shared_ptr<Activity> trip;

    // The single exit for all outcomes. A null reply stands for a call that was refused, failed or
    // cancelled, and is passed on as a nil value.
    void end(const ns::Value* reply) {
        auto s = screen.lock();
        if (!s) return;
        // Erasing from deletes_ may drop the last other reference to this object, while trip is
        // still needed below; the local pointer keeps it alive until the method returns.
        auto keep = shared_from_this();
        std::erase(s->deletes_, keep);
        if (reply)
            s->deleteFlightSuccess(*reply, trip);
        else
            s->deleteFlightSuccess(ns::Value(), trip);
    }
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override {
        // The loading view is ended before end() looks for the screen, so it also goes away when
        // the screen has been closed.
        LoadingView::getInstance()->hiddenLoading(service);
        const ns::Value reply = service ? service->data() : ns::Value();
        end(&reply);
    }
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) override {
        LoadingView::getInstance()->hiddenLoading(service);
        end(nullptr);
    }
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override {
        LoadingView::getInstance()->hiddenLoading(service);
        end(nullptr);
    }
};

// ---- opening ----

void ScheduledBaseViewController::init() {
    ZelUIViewController::init();
    setNeedLogin(!ZelUtil::checkUserLogin());
}

// The order matters: the table must exist before the totals header is attached to it, and the
// stored trips must be loaded before the lock view, which prints how many there are.
void ScheduledBaseViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    using namespace scheduled_detail;
    auto me = self<ScheduledBaseViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ScheduledBaseViewController::back)));
    auto add = qorinBarButton::localizedSizeBarButtonItem("手动添加", zelAction(me, &ScheduledBaseViewController::addJourney));
    navigationItem()->setRightBarButtonItem(add);
    // The dot on the add button appears as long as nothing is stored under this key; addJourney
    // dismisses it with the same key.
    if (defaults()->stringForKey(kNewFunctionKey).value_or("").empty()) {
        if (auto button = add->customView()) {
            funcImageView_ = Notice::initWithFrame(cg::Rect(button->bounds().size.width - 8, 0, 8, 8), kNewFunctionKey);
            if (funcImageView_) {
                funcImageView_->setImage(ui::Image::imageNamed("home_message_notice.png"));
                button->addSubview(funcImageView_);
            }
        }
    }
    // The state left by the last sync lets the lock show at once instead of after the reply.
    needAuthentication_ = defaults()->boolForKey(kNeedAuthenticationKey);
    flightType_ = kNormal;
    setTitle("我的行程");

    const cg::Rect client = ZelExtend::clientRect(*this);
    // Leaves 49 points at the bottom for the tool bar, which is placed there with the same height
    // further down.
    tableView_ = ui::TableView::createWithFrame(cg::Rect(0, 0, client.size.width, client.size.height - 49),
                                                ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView_->setClipsToBounds(true);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    const cg::Size size = tableView_->bounds().size;
    // The pull view sits one full table height above the content: for a table 500 points high it
    // spans -500 to 0, out of sight until the list is pulled down.
    refreshHeader_ = CustomPullRefreshView::createWithFrame(cg::Rect(0, -size.height, size.width, size.height),
                                                            CustomPullRefreshView::kHeader);
    refreshHeader_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    tableView_->addSubview(refreshHeader_);
    addInformationView();
    timeScroller_ = TimeScroller::createWithDelegate(me);

    // The answer comes later through the service delegate; until then the screen shows the stored
    // trips loaded further down.
    syncFlight();

    // The banner waits just above the visible area: top -39 and height 37 put its lower edge at -2
    // in design units. showStatusBar slides it in.
    aView_ = ui::View::createWithFrame(R(3, -39, 315, 37));
    aView_->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    statusBar_ = label(R(0, 0, 315, 37), 15, ui::Color::whiteColor());
    statusBar_->setTextAlignment(ui::TextAlignment::Center);
    aView_->addSubview(statusBar_);
    view()->addSubview(aView_);

    toolBar_ = ZelToolBar::createWithFrame(cg::Rect(0, client.size.height - 49, ZelScreenMetrics::screenWidth(), 49));
    // The position in these lists is the index toolBarClicked switches on, and titles, images and
    // highlighted images are matched by position. Reordering one means changing all of them and
    // the switch.
    toolBar_->setAryTitle({"航线图", "筛选", "导出", "分享"});
    toolBar_->setAryImage({"tab_routemap.png", "tab_filter.png", "tab_export.png", "tab_share.png"});
    toolBar_->setAryHighlightImage({"tab_routemap_h.png", "tab_filter_h.png", "tab_export_h.png", "tab_share_h.png"});
    toolBar_->setImageWidth(26);
    toolBar_->setImageHieght(26);
    toolBar_->setTarget(me, &ScheduledBaseViewController::toolBarClicked);
    view()->addSubview(toolBar_);

    loadTableViewDataFromDb();
    resetFlightInfo();
    if (needAuthentication_) showBlurViewFull();
}

void ScheduledBaseViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Redraws the rows from the lists in memory each time the screen comes back; the database is
    // not read here.
    if (tableView_) tableView_->reloadData();
}

void ScheduledBaseViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- the lists ----

int ScheduledBaseViewController::compareFutureTrips(const Activity& a, const Activity& b) {
    // Order of future trips: those not checked in first, by start time, with unknown times (0)
    // behind the known ones; checked-in trips follow as a second group ordered the same way. Open
    // trips at 500, 0 and 300 plus a checked-in one at 100 come out as 300, 500, 0, 100.
    const bool ca = a.status == "CHECKED IN", cb = b.status == "CHECKED IN";
    if (ca != cb) return ca ? 1 : -1;
    // Two unknown times must compare as equal; if each sorted after the other, the comparison
    // would break the sort's rules.
    if (a.startTime == 0 && b.startTime == 0) return 0;
    if (a.startTime == 0) return 1;
    if (b.startTime == 0) return -1;
    return a.startTime < b.startTime ? -1 : a.startTime > b.startTime ? 1 : 0;
}

int ScheduledBaseViewController::compareEndedTrips(const Activity& a, const Activity& b) {
    // Ended trips run from newest to oldest, and the keys 2, 1 and 0 sink cancelled tickets below
    // real start times: exchanged without a time, then refunded, then void. Refunded and void
    // trips sink even if they have a time, so 900, refunded 800, 700 becomes 900, 700, refunded;
    // an exchanged trip with a time keeps its place.
    auto key = [](const Activity& t) -> long long {
        if (t.startTime == 0 && t.status == "EXCHANGED") return 2;
        if (t.status == "REFUNDED") return 1;
        if (t.status == "VOID") return 0;
        return t.startTime;
    };
    const long long ka = key(a), kb = key(b);
    return ka > kb ? -1 : ka < kb ? 1 : 0;
}

void ScheduledBaseViewController::sortFuture(ActivityList& list) {
    // The stable sort leaves trips that compare equal in the order the query gave them, so rows do
    // not swap places between reloads of the same data.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return compareFutureTrips(*a, *b) < 0; });
}

void ScheduledBaseViewController::sortEnded(ActivityList& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return compareEndedTrips(*a, *b) < 0; });
}

// Replaces both sections with one query result. Future trips are those with location 1; everything
// else counts as ended. The filtered flag adds an airline check for future trips, since the list
// given may hold future trips of other airlines.
void ScheduledBaseViewController::applyLists(ActivityList all, bool filtered) {
    future_.clear();
    ended_.clear();
    for (auto& a : all) {
        if (a->location == 1) {
            // A future trip of another airline has no place in a one-airline list, not even among the ended ones.
            if (filtered && filter_.airline != "全部" &&
                scheduled_detail::textOf(scheduled_detail::recordOf(*a)["pflyname"]) != filter_.airline)
                continue;
            future_.push_back(a);
        } else {
            ended_.push_back(a);
        }
    }
    sortFuture(future_);
    sortEnded(ended_);
    // Until this is set the table reports no rows, and export, restore and the route list do
    // nothing.
    loaded_ = true;
    // The reload comes last because the table asks for row counts and cells from the lists just
    // filled and sorted.
    if (tableView_) tableView_->reloadData();
}

void ScheduledBaseViewController::loadTableViewDataFromDb() {
    if (!tableView_) return;
    // A query without a result is treated as an empty list, so the table is emptied instead of
    // keeping old rows.
    applyLists(ActivityHelper().queryAll().value_or(ActivityList{}), false);
}

// ---- syncing ----

void ScheduledBaseViewController::syncFlight() {
    // Refused unsent (no network): no answer will end the pull view, so it ends here.
    if (!ZelRequestHandler::invoke(TravelDataManager::syncApi(), TravelDataManager::syncParameters(),
                                   self<ScheduledBaseViewController>(), 0))
        endRefreshOnNextTurn();
}

void ScheduledBaseViewController::endRefreshOnNextTurn() {
    reloading_ = true;
    std::weak_ptr<ScheduledBaseViewController> weak = self<ScheduledBaseViewController>();
    // Deferred to the next turn of the main queue, so the pull view is ended after the current
    // call has finished, such as viewDidLoad, which starts a sync before it is done building.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->doneLoadingTableViewData();
    });
}

void ScheduledBaseViewController::doneLoadingTableViewData() {
    reloading_ = false;
    if (tableView_ && refreshHeader_) refreshHeader_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

// Handles the sync answer in a fixed order: store the reply, remember the lock state, reload the
// lists, end the pull view, refresh the totals, then show a banner and set or clear the lock. The
// lock comes last because it shows the sizes of the new lists.
void ScheduledBaseViewController::saveFlightSuccess(const ns::Value& reply) {
    using namespace scheduled_detail;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        endRefreshOnNextTurn();
        // 10000: the trips need the traveller's identity verified first.
        const bool auth = r.code() == 10000;
        // For code 10000 the alert has a second button and a tag, so tapping it opens the
        // verification screen. Other failures have a single button and no tag, and nothing follows
        // from closing them.
        auto alert = UIAlertViewUtil::showAlertViewWithTitle(
            std::nullopt, r.message("行程同步失败，请稍后再试"),
            std::weak_ptr<ui::AlertViewDelegate>(self<ScheduledBaseViewController>()),
            auth ? std::optional<std::string>("取消") : std::optional<std::string>("确定"),
            auth ? std::vector<std::string>{"确定"} : std::vector<std::string>{});
        if (alert && auth) alert->setTag(kAuthTipAlertTag);
        return;
    }
    const ns::Value& data = r.success();
    // Must run before the reload below, which reads the database and not this reply. The result
    // tells whether it has already prompted the user; if so, the identity tip is skipped so that
    // two alerts do not stack.
    const bool prompted = TravelDataManager::sharedInstance()->handleTravelData(reply);
    needAuthentication_ = data["userAuthenConfig"].intValue() == 1;
    // Remembered so that the next viewDidLoad can lock the list before its own sync has answered.
    defaults()->setBool(needAuthentication_, kNeedAuthenticationKey);
    defaults()->synchronize();
    const long long authstatus = data["authstatus"].intValue();
    if (!prompted) showAuthTipIfNeed(reply);
    if (tableView_) {
        // A list under a filter's title stays filtered: the new trips pass the same filter.
        if (filterApplied_)
            applyFilter();
        else
            loadTableViewDataFromDb();
        // Runs after the reload because it looks at the lists to decide whether the totals header
        // can be tapped.
        setLinesBtnEnable();
    }
    endRefreshOnNextTurn();
    // A reply without totals leaves the saved ones as they are; resetFlightInfo then shows the
    // stored values in both cases.
    if (data["ptripstat"].exists() && !data["ptripstat"].isNull()) LocalDataManager::saveTripStat(data["ptripstat"]);
    resetFlightInfo();
    // Anything but an array counts as no new trips.
    const std::size_t n = data["ptraveldata"].isArray() ? data["ptraveldata"].asArray().size() : 0;
    std::weak_ptr<ScheduledBaseViewController> weak = self<ScheduledBaseViewController>();
    // At most one banner is shown per sync: the number of new trips goes before the hint to verify
    // the identity.
    if (n > 0) {
        const std::string text = "更新了" + std::to_string(n) + "条新行程";
        ns::dispatchAsync(ns::mainQueue(), [weak, text] {
            if (auto s = weak.lock()) s->showStatusBar(text);
        });
    } else if (authstatus == 0 || authstatus == -1) {
        ns::dispatchAsync(ns::mainQueue(), [weak] {
            if (auto s = weak.lock()) s->showStatusBar("认证身份信息后，可以查询更多历史行程");
        });
    }
    // With the lock still needed it is rebuilt, which refreshes its two counts; otherwise an
    // existing one is taken away and the list can be used again.
    if (needAuthentication_)
        showBlurViewFull();
    else if (auto lock = view()->viewWithTag(kLockViewTag))
        lock->removeFromSuperview();
}

void ScheduledBaseViewController::showStatusBar(const std::string& text) {
    // The banner is built late in viewDidLoad; before that there is nothing to show the text in.
    if (!aView_) return;
    using scheduled_detail::R;
    statusBar_->setText(text);
    // The lock view may have been added on top since the last time.
    view()->bringSubviewToFront(aView_.get());
    std::weak_ptr<ui::View> banner = aView_;
    // Starting from the current state lets a second banner take over from where the first one
    // stands instead of jumping.
    const auto options = ui::ViewAnimationOptionBeginFromCurrentState | ui::ViewAnimationOptionCurveEaseIn;
    // Slides in over 1.5 seconds, rests for 0.5 and slides out over 0.7, so the text is gone after
    // about 2.7 seconds. The closures hold the banner weakly and do nothing once it is gone.
    ui::View::animateWithDuration(
        1.5, 0, options,
        [banner] {
            if (auto b = banner.lock()) b->setFrame(R(3, 2, 315, 37));
        },
        [banner, options](bool) {
            ui::View::animateWithDuration(
                0.7, 0.5, options,
                [banner] {
                    if (auto b = banner.lock()) b->setFrame(R(3, -39, 315, 37));
                },
                nullptr);
        });
}

// ---- the identity lock ----

void ScheduledBaseViewController::showBlurViewFull() {
    using namespace scheduled_detail;
    // At most one lock view may exist: saveFlightSuccess looks up and removes a single view by
    // this tag, so a second would stay on screen.
    if (auto old = view()->viewWithTag(kLockViewTag)) old->removeFromSuperview();
    const cg::Rect client = ZelExtend::clientRect(*this);
    const double W = client.size.width, H = client.size.height;
    auto container = ui::View::createWithFrame(client);
    container->setTag(kLockViewTag);
    container->setBackgroundColor(ui::Color::clearColor());
    auto blur = ZelBlurView::createWithFrame(cg::Rect(0, 0, W, H));
    blur->setTintColor(ui::Color::colorWithWhite(0.4, 0.7));
    blur->addToView(*container, cg::Rect(0, 0, W, H), *view(), ZelBlurView::None);
    // Centres a block 190 design units high. With H at 500 and a scale of 1, top is 155, which
    // puts the middle of the lock image at 200, the title at 275 and the hint at 325.
    const double top = (H - scaled(190)) / 2;
    const ui::Color grey = qorinColor::hexColor("#d5d9dd");
    // The counts are fixed when the view is built, so the lists have to be loaded first.
    auto history = label(cg::Rect(0, scaled(80), W / 2, scaled(16)), 18, grey,
                         std::to_string(ended_.size()) + "条历史行程");
    auto future = label(cg::Rect(W / 2, scaled(80), W / 2, scaled(16)), 18, grey,
                        std::to_string(future_.size()) + "条未来行程");
    auto lockImage = ui::ImageView::createWithImage(ui::Image::imageNamed("lock.png"));
    lockImage->setCenter(cg::Point(160 * ZelScreenMetrics::scaleX(), top + scaled(45)));
    auto title = label(cg::Rect(0, top + scaled(120), W, scaled(25)), 21, ui::Color::whiteColor(),
                       "有身份的人才能看行程哦");
    auto hint = label(cg::Rect(0, top + scaled(170), W, scaled(16)), 18, grey, "身份认证猛戳这里");
    for (const auto& l : {history, future, title, hint}) {
        l->setTextAlignment(ui::TextAlignment::Center);
        container->addSubview(l);
    }
    container->addSubview(lockImage);
    auto me = self<ScheduledBaseViewController>();
    std::weak_ptr<ScheduledBaseViewController> weak = me;
    // Two clear buttons cover the whole lock: the top 100 units, where the counts stand, explain
    // the lock in an alert, and the rest opens the verification directly. They are added after the
    // labels and the image so that they lie on top and receive the taps.
    auto upper = ui::Button::buttonWithType(ui::ButtonType::Custom);
    upper->setFrame(cg::Rect(0, 0, W, scaled(100)));
    zelAddAction(*upper, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->showAuthAlert("您还未身份认证，身份认证后即可查看更多行程统计");
    });
    auto lower = ui::Button::buttonWithType(ui::ButtonType::Custom);
    lower->setFrame(cg::Rect(0, scaled(100), W, H - scaled(100)));
    zelAddAction(*lower, zelAction(me, &ScheduledBaseViewController::openAuthentication));
    for (const auto& b : {upper, lower}) {
        b->setBackgroundColor(ui::Color::clearColor());
        b->setAlpha(0.5);
        container->addSubview(b);
    }
    view()->addSubview(container);
    // Keeps the banner visible above the lock that was just added.
    if (aView_) view()->bringSubviewToFront(aView_.get());
}

// The text goes in as the title, without a message. The first button just closes the alert; the
// second has index 1, which alertViewClickedButtonAtIndex turns into the verification screen.
void ScheduledBaseViewController::showAuthAlert(const std::string& title) {
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(
        title, std::nullopt, std::weak_ptr<ui::AlertViewDelegate>(self<ScheduledBaseViewController>()), "确定",
        {"身份认证"});
    if (alert) alert->setTag(kAuthAlertTag);
}

void ScheduledBaseViewController::openAuthentication() {
    auto screen = FunctionProxy::makeScreen("CertTypeListViewController");
    if (!screen || !navigationController()) return;
    // Set before the push, so the value is in place by the time the new screen appears.
    screen->setValueForKey("viewType", ns::Value(2));
    navigationController()->pushViewController(screen, true);
}

// Shows the tip at most once per user name, and only while authstatus is 0 or -1. The flag's key
// starts with the name: user "u1" gets "u1 hadShownAlertFlag", while without a name the bare
// "hadShownAlertFlag" is used.
void ScheduledBaseViewController::showAuthTipIfNeed(const ns::Value& reply) {
    using scheduled_detail::defaults;
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const long long status = r.success()["authstatus"].intValue();
    if (status != 0 && status != -1) return;
    auto user = LocalDataManager::getActiveUser();
    const std::string name = user && user->userName ? *user->userName : std::string();
    const std::string key = name.empty() ? std::string("hadShownAlertFlag") : name + " hadShownAlertFlag";
    // Whether something is stored decides, not what it is.
    if (!defaults()->objectForKey(key).isNil()) return;
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(
        std::nullopt, "认证您的身份信息后，可以查询更多历史行程哦~~",
        std::weak_ptr<ui::AlertViewDelegate>(self<ScheduledBaseViewController>()), "取消", {"确定"});
    if (alert) alert->setTag(kAuthTipAlertTag);
    // The flag is written when the tip is shown, so a user who cancels it is not asked again
    // either.
    defaults()->setObject(ns::Value("YES"), key);
    defaults()->synchronize();
}

void ScheduledBaseViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Index 0 is the closing button in each of the tagged alerts; only the second button leads to
    // an action.
    if (index != 1) return;
    switch (alert.tag()) {
        case kDeleteAlertTag:
            // The id was noted when the row was swiped. Cancelling leaves it in place, which does
            // no harm because the next swipe overwrites it before its own alert can be answered.
            if (pendingDeleteId_) deleteFlight(*pendingDeleteId_);
            pendingDeleteId_.reset();
            break;
        case kAuthTipAlertTag:
        case kAuthAlertTag:
            openAuthentication();
            break;
        default:
            break;
    }
}

// ---- tool bar and adding ----

void ScheduledBaseViewController::toolBarClicked(const ns::Value& index) {
    // The index is the button's position in the titles set in viewDidLoad. Of the four actions,
    // only the route map checks the identity lock here.
    switch (index.intValue()) {
        case 0:
            if (needAuthentication_)
                showAuthAlert("您还未身份认证，身份认证后即可查看航线图");
            else
                navigateToLines();
            break;
        case 1:
            filterAction();
            break;
        case 2:
            exportData();
            break;
        case 3:
            shareButtonClicked();
            break;
        default:
            break;
    }
}

void ScheduledBaseViewController::navigateToLines() {
    auto screen = FunctionProxy::makeScreen("MyScheduledFlightLines");
    if (!screen || !navigationController()) return;
    // The route map gets bare entries with just the two city codes, taken from each trip's stored
    // record, not the activities themselves.
    ns::Value trips = ns::Value::emptyArray();
    for (const auto& a : getAvailableFlight()) {
        const ns::Value record = scheduled_detail::recordOf(*a);
        auto entry = ActivityInfo::createWithData(ns::Value::dictionary(
            {{"deptCityCode", ns::Value(scheduled_detail::textOf(record["pbegaddress"]))},
             {"destCityCode", ns::Value(scheduled_detail::textOf(record["pendaddress"]))}}));
        trips.append(ns::Value(std::static_pointer_cast<ns::Object>(entry)));
    }
    screen->setValueForKey("travelArray", trips);
    navigationController()->pushViewController(screen, true);
}

void ScheduledBaseViewController::addJourney() {
    // While locked this returns before the dot on the button is dismissed, so the dot stays until
    // the user gets past this check.
    if (needAuthentication_) {
        showAuthAlert("请先在个人账户中进行身份认证并添加与行程相关的证件");
        return;
    }
    if (auto screen = FunctionProxy::makeScreen("AddJourneyViewController"); screen && navigationController())
        navigationController()->pushViewController(screen, true);
    if (funcImageView_) Notice::dissmissWithTag(*funcImageView_, kNewFunctionKey);
}

// ---- deleting ----

void ScheduledBaseViewController::deleteFlight(long long tripId) {
    // The row hides at once; the stored trip goes only once the server took the delete.
    for (int section = 0; section < 2; ++section) {
        // The loop counter doubles as the table section, so the row found in a list is valid for
        // exactly that section.
        ActivityList& list = section == 0 ? future_ : ended_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& a) { return a->ID == tripId; });
        if (it == list.end()) continue;
        // Copied before the erase, which invalidates the iterator; the pending call needs the trip
        // to restore it.
        auto trip = *it;
        const long row = long(it - list.begin());
        // The list must shrink before the table deletes the row, because the table compares its
        // new row count with what the data source reports.
        list.erase(it);
        if (tableView_)
            tableView_->deleteRowsAtIndexPaths({ui::IndexPath::indexPathForRowInSection(row, section)},
                                               ui::TableViewRowAnimation::Fade);
        auto call = std::make_shared<PendingDelete>();
        call->screen = self<ScheduledBaseViewController>();
        call->trip = trip;
        // Registered before the request goes out, since end() removes the call from this list and
        // the list keeps it alive while the answer is pending.
        deletes_.push_back(call);
        // If the request is refused unsent, no delegate call will follow, so the call is ended by
        // hand and the row comes back immediately.
        if (!ZelRequestHandler::invoke(scheduled_detail::api(kDeleteService, "API_DELET_ADDFLIGHT"),
                                       ns::Value::dictionary({{"pid", ns::Value(tripId)}}), call, 0))
            call->end(nullptr);
        // Stops at the first match: the id is looked for among the future trips first, then among
        // the ended ones.
        return;
    }
}

void ScheduledBaseViewController::deleteFlightSuccess(const ns::Value& reply, const std::shared_ptr<Activity>& trip) {
    const ServerReply r(reply);
    // Two conditions must hold: the reply as a whole succeeded and its inner status is 1. A
    // successful reply with another status still counts as a refused delete.
    if (r.succeeded() && reply_values::code(r.success()["status"]) == 1) {
        // The row has been gone since deleteFlight, so just the stored trip is left to remove and
        // no reload is needed.
        if (trip) ActivityHelper().deleteById(trip->ID);
        return;
    }
    // The trip was never removed from the database, so putting it back into the list is enough to
    // undo the delete.
    restoreTrip(trip);
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, journey_entry::failureText(r, "删除失败"), {}, "确定");
}

void ScheduledBaseViewController::restoreTrip(const std::shared_ptr<Activity>& trip) {
    // Without loaded lists there is nothing to restore into; the next load reads the trip from the
    // database anyway.
    if (!trip || !loaded_) return;
    // A reload in between may have brought it back already.
    for (const ActivityList* list : {&future_, &ended_})
        for (const auto& a : *list)
            if (a->ID == trip->ID) return;
    // The same location test as in applyLists picks the section, and each list gets the comparison
    // it was sorted with; mixing them up would misplace the trip.
    if (trip->location == 1)
        scheduled_detail::insertSorted(future_, trip, &compareFutureTrips);
    else
        scheduled_detail::insertSorted(ended_, trip, &compareEndedTrips);
    if (tableView_) tableView_->reloadData();
}

// ---- request delegate ----

void ScheduledBaseViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    // The service type is checked so that only a sync answer is read as trip data. Delete answers
    // go to their PendingDelete objects.
    if (service && service->serviceType() == kSyncService) saveFlightSuccess(service->data());
}

void ScheduledBaseViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service && service->serviceType() == kSyncService) ns::logDebug("API_MYJOURNEY_SYNC failure\n");
    // The pull view ends on every outcome.
    endRefreshOnNextTurn();
}

void ScheduledBaseViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    endRefreshOnNextTurn();
}

// ---- table ----

long ScheduledBaseViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // Keeps the table empty while the lists have not been filled even once.
    if (!loaded_) return 0;
    return long(section == 0 ? future_.size() : ended_.size());
}

ui::TableViewCellPtr ScheduledBaseViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& ip) {
    // The cell receives both lists along with the index path, so the section has to mean the same
    // there as here: 0 for future, otherwise ended.
    return flightCell::cellForTrip(tableView, ip, future_, ended_);
}

std::optional<double> ScheduledBaseViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return scheduled_detail::scaled(73);
}

std::optional<double> ScheduledBaseViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return scheduled_detail::scaled(35);
}

ui::ViewPtr ScheduledBaseViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    using namespace scheduled_detail;
    auto header = ui::View::createWithFrame(R(0, 0, 320, 35));
    header->setBackgroundColor(ui::Color::whiteColor());
    header->setAlpha(0.6);
    header->addSubview(label(R(17, 5, 200, 20), 16, qorinColor::hexColor("#12542b"),
                             section == 0 ? "我的飞行计划" : "已结束的行程"));
    return header;
}

void ScheduledBaseViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& ip) {
    using namespace scheduled_detail;
    tableView.deselectRowAtIndexPath(ip, true);
    const ActivityList& list = ip.section == 0 ? future_ : ended_;
    // The lists can change between the drawing of a row and the tap on it, so the index is checked
    // against the current size first.
    if (ip.row < 0 || std::size_t(ip.row) >= list.size()) return;
    const auto& a = list[ip.row];
    // Activities of another type are deselected but open nothing.
    if (a->actType != 1 || !navigationController()) return;
    const ns::Value record = recordOf(*a);
    auto detail = MyFlightDetailController::createWithId(a->ID);
    detail->setUserDic(record);
    detail->setNotFromHome(true);
    detail->setInfoType(a->infoType);
    // A missing code and a city without a known name both become "--", so the title keeps its
    // shape: with both ends unknown it reads "-----".
    auto city = [&](const char* key) {
        const std::string code = textOf(record[key]);
        auto name = code.empty() ? std::nullopt : LocalDataManager::getCityNameByCode(code);
        return name && !name->empty() ? *name : std::string("--");
    };
    detail->setTitle(city("pbegaddress") + "-" + city("pendaddress"));
    navigationController()->pushViewController(detail, true);
}

void ScheduledBaseViewController::tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                              const ui::IndexPath& ip) {
    // Nothing is deleted here: the swipe just notes the id and asks, and deleteFlight runs after
    // the user confirms.
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    const ActivityList& list = ip.section == 0 ? future_ : ended_;
    if (ip.row < 0 || std::size_t(ip.row) >= list.size()) return;
    // The trip itself is kept, not its row: a reload before the answer must not delete another one.
    pendingDeleteId_ = list[ip.row]->ID;
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(
        std::nullopt, "删除后不可恢复，你确定要删除么？",
        std::weak_ptr<ui::AlertViewDelegate>(self<ScheduledBaseViewController>()), "取消", {"确定"});
    if (alert) alert->setTag(kDeleteAlertTag);
}

// ---- scrolling: the pull view and the time scroller ----

bool ScheduledBaseViewController::forwardsScrolling() const { return future_.size() + ended_.size() > 3; }

void ScheduledBaseViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // A negative offset means the list is pulled below its top; ordinary scrolling does not
    // concern the pull view.
    if (scrollView.contentOffset().y < 0) refreshHeader_->refreshScrollViewDidScroll(scrollView);
    // The time scroller takes part only in the normal list and with more than three trips in both
    // sections together. Opening the filter sets flightType_ to filtered and so silences it.
    if (flightType_ == kNormal && forwardsScrolling()) timeScroller_->scrollViewDidScroll();
}

void ScheduledBaseViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    // A drag that begins less than 116 points down the list does not start the time scroller.
    if (flightType_ == kNormal && forwardsScrolling() && scrollView.contentOffset().y >= 116)
        timeScroller_->scrollViewWillBeginDragging();
}

void ScheduledBaseViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    if (scrollView.contentOffset().y < 0) refreshHeader_->refreshScrollViewDidEndDragging(scrollView);
    // A drag that stops without gliding is not followed by an end-of-deceleration call, so the
    // time scroller is told here; otherwise its end would be missed.
    if (!willDecelerate && flightType_ == kNormal && forwardsScrolling()) timeScroller_->scrollViewDidEndDecelerating();
}

void ScheduledBaseViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (flightType_ == kNormal && forwardsScrolling()) timeScroller_->scrollViewDidEndDecelerating();
}

void ScheduledBaseViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) {
    // Cleared again by doneLoadingTableViewData, which is reached after success, failure,
    // cancellation and a request refused unsent.
    reloading_ = true;
    syncFlight();
}

std::optional<ns::Date> ScheduledBaseViewController::timeScrollerDateForRowAtIndexPath(TimeScroller&,
                                                                                        const ui::IndexPath& ip) {
    const ActivityList& list = ip.section == 0 ? future_ : ended_;
    // The scroller may ask for a row that no longer exists after a reload; it then gets no date.
    if (ip.row < 0 || std::size_t(ip.row) >= list.size()) return std::nullopt;
    // Built once and shared by all calls, because this runs repeatedly while scrolling. Date and
    // departure time are joined to match the pattern, for example "2024-05-01" and "08:30" to
    // "2024-05-01 08:30".
    static const ns::DateFormatter format("yyyy-MM-dd HH:mm");
    return format.dateFromString(list[ip.row]->flightDate + " " + list[ip.row]->depTime);
}

// ---- totals header ----

std::string ScheduledBaseViewController::durationText(long long minutes) {
    // Minutes are left out when they are zero, hours are not: 125 gives "2小时5分", 120 gives "2小时"
    // and 45 gives "0小时45分".
    const long long rest = minutes % 60;
    return std::to_string(minutes / 60) + "小时" + (rest > 0 ? std::to_string(rest) + "分" : std::string());
}

void ScheduledBaseViewController::addInformationView() {
    using namespace scheduled_detail;
    // The width is the view's own while the height comes from the 96-unit design, so the header
    // fills the width on all screens.
    const double W = view()->bounds().size.width;
    auto header = ui::View::createWithFrame(cg::Rect(0, 0, W, R(0, 0, 320, 96).size.height));
    header->setBackgroundColor(ui::Color::clearColor());
    touchBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button fills the whole header and is added first, beneath the icons and labels, so a tap
    // anywhere in the header opens the statistics.
    touchBtn_->setFrame(header->bounds());
    if (auto back = ui::Image::imageNamed("home_dayback.png"))
        touchBtn_->setBackgroundImage(resizableImage::customizeResizeableImageWithCapInsets(*back, {5, 5, 5, 5}),
                                      ui::ControlStateHighlighted);
    zelAddAction(*touchBtn_,
                 zelAction(self<ScheduledBaseViewController>(), &ScheduledBaseViewController::navigateToStatistic));
    header->addSubview(touchBtn_);
    const std::pair<const char*, cg::Point> icons[] = {{"flight_list_time.png", {15, 6}},
                                                       {"flight_list_mile.png", {169, 6}},
                                                       {"flight_list_times.png", {15, 54}},
                                                       {"flight_list_notfly.png", {169, 54}}};
    for (const auto& [name, at] : icons) {
        auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
        // If the image is missing, a 30 by 30 frame is used instead of reading the size through a
        // null pointer.
        const cg::Size size = icon->image() ? icon->image()->size() : cg::Size(30, 30);
        icon->setFrame(R(at.x, at.y, size.width, size.height));
        icon->setUserInteractionEnabled(false);
        header->addSubview(icon);
    }
    const std::pair<const char*, cg::Rect> captions[] = {{"总飞行时长", R(56, 12, 80, 12)},
                                                         {"总飞行里程", R(212, 12, 90, 12)},
                                                         {"总飞行次数", R(56, 60, 90, 12)},
                                                         {"未飞行次数", R(212, 60, 90, 12)}};
    for (const auto& [text, frame] : captions) header->addSubview(label(frame, 12, ui::Color::blackColor(), text));
    const ui::Color grey = ui::Color::grayColor();
    leftDetailLabel_ = label(R(56, 28, 99, 12), 10, grey);
    rightDetailLabel_ = label(R(212, 28, 99, 12), 10, grey);
    totalTimesDetailLabel_ = label(R(56, 75, 99, 12), 10, grey);
    totalNoTimesDetailLabel_ = label(R(212, 75, 99, 12), 10, grey);
    for (const auto& l : {leftDetailLabel_, rightDetailLabel_, totalTimesDetailLabel_, totalNoTimesDetailLabel_})
        header->addSubview(l);
    auto line = ui::ImageView::createWithImage(ui::Image::imageNamed("flightlist_line.png"));
    line->setFrame(R(11, 49, 278, 1));
    header->addSubview(line);
    arrowImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("right_gray_arrow.png"));
    arrowImageView_->setFrame(R(295, 42, 7, 14));
    header->addSubview(arrowImageView_);
    // The views lying above the button must let touches through, or taps on a number or the arrow
    // would not reach it.
    for (const auto& v : header->subviews())
        if (v != touchBtn_) v->setUserInteractionEnabled(false);
    tableView_->setTableHeaderView(header);
    // Fills the new labels with the totals saved earlier, before any sync has answered.
    resetFlightInfo();
}

// Reads the totals from the user defaults. The members are set before the label check because the
// share texts use them as well.
void ScheduledBaseViewController::resetFlightInfo() {
    auto d = scheduled_detail::defaults();
    auto number = [&](const char* key) { return d->objectForKey(key).intValue(); };
    totaltime_ = number("triptotaltime");
    totalmile_ = number("triptotalmileage");
    allTimes_ = number("tripamount");
    // The four value labels are created together, so testing one covers them all.
    if (!leftDetailLabel_) return;
    leftDetailLabel_->setText(durationText(totaltime_));
    rightDetailLabel_->setText(std::to_string(totalmile_) + "公里");
    totalTimesDetailLabel_->setText(std::to_string(allTimes_) + "次");
    // The number of trips not flown is only displayed, so unlike the other three it is not kept in
    // a member.
    totalNoTimesDetailLabel_->setText(std::to_string(number("tripopenamount")) + "次");
}

void ScheduledBaseViewController::navigateToStatistic() {
    if (needAuthentication_) {
        showAuthAlert("您还未身份认证，身份认证后即可查看更多行程统计");
        return;
    }
    auto screen = std::dynamic_pointer_cast<ZelUIViewController>(
        FunctionProxy::makeScreen("MyScheduledStatisticViewController"));
    if (!screen || !navigationController()) return;
    statisticScreen_ = screen;
    navigationController()->pushViewController(screen, true);
}

// Collects the trips that can be drawn on the route map, future ones first: the ticket must not be
// void, exchanged or refunded, and both cities must be civil ones. The status comes from the
// stored record, so each call decodes the archive of each trip.
ScheduledBaseViewController::ActivityList ScheduledBaseViewController::getAvailableFlight() const {
    using namespace scheduled_detail;
    ActivityList out;
    if (!loaded_) return out;
    for (const ActivityList* list : {&future_, &ended_})
        for (const auto& a : *list) {
            const ns::Value record = recordOf(*a);
            const std::string status = textOf(record["ptkstatus"]);
            if (status == "VOID" || status == "EXCHANGED" || status == "REFUNDED") continue;
            if (isCivil(textOf(record["pbegaddress"])) && isCivil(textOf(record["pendaddress"]))) out.push_back(a);
        }
    return out;
}

void ScheduledBaseViewController::setLinesBtnEnable() {
    // Without a single usable trip the totals header cannot be tapped and its arrow disappears, so
    // it does not look as if it led somewhere.
    const bool any = !getAvailableFlight().empty();
    if (touchBtn_) touchBtn_->setEnabled(any);
    if (arrowImageView_) arrowImageView_->setHidden(!any);
}

// ---- filter ----

int ScheduledBaseViewController::compareAirlineNames(const std::string& a, const std::string& b) {
    // The four listed names rank 0 to 3 in that order and all others 4. Equal ranks compare as
    // equal, so with the stable sort in filterAction the other names keep the order in which they
    // were first seen: ranks 4, 2, 4, 0 become 0, 2, 4, 4.
    auto rank = [](const std::string& name) {
        static const char* order[] = {"国际航空", "东方航空", "南方航空", "海南航空"};
        for (int i = 0; i < 4; ++i)
            if (name == order[i]) return i;
        return 4;
    };
    const int ra = rank(a), rb = rank(b);
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

void ScheduledBaseViewController::filterAction() {
    flightType_ = kFiltered;
    filter_.years = {"全部"};
    filter_.airlines = {"全部"};
    // The choices come from all stored trips, not from the lists on screen, so an active filter
    // does not narrow what can be picked next.
    const ActivityList all = ActivityHelper().queryAll().value_or(ActivityList{});
    for (const auto& a : all) {
        // Dates of six characters or fewer are skipped, which also makes the four-character cut
        // below valid: "2024-05-01" yields "2024", while "2024" alone yields nothing.
        if (ns::utf16Length(a->flightDate) <= 6) continue;
        const std::string y = a->flightDate.substr(0, 4);
        if (std::find(filter_.years.begin(), filter_.years.end(), y) == filter_.years.end()) filter_.years.push_back(y);
    }
    std::vector<std::string> names;
    for (const auto& a : all)
        if (!a->airline.empty() && std::find(names.begin(), names.end(), a->airline) == names.end())
            names.push_back(a->airline);
    if (names.size() > 4) std::erase(names, std::string("(null)"));
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return compareAirlineNames(a, b) < 0; });
    // Appended behind "全部", which therefore remains the first choice.
    filter_.airlines.insert(filter_.airlines.end(), names.begin(), names.end());
    filter_.reopen();

    auto me = self<ScheduledBaseViewController>();
    filterSheet_ = TevraActionSheet::createWithHeight(284, "筛选", nullptr, me);
    filterSheet_->setDelegate(std::weak_ptr<ITevraActionDelegate>(me));
    pickerView_ = filter_.addPicker(*filterSheet_, cg::Rect(0, 0, 320, 80), std::weak_ptr<ui::PickerViewDataSource>(me),
                                    std::weak_ptr<ui::PickerViewDelegate>(me));
    // Shown in the superview when there is one, so that the sheet can cover more than this
    // screen's own view.
    filterSheet_->showInView(view()->superview() ? *view()->superview() : *view());
}

long ScheduledBaseViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, long component) {
    // The picker calls are passed straight to filter_, which holds the choices and the current
    // selection; buttonDidSelected reads the result from there.
    return filter_.rows(component);
}

std::optional<std::string> ScheduledBaseViewController::pickerViewTitleForRow(ui::PickerView&, long row,
                                                                              long component) {
    return filter_.titleFor(row, component);
}

void ScheduledBaseViewController::pickerViewDidSelectRow(ui::PickerView& picker, long row, long component) {
    filter_.select(picker, row, component);
}

// Applies the chosen filter and names it in the title. For year "2024" and airline "X" the title
// is "2024-X", for the year alone "2024年行程", for the airline alone its name, and with neither
// "全部行程".
void ScheduledBaseViewController::buttonDidSelected() {
    const bool allYears = filter_.year == "全部", allCorps = filter_.airline == "全部";
    std::string title;
    if (allYears)
        title = allCorps ? "全部行程" : filter_.airline;
    else
        title = allCorps ? filter_.year + "年行程" : filter_.year + "-" + filter_.airline;
    setTitle(title);
    // From now on a sync refreshes the list through applyFilter, so the rows keep matching the
    // title.
    filterApplied_ = true;
    applyFilter();
    // The lists have just been replaced, so whether a usable trip is left has to be decided anew.
    setLinesBtnEnable();
}

void ScheduledBaseViewController::applyFilter() {
    // The true flag makes applyLists check the airline of future trips once more, against the name
    // in their records.
    applyLists(ActivityHelper().queryByYear(filter_.year, filter_.airline).value_or(ActivityList{}), true);
}

// ---- export ----

std::string ScheduledBaseViewController::exportText() const {
    using namespace scheduled_detail;
    // The nine captions must stay in the order of the fields array below, which is written out by
    // position.
    std::string out = "日期,始发地,目的地,航空公司,航班号,起飞时间,到达时间,舱位,里程\n";
    // Only ended trips are exported, in the order shown on screen; with a filter applied, that
    // means just the filtered ones.
    for (const auto& a : ended_) {
        const ns::Value r = recordOf(*a);
        auto airport = [&](const char* key) {
            const std::string code = textOf(r[key]);
            return code.empty() ? std::string() : LocalDataManager::getAirportNameByCode(code).value_or("");
        };
        // A missing or null time becomes "--", but an empty string stays empty.
        auto orDash = [&](const char* key) {
            const std::string v = textOf(r[key]);
            return r[key].isNil() || r[key].isNull() ? std::string("--") : v;
        };
        // The opposite of orDash: a "--" sent by the server is written as an empty column.
        auto noDash = [&](const char* key) {
            const std::string v = textOf(r[key]);
            return v == "--" ? std::string() : v;
        };
        const std::string fields[] = {textOf(r["pflydate"]), airport("pbegaddress"), airport("pendaddress"),
                                      textOf(r["pflyname"]), textOf(r["pflynum"]),   orDash("pflybegtime"),
                                      orDash("pflyendtime"), noDash("pcabin"),       noDash("pflykilo")};
        std::string line;
        for (std::size_t i = 0; i < std::size(fields); ++i)
            // "--" (no time) is no formula and stays as it is.
            line += (i ? "," : "") + (fields[i] == "--" ? fields[i] : JourneyExport::csvField(fields[i]));
        out += line + "\n";
    }
    return out;
}

void ScheduledBaseViewController::exportData() {
    // With no ended trips nothing happens, so no file with just the caption line is made.
    if (!loaded_ || ended_.empty()) return;
    const std::string path = JourneyExport::writeFile(exportText());
    // An empty path means the file could not be written; it is logged and no mail is opened.
    if (path.empty()) {
        ns::logWarning("Writing failed: the export file could not be written\n");
        return;
    }
    ns::logDebug("Data saved! File path =%s\n", path.c_str());
    JourneyExport::mail(*this, path,
                        std::weak_ptr<mf::MailComposeViewControllerDelegate>(self<ScheduledBaseViewController>()));
}

void ScheduledBaseViewController::mailComposeControllerDidFinishWithResult(mf::MailComposeViewController& controller,
                                                                           mf::MailComposeResult result,
                                                                           const ns::ErrorPtr&) {
    JourneyExport::mailFinished(controller, result);
}

// ---- share ----

std::string ScheduledBaseViewController::getWeixinContent() const {
    // Uses the totals last read by resetFlightInfo, so the shared numbers match the header.
    return "总共飞行" + std::to_string(allTimes_) + "次，总飞行里程" + std::to_string(totalmile_) + "公里";
}

std::string ScheduledBaseViewController::getShareData() const {
    // The download link comes from the settings, so it can change without touching this text.
    const std::string link = ns::Settings::shared()->value("share.downloadURL").stringValue();
    return "#云翼行记#总共飞行" + std::to_string(allTimes_) + "次，总飞行里程" + std::to_string(totalmile_) +
           "公里，总飞行时长" + durationText(totaltime_) + " 自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记" + link;
}

void ScheduledBaseViewController::shareButtonClicked() {
    // The screen is captured before the share menu opens, so the picture shows the trip list and
    // not the menu.
    shareImage_ = UIImageUtil::currentScreenImage();
    ShareManager::shareImage(shareImage_, std::string(), getWeixinTitle(), getWeixinContent(), getShareData(),
                             self<ScheduledBaseViewController>(), false, {});
}
