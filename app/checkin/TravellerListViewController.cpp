/*
 * Fetches the stored passengers, shows them in a table or a hint when there are none, and lets the
 * user add, edit, delete or pick one. List and delete requests go through the same API, so
 * lastOperation_ records which was sent and replyArrived picks the handler from it. Adding and
 * editing happen on a pushed TravellerInfoViewController, and the list is fetched again when this
 * screen reappears. shownPath_ remembers the row whose buttons are open, kept current by the
 * cells' reports and used when rows are redrawn.
 */
#include "app/checkin/TravellerListViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/checkin/TravellerInfoViewController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(TravellerListViewController)

namespace traveller_list_detail {
// Tells the delete confirmation from other alerts in the shared click handler.
constexpr long kDeleteAlertTag = 300;
}

void TravellerListViewController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    auto me = self<TravellerListViewController>();
    setTitle("常用联系人");
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("添加", zelAction(me, &TravellerListViewController::addNewTraveller)));
    // -1 stands for no marked row.
    selectedRow_ = -1;
    tableView_ = checkinViews::clearTable(ZelExtend::clientRect(*this), me);

    const double s = ZelScreenMetrics::scaleX();
    const cg::Rect r = ZelExtend::clientRect(*this);
    emptyView_ = ui::View::createWithFrame(r);
    // Centred horizontally: with a width of 320 and a scale of 1 the picture starts at 78.
    auto picture = ui::ImageView::createWithFrame({(r.size.width - 164 * s) / 2, 80 * s, 164 * s, 164 * s});
    picture->setImage(ui::Image::imageNamed("check_notraveller_bg"));
    emptyView_->addSubview(picture);
    emptyView_->addSubview(checkinViews::label({0, 260 * s, r.size.width, 30 * s}, ZelScreenMetrics::fontSize320(18),
                                               "#454545", "点击右上角添加联系人", ui::TextAlignment::Center));
    view()->addSubview(emptyView_);
    // Needs both the table and the empty view, so it comes last. Until the first reply the array
    // is normally empty and the hint shows.
    showListOrEmpty();
}

// The flag skips one appearance at most: whatever it was, it is true afterwards, so coming back
// from the add or edit form fetches fresh data.
void TravellerListViewController::viewWillAppear(bool animated) {
    CheckinScreen::viewWillAppear(animated);
    if (refreshOnAppear_) getFrequentCustomer();
    refreshOnAppear_ = true;
}

void TravellerListViewController::showListOrEmpty() {
    const bool empty = travellerArray_.empty();
    emptyView_->setHidden(!empty);
    tableView_->setHidden(empty);
}

void TravellerListViewController::getFrequentCustomer() {
    // Set before sending, since replyArrived relies on it to route the reply.
    lastOperation_ = Operation::List;
    send(checkinCalls::kFrequentCustomer, ns::Value::dictionary({{"operatorType", "3"}}));
}

void TravellerListViewController::deleteTravellerRequest(const TravellerInfoPtr& traveller) {
    if (!traveller) return;
    lastOperation_ = Operation::Delete;
    // The parameters carry the whole record, including the server's id when it has one; operator
    // type "1" marks the deletion.
    ns::Value p = traveller->params();
    p.set("operatorType", "1");
    send(checkinCalls::kFrequentCustomer, p);
}

// No record is handed over; the form creates one once its input passes the checks.
void TravellerListViewController::addNewTraveller() {
    auto edit = TravellerInfoViewController::create();
    edit->setOperatorType("0");
    push(edit);
}

// The button's tag holds the row, set when the cell was filled. The bounds test covers a tag that
// no longer matches the array.
void TravellerListViewController::goToEditTraveller(ui::Button& sender) {
    const long row = sender.tag();
    if (row < 0 || static_cast<std::size_t>(row) >= travellerArray_.size()) return;
    auto edit = TravellerInfoViewController::create();
    edit->setOperatorType("2");
    edit->setTravellerInfo(travellerArray_[static_cast<std::size_t>(row)]);
    push(edit);
}

