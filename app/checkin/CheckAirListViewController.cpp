/*
 * Lists the journeys of a reply as table rows and leads from each row to the seat map or to the
 * seat information. Appearing asks for the list only while needRequest_ is set; the reply replaces
 * the rows and reloads the table. A tap on an open journey stores the parameters it sends, since
 * the seat-map reply is later read together with them. Both ways out of the list set needRequest_
 * again just before the push, so coming back refreshes the rows.
 */
#include "app/checkin/CheckAirListViewController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/CheckInSelectSeatController.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(CheckAirListViewController, [](auto& c) {
    using S = CheckAirListViewController;
    c.property("requestJourneyPara", &S::requestJourneyPara, &S::setRequestJourneyPara);
    c.property("needRequest", &S::needRequest, &S::setNeedRequest);
})

namespace check_air_list_detail {

// Each name serves twice, as the key in the reply and as the key set on TravelInfo, so a name
// added here must exist under the same spelling in both.
constexpr const char* kKeys[] = {"airline",      "airlineName", "coupon", "deptCityName", "deptCode",      "destCityName",
                                 "destCode",     "flightDate",  "fltno",  "passengerName", "tkStatus",     "tktNo"};
// Tags by which a reused cell finds its views again. They start at 1 because 0 is the tag a view
// has by default.
constexpr long kFlightTag = 1, kAirlineTag = 2, kDeptTag = 3, kDestTag = 4, kButtonTag = 5;

double F(double s) { return ZelScreenMetrics::fontSize320(s); }

using reply_values::text;

}  // namespace check_air_list_detail

void CheckAirListViewController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    auto me = self<CheckAirListViewController>();
    setTitle("办理乘机手续");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &CheckAirListViewController::navBackButtonClicked)));
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    // The table gets weak references: the screen holds the table, so a strong one back would keep
    // both alive.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    // An empty footer keeps a plain table from drawing separators for blank rows below the last
    // journey.
    tableView_->setTableFooterView(ui::View::createWithFrame(cg::RectZero));
    view()->addSubview(tableView_);
}

void CheckAirListViewController::viewWillAppear(bool animated) {
    CheckinScreen::viewWillAppear(animated);
    getCheckJourney();
}

void CheckAirListViewController::getCheckJourney() {
    // The flag starts out false, so whoever opens the screen must set needRequest for the first
    // list to be asked for.
    if (!needRequest_) return;
    // Cleared before sending, so appearing again while the request is under way sends no second
    // one. A refused reply does not set it again.
    needRequest_ = false;
    send(checkinCalls::kJourneys, requestJourneyPara_.isDictionary() ? requestJourneyPara_ : ns::Value::emptyDictionary());
}

void CheckAirListViewController::replyArrived(long api, const ns::Value& reply) {
    if (api == checkinCalls::kJourneys) getCheckJourneySuccess(reply);
    if (api == checkinCalls::kSeatMap) getCheckSeatMapSuccess(reply);
}

void CheckAirListViewController::getCheckJourneySuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        // The rows shown stay: a refusal says nothing of the traveller's trips.
        checkinCalls::alert(std::nullopt, r.message("获取值机行程失败，请稍后再试"), "确定");
        return;
    }
    // The new list is built aside and then swapped in whole. A successful reply without an array
    // of journeys therefore empties the table, unlike a refusal.
    std::vector<std::shared_ptr<TravelInfo>> list;
    const ns::Value& journeys = r.success()["s2cCheckinTravelInfo"];
    if (journeys.isArray())
        for (const auto& j : journeys.asArray()) {
            if (!j.isDictionary()) continue;
            auto t = TravelInfo::create();
            // Absent values are skipped, which leaves the property as create() made it.
            for (const char* key : check_air_list_detail::kKeys)
                if (!j[key].isNil()) t->setValueForKey(key, j[key]);
            list.push_back(t);
        }
    airListrray_ = std::move(list);
    tableView_->reloadData();
}

