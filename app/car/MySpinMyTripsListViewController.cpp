/*
 * Lists the user's trips on the head unit, two rows to a page. Without a login viewDidLoad puts up
 * only a hint; otherwise it shows the stored trips at once and starts a refresh. A usable sync
 * reply is handed to TravelDataManager, and the rows are then read back from ActivityHelper, so
 * the list follows the store and not the reply. A failed sync leaves the rows and shows an alert.
 * offset_ links the arrow buttons with the table: scrollViewDidScroll records it, and upScroll and
 * downScroll count from it.
 */
#include "app/car/MySpinMyTripsListViewController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Models/TicketStatus.h"
#include "app/car/MySpinCalls.h"
#include "app/car/MySpinMyTripDetailViewController.h"
#include "app/car/MySpinTripsListTableViewCell.h"
#include "app/journey/TravelDataManager.h"
#include "app/services/ZelUtil.h"
#include "app/storage/ActivityHelper.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/ZelAction.h"
#include "ns/KeyedArchiver.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(MySpinMyTripsListViewController, [](auto& c) {
    using C = MySpinMyTripsListViewController;
    c.property("remoteScreenWidth", &C::remoteScreenWidth, &C::setRemoteScreenWidth).input();
    c.property("remoteScreenHeight", &C::remoteScreenHeight, &C::setRemoteScreenHeight).input();
})

namespace myspin_trips_list_detail {

// The service methods below act only on this service type and pass over the end of any other call.
constexpr long kSyncApi = 176;

// A centred label of the hint and the panel.
ui::LabelPtr label(const cg::Rect& frame, const std::string& text, double fontSize, const ui::Color& color) {
    return myspincar::label(frame, fontSize, color, ui::TextAlignment::Center, text);
}

ns::Value trip(const Activity& a) {
    // Each stored trip carries its dictionary in archived form. One that cannot be read becomes an
    // empty dictionary, so the cell and the detail screen still get a dictionary, just without
    // values.
    return ns::KeyedUnarchiver::unarchiveObjectWithData(a.contData).value_or(ns::Value::emptyDictionary());
}

}  // namespace myspin_trips_list_detail

double MySpinMyTripsListViewController::tableHeight() const {
    // Before the table exists this gives the height viewDidLoad will choose: with a screen height
    // of 480, 480 - 2 * 60 = 360.
    return myTripsTableView_ ? myTripsTableView_->frame().size.height : sh() - 2 * (sh() / 8);
}

void MySpinMyTripsListViewController::viewDidLoad() {
    using myspincar::hex;
    MySpinBaseViewController::viewDidLoad();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    view()->setBackgroundColor(hex("#252b37"));
    // Returns before any of the list's views are made, so the table and the arrows stay null. The
    // methods below test for that.
    if (!ZelUtil::checkUserLogin()) {
        showLoginWaining();
        return;
    }
    // Puts the stored trips in place without waiting for the server, whatever their status; the
    // filter for trips still to fly is applied after a sync. No result counts as an empty list.
    myTripsDataArray_ = ActivityHelper().queryAll().value_or(ActivityHelper::ActivityList{});

    const double Sw = sw(), Sh = sh(), Hh = Sh / 8;
    headerView_ = ui::View::createWithFrame({0, 0, Sw, Hh});
    headerView_->setBackgroundColor(hex("#18191d"));
    view()->addSubview(headerView_);
    // Three fifths of the header's height with one fifth above centres the icon: in a header of 60
    // it is 36 high and starts at 12.
    const double icon = 3 * Hh / 5;
    iconView_ = ui::ImageView::createWithFrame({Sh / 40, Hh / 5, icon, icon});
    iconView_->setImage(ui::Image::imageNamed("icons"));
    headerView_->addSubview(iconView_);
    auto title = myspin_trips_list_detail::label({iconView_->frame().maxX() + Sh / 40, 0, 300, Hh}, "我的未来行程",
                                                 icon - 10, ui::Color::whiteColor());
    // Needed because the helper centres its text.
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setBackgroundColor(hex("#18191d"));
    headerView_->addSubview(title);
    auto me = self<MySpinMyTripsListViewController>();
    refreshButton_ = qorinButton::buttonWithTitle(std::string("刷新"), std::nullopt,
                                                  zelAction(me, &MySpinBaseViewController::startRefreshData),
                                                  ui::ControlEventTouchUpInside);
    refreshButton_->setFrame({Sw * 580 / 674, 0, Sw * 80 / 674, Hh});
    headerView_->addSubview(refreshButton_);

    // Leaves one header's height free at the bottom, where the arrows go.
    myTripsTableView_ = ui::TableView::createWithFrame({0, Hh, Sw, Sh - 2 * Hh}, ui::TableViewStyle::Plain);
    myTripsTableView_->setBackgroundColor(hex("#252b37"));
    myTripsTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTripsTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    myTripsTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    view()->addSubview(myTripsTableView_);

    // The arrows are centred in the bottom strip as the icon is in the header, and lie evenly
    // about the middle. With a width of 800 and an icon of 36 they cover 310 to 346 and 454 to
    // 490.
    const double top = myTripsTableView_->frame().maxY() + Hh / 5;
    upButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    upButton_->setFrame({Sw / 2 - 2.5 * icon, top, icon, icon});
    upButton_->setBackgroundImage(ui::Image::imageNamed("MS_arrow_up"), ui::ControlStateNormal);
    zelAddAction(*upButton_, zelAction(me, &MySpinMyTripsListViewController::upScroll));
    downButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    downButton_->setFrame({Sw / 2 + 1.5 * icon, top, icon, icon});
    downButton_->setBackgroundImage(ui::Image::imageNamed("MS_arrow_down"), ui::ControlStateNormal);
    zelAddAction(*downButton_, zelAction(me, &MySpinMyTripsListViewController::downScroll));
    for (const auto& b : {upButton_, downButton_}) {
        // Both start disabled; a sync that brings more than two trips, or the first scroll report,
        // turns them on.
        b->setEnabled(false);
        view()->addSubview(b);
    }
    // Comes last because the reply reloads the table and touches the buttons made above.
    startRefreshData();
}

