/*
 * Shows journeys in two table sections, planned and ended, with a tool bar for a route map, a
 * filter, an export and sharing. Stored journeys appear first; syncFlightWithDirection then sends
 * a request and handleReply takes the answer. A paging reply reloads the lists from the local
 * table, while a non-paging one merges reply and table in loadAllJourneyItems and runs the action
 * journeyState_ names, so that state must be set before such a sync. The two lists feed the rows,
 * and resetSectionView must follow a change to them to keep the headings right.
 */
#include "app/journey/MyJourneyViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/GetMyJourneyConfigRequest.h"
#include "ZelCore/Models/GetMyJourneyConfigResponse.h"
#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/journey/JourneyExport.h"
#include "app/journey/JourneyLayout.h"
#include "app/journey/MyJourneyCell.h"
#include "app/journey/MyJourneyDifferentSection.h"
#include "app/journey/TravelDataManager.h"
#include "app/journeyentry/MyJourneyHeadStatics.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/ViewControllerManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/MyJourneyDBHelper.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "app/widgets/MaskView.h"
#include "ns/FileManager.h"
#include "ns/Log.h"
#include "ns/Sandbox.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(MyJourneyViewController)

namespace my_journey_detail {

using journey_layout::text;
bool contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }
// Date and departure time are joined without a separator, so the date decides first and the time
// settles journeys of the same day.
std::string sortKey(const ActivityInfo& j) { return text(j.deptFlightDate()) + text(j.std()); }

std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

// Gives the sort position of an airline in the filter picker. The match is by substring, so a
// longer name such as 中国南方航空 still gets rank 2; a name that holds none of the four gets 4 and
// sorts behind them.
int airlineRank(const std::string& name) {
    static const char* order[] = {"国际航空", "东方航空", "南方航空", "海南航空"};
    for (int i = 0; i < 4; ++i)
        if (contains(name, order[i])) return i;
    return 4;
}

long currentYear() {
    const std::time_t t = static_cast<std::time_t>(ns::Date::now().timeIntervalSince1970());
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900, so 115 gives 2015. The year is that of the device's local time
    // zone.
    return tm.tm_year + 1900;
}

}  // namespace my_journey_detail

// ---- life cycle ----

void MyJourneyViewController::init() {
    ZelUIViewController::init();
    // The base class is told that a login is needed when nobody is logged in at creation;
    // viewDidAppear checks again when the screen is shown.
    if (!ZelUtil::checkUserLogin()) setNeedLogin(true);
}

void MyJourneyViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    using namespace my_journey_detail;
    auto me = self<MyJourneyViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &MyJourneyViewController::back)));
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "手动添加", zelAction(me, &MyJourneyViewController::addNewJourneyInfomationByHand)));
    setTitle(kTitle);

    const double W = view()->bounds().size.width;
    const double clientH = ZelExtend::clietHeight(*this);
    // The bottom 49 points stay free for the tool bar, which is placed at clientH - 49 further
    // down. The two numbers must change together, or the bar covers the last row or leaves a gap.
    allTableView_ = ui::TableView::createWithFrame(cg::Rect(0, 0, W, clientH - 49), ui::TableViewStyle::Plain);
    allTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    allTableView_->setBackgroundColor(ui::Color::whiteColor());
    // The table gets weak pointers to this controller. The controller owns the table, so a strong
    // pointer back would keep both alive for good.
    allTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    allTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    myJourneyHead_ = MyJourneyHeadStatics::createWithFrame(cg::Rect(0, 0, W, ZelScreenMetrics::length375(110)));
    myJourneyHead_->setContentForMyJourneyHeadStatusLabel(staticsDic_);
    auto headButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // A button without title or image covers the whole statistics header, which makes the full
    // area open the statistics screen.
    headButton->setFrame(myJourneyHead_->bounds());
    zelAddAction(*headButton, zelAction(me, &MyJourneyViewController::goToMyStatistic));
    myJourneyHead_->addSubview(headButton);
    allTableView_->setTableHeaderView(myJourneyHead_);
    view()->addSubview(allTableView_);
    const cg::Size size = allTableView_->bounds().size;
    // The refresh view is as large as the table and sits at a negative y, just above the first
    // row. It stays out of sight until the user pulls the list down past its top.
    refreshAllHeaderView_ = CustomPullRefreshView::createWithFrame(cg::Rect(0, -size.height, size.width, size.height),
                                                                   CustomPullRefreshView::kHeader);
    refreshAllHeaderView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    allTableView_->addSubview(refreshAllHeaderView_);

    journeyState_ = kNone;
    // loadTableViewDataFromDb appends to the two lists, so they are emptied before it runs. The
    // data source must also exist before viewDidAppear, whose sync uses it without a null check.
    futureActivityArray_.clear();
    finishedActivityArray_.clear();
    myJourneyDataSource_ = MyJourneyDataSource::create();
    loadTableViewDataFromDb();

    toolBar_ = ZelToolBar::createWithFrame(cg::Rect(0, clientH - 49, ZelScreenMetrics::screenWidth(), 49));
    // The position of an entry is the index that toolBarClicked switches on: 0 route map, 1
    // filter, 2 export, 3 share. The titles and both image lists must keep the same order as that
    // switch.
    toolBar_->setAryTitle({"航线图", "筛选", "导出", "分享"});
    toolBar_->setAryImage({"tab_routemap.png", "tab_filter.png", "tab_export.png", "tab_share.png"});
    toolBar_->setAryHighlightImage({"tab_routemap_h.png", "tab_filter_h.png", "tab_export_h.png", "tab_share_h.png"});
    toolBar_->setImageWidth(26);
    toolBar_->setImageHieght(26);
    toolBar_->setTarget(me, &MyJourneyViewController::toolBarClicked);
    view()->addSubview(toolBar_);
    isAllTrip_ = true;
    navTouchEnabled_ = true;
}

void MyJourneyViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    if (!ZelUtil::checkUserLogin()) {
        presentLogin();
        return;
    }
    // What happens on return depends on the action that was running. In kNone the list syncs anew.
    // After a filter or the route map the state becomes kFilter and nothing is fetched, so a
    // filtered list stays as it was. After an export it falls back to kNone, and the next
    // appearance syncs again.
    switch (journeyState_) {
        case kNone:
            syncFlightWithDirection("1", true);
            break;
        case kFilter:
        case kRouteMap:
            journeyState_ = kFilter;
            break;
        case kExport:
            journeyState_ = kNone;
            break;
        default:
            break;
    }
}

// Opens the login screen and registers this controller as its delegate through key-value access,
// so the login class need not be known here. If no login screen comes back, nothing is registered.
void MyJourneyViewController::presentLogin() {
    auto login = ViewControllerManager::shareManager()->showLoginViewControllerFrom(*this);
    // The login screen tells its delegate; this screen answers loginDidSuccess and cancelLogin.
    if (login)
        login->setValueForKey("delegate",
                              ns::Value(std::static_pointer_cast<ns::Object>(self<MyJourneyViewController>())));
}

// Starts the same first-page sync that viewDidAppear runs for a user who is already logged in.
void MyJourneyViewController::loginDidSuccess(long) { syncFlightWithDirection("1", true); }