// Gives null for a row outside the list. A tap can arrive after a shorter list has replaced the
// one it was drawn from: row 4 of a list that now has 3 journeys yields null, and the callers then
// do nothing.
std::shared_ptr<TravelInfo> CheckAirListViewController::journeyAt(long row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= airListrray_.size()) return nullptr;
    return airListrray_[static_cast<std::size_t>(row)];
}

// Journey values that are nil are left out of the request rather than sent empty; "resource" is
// the one key that is always present.
ns::Value CheckAirListViewController::seatMapParams(const TravelInfo& j) {
    ns::Value p = ns::Value::emptyDictionary();
    auto put = [&p](const char* key, const ns::Value& v) {
        if (!v.isNil()) p.set(key, v);
    };
    put("tktNo", j.tktNo());
    put("coupon", j.coupon());
    put("fltno", j.fltno());
    put("flightDate", j.flightDate());
    put("deptCode", j.deptCode());
    put("destCode", j.destCode());
    p.set("resource", "0");
    return p;
}

PassengerInfoPtr CheckAirListViewController::passengerOf(const TravelInfo& j) {
    auto p = PassengerInfo::create();
    p->flightNum = PassengerInfo::text(j.fltno());
    // Set to an empty string rather than left unset, as none of the keys read from the reply
    // supplies it.
    p->clazz = std::string();
    p->flightDate = PassengerInfo::text(j.flightDate());
    p->passengerName = PassengerInfo::text(j.passengerName());
    p->deptCode = PassengerInfo::text(j.deptCode());
    p->destCode = PassengerInfo::text(j.destCode());
    p->tktNum = PassengerInfo::text(j.tktNo());
    p->coupon = PassengerInfo::text(j.coupon());
    p->tktStatus = PassengerInfo::text(j.tkStatus());
    return p;
}

void CheckAirListViewController::getCheckSeatMap(const std::shared_ptr<TravelInfo>& journey) {
    if (!journey) return;
    // Kept until the reply comes, because getCheckSeatMapSuccess hands these parameters to
    // seatMapOf along with the reply.
    mapAsked_ = seatMapParams(*journey);
    send(checkinCalls::kSeatMap, *mapAsked_);
}

// Reads the sender's tag as a row number, as showSeatInfo does. The buttons inside the rows do not
// fit this: they all carry kButtonTag and capture their row instead.
void CheckAirListViewController::infoViewTapped(ui::Button& sender) { getCheckSeatMap(journeyAt(sender.tag())); }

void CheckAirListViewController::showSeatInfo(ui::Button& sender) {
    auto journey = journeyAt(sender.tag());
    if (!journey) return;
    auto info = FunctionProxy::makeScreen("CheckinResultSeatInfoViewController");
    if (!info) return;
    info->setValueForKey("passengerInfo", ns::Value(std::static_pointer_cast<ns::Object>(passengerOf(*journey))));
    // Set only once the screen has been made, so a failed attempt causes no needless new request.
    needRequest_ = true;
    push(info);
}

void CheckAirListViewController::getCheckSeatMapSuccess(const ns::Value& reply) {
    if (!mapAsked_) return;  // a map nobody asked for is of no trip of this list
    const auto map = checkinCalls::seatMapOf(reply, *mapAsked_, "获取座位图失败");
    if (!map) return;
    auto seat = CheckInSelectSeatController::create();
    seat->setSeatData(*map);
    // The map holds this as a boolean while the seat screen takes it as the text "1" or "0".
    seat->setShowOverLay((*map)["showOverLay"].boolValue() ? "1" : "0");
    // A check-in or cancellation there changes the list: it asks again on return.
    needRequest_ = true;
    push(seat);
}

long CheckAirListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(airListrray_.size());
}

std::optional<double> CheckAirListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Screens shorter than 667 points get a fixed 100; the others scale with the width, so a width
    // of 375 gives 100 * 375 / 320 = 117.1875.
    return ZelScreenMetrics::screenHeight() < 667 ? 100.0 : 100 * ZelScreenMetrics::screenWidth() / 320;
}

