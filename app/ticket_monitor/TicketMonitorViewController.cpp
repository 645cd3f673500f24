/*
 * Fetches the check results for one trip, keeps them in an abnormal and a normal list, and derives
 * the whole table from those two lists. viewDidAppear or a pull starts requestList,
 * monitorListReply replaces the lists and reloads, and the table callbacks work out sections, rows
 * and cells anew from what the lists hold. The cards report taps back through the delegate
 * methods, which open other screens or switch a reminder off. Switching off moves an item from one
 * list to the other, so the number of sections can change without a new request.
 */
#include "app/ticket_monitor/TicketMonitorViewController.h"

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/GetTicketMonitorDetailRequest.h"
#include "ZelCore/Models/GetTicketMonitorDetailResponse.h"
#include "ZelCore/Models/NotRemindAbnormalMonitorRequest.h"
#include "ZelCore/Models/NotRemindAbnormalMonitorResponse.h"
#include "ZelCore/Models/TicketMonitorModel.h"
#include "app/shell/FunctionProxy.h"
#include "app/ticket_monitor/GetMonitorDetailInfoDataSource.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/ticket_monitor/MonitorTicketCell.h"
#include "app/ticket_monitor/MonitorTicketInfoCell.h"
#include "app/ticket_monitor/TicketMonitorRecordViewController.h"
#include "app/ticket_monitor/TicketMonitorTicketKindStatusInfoViewController.h"
#include "app/ticket_monitor/TicketMonitorTicketStatusInfoViewController.h"
#include "app/ticket_monitor/ticketMonitorDelegate.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

// The journey detail sets the trip and itself as delegate by key.
ZEL_DEFINE_CLASS(TicketMonitorViewController, [](auto& c) {
    using S = TicketMonitorViewController;
    // A value that is not an object clears the trip. The trip has to be set before the first
    // viewDidAppear, as requestList reads it then and sends trip id 0 without one.
    c.property(
        "activityInfo", [](const S& s) { return ns::Value(s.activityInfo()); },
        [](S& s, ns::Value v) { s.setActivityInfo(v.isObject() ? v.objectAs<ActivityInfo>() : nullptr); });
    // Held weakly, so the getter gives a null object once the delegate is gone, and setting a
    // delegate does not keep it alive.
    c.property(
        "delegate", [](const S& s) { return ns::Value(s.delegate()); },
        [](S& s, ns::Value v) { s.setDelegate(v.isObject() ? v.objectAs<ns::Object>() : nullptr); });
})

using ticket_monitor::s;

std::shared_ptr<TicketMonitorViewController> TicketMonitorViewController::createWithActivityInfo(
    std::shared_ptr<ActivityInfo> trip) {
    auto screen = create();
    screen->initWithActivityInfo(std::move(trip));
    return screen;
}

void TicketMonitorViewController::init() {
    ZelUIViewController::init();
    dataSource_ = GetMonitorDetailInfoDataSource::create();
    shouldRequest_ = true;
}

void TicketMonitorViewController::initWithActivityInfo(std::shared_ptr<ActivityInfo> trip) {
    activityInfo_ = std::move(trip);
}

// Replaces the source held in dataSource_, so the accessor shows the newest call's source even
// while an older call is still open.
std::shared_ptr<GetMonitorDetailInfoDataSource> TicketMonitorViewController::freshDataSource() {
    dataSource_ = GetMonitorDetailInfoDataSource::create();
    return dataSource_;
}

void TicketMonitorViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("客票监控");
    auto me = self<TicketMonitorViewController>();
    tableView_ = ui::TableView::create();
    tableView_->initWithFrame({0, 0, ZelScreenMetrics::screenWidth(), ZelExtend::clientRect(*this).size.height},
                              ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDelegate(me);
    tableView_->setDataSource(me);
    view()->addSubview(tableView_);
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &TicketMonitorViewController::navDiDclickBack)));
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItemWithImage(
        ui::Image::imageNamed("monitor_ticket_record"), zelAction(me, &TicketMonitorViewController::goToMonitorRecord)));
}

void TicketMonitorViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // The flag stays true until the first reply, so coming back from a pushed screen after that
    // does not load the list again.
    if (!shouldRequest_) return;
    // The summary cell exists here only if the table has already asked for its first row;
    // otherwise there is nothing to animate yet.
    if (refreshCell_) refreshCell_->startAnimating();
    requestList(false);
}

// Serves both the first load and the pull. The refresh flag travels with the callback, because the
// reply is finished differently for the two.
void TicketMonitorViewController::requestList(bool refresh) {
    auto request = GetTicketMonitorDetailRequest::create();
    request->setTripId(activityInfo_ ? activityInfo_->activityId() : 0);
    std::weak_ptr<TicketMonitorViewController> weak = self<TicketMonitorViewController>();
    freshDataSource()->getMonitorDetailInfoWithRequest(request, [weak, refresh](const auto& reply, const auto& error) {
        if (auto me = weak.lock()) me->monitorListReply(reply, error, refresh);
    });
}

// Takes in a reply in a fixed order: lists first, then the update time, the pull header, the
// summary status and the reload. The reload reads the lists and the status, so both must be
// settled before it.
void TicketMonitorViewController::monitorListReply(const std::shared_ptr<BaseResponse>& reply,
                                                   const std::optional<ns::Error>& error, bool refresh) {
    auto list = std::dynamic_pointer_cast<GetTicketMonitorDetailResponse>(reply);
    bool brought = false;
    // The reply holds two groups by position, abnormal at 0 and normal at 1. A shorter reply
    // counts as having brought nothing.
    if (list && list->detailList() && list->detailList()->size() >= 2) {
        // A block the reply lacks comes as an item of no type: it is no
        // finding, and a reply of only such items holds no data at all.
        auto itemsOf = [](const ns::Value& group) {
            // Keeps the items of type 1 to 4 in the order they came. A group that is not an array,
            // or an entry that is not a TicketMonitorModel, adds nothing, so the lists filled here
            // hold no null items.
            Items out;
            if (group.isArray())
                for (const ns::Value& v : group.asArray())
                    if (auto m = v.isObject() ? v.objectAs<TicketMonitorModel>() : nullptr)
                        if (m->modelType() >= 1 && m->modelType() <= 4) out.push_back(m);
            return out;
        };
        Items abnormal = itemsOf(list->detailList()->at(0)), normal = itemsOf(list->detailList()->at(1));
        // Both lists are replaced together or not at all. One filled group is enough: three normal
        // items and no abnormal ones empty the abnormal list. If both are empty, the earlier items
        // stay on screen.
        if (!abnormal.empty() || !normal.empty()) {
            abNormalList_ = std::move(abnormal);
            normalList_ = std::move(normal);
            brought = true;
        }
    }
    // "上次更新" tells when the items shown were fetched, so a failure leaves it.
    if (brought) {
        auto defaults = ns::UserDefaults::standardUserDefaults();
        defaults->setObject(ns::Value(private_::stringWithDate(ns::Date::now(), "yyyy/MM/dd HH:mm")),
                            "monitorListTime");
        if (!refresh) defaults->synchronize();
    }
    // The first reply, even a failed one, adds the pull header and stops viewDidAppear from asking
    // again. After a failed first load, pulling is therefore the way to retry.
    if (!refresh && shouldRequest_) {
        addRefreshView();
        shouldRequest_ = false;
    }
    auto cell = summaryCell();
    // Status 1 stands for no abnormal items, 2 for at least one, 3 for a failed or empty answer.
    // When earlier items are still held, the reload below sets 1 or 2 again from the lists, so 3
    // lasts only while both lists are empty.
    cell->setStatus(abNormalList_.empty() ? 1 : 2);
    if (error || !brought) cell->setStatus(3);
    if (tableView_) tableView_->reloadData();
    if (refresh) doneLoadingTableViewData();
}