// Goes back one screen. Staying would not help, because viewDidAppear asks for the login again
// while nobody is logged in.
void MyJourneyViewController::cancelLogin() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Unlike cancelLogin, which goes back one level, this returns to the root of the navigation stack.
void MyJourneyViewController::back() {
    if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void MyJourneyViewController::addNewJourneyInfomationByHand() {
    auto screen = FunctionProxy::makeScreen(kAddJourneyClass);
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

// ---- syncing ----

void MyJourneyViewController::syncFlightWithDirection(const std::string& direction, bool paging) {
    // The footer is created on the first paging sync and again after buttonDidSelected has dropped
    // it. A non-paging sync leaves it alone, since it does not load page by page.
    if (paging && !getMoreFootView_ && allTableView_) {
        getMoreFootView_ = CustomPullRefreshView::createWithFrame(cg::Rect(), CustomPullRefreshView::kFooter);
        getMoreFootView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(self<MyJourneyViewController>()));
        getMoreFootView_->setNoMoreStr("行程加载完成");
        allTableView_->addSubview(getMoreFootView_);
        placeFooter();
    }
    ns::Value input = ns::Value::emptyDictionary();
    // The two time stamps that handleReply saved from earlier paging replies go back to the server
    // with the request. A stamp that was not saved yet is left out instead of being sent empty.
    for (const char* key : {MyJourneyDBHelper::kMaxModifyTimeStampKey, MyJourneyDBHelper::kMinFlightTimeStampKey})
        if (auto v = my_journey_detail::defaults()->stringForKey(key)) input.set(key, ns::Value(*v));
    input.set("isPaging", ns::Value(paging ? "1" : "0"));
    // The pull at the top, the login and the first appearance send "1"; the footer sends "2" to
    // ask for a further page.
    input.set("direction", ns::Value(direction));
    auto request = GetMyJourneyConfigRequest::create();
    request->setInputData(input);
    // The callback holds the controller weakly. If the screen is gone when the answer comes, the
    // lock fails and the answer is dropped.
    std::weak_ptr<MyJourneyViewController> weak = self<MyJourneyViewController>();
    myJourneyDataSource_->getMyJourneyConfigureInfo(
        request, paging,
        [weak, direction, paging](const std::shared_ptr<BaseResponse>& r, const std::optional<ns::Error>&) {
            if (auto me = weak.lock()) me->handleReply(r, direction, paging);
        });
}

void MyJourneyViewController::handleReply(const std::shared_ptr<BaseResponse>& response, const std::string& direction,
                                          bool paging) {
    using namespace my_journey_detail;
    // Only a reply that succeeded comes as a model: a failure keeps what is shown.
    auto reply = std::dynamic_pointer_cast<GetMyJourneyConfigResponse>(response);
    if (reply) {
        auto model = reply->myJourneyConfigModel();
        // A reply without a model counts as status 0, so neither overlay is shown for it. Status
        // -2 asks for authentication and -1 for a login.
        const int status = model ? model->status().intValue() : 0;
        if (status == -2) showAuthMaskView();
        if (status == -1) showLoginMaskView();
        myJourneyConfigModel_ = model;
        // The stamps move on in paging mode alone, so a full fetch for a filter, map or export
        // does not change where the next page starts. A nil stamp leaves the stored one untouched.
        if (paging && model) {
            auto d = defaults();
            if (!model->maxModifyTimeStamp().isNil()) {
                d->setObject(ns::Value(text(model->maxModifyTimeStamp())), MyJourneyDBHelper::kMaxModifyTimeStampKey);
                d->synchronize();
            }
            if (!model->minFlightTimeStamp().isNil()) {
                d->setObject(ns::Value(text(model->minFlightTimeStamp())), MyJourneyDBHelper::kMinFlightTimeStampKey);
                d->synchronize();
            }
        }
        // The filter choices are rebuilt from the reply, with 全部 as the first year so that the
        // picker offers an entry for no restriction. The airline codes are kept raw here and
        // turned into names in filterAction.
        filter_.years = {"全部"};
        airArray_.clear();
        if (model) {
            for (const ns::Value& y : model->years().asArray()) filter_.years.push_back(text(y));
            for (const ns::Value& c : model->airlineCodes().asArray()) airArray_.push_back(text(c));
        }
        std::string count = model ? text(model->totalFlyCount()) : std::string();
        // The count may carry its unit, and 次 takes three bytes in UTF-8, hence the 3. For
        // example, "12次" becomes "12" and then the number 12. The search starts over after a cut
        // until no unit is left.
        for (auto at = count.find("次"); at != std::string::npos; at = count.find("次")) count.erase(at, 3);
        tripNum_ = ns::Value(count).intValue();
    }
    if (paging) {
        // The rows are read from the local table again and not taken from the reply. Both lists
        // are cleared first because the load appends; without that, a second page would show the
        // earlier rows twice.
        futureActivityArray_.clear();
        finishedActivityArray_.clear();
        loadTableViewDataFromDb();
        const bool empty = !myJourneyConfigModel_ || myJourneyConfigModel_->activityInfoArray().empty();
        // The end of the list is declared when the footer asked for more and the current model
        // holds no journeys. An empty answer to a refresh from the top leaves the footer as it is.
        if (empty && direction == "2" && getMoreFootView_) getMoreFootView_->setHasMore(false);
        doneLoadingTableViewData();
        myJourneyHead_->setContentForMyJourneyHeadStatusLabelWithMyJourneyModel(myJourneyConfigModel_);
        resetSectionView();
        allTableView_->reloadData();
        // The footer is placed after the reload, because its position depends on the content
        // height of the new rows.
        placeFooter();
    } else {
        loadAllJourneyItems();
    }
    // This runs after both branches. In the non-paging case filter() may already have shortened
    // the list, and then just the planned journeys that remain are passed on.
    if (!futureActivityArray_.empty()) TravelDataManager::sharedInstance()->addActivityToCalendar(futureActivityArray_);
}

void MyJourneyViewController::placeFooter() {
    if (!getMoreFootView_ || !allTableView_) return;
    const cg::Size size = allTableView_->bounds().size;
    // The footer goes below the longer of content and table. With 300 points of rows in a table
    // 500 high it starts at 500, out of view; with 1200 points of rows it starts at 1200, right
    // after the last one.
    const double y = std::max(allTableView_->contentSize().height, size.height);
    getMoreFootView_->setFrame(cg::Rect(0, y, size.width, size.height));
}

// Adds the stored journeys to whatever the lists hold, so callers clear them first. Sorting,
// headings and reload follow here, which lets viewDidLoad show stored rows before a reply has
// come.
void MyJourneyViewController::loadTableViewDataFromDb() {
    auto stored = MyJourneyDataSource::readMyJourneyFromDB();
    futureActivityArray_.insert(futureActivityArray_.end(), stored.future.begin(), stored.future.end());
    finishedActivityArray_.insert(finishedActivityArray_.end(), stored.ended.begin(), stored.ended.end());
    sortFuture(futureActivityArray_);
    sortEnded(finishedActivityArray_);
    resetSectionView();
    if (allTableView_) allTableView_->reloadData();
}

// Builds the complete set from the last model and the local table, then hands over to the waiting
// action. journeyArrayForAll_ gets its own copy of the list, planned journeys first, before
// filter() can shorten the two visible lists.
void MyJourneyViewController::loadAllJourneyItems() {
    journeyArrayForAll_ = JourneyList{};
    futureActivityArray_.clear();
    finishedActivityArray_.clear();
    // One row per journey: the reply and the table may both hold it.
    std::vector<long> seen;
    // Takes a journey unless it is null or its id was seen before. An isFuture of 1 puts it among
    // the planned ones; other values go to the ended ones.
    auto add = [&](const std::shared_ptr<ActivityInfo>& j) {
        if (!j || std::find(seen.begin(), seen.end(), j->activityId()) != seen.end()) return;
        seen.push_back(j->activityId());
        (j->isFuture() == 1 ? futureActivityArray_ : finishedActivityArray_).push_back(j);
    };
    // The reply goes in before the table, so when both hold a visible journey the reply's object
    // is kept and the stored one is skipped as a duplicate.
    if (myJourneyConfigModel_)
        for (const auto& j : myJourneyConfigModel_->activityInfoArray())
            if (j && j->isVisible() != 0) add(j);
    auto stored = MyJourneyDataSource::readMyJourneyFromDB();
    for (const auto& j : stored.future) add(j);
    for (const auto& j : stored.ended) add(j);
    sortFuture(futureActivityArray_);
    sortEnded(finishedActivityArray_);
    journeyArrayForAll_->insert(journeyArrayForAll_->end(), futureActivityArray_.begin(), futureActivityArray_.end());
    journeyArrayForAll_->insert(journeyArrayForAll_->end(), finishedActivityArray_.begin(),
                                finishedActivityArray_.end());
    // This comes last because the actions behind it read the lists and journeyArrayForAll_ that
    // were just filled.
    afterLoadAllJourneyItems();
}

// Resumes what the user had asked for before the sync. In kNone there is nothing to resume.
void MyJourneyViewController::afterLoadAllJourneyItems() {
    switch (journeyState_) {
        case kFilter:
            filter();
            break;
        case kRouteMap:
            navigateToController();
            break;
        case kExport:
            exportWithAll();
            break;
        default:
            break;
    }
}

// Compares two strings so that runs of digits count as numbers and letters ignore case; returns
// -1, 0 or 1. "CA9" comes before "CA10", since 9 has fewer digits than 10, where a plain text
// comparison would put "CA10" first.
int MyJourneyViewController::numericCompare(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            // Leading zeros are skipped, but the last digit of a run stays, so "000" is read as
            // "0" and "007" equals "7".
            std::size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare correctly as text. Nothing is converted to an integer, so a long run of
            // digits cannot overflow.
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            if (int c = a.compare(si, ei - si, b, sj, ej - sj)) return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb) return la < lb ? -1 : 1;
        ++i;
        ++j;
    }
    // One string has run out by now. If both have, they are equal; otherwise the shorter one sorts
    // first, as "CA1" does before "CA1A".
    if (i == a.size() && j == b.size()) return 0;
    return i == a.size() ? -1 : 1;
}