void MySpinMyTripsListViewController::showLoginWaining() {
    using myspin_trips_list_detail::label;
    const double Sw = sw(), Sh = sh();
    view()->addSubview(
        label({0, Sh * 45 / 426, Sw, Sh * 36 / 426}, "登录手机客户端", Sh * 36 / 426, ui::Color::whiteColor()));
    view()->addSubview(label({0, Sh * 88 / 426, Sw, Sh * 25 / 426}, "才可以查看行程哦~", Sh * 25 / 426,
                             myspincar::hex("#99a0aa")));
    auto picture = ui::ImageView::createWithFrame({Sw * 174 / 674, Sw * 145 / 674, Sw * 262 / 674, Sw * 279 / 674});
    picture->setImage(ui::Image::imageNamed("Ms_login"));
    view()->addSubview(picture);
}

void MySpinMyTripsListViewController::syncFlight() {
    myspincar::invoke(TravelDataManager::syncApi(), TravelDataManager::syncParameters(),
                      self<MySpinMyTripsListViewController>(), 0);
}

void MySpinMyTripsListViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == myspin_trips_list_detail::kSyncApi) saveFlightSuccess(service->data());
}

void MySpinMyTripsListViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                  const ns::ErrorPtr& error) {
    if (!service || service->serviceType() != myspin_trips_list_detail::kSyncApi) return;
    ns::logDebug("API_MYJOURNEY_SYNC failure\n");
    // The rows stay; the driver learns they may be old, and why.
    myspincar::showFailureAlert(myspincar::failureText(*service, error), self<MySpinMyTripsListViewController>());
}

void MySpinMyTripsListViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (!service || service->serviceType() != myspin_trips_list_detail::kSyncApi) return;
    // The server's error block ended it: the phone shows why, and so does the car.
    if (auto refusal = request_entry::errorBlockMessage(service->data()))
        myspincar::showFailureAlert(*refusal, self<MySpinMyTripsListViewController>());
}

void MySpinMyTripsListViewController::saveFlightSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A reply the car cannot use is no list of trips: the rows shown stay.
    if (!r.succeeded() || !myspincar::readableTrips(r.success()["ptraveldata"], "pflynum")) {
        myspincar::showFailureAlert(r.message(myspincar::kServerBusyText), self<MySpinMyTripsListViewController>());
        return;
    }
    // Has to come before the query below, which reads the stored trips and not the reply.
    TravelDataManager::sharedInstance()->handleTravelData(reply);
    myTripsDataArray_.clear();
    for (const auto& a : ActivityHelper().queryAll().value_or(ActivityHelper::ActivityList{}))
        if (ticket_status::isStillToFly(a->status)) myTripsDataArray_.push_back(a);
    // Without a table the trips are still stored and kept in the array; only the display is
    // skipped.
    if (!myTripsTableView_) return;
    myTripsTableView_->reloadData();
    // A row is half the table's height, so two trips fill it and a third is the first that needs
    // scrolling.
    if (myTripsDataArray_.size() > 2) downButton_->setEnabled(true);
    // The flag says whether the hint is hidden, so it is true when there are trips.
    setNoDataViewHiden(!myTripsDataArray_.empty());
}