ui::TableViewCellPtr CheckAirListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    using namespace check_air_list_detail;
    namespace v = checkinViews;
    auto cell = table.dequeueReusableCellWithIdentifier("airport");
    // The fixed parts are built once per cell; everything that depends on the journey is set
    // below, for new and reused cells alike.
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "airport");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clearColor());
        auto* c = cell->contentView().get();
        auto add = [c](ui::LabelPtr l, long tag) {
            l->setTag(tag);
            c->addSubview(l);
            return l;
        };
        add(v::label(AdaptiveRectMake(15, 8, 200, 20), F(16), "#53ab3a"), kFlightTag);
        add(v::label(AdaptiveRectMake(15, 30, 220, 18), F(13), "#7a7f83"), kAirlineTag);
        // The route starts under the flight number and ends short of the button.
        auto dept = add(v::label(AdaptiveRectMake(15, 52, 95, 40), F(15), "#7a7f83"), kDeptTag);
        dept->setNumberOfLines(2);
        auto dest = add(v::label(AdaptiveRectMake(146, 52, 94, 40), F(15), "#7a7f83"), kDestTag);
        dest->setNumberOfLines(2);
        auto line = ui::ImageView::createWithFrame(AdaptiveRectMake(112, 66, 30, 12));
        line->setImage(ui::Image::imageNamed("check_list_line.png"));
        c->addSubview(line);
        // This first button has no title or action. It only fixes the place, which the code below
        // reads back when it puts the real button there.
        auto button = std::make_shared<RoundRectTitleButton>();
        button->initWithFrame(AdaptiveRectMake(240, 35, 75, 33));
        button->setTag(kButtonTag);
        c->addSubview(button);
    }
    auto journey = journeyAt(path.row);
    if (!journey) return cell;
    auto* c = cell->contentView().get();
    auto labelAt = [c](long tag) { return std::dynamic_pointer_cast<ui::Label>(c->viewWithTag(tag)); };
    labelAt(kFlightTag)->setText(text(journey->fltno()));
    labelAt(kAirlineTag)->setText(text(journey->airlineName()) + "  " + text(journey->flightDate()));
    // A code the local airport data does not know shows as blank, not as the bare code.
    labelAt(kDeptTag)->setText(LocalDataManager::getAirportNameByCode(text(journey->deptCode())).value_or(""));
    labelAt(kDestTag)->setText(LocalDataManager::getAirportNameByCode(text(journey->destCode())).value_or(""));
    // A reused row is rebuilt, never given a second action.
    auto old = std::dynamic_pointer_cast<RoundRectTitleButton>(c->viewWithTag(kButtonTag));
    // Each new button inherits the frame of the one it replaces. The old one must go before the
    // new one is added, or two views would answer to kButtonTag.
    const cg::Rect frame = old->frame();
    old->removeFromSuperview();
    auto button = std::make_shared<RoundRectTitleButton>();
    button->initWithFrame(frame);
    button->setTag(kButtonTag);
    auto me = self<CheckAirListViewController>();
    // Only a string that is exactly "OPEN FOR USE" counts as open; a missing status or any other
    // spelling gives "座位信息".
    const bool open = text(journey->tkStatus()) == "OPEN FOR USE" && journey->tkStatus().isString();
    button->setTitle(std::string(open ? "选座" : "座位信息"), ui::ControlStateNormal);
    std::weak_ptr<CheckAirListViewController> weak = me;
    const long row = path.row;
    // The action holds the screen weakly, since the screen owns the table and so the button. The
    // row is looked up again at the tap, while "open" stays as it was when the row was filled, so
    // that the action matches the title shown.
    zelAddAction(*button, [weak, row, open](ui::Control&) {
        auto s = weak.lock();
        if (!s) return;
        auto j = s->journeyAt(row);
        if (!j) return;
        if (open)
            s->getCheckSeatMap(j);
        else if (auto info = FunctionProxy::makeScreen("CheckinResultSeatInfoViewController")) {
            info->setValueForKey("passengerInfo", ns::Value(std::static_pointer_cast<ns::Object>(passengerOf(*j))));
            s->needRequest_ = true;
            s->push(info);
        }
    });
    c->addSubview(button);
    return cell;
}