// Orders planned journeys from the earliest to the latest. Flights whose number holds OPEN go to
// the end, and among the others those with "--" in the date come after the dated ones. Journeys
// that tie keep their earlier order, as the sort is stable.
void MyJourneyViewController::sortFuture(JourneyList& list) {
    using namespace my_journey_detail;
    std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
        const bool ox = contains(text(x->flightNo()), "OPEN"), oy = contains(text(y->flightNo()), "OPEN");
        // When just one side is OPEN, x goes first exactly if y is the OPEN one. The date test
        // below works the same way, which keeps the comparison consistent in both directions.
        if (ox != oy) return oy;
        const bool dx = contains(text(x->deptFlightDate()), "--"), dy = contains(text(y->deptFlightDate()), "--");
        if (dx != dy) return dy;
        return numericCompare(sortKey(*x), sortKey(*y)) < 0;
    });
}

// Orders ended journeys from the latest to the earliest, the reverse of sortFuture. Entries with
// "--" in the date still go last, because that test comes before the reversed comparison.
void MyJourneyViewController::sortEnded(JourneyList& list) {
    using namespace my_journey_detail;
    std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
        const bool dx = contains(text(x->deptFlightDate()), "--"), dy = contains(text(y->deptFlightDate()), "--");
        if (dx != dy) return dy;
        return numericCompare(sortKey(*x), sortKey(*y)) > 0;
    });
}

void MyJourneyViewController::resetSectionView() {
    // With the full list shown, the ended heading uses the total from the server, which can exceed
    // the rows loaded so far. Under a filter it counts the rows in the list. The planned heading
    // counts its rows in both cases.
    const long ended = isAllTrip_ ? tripNum_ : long(finishedActivityArray_.size());
    sectionArray_ = ns::Value::array(
        {ns::Value::dictionary({{"futurejourney", ns::Value("我的飞行计划")},
                                {"journeytimes", ns::Value(std::to_string(futureActivityArray_.size()) + "次")}}),
         ns::Value::dictionary(
             {{"endjourney", ns::Value("已结束行程")}, {"journeytimes", ns::Value(std::to_string(ended) + "次")}})});
}

void MyJourneyViewController::doneLoadingTableViewData() {
    reloading_ = false;
    if (!allTableView_) return;
    // Both refresh views are told that loading has ended, because a paging sync can come from
    // either one.
    refreshAllHeaderView_->refreshScrollViewDataSourceDidFinishedLoading(*allTableView_);
    if (getMoreFootView_) getMoreFootView_->refreshScrollViewDataSourceDidFinishedLoading(*allTableView_);
}

// ---- lock overlays ----