void TravellerListViewController::deleteTravellerButtonClick(ui::Button& sender) {
    const long row = sender.tag();
    if (row < 0 || static_cast<std::size_t>(row) >= travellerArray_.size()) return;
    // Kept until the server confirms, because the row is removed only in deleteTravellerSuccess.
    deletingRow_ = row;
    // Deleting cannot be undone here: ask first.
    auto alert = checkinCalls::alert(std::nullopt, std::string("确定删除该联系人？"), "取消",
                                     std::weak_ptr<ui::AlertViewDelegate>(self<TravellerListViewController>()), {"删除"});
    if (alert) alert->setTag(traveller_list_detail::kDeleteAlertTag);
}

// Index 1 is "删除", which follows "取消". The row is checked again because the array may have changed
// while the alert was open.
void TravellerListViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (alert.tag() != traveller_list_detail::kDeleteAlertTag || index != 1) return;
    if (deletingRow_ < 0 || static_cast<std::size_t>(deletingRow_) >= travellerArray_.size()) return;
    deleteTravellerRequest(travellerArray_[static_cast<std::size_t>(deletingRow_)]);
}

void TravellerListViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != checkinCalls::kFrequentCustomer) return;
    if (lastOperation_ == Operation::List) getFrequentCustomerSuccess(reply);
    if (lastOperation_ == Operation::Delete) deleteTravellerSuccess(reply);
}

// The old rows are dropped before the reply is examined, so a failed fetch also ends with the
// empty hint instead of outdated passengers.
void TravellerListViewController::getFrequentCustomerSuccess(const ns::Value& reply) {
    using namespace checkinCalls;
    travellerArray_.clear();
    const ServerReply r(reply);
    if (!r.succeeded()) {
        alert(std::nullopt, r.message("获取常用旅客失败，请稍后再试"), "确定");
    } else if (code(r.success()["resultFlag"]) == 1) {
        // A missing or non-array list counts as empty, and entries that are not dictionaries are
        // skipped.
        const ns::Value& list = r.success()["favorates"];
        if (list.isArray())
            for (const auto& record : list.asArray())
                if (record.isDictionary()) travellerArray_.push_back(TravellerInfo::createWithDict(record));
        if (travellerArray_.empty()) alert(std::nullopt, std::string("您现在还未添加常用旅客"), "确定");
    } else {
        alert(std::nullopt, text(r.success()["result"]), "确定");
    }
    // Runs for every outcome, so the visible view and the table always match the array.
    showListOrEmpty();
    tableView_->reloadData();
}

// When the change was not accepted, the array and the open row stay as they were.
void TravellerListViewController::deleteTravellerSuccess(const ns::Value& reply) {
    if (!checkinCalls::contactChangeDone(reply, "删除常用旅客失败，请稍后再试")) return;
    // The local row goes without a new fetch. With four rows and row 1 deleted, the old row 2
    // becomes row 1; a shownPath_ still at 1 would open that passenger's buttons on reload, so it
    // is reset first.
    if (deletingRow_ >= 0 && static_cast<std::size_t>(deletingRow_) < travellerArray_.size())
        travellerArray_.erase(travellerArray_.begin() + deletingRow_);
    // The row whose buttons showed is gone or moved.
    shownPath_.reset();
    // With -1, a further delete reply removes nothing.
    deletingRow_ = -1;
    showListOrEmpty();
    tableView_->reloadData();
}

long TravellerListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(travellerArray_.size());
}

std::optional<double> TravellerListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath&) {
    // Matches the cell's fixed layout: the toggle is 109 high and the separator lies at 108.
    return 109.0;
}