// One cell is made on first use and then kept, because it carries the status between reloads; a
// new cell per reload would lose a 3 set by monitorListReply.
std::shared_ptr<MonitorTicketCell> TicketMonitorViewController::summaryCell() {
    if (!refreshCell_) {
        refreshCell_ = std::make_shared<MonitorTicketCell>();
        refreshCell_->initWithStyle(ui::TableViewCellStyle::Default, "firstCell");
    }
    return refreshCell_;
}

void TicketMonitorViewController::addRefreshView() {
    if (!tableView_ || refreshHeaderView_) return;
    const double W = ZelScreenMetrics::screenWidth();
    // On screens lower than 667 the header is 160 high; otherwise it grows with the width, so a
    // width of 375 gives 160 * 375 / 320 = 187.5. The frame starts at -h, which places it just
    // above the first row, out of sight until the table is pulled down.
    const double h = ZelScreenMetrics::screenHeight() < 667 ? 160 : 160 * W / 320;
    refreshHeaderView_ = CustomPullRefreshView::createWithFrame({0, -h, tableView_->frame().size.width, h},
                                                                CustomPullRefreshView::kHeader);
    refreshHeaderView_->setDelegate(self<TicketMonitorViewController>());
    tableView_->addSubview(refreshHeaderView_);
}

void TicketMonitorViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) {
    // The loading flag is raised before the request, so the header is told that a load is running
    // from the moment the pull triggers. The reply to a refresh lowers it, whether it succeeded or
    // not.
    reloadTableViewDataSource();
    requestList(true);
}

void TicketMonitorViewController::doneLoadingTableViewData() {
    // Cleared before the header is told, so a header that asks for the loading state while
    // finishing gets false.
    reloading_ = false;
    if (refreshHeaderView_ && tableView_) refreshHeaderView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void TicketMonitorViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->refreshScrollViewDidScroll(scrollView);
}

void TicketMonitorViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView_) refreshHeaderView_->refreshScrollViewDidEndDragging(scrollView);
}