void MyJourneyViewController::showMask(const char* title, const char* button,
                                       void (MyJourneyViewController::*action)()) {
    // One overlay at a time: a new one takes the place of the one shown.
    if (auto old = view()->viewWithTag(kMaskViewTag)) old->removeFromSuperview();
    auto mask = MaskView::createWithFrame(ZelExtend::clientRect(*this));
    // The tag is how the button handlers, and the next call of this method, find the overlay again
    // to remove it.
    mask->setTag(kMaskViewTag);
    mask->setBackgroundColor(ui::Color::colorWithWhite(0.4, 0.7));
    // It takes the touches: the rows under it cannot be opened.
    mask->setUserInteractionEnabled(true);
    mask->showImage()->setImage(ui::Image::imageNamed("journey_locked"));
    mask->titelLabel()->setText(title);
    mask->submmitButton()->setTitle(std::string(button), ui::ControlStateNormal);
    zelAddAction(*mask->submmitButton(), zelAction(self<MyJourneyViewController>(), action));
    view()->addSubview(mask);
}

void MyJourneyViewController::showLoginMaskView() {
    showMask("登录后可查看管理您的行程！", "立即登录", &MyJourneyViewController::submmitButtonTapped);
}

void MyJourneyViewController::showAuthMaskView() {
    showMask("认证后可查看管理您的行程！", "立即认证", &MyJourneyViewController::authButtonTapped);
    auto user = LocalDataManager::getActiveUser();
    const std::string name = user && user->userName ? *user->userName : std::string();
    auto d = my_journey_detail::defaults();
    // The flag is kept per user: the name "abc" gives the key "abc hadShownAlertFlag". Without a
    // user name the bare key is used, so the space belongs to the named form alone.
    d->setObject(ns::Value("YES"), name.empty() ? std::string("hadShownAlertFlag") : name + " hadShownAlertFlag");
    d->synchronize();
}

void MyJourneyViewController::submmitButtonTapped() {
    // The overlay goes away before the login opens. If the next sync still answers with status -1,
    // handleReply puts it up again.
    if (auto mask = view()->viewWithTag(kMaskViewTag)) mask->removeFromSuperview();
    presentLogin();
}

void MyJourneyViewController::authButtonTapped() {
    if (auto mask = view()->viewWithTag(kMaskViewTag)) mask->removeFromSuperview();
    auto screen = FunctionProxy::makeScreen(kIdentificationClass);
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

// ---- table ----

long MyJourneyViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return long(section == 0 ? futureActivityArray_.size() : finishedActivityArray_.size());
}

ui::TableViewCellPtr MyJourneyViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& ip) {
    // A cell that scrolled out is reused when the table has one. The delegates are set on both
    // paths below, since a new cell does not have them yet.
    auto cell = std::dynamic_pointer_cast<MyJourneyCell>(
        tableView.dequeueReusableCellWithIdentifier(MyJourneyCell::kReuseIdentifier));
    if (!cell)
        cell = ui::TableViewCell::createWithStyle<MyJourneyCell>(ui::TableViewCellStyle::Default,
                                                                 MyJourneyCell::kReuseIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setDelegate(weak_from_this());
    if (auto footer = cell->futureJourneyFooter())
        footer->setDelegate(std::weak_ptr<FutureJourneyFooterViewDelegate>(self<MyJourneyViewController>()));
    const JourneyList& list = ip.section == 0 ? futureActivityArray_ : finishedActivityArray_;
    if (ip.row >= 0 && std::size_t(ip.row) < list.size())
        cell->setContentForMyJourneyCellWithMyJourneyModel(list[ip.row]);
    return cell;
}

std::optional<double> MyJourneyViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ZelScreenMetrics::length375(MyJourneyCell::kRowHeight);
}

std::optional<double> MyJourneyViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return ZelScreenMetrics::length375(MyJourneyDifferentSection::kHeight);
}

ui::ViewPtr MyJourneyViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    auto header = MyJourneyDifferentSection::createWithFrame(
        cg::Rect(0, 0, view()->bounds().size.width, ZelScreenMetrics::length375(MyJourneyDifferentSection::kHeight)));
    // Entry 0 is the planned heading and entry 1 the ended one, in the order resetSectionView
    // builds them. The array must be filled before the table asks for headers.
    header->setContentForMyJourneyDifferentSection(sectionArray_[section]);
    return header;
}

void MyJourneyViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const JourneyList& list = ip.section == 0 ? futureActivityArray_ : finishedActivityArray_;
    // The row is checked against the list before it is used as an index, so a row past the end
    // opens nothing.
    if (ip.row < 0 || std::size_t(ip.row) >= list.size()) return;
    auto detail = FunctionProxy::makeScreen(kDetailClass);
    if (!detail || !navigationController()) return;
    detail->setValueForKey("activityInfo", ns::Value(std::static_pointer_cast<ns::Object>(list[ip.row])));
    navigationController()->pushViewController(detail, true);
}

void MyJourneyViewController::tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                          const ui::IndexPath& ip) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    const JourneyList& list = ip.section == 0 ? futureActivityArray_ : finishedActivityArray_;
    if (ip.row < 0 || std::size_t(ip.row) >= list.size()) return;
    // The row stays in place here; removeJourney takes it out after the data source has reported
    // success.
    removeJourney(list[ip.row]);
}