ui::TableViewCellPtr TravellerListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    auto me = self<TravellerListViewController>();
    auto cell = std::dynamic_pointer_cast<TravellerListTableViewCell>(
        table.dequeueReusableCellWithIdentifier(TravellerListTableViewCell::kIdentifier));
    // Delegate, images and button targets are attached only to a new cell; doing it for a reused
    // one would register the targets again.
    if (!cell) {
        cell = TravellerListTableViewCell::createWithStyle<TravellerListTableViewCell>(ui::TableViewCellStyle::Default,
                                                           TravellerListTableViewCell::kIdentifier);
        cell->setDelegate(std::weak_ptr<TravellerListTableViewCellDelegate>(me));
        cell->setMarkedImage(ui::Image::imageNamed("checkinnotice_check"));
        cell->setUnMarkedImage(ui::Image::imageNamed("checkinnotice_notcheck"));
        cell->editButton->addTarget(me, &TravellerListViewController::goToEditTraveller, ui::ControlEventTouchUpInside);
        cell->deleteButton->addTarget(me, &TravellerListViewController::deleteTravellerButtonClick,
                                      ui::ControlEventTouchUpInside);
    }
    // Comes before the buttons are shown below, because the cell's report back to the list carries
    // this path.
    cell->setIndexPath(path);
    cell->setIsSelected(path.row == selectedRow_);
    if (static_cast<std::size_t>(path.row) < travellerArray_.size()) {
        const auto& t = *travellerArray_[static_cast<std::size_t>(path.row)];
        cell->nameLabel->setText(t.userName.value_or(""));
        cell->certTypeLabel->setText(TravellerInfo::typeName(t.certType));
        cell->certNoLabel->setText(t.certNo.value_or(""));
        cell->phoneNumberLabel->setText(t.userMobile.value_or(""));
    }
    // Reopens the buttons of a row that scrolled away or was reloaded. It follows setIsSelected
    // because showing also marks the cell.
    if (shownPath_ && shownPath_->row == path.row && shownPath_->section == path.section)
        cell->showButtonWithAnimation(false);
    // The edit and delete handlers find the passenger by this tag, so it must be renewed each time
    // the cell is filled.
    cell->editButton->setTag(path.row);
    cell->deleteButton->setTag(path.row);
    return cell;
}

// A tap on a row with open buttons only closes them. Otherwise the row is marked, and if there is
// a delegate it receives the passenger and the screen closes; without one the screen stays open
// with the new mark.
void TravellerListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<TravellerListTableViewCell>(table.cellForRowAtIndexPath(path));
    if (cell && !cell->isButtonHiden()) {
        selectedRow_ = -1;
        cell->hideButtonWithAnimation(true);
        return;
    }
    selectedRow_ = path.row;
    // Redraws the rows so that the previous mark disappears.
    table.reloadData();
    auto d = delegate();
    if (!d || static_cast<std::size_t>(path.row) >= travellerArray_.size()) return;
    d->selectedTraveller(travellerArray_[static_cast<std::size_t>(path.row)]);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Keeps one row open at a time by closing the row remembered before.
void TravellerListViewController::buttonDidShowInCell(TravellerListTableViewCell& cell) {
    const ui::IndexPath p = cell.indexPath();
    if (shownPath_ && (shownPath_->row != p.row || shownPath_->section != p.section))
        if (auto other = std::dynamic_pointer_cast<TravellerListTableViewCell>(tableView_->cellForRowAtIndexPath(*shownPath_)))
            other->hideButtonWithAnimation(true);
    // The other cell reports its hiding only after its fade, when this new path is already stored;
    // buttonDidHidenInCell then finds a different path and leaves it alone.
    shownPath_ = p;
}

void TravellerListViewController::buttonDidHidenInCell(TravellerListTableViewCell& cell) {
    // Forgotten, so a later redraw does not open the buttons of whatever row
    // then has this index path.
    const ui::IndexPath p = cell.indexPath();
    if (shownPath_ && shownPath_->row == p.row && shownPath_->section == p.section) shownPath_.reset();
}