void MySpinMyTripsListViewController::setNoDataViewHiden(bool hidden) {
    using myspin_trips_list_detail::label;
    const double Sw = sw(), Sh = sh();
    // The hint is built once, the first time the list is empty. If there have been trips all
    // along, nothing is made.
    if (!noDataView_ && !hidden) {
        noDataView_ = ui::View::createWithFrame({0, Sh / 8, Sw, 7 * Sh / 8});
        noDataView_->setContentMode(ui::ViewContentMode::Center);
        const double w = Sw * 246 / 674;
        auto picture = ui::ImageView::createWithFrame({(Sw - w) / 2, Sh * 46 / 426, w, Sw * 235 / 674});
        picture->setImage(ui::Image::imageNamed("MS_notrips"));
        noDataView_->addSubview(picture);
        noDataView_->addSubview(
            label({0, Sh * 303 / 426, Sw, Sh * 27 / 426}, "您暂无未来行程", Sh * 25 / 426, ui::Color::whiteColor()));
        view()->addSubview(noDataView_);
    }
    if (noDataView_) {
        // The hint covers everything below the header, so it is brought above views that were
        // added after it.
        view()->bringSubviewToFront(noDataView_.get());
        noDataView_->setHidden(hidden);
    }
    // The table and the arrows take the opposite state, so either they or the hint can be seen.
    // The null test covers a call before they were made.
    for (const auto& v : {ui::ViewPtr(myTripsTableView_), ui::ViewPtr(upButton_), ui::ViewPtr(downButton_)})
        if (v) v->setHidden(!hidden);
}

void MySpinMyTripsListViewController::upScroll() {
    if (!myTripsTableView_) return;
    // Half the table's height is one row. With a table of 360, an offset of 270 goes to 90; from
    // 90 the result would be -90, which is held at 0.
    double y = offset_.y - tableHeight() / 2;
    if (y < 0) y = 0;
    myTripsTableView_->setContentOffset({offset_.x, y}, true);
}

void MySpinMyTripsListViewController::downScroll() {
    if (!myTripsTableView_) return;
    // Moves one row on from the last recorded offset: with a table of 360, from 0 to 180.
    myTripsTableView_->setContentOffset({offset_.x, offset_.y + tableHeight() / 2}, true);
}

void MySpinMyTripsListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Recorded before the buttons are tested, so the offset is kept even when they do not exist.
    offset_ = scrollView.contentOffset();
    if (!downButton_ || !upButton_) return;
    // The content position at the table's lower edge. Five rows of 180 make 900, so the limit is
    // 880: at offset 360 the edge is at 720 and the down arrow works, at 540 it is at 900 and the
    // arrow is off.
    const float seen = static_cast<float>(scrollView.bounds().size.height + offset_.y - scrollView.contentInset().bottom);
    downButton_->setEnabled(seen <= static_cast<float>(scrollView.contentSize().height - 20));
    upButton_->setEnabled(offset_.y > 0);
}

long MySpinMyTripsListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(myTripsDataArray_.size());
}

std::optional<double> MySpinMyTripsListViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                        const ui::IndexPath&) {
    // tableHeight() / 2 in the scroll methods relies on this: one press moves by one row.
    return tableView.frame().size.height / 2;
}

ui::TableViewCellPtr MySpinMyTripsListViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MySpinTripsListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    // The cast gives null both when no cell waits for reuse and when it is of another class;
    // either way a new one is made at the size of a row.
    if (!cell) {
        cell = MySpinTripsListTableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kCellIdentifier,
                                                             {sw(), tableView.frame().size.height / 2});
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the list leaves the cell unfilled instead of reading past the end.
    if (row < myTripsDataArray_.size()) cell->fillWithTrip(myspin_trips_list_detail::trip(*myTripsDataArray_[row]));
    return cell;
}

void MySpinMyTripsListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Unsigned, so a negative row becomes a huge number and the one comparison below turns it away
    // too.
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto* nav = navigationController();
    if (row >= myTripsDataArray_.size() || !nav) return;
    auto detail = createWithRemoteScreenSize<MySpinMyTripDetailViewController>(remoteScreeSize());
    // Set before the push, because the detail screen reads the trip while its view loads. It gets
    // a dictionary unpacked anew from the store's data, not the one the cell was filled with.
    detail->setUserDic(myspin_trips_list_detail::trip(*myTripsDataArray_[row]));
    nav->pushViewController(detail, true);
}