// Deletes a journey through the data source and updates the table in the callback. The callback
// shares ownership of the journey, so it stays valid if the lists are rebuilt in the meantime, but
// holds the controller weakly.
void MyJourneyViewController::removeJourney(const std::shared_ptr<ActivityInfo>& journey) {
    std::weak_ptr<MyJourneyViewController> weak = self<MyJourneyViewController>();
    myJourneyDataSource_->deleteMyJourneyDB(
        journey->activityId(), [weak, journey](bool ok, const std::string& message) {
            auto me = weak.lock();
            if (!me) return;
            if (!ok) {
                UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, "确定");
                return;
            }
            for (int section = 0; section < 2; ++section) {
                JourneyList& list = section == 0 ? me->futureActivityArray_ : me->finishedActivityArray_;
                // The search compares pointers, not ids. If a sync has replaced the objects since
                // the request, nothing matches and the reload below does the update.
                auto it = std::find(list.begin(), list.end(), journey);
                if (it == list.end()) continue;
                const long row = long(it - list.begin());
                // The entry leaves the list before the table is told, because
                // tableViewNumberOfRowsInSection reads the list and must already give the new
                // count.
                list.erase(it);
                if (me->allTableView_)
                    me->allTableView_->deleteRowsAtIndexPaths({ui::IndexPath::indexPathForRowInSection(row, section)},
                                                              ui::TableViewRowAnimation::Right);
            }
            me->resetSectionView();
            if (me->allTableView_) me->allTableView_->reloadData();
        });
}

void MyJourneyViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // A negative offset means the list is pulled down past its top, so the header handles the
    // drag. Otherwise the footer does, if there is one; after a filter it is missing and the drag
    // loads nothing.
    if (scrollView.contentOffset().y < 0)
        refreshAllHeaderView_->refreshScrollViewDidScroll(scrollView);
    else if (getMoreFootView_)
        getMoreFootView_->refreshScrollViewDidScroll(scrollView);
}

void MyJourneyViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (scrollView.contentOffset().y < 0)
        refreshAllHeaderView_->refreshScrollViewDidEndDragging(scrollView);
    else if (getMoreFootView_)
        getMoreFootView_->refreshScrollViewDidEndDragging(scrollView);
}

void MyJourneyViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    // The two refresh views share this delegate method and are told apart by address. A pull at
    // the top also restores the standard title and leaves the filter state.
    if (&view == refreshAllHeaderView_.get()) {
        syncFlightWithDirection("1", true);
        setTitle(kTitle);
        journeyState_ = kNone;
    } else {
        syncFlightWithDirection("2", true);
    }
}

// ---- tool bar ----

void MyJourneyViewController::toolBarClicked(const ns::Value& index) {
    switch (index.intValue()) {
        case 0:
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

void MyJourneyViewController::navigateToLines() {
    // A second tap is ignored until navigateToController or the offline branch switches the flag
    // back on. Otherwise two taps during one sync could push the map twice.
    if (!navTouchEnabled_) return;
    navTouchEnabled_ = false;
    journeyState_ = kRouteMap;
    // With a filter active and the full set already fetched, the map opens at once from the
    // filtered lists. Other cases sync first, and afterLoadAllJourneyItems opens the map because
    // the state is kRouteMap.
    if (!isAllTrip_ && journeyArrayForAll_) {
        navigateToController();
        return;
    }
    if (!ZelRequestHandler::connectedToNetwork()) {
        // The sync will not start (the request layer says why): nothing may stay waiting for it.
        syncFlightWithDirection("1", false);
        navTouchEnabled_ = true;
        journeyState_ = kNone;
        return;
    }
    syncFlightWithDirection("1", false);
}

// Collects the journeys for the map: the complete set when no filter is active and it has been
// fetched, otherwise the two visible lists. Tickets with status VOID, EXCHANGED or REFUNDED are
// left out; the comparison is exact, including upper case.
MyJourneyViewController::JourneyList MyJourneyViewController::getAvailableFlight() const {
    JourneyList source = futureActivityArray_;
    source.insert(source.end(), finishedActivityArray_.begin(), finishedActivityArray_.end());
    if (isAllTrip_ && journeyArrayForAll_) source = *journeyArrayForAll_;
    JourneyList out;
    for (const auto& j : source) {
        const std::string s = my_journey_detail::text(j->tktStatus());
        if (s != "VOID" && s != "EXCHANGED" && s != "REFUNDED") out.push_back(j);
    }
    return out;
}

void MyJourneyViewController::navigateToController() {
    auto screen = FunctionProxy::makeScreen(kRouteMapClass);
    if (screen && navigationController()) {
        ns::Value trips = ns::Value::emptyArray();
        for (const auto& j : getAvailableFlight()) trips.append(ns::Value(std::static_pointer_cast<ns::Object>(j)));
        screen->setValueForKey("travelArray", trips);
        navigationController()->pushViewController(screen, true);
    }
    // Taps are allowed again even if the map screen could not be made, so the button does not stay
    // dead.
    navTouchEnabled_ = true;
}

void MyJourneyViewController::filterAction() {
    filter_.airlines = {"全部"};
    std::vector<std::string> names;
    // Codes without a known airline or without a name are dropped, so the picker shows no blank
    // entries.
    for (const std::string& code : airArray_) {
        auto airline = LocalDataManager::getAirlineByCodeOrName(code);
        if (airline && airline->name && !airline->name->empty()) names.push_back(*airline->name);
    }
    if (names.size() > 4) {
        std::vector<std::string> unique;
        for (const auto& n : names)
            if (n != "(null)" && std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
        names = std::move(unique);
    }
    // The four airlines of airlineRank come first in their fixed order. The others share rank 4
    // and keep the order of the server's codes, as the sort is stable.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return my_journey_detail::airlineRank(a) < my_journey_detail::airlineRank(b);
    });
    filter_.airlines.insert(filter_.airlines.end(), names.begin(), names.end());
    filter_.reopen();
    auto me = self<MyJourneyViewController>();
    filterSheet_ = TevraActionSheet::createWithHeight(284, "筛选", nullptr);
    filterSheet_->setDelegate(std::weak_ptr<ITevraActionDelegate>(me));
    pickerView_ = filter_.addPicker(*filterSheet_, AdaptiveRectMake(0, 0, 320, 80),
                                    std::weak_ptr<ui::PickerViewDataSource>(me), std::weak_ptr<ui::PickerViewDelegate>(me));
    filterSheet_->showInView(view()->superview() ? *view()->superview() : *view());
}

long MyJourneyViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, long component) {
    return filter_.rows(component);
}