void TicketMonitorViewController::navDiDclickBack() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void TicketMonitorViewController::push(const ui::ViewControllerPtr& screen) {
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

void TicketMonitorViewController::goToMonitorRecord() {
    push(TicketMonitorRecordViewController::createWithActivityInfo(activityInfo_));
}

void TicketMonitorViewController::didSelectStatusDetailInfoBtn() {
    push(TicketMonitorTicketStatusInfoViewController::createWithActivityInfo(activityInfo_));
}

// Looks for the item of type 2 in both lists, since it may be a finding or a normal item. The
// loops run to the end, so with several matches the last one counts, and a normal item wins over
// an abnormal one. With no match a null item is passed, which the kind screen accepts.
void TicketMonitorViewController::didSelectTicketKindDetailBtn() {
    std::shared_ptr<TicketMonitorModel> kind;
    for (const auto* list : {&abNormalList_, &normalList_})
        for (const auto& m : *list)
            if (m && m->modelType() == 2) kind = m;
    push(TicketMonitorTicketKindStatusInfoViewController::createWithActivityInfo(activityInfo_, kind));
}

std::string TicketMonitorViewController::rightsPageUrl() {
    // The path brings its own leading slash, so the host setting is expected without one at its
    // end.
    return ns::Settings::shared()->string("api.webHost") + "/weixin/CheatProof/report.html";
}

void TicketMonitorViewController::didSelectMantainRights() {
    push(FunctionProxy::makeWebPage(rightsPageUrl(), "我要维权"));
}

// The lists change only after the server has confirmed. A missing reply, one of another type and a
// refusal all end in the same alert and leave the item where it was.
void TicketMonitorViewController::didSelectNotRemindBtnWithStyle(int itemType) {
    auto request = NotRemindAbnormalMonitorRequest::create();
    request->setTripId(activityInfo_ ? activityInfo_->activityId() : 0);
    request->setType(itemType);
    std::weak_ptr<TicketMonitorViewController> weak = self<TicketMonitorViewController>();
    freshDataSource()->notRemindAbnomalInformationWithRequest(request, [weak, itemType](const auto& reply, const auto&) {
        auto me = weak.lock();
        if (!me) return;
        auto answer = std::dynamic_pointer_cast<NotRemindAbnormalMonitorResponse>(reply);
        if (answer && answer->isSuccess())
            me->notRemindSuccessWithType(itemType);
        else
            CustomAlertView::getInstance()->show("对不起，请求失败");
    });
}

// Moves the first abnormal item of this type to the normal list and closes it. If a refresh has
// meanwhile taken the item out of the abnormal list, nothing is moved, but the reload and the
// check for the delegate still run.
void TicketMonitorViewController::notRemindSuccessWithType(int itemType) {
    auto it = std::find_if(abNormalList_.begin(), abNormalList_.end(),
                           [itemType](const auto& m) { return m && m->modelType() == itemType; });
    if (it != abNormalList_.end()) {
        // The pointer is copied before the erase, which would otherwise invalidate the iterator
        // and could free the item.
        auto moved = *it;
        moved->setIsNormal(true);
        moved->setIsOpen(false);
        // Among the normal items it reads as what it is now, not as the finding.
        moved->setModelStatus(ns::Value(kSwitchedOffText));
        abNormalList_.erase(it);
        // Inserting before the first higher type keeps an ascending list ascending: type 2 put
        // into 1, 3, 4 gives 1, 2, 3, 4. With no higher type the item goes to the end.
        auto at = std::find_if(normalList_.begin(), normalList_.end(),
                               [itemType](const auto& m) { return m && m->modelType() > itemType; });
        normalList_.insert(at, moved);
    }
    if (tableView_) tableView_->reloadData();
    // The delegate hears of it only when no abnormal item is left; with two findings, switching
    // off the first stays silent.
    if (!abNormalList_.empty()) return;
    if (auto d = std::dynamic_pointer_cast<ticketMonitorDelegate>(delegate())) d->notRemindSuccessed();
}

// ---- table ----

std::optional<long> TicketMonitorViewController::numberOfSectionsInTableView(ui::TableView&) {
    return !abNormalList_.empty() && !normalList_.empty() ? 3 : 2;
}

// The last section has one row more than its items, for the rights card. Two abnormal and three
// normal items give 1, 2 and 4 rows; three normal items alone give 1 and 4. Without items, section
// 1 has five rows: four placeholders and the rights card. The count must agree with itemAt and
// isRightsRow, which sort out the same rows.
long TicketMonitorViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (section == 0) return 1;
    if (!hasItems()) return section == 1 ? 5 : 0;
    if (abNormalList_.empty() || normalList_.empty())
        return section == 1 ? long((abNormalList_.empty() ? normalList_ : abNormalList_).size()) + 1 : 0;
    return section == 1 ? long(abNormalList_.size()) : long(normalList_.size()) + 1;
}

std::shared_ptr<TicketMonitorModel> TicketMonitorViewController::itemAt(const ui::IndexPath& p) const {
    if (p.section == 0 || !hasItems()) return nullptr;
    const Items* list = nullptr;
    // Section 1 shows the normal items when there are no abnormal ones, so a section number alone
    // does not tell which list it belongs to.
    if (p.section == 1)
        list = abNormalList_.empty() ? &normalList_ : &abNormalList_;
    else if (p.section == 2)
        list = &normalList_;
    if (!list || p.row < 0 || std::size_t(p.row) >= list->size()) return nullptr;
    return (*list)[std::size_t(p.row)];
}