std::optional<std::string> MyJourneyViewController::pickerViewTitleForRow(ui::PickerView&, long row, long component) {
    return filter_.titleFor(row, component);
}

// The picker callbacks pass everything to filter_, and filter() later reads the chosen year and
// airline from there.
void MyJourneyViewController::pickerViewDidSelectRow(ui::PickerView& picker, long row, long component) {
    filter_.select(picker, row, component);
}

void MyJourneyViewController::buttonDidSelected() {
    // The footer is removed so that scrolling a filtered list cannot load another page, which
    // would refill it with unfiltered rows. The next paging sync creates it again.
    if (getMoreFootView_) getMoreFootView_->removeFromSuperview();
    getMoreFootView_.reset();
    // The state is set before the sync, so that filter() runs once the complete list has been
    // gathered.
    journeyState_ = kFilter;
    syncFlightWithDirection("1", false);
}

// Narrows the two lists to the chosen year and airline and sets title, year range and headings to
// match. It removes entries for good, so the lists must be rebuilt before another choice is
// applied; loadAllJourneyItems does that right before it gets here.
void MyJourneyViewController::filter() {
    using namespace my_journey_detail;
    isAllTrip_ = false;
    std::string title, code;
    const bool allYears = filter_.year == "全部", allCorps = filter_.airline == "全部";
    auto codeOf = [](const std::string& name) {
        auto airline = LocalDataManager::getAirlineByCodeOrName(name);
        return airline && airline->code ? *airline->code : std::string();
    };
    if (allYears) {
        selectYearValue_ = 1970;
        // Without a year the range runs from 1970 to next year. With one it ends a year after it
        // starts, so 2015 gives 2015 and 2016. goToMyStatistic passes both ends on.
        toYear_ = currentYear() + 1;
        if (allCorps) {
            title = "全部行程";
            isAllTrip_ = true;
            code = "全部";
        } else {
            title = filter_.airline;
            code = codeOf(filter_.airline);
        }
    } else {
        // For 2015 the title reads "2015年行程" without an airline and "2015-国际航空" with one.
        title = allCorps ? filter_.year + "年行程" : filter_.year + "-" + filter_.airline;
        code = allCorps ? "全部" : codeOf(filter_.airline);
        selectYearValue_ = ns::Value(filter_.title).intValue();
        toYear_ = selectYearValue_ + 1;
    }
    setTitle(title);
    auto keep = [&](const std::shared_ptr<ActivityInfo>& j) {
        // The year is looked for as text within the departure date, so the date needs no parsing.
        // The airline is compared by code, because journeys carry a code and the picker gives a
        // name.
        const bool yearOk = allYears || contains(text(j->deptFlightDate()), filter_.year.c_str());
        const bool corpOk = allCorps || text(j->airlineCode()) == code;
        return yearOk && corpOk;
    };
    for (JourneyList* list : {&futureActivityArray_, &finishedActivityArray_}) {
        JourneyList kept;
        for (const auto& j : *list)
            if (keep(j)) kept.push_back(j);
        *list = std::move(kept);
    }
    sortFuture(futureActivityArray_);
    sortEnded(finishedActivityArray_);
    resetSectionView();
    if (allTableView_) allTableView_->reloadData();
}

// ---- export ----