// The rights card sits one past the last item of the last section. With two abnormal and three
// normal items that is section 2, row 3, an index for which itemAt gives null.
bool TicketMonitorViewController::isRightsRow(const ui::IndexPath& p) const {
    if (p.section == 0) return false;
    if (!hasItems()) return p.section == 1 && p.row == 4;
    const long sections = !abNormalList_.empty() && !normalList_.empty() ? 3 : 2;
    if (p.section != sections - 1) return false;
    const Items& last = sections == 3 ? normalList_ : (abNormalList_.empty() ? normalList_ : abNormalList_);
    return std::size_t(p.row) == last.size();
}

ui::TableViewCellPtr TicketMonitorViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath& p) {
    auto me = self<TicketMonitorViewController>();
    if (p.section == 0) {
        auto cell = summaryCell();
        // With items at hand the status follows the lists, which also brings it up to date after a
        // reminder is switched off. Without items the status from the last reply is left alone.
        if (hasItems()) cell->setStatus(abNormalList_.empty() ? 1 : 2);
        cell->updateImageStatus();
        return cell;
    }
    // Tested before the placeholder code at the end, which would otherwise take the rights row for
    // a placeholder.
    if (isRightsRow(p)) {
        auto cell = MonitorTicketInfoCell::createWithStyle(ui::TableViewCellStyle::Default, "fifthCell", 5);
        cell->setDelegate(me);
        return cell;
    }
    if (auto item = itemAt(p)) {
        const int type = static_cast<int>(item->modelType());
        auto cell = MonitorTicketInfoCell::createWithStyle(ui::TableViewCellStyle::Default, "othercell", type);
        cell->setDelegate(me);
        cell->setMonitorStyle(type);
        cell->fillData(item);
        return cell;
    }
    // Reached when there are no items: rows 0 to 3 become placeholders of type 1 to 4, and they
    // show the failed state once the summary has status 3.
    auto cell = MonitorTicketInfoCell::createWithStyle(ui::TableViewCellStyle::Default, "othercell", int(p.row) + 1);
    cell->setDelegate(me);
    if (refreshCell_ && refreshCell_->status() == 3) cell->monitorTicketFail();
    return cell;
}

// Takes the cases in the same order as the cell callback, so a row's height belongs to the kind of
// cell it gets; s(54) is for the placeholders.
std::optional<double> TicketMonitorViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath& p) {
    if (p.section == 0) return s(312);
    if (isRightsRow(p)) return s(72);
    if (auto item = itemAt(p)) return MonitorTicketInfoCell::cellHeightWithModel(item);
    return s(54);
}

std::optional<double> TicketMonitorViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return hasItems() && section > 0 ? s(37) : 0;
}

ui::ViewPtr TicketMonitorViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    if (!hasItems() || section == 0) return nullptr;
    // Being section 1 is not enough: with no abnormal items that section holds the normal ones and
    // needs the other title.
    const bool abnormal = section == 1 && !abNormalList_.empty();
    auto header = ui::View::create();
    header->setFrame({0, 0, ZelScreenMetrics::screenWidth(), s(37)});
    header->setBackgroundColor(qorinColor::hexColor("ededed"));
    auto text = ticket_monitor::label(abnormal ? "请确认以下信息是否属实" : "以下信息情况正常", ticket_monitor::font(14),
                                      "9f9f9f");
    ticket_monitor::fit(*text);
    ZelFrame::setLeft(*text, s(20));
    ZelFrame::setCenterY(*text, s(18.5));
    header->addSubview(text);
    return header;
}

void TicketMonitorViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& p) {
    auto item = itemAt(p);
    if (!item) return;
    // The open state lives in the shared item and not in the cell, so it survives scrolling and
    // full reloads. The row is reloaded to build its cell again from the changed item.
    item->setIsOpen(!item->isOpen());
    table.reloadRowsAtIndexPaths({p}, ui::TableViewRowAnimation::Fade);
}