std::string MyJourneyViewController::exportText(const JourneyList& journeys) {
    using my_journey_detail::text;
    // These eight headings must match the order of the fields array below, or values land under
    // the wrong heading.
    std::string out = "日期,始发地,目的地,航空公司,航班号,起飞时间,到达时间,里程\r\n";
    for (const auto& j : journeys) {
        auto airline = LocalDataManager::getAirlineByCodeOrName(text(j->airlineCode()));
        const std::string corp =
            airline ? airline->aircorpName.value_or(airline->name.value_or(std::string())) : std::string();
        // Airport names that cannot be found become empty fields, as does an unknown airline, so a
        // line keeps its eight columns.
        const std::string fields[] = {text(j->deptFlightDate()),
                                      LocalDataManager::getAirportNameByCode(text(j->deptCityCode())).value_or(""),
                                      LocalDataManager::getAirportNameByCode(text(j->destCityCode())).value_or(""),
                                      corp,
                                      text(j->flightNo()),
                                      text(j->std()),
                                      text(j->sta()),
                                      text(j->flyKilo())};
        std::string line;
        for (const std::string& f : fields) {
            // Comparing addresses tells the first field from the rest, so the comma goes between
            // fields and not before the first, even when two fields hold the same text.
            if (&f != &fields[0]) line += ',';
            line += JourneyExport::csvField(f);
        }
        out += line + "\r\n";
    }
    return out;
}

void MyJourneyViewController::exportData() {
    // The state is set first because the export may have to wait: without a complete set,
    // afterLoadAllJourneyItems calls exportWithAll when the sync is done. A set fetched earlier is
    // used at once.
    journeyState_ = kExport;
    if (journeyArrayForAll_)
        exportWithAll();
    else
        syncFlightWithDirection("1", false);
}

// Exports the complete set, not the filtered rows on the screen. An empty set ends here without a
// file, and an empty path from writeFile means the file could not be written.
void MyJourneyViewController::exportWithAll() {
    if (!journeyArrayForAll_ || journeyArrayForAll_->empty()) return;
    const std::string path = JourneyExport::writeFile(exportText(*journeyArrayForAll_));
    if (path.empty()) {
        ns::logWarning("journey export: the file could not be written\n");
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, "行程导出失败，请稍后再试", {}, "确定");
        return;
    }
    JourneyExport::mail(*this, path, std::weak_ptr<mf::MailComposeViewControllerDelegate>(self<MyJourneyViewController>()));
}

void MyJourneyViewController::mailComposeControllerDidFinishWithResult(mf::MailComposeViewController& controller,
                                                                       mf::MailComposeResult result,
                                                                       const ns::ErrorPtr&) {
    JourneyExport::mailFinished(controller, result);
}

void MyJourneyViewController::tapPushTemplateWithTemplateServiceMode(
    const std::shared_ptr<TemplateServiceModel>& service) {
    if (!service) return;
    const ns::Value& tdata = service->tdata();
    // The target and its parameters are read by key, so data that is not a dictionary is ignored.
    if (!tdata.isDictionary()) return;
    ViewControllerManager::shareManager()->openViewController(my_journey_detail::text(tdata["ju"]), tdata["pm"]);
}

// ---- share and statistics ----

std::string MyJourneyViewController::getWeixinContent() const {
    using my_journey_detail::text;
    const auto& m = myJourneyConfigModel_;
    // Without a model the labels stay and the figures are left empty. getShareData follows the
    // same rule and adds the flying time.
    return "总共飞行" + (m ? text(m->totalFlyCount()) : "") + "，总飞行里程" + (m ? text(m->totalMilage()) : "");
}

std::string MyJourneyViewController::getShareData() const {
    using my_journey_detail::text;
    const auto& m = myJourneyConfigModel_;
    return "#云翼行记#总共飞行" + (m ? text(m->totalFlyCount()) : "") + "，总飞行里程" +
           (m ? text(m->totalMilage()) : "") + ",总飞行时长" + (m ? text(m->totalFlyTime()) : "");
}

void MyJourneyViewController::shareButtonClicked() {
    // The picture is a snapshot of the screen at the moment of the tap, so it shows the list as
    // scrolled and filtered then.
    ShareManager::shareImage(UIImageUtil::screenSnap(), std::string(), getWeixinTitle(), getWeixinContent(),
                             getShareData(), self<MyJourneyViewController>(), false, {});
}

void MyJourneyViewController::goToMyStatistic() {
    auto screen = FunctionProxy::makeScreen(kStatisticClass);
    if (!screen || !navigationController()) return;
    // The model is handed over if a reply has brought one. Without it the statistics screen still
    // opens and gets the year range and the share text.
    if (myJourneyConfigModel_)
        screen->setValueForKey("myJourneyConfigModel",
                               ns::Value(std::static_pointer_cast<ns::Object>(myJourneyConfigModel_)));
    screen->setValueForKey("selectYear", ns::Value(selectYearValue_));
    // An end year of 1971 is replaced by next year, the same end that filter() sets when no year
    // is chosen. Other values pass unchanged.
    screen->setValueForKey("toYear", ns::Value(toYear_ == 1971 ? my_journey_detail::currentYear() + 1 : toYear_));
    screen->setValueForKey("shareDictionary", ns::Value::dictionary({{"sharecontent", ns::Value(getShareData())}}));
    navigationController()->pushViewController(screen, true);
}
