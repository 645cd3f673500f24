/*
 * Shows the seat and boarding pass of one passenger and lets the user change the seat or cancel
 * it. Input from the router, a push or a message fills one shared PassengerInfo, which then
 * supplies the parameters of each request. The seat-info reply updates that record, chooses the
 * table's sections, stores the code image and sets the screen brightness. Changing and cancelling
 * happen on pushed screens; on return viewWillAppear fetches the seat info again. The location is
 * gathered in the background, because the cancel page's address carries it.
 */
#include "app/checkin/CheckinResultSeatInfoViewController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "app/checkin/BoardCardViewController.h"
#include "app/checkin/CancelCheckinWebViewController.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/NewMessage.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Device.h"
#include "ns/Dispatch.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(CheckResultSeatInfoTableViewCell)

ZEL_DEFINE_CLASS(CheckinResultSeatInfoViewController, [](auto& c) {
    using S = CheckinResultSeatInfoViewController;
    // Registering these by name lets a screen that was made from its class name receive its input
    // by key, the way getCheckSeatMapSuccess feeds the seat screen.
    c.property("passengerInfo", &S::passengerInfo, &S::setPassengerInfo);
    c.property("notificationData", &S::notificationData, &S::setNotificationData);
    c.property("summaryMessageData", &S::summaryMessageData, &S::setSummaryMessageData);
})

namespace seat_info_detail {

// Lengths of the 375-point design.
double L(double v) { return ZelScreenMetrics::length375(v); }
constexpr const char* kGreen = "#53ab3a";
constexpr const char* kGrey = "cbcaca";

// No background is set here. setAble paints it, so each button made here needs that call before it
// is shown.
ui::ButtonPtr actionButton(const cg::Rect& frame, const std::string& title, ZelAction action) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(15)));
    b->layer()->setCornerRadius(3);
    zelAddAction(*b, std::move(action));
    return b;
}

void setAble(ui::Button& b, bool enabled) {
    b.setEnabled(enabled);
    b.setBackgroundColor(qorinColor::hexColor(enabled ? kGreen : kGrey));
}

// Returns a cell with an empty content view, whether new or recycled. Callers therefore add all
// their subviews on each call and need no tags to find old ones.
ui::TableViewCellPtr plainCell(ui::TableView& table, const std::string& id) {
    auto cell = table.dequeueReusableCellWithIdentifier(id);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, id);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clearColor());
    }
    // The loop runs over a copy of the subview list, since removing a view changes the list it is
    // in.
    for (const auto& v : std::vector<ui::ViewPtr>(cell->contentView()->subviews())) v->removeFromSuperview();
    return cell;
}

// Overwrites a field only if the reply has the key. A reply without "deptCode", for instance,
// leaves the departure code that came with the input, which later requests still need.
void put(PassengerInfo& p, PassengerInfo::Text PassengerInfo::*field, const ns::Value& from, const char* key) {
    if (from.contains(key)) p.*field = PassengerInfo::text(from[key]);
}

}  // namespace seat_info_detail

// Lays out the fixed parts of the passenger row in the 375-point design. The frequent-flyer line
// runs from 108 to 138, inside the 150-high row used when there is a card; without one the row is
// 105 high and passengerCell hides that line.
void CheckResultSeatInfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using seat_info_detail::L;
    namespace v = checkinViews;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    const double f = ZelScreenMetrics::fontSize375(15);
    airlineIconImage = ui::ImageView::createWithFrame({L(15), L(15), L(25), L(25)});
    contentView()->addSubview(airlineIconImage);
    airlineNameLabel = v::label({L(48), L(15), L(300), L(25)}, f, "484848");
    contentView()->addSubview(airlineNameLabel);
    contentView()->addSubview(v::line({L(15), L(54), L(345), 0.5}, "dadada"));
    contentView()->addSubview(v::label({L(15), L(66), L(60), L(30)}, f, "9f9f9f", "姓名"));
    nameLabel = v::label({L(75), L(66), L(120), L(30)}, f, "484848");
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(v::label({L(200), L(66), L(60), L(30)}, f, "9f9f9f", "座位号"));
    seatNumLabel = v::label({L(262), L(66), L(100), L(30)}, f, "484848");
    contentView()->addSubview(seatNumLabel);
    // This caption is kept as a member, unlike those for name and seat, because it must be hidden
    // together with its value.
    ffpTitleLabel = v::label({L(15), L(108), L(60), L(30)}, f, "9f9f9f", "常客卡");
    contentView()->addSubview(ffpTitleLabel);
    ffpLabel = v::label({L(75), L(108), L(285), L(30)}, f, "484848");
    contentView()->addSubview(ffpLabel);
}

// The notification centre holds the blocks until their tokens are removed, so they are taken out
// here. A running location search is ended as well.
CheckinResultSeatInfoViewController::~CheckinResultSeatInfoViewController() {
    for (const auto& token : observers_) ns::NotificationCenter::defaultCenter()->removeObserver(token);
    if (locationManager_) locationManager_->stopUpdatingLocation();
}

// Creates the record on first use, so the input setters work in any order and the requests never
// meet a null record.
PassengerInfo& CheckinResultSeatInfoViewController::record() {
    if (!passengerInfo_) passengerInfo_ = PassengerInfo::create();
    return *passengerInfo_;
}

// Ticket and flight number have other names in the input than in the record: "tktNo" goes to
// tktNum and "flightNo" to flightNum.
void CheckinResultSeatInfoViewController::setInputData(const ns::Value& input) {
    auto& p = record();
    p.takeKey("tktNum", input, "tktNo");
    p.takeKey("destCode", input, "destCode");
    p.takeKey("deptCode", input, "deptCode");
    p.takeKey("coupon", input, "coupon");
    p.takeKey("flightDate", input, "flightDate");
    p.takeKey("flightNum", input, "flightNo");
}

void CheckinResultSeatInfoViewController::setNotificationData(const ns::Value& params) {
    setInputData(params);
    record().takeKey("paSeatNum", params, "seatNo");
}

// An object of another type is ignored. Otherwise all seven fields are replaced, and the coupon is
// turned into text because the record and the requests hold it that way.
void CheckinResultSeatInfoViewController::setSummaryMessageData(const ns::ObjectPtr& object) {
    auto message = std::dynamic_pointer_cast<NewMessage>(object);
    if (!message) return;
    auto& p = record();
    p.tktNum = message->ticketNo;
    p.destCode = message->endCode;
    p.deptCode = message->startCode;
    p.coupon = std::to_string(message->coupon);
    p.flightDate = message->flightDate;
    p.flightNum = message->flightNo;
    p.passengerName = message->passengerName;
}

void CheckinResultSeatInfoViewController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    auto me = self<CheckinResultSeatInfoViewController>();
    setTitle("座位信息");
    // The user's brightness has to be read before the seat info arrives, as a supported pass
    // changes it. This saved value is what every later restore uses.
    brightness_ = ui::Screen::mainScreen()->brightness();
    tableView_ = checkinViews::clearTable(ZelExtend::clientRect(*this), me);
    getSeatInfo();
    std::weak_ptr<CheckinResultSeatInfoViewController> weak = me;
    // Asking for the location is put off until the main queue runs next, after loading is done.
    // The weak pointer keeps the queued block from holding the screen alive.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto s = weak.lock()) s->getCurrentLocation();
    });
    auto center = ns::NotificationCenter::defaultCenter();
    // Coming back to the app asks for the position again, so a permission granted in the settings
    // takes effect without reopening the screen.
    observers_.push_back(center->addObserverForName(ui::kApplicationDidBecomeActiveNotification, nullptr,
                                                    [weak](const ns::Notification&) {
                                                        if (auto s = weak.lock()) s->getCurrentLocation();
                                                    }));
    observers_.push_back(center->addObserverForName(ui::kApplicationWillResignActiveNotification, nullptr,
                                                    [weak](const ns::Notification&) {
                                                        if (auto s = weak.lock()) s->willResignActive();
                                                    }));
}

void CheckinResultSeatInfoViewController::viewWillAppear(bool animated) {
    CheckinScreen::viewWillAppear(animated);
    // The flag is set only when the seat map or the cancel page is pushed, so the first appearance
    // and a return from the guide or the pass do not fetch again.
    if (refreshOnReturn_) {
        refreshOnReturn_ = false;
        // The cast succeeds only for the cancel page. After the seat map it gives null and the
        // pass is kept until the new reply replaces it.
        auto page = std::dynamic_pointer_cast<CancelCheckinWebViewController>(changer_.lock());
        changer_.reset();
        // A cancelled check-in is cleared from the screen and the storage at once, without waiting
        // for the reply to the request that follows.
        if (page && page->cancelled()) dropPass();
        getSeatInfo();
    }
    // viewWillDisappear put the user's brightness back, so a pass that is still shown needs it
    // raised again.
    applyBrightness();
}

// Removes the stored code and record of the pass and puts the page into its cancelled state. The
// image name is built from the same four values as when getSeatInfoSuccess saved it, so it must be
// computed while the record still holds them.
void CheckinResultSeatInfoViewController::dropPass() {
    auto& p = record();
    // Nothing of the pass outlives its check-in: its code, the code's entry in the index, its record.
    QRImageManager::create()->removeImageNamed(
        QRImageManager::imageName(LocalDataManager::getSID().value_or(""), PassengerInfo::plain(p.flightDate),
                                  PassengerInfo::plain(p.flightNum), PassengerInfo::plain(p.coupon)));
    if (auto key = BoardCardViewController::recordKey(ns::Value::dictionary({{"flightNo", PassengerInfo::plain(p.flightNum)}}))) {
        auto defaults = ns::UserDefaults::standardUserDefaults();
        // The record is kept by flight: only this ticket's goes.
        if (p.tktNum && PassengerInfo::text(defaults->objectForKey(*key)["tktNo"]) == p.tktNum) {
            defaults->removeObjectForKey(*key);
            defaults->synchronize();
        }
    }
    boardingPassImage_.reset();
    boardingPass_.reset();
    // This status isn't "CHECKED IN", so buttonsEnabled goes by the two flags, and with both set
    // to 0 below the change and cancel buttons are grey.
    p.tktStatus = std::string("OPEN FOR USE");
    p.paSeatNum.reset();
    isAllowedModifySeat_ = isAllowedCancel_ = 0;
    reasonOfNotAllowedModify_ = reasonOfNotAllowedCancel_ = "已取消值机";
    // The sections for code and guide must go before the reload, as the table would otherwise ask
    // for rows of a pass that was just dropped.
    arySection_ = {kPassenger};
    tableView_->reloadData();
}

void CheckinResultSeatInfoViewController::viewWillDisappear(bool animated) {
    CheckinScreen::viewWillDisappear(animated);
    ui::Screen::mainScreen()->setBrightness(brightness_);
}

// Gives the user's brightness back as soon as the app loses the foreground, so it does not stay
// raised in other apps.
void CheckinResultSeatInfoViewController::willResignActive() { ui::Screen::mainScreen()->setBrightness(brightness_); }

// Raises the brightness while a supported pass is there, so the code is easier to scan, and
// otherwise returns to the saved value. It can be called repeatedly, since brightness_ itself is
// not changed.
void CheckinResultSeatInfoViewController::applyBrightness() {
    const bool pass = boardingPass_ && boardingPass_->isSupport == 1;
    ui::Screen::mainScreen()->setBrightness(pass ? kPassBrightness : brightness_);
}

ns::Value CheckinResultSeatInfoViewController::seatInfoParams(const PassengerInfo& p) {
    ns::Value params = ns::Value::emptyDictionary();
    const std::pair<const char*, const PassengerInfo::Text*> fields[] = {
        {"tktNum", &p.tktNum},       {"coupon", &p.coupon},     {"flightNo", &p.flightNum},
        {"flightDate", &p.flightDate}, {"deptCode", &p.deptCode}, {"destCode", &p.destCode},
        {"passengerName", &p.passengerName}};
    // Each pair points at an optional of the record. Fields without a value are left out of the
    // request instead of being sent empty.
    for (const auto& [key, value] : fields)
        if (*value) params.set(key, **value);
    return params;
}

// Sends the same trip as seatInfoParams but under the names of the seat-map request: "tktNo" for
// the ticket and "fltno" for the flight. The passenger's name is not part of it. The reply handler
// builds these parameters again to check the map against them.
ns::Value CheckinResultSeatInfoViewController::seatMapParams(const PassengerInfo& p) {
    ns::Value params = ns::Value::emptyDictionary();
    const std::pair<const char*, const PassengerInfo::Text*> fields[] = {
        {"tktNo", &p.tktNum},          {"coupon", &p.coupon},     {"fltno", &p.flightNum},
        {"flightDate", &p.flightDate}, {"deptCode", &p.deptCode}, {"destCode", &p.destCode}};
    for (const auto& [key, value] : fields)
        if (*value) params.set(key, **value);
    params.set("resource", "2");
    return params;
}

void CheckinResultSeatInfoViewController::getSeatInfo() { send(checkinCalls::kSeatInfo, seatInfoParams(record())); }

void CheckinResultSeatInfoViewController::getCheckSeatMap() { send(checkinCalls::kSeatMap, seatMapParams(record())); }

void CheckinResultSeatInfoViewController::replyArrived(long api, const ns::Value& reply) {
    if (api == checkinCalls::kSeatMap)
        getCheckSeatMapSuccess(reply);
    else if (api == checkinCalls::kSeatInfo)
        getSeatInfoSuccess(reply);
}

// Takes over the seat info in a fixed order: failures first, then the record, the pass, the
// permissions, the sections and at last the reload. The image name depends on record fields
// updated earlier in the method.
void CheckinResultSeatInfoViewController::getSeatInfoSuccess(const ns::Value& reply) {
    using namespace checkinCalls;
    using seat_info_detail::put;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        // This alert has no delegate, so closing it leaves the screen open with the data it had.
        alert(std::nullopt, r.message("获取座位信息失败，请稍后再试"), "确定");
        return;
    }
    const ns::Value& D = r.success();
    if (code(D["errCode"], 0) != 0) {
        auto a = alert(std::string("获取座位信息失败"), text(D["errMsg"]), "确定",
                       std::weak_ptr<ui::AlertViewDelegate>(self<CheckinResultSeatInfoViewController>()));
        // The tag makes alertViewClickedButtonAtIndex leave the screen once this alert is closed,
        // unlike the failure above.
        if (a) a->setTag(kSeatInfoFailedTag);
        return;
    }
    // Trip fields are read from the travel part and personal ones from the passenger part. The
    // flight number is called "fltno" here, as in the seat-map request.
    const ns::Value &T = D["checkinTravelInfo"], &P = D["passengerInfo"], &B = D["boardingPass"];
    auto& p = record();
    put(p, &PassengerInfo::flightNum, T, "fltno");
    put(p, &PassengerInfo::passengerName, P, "passengerName");
    put(p, &PassengerInfo::tktNum, P, "tktNum");
    put(p, &PassengerInfo::coupon, P, "coupon");
    put(p, &PassengerInfo::paSeatNum, P, "paSeatNum");
    put(p, &PassengerInfo::ffpNum, P, "ffpNum");
    put(p, &PassengerInfo::ffpType, P, "ffpType");
    put(p, &PassengerInfo::deptCode, T, "deptCode");
    put(p, &PassengerInfo::destCode, T, "destCode");
    put(p, &PassengerInfo::flightDate, T, "flightDate");
    boardingPass_ = BoardingPassModel::createWithOffer(B, true);
    // The reply arrives after viewWillAppear has run, so the brightness has to be set again for
    // the new pass.
    applyBrightness();
    isAllowedModifySeat_ = integer(D["isAllowedModifySeat"]);
    cancelCheckinUrl_ = text(D["pwUrl"]);
    reasonOfNotAllowedModify_ = text(D["reasonOfNotAllowedModify"]);
    isAllowedCancel_ = integer(D["isAllowedCancel"]);
    reasonOfNotAllowedCancel_ = text(D["reasonOfNotAllowedCancel"]);
    // Clearing the old image first makes sure that a reply without a pass, or with bytes that give
    // no image, never leaves the previous code on the page.
    boardingPassImage_.reset();
    if (boardingPass_->isSupport != 0) {
        arySection_ = {kPassenger, kQRCode, kGuide};
        boardingPassImage_ = imageFromBytes(B["bdPassCode"]["buf"]);
        // Only a decoded image is stored. Its name comes from account, flight date, flight number
        // and coupon, the same parts dropPass uses to find and remove it.
        if (boardingPassImage_)
            QRImageManager::create()->saveQRImage(
                boardingPassImage_,
                QRImageManager::imageName(LocalDataManager::getSID().value_or(""), PassengerInfo::plain(p.flightDate),
                                          PassengerInfo::plain(p.flightNum), PassengerInfo::plain(p.coupon)));
    } else {
        // Without a supported pass one section with the server's title and explanation takes the
        // place of code and guide.
        arySection_ = {kPassenger, kNoPass};
    }
    tableView_->reloadData();
}

// Opens the seat map for this ticket. If no usable map or no seat screen results, nothing is
// pushed and the return flag stays unset.
void CheckinResultSeatInfoViewController::getCheckSeatMapSuccess(const ns::Value& reply) {
    using namespace checkinCalls;
    const auto map = seatMapOf(reply, seatMapParams(record()), "修改选座失败", kOtherTicketText);
    if (!map) return;
    // A map of another ticket would change that ticket's seat.
    const auto mapTicket = PassengerInfo::text((*map)["passengerInfo"]["tktNum"]);
    // A map that names no ticket is refused like one that names a different ticket, and so is any
    // map when the record itself has no ticket.
    if (!mapTicket || mapTicket != record().tktNum) {
        alert(std::string("修改选座失败"), std::string(kOtherTicketText), "确定");
        return;
    }
    auto seat = FunctionProxy::makeScreen("CheckInSelectSeatController");
    if (!seat) return;
    seat->setValueForKey("seatData", *map);
    seat->setValueForKey("resource", ns::Value("2"));
    // Remembering the screen and setting the flag before the push makes viewWillAppear load the
    // seat info again on return, when the seat may have changed.
    changer_ = seat;
    refreshOnReturn_ = true;
    push(seat);
}

// "CHECKED IN" enables both buttons whatever the flags say, and an empty status disables both.
// With no status or any other text each flag decides for its own button: no status, 1 for change
// and 0 for cancel give true and false.
std::pair<bool, bool> CheckinResultSeatInfoViewController::buttonsEnabled(const PassengerInfo::Text& tktStatus,
                                                                          long allowedModify, long allowedCancel) {
    if (tktStatus && *tktStatus == "CHECKED IN") return {true, true};
    if (tktStatus && tktStatus->empty()) return {false, false};
    return {allowedModify == 1, allowedCancel == 1};
}

// The button can be enabled by the ticket status alone while the flag is 0. In that case the tap
// shows the server's reason instead of loading the map.
void CheckinResultSeatInfoViewController::changeSeat() {
    if (isAllowedModifySeat_ != 0)
        getCheckSeatMap();
    else
        checkinCalls::alert(std::string("选座"), reasonOfNotAllowedModify_, "确定");
}

// Opens the cancel page only after three checks in turn: the server allows it, location services
// are on, and the app has not been denied them. The first failing check shows its own alert and
// ends the attempt.
void CheckinResultSeatInfoViewController::cancelButton() {
    using checkinCalls::alert;
    auto me = std::weak_ptr<ui::AlertViewDelegate>(self<CheckinResultSeatInfoViewController>());
    if (isAllowedCancel_ != 1) {
        alert(std::string("取消值机"), reasonOfNotAllowedCancel_, "确定");
        return;
    }
    if (!cl::LocationManager::locationServicesEnabled()) {
        auto a = alert(std::string("开启定位请求"),
                       std::string("云翼行记需要使用您的地理定位以提供最佳解决方案，请点击“设置”开启"), "取消", me, {"设置"});
        if (a) a->setTag(kLocationAlertTag);
        return;
    }
    // Only a denial stops the user. If the permission is still undecided the page opens, and its
    // address simply lacks the position when none is known.
    if (cl::LocationManager::authorizationStatus() == cl::AuthorizationStatus::Denied) {
        auto a = alert(std::string("位置信息请求"),
                       std::string("您关闭了对云翼行记的位置信息授权，为给您提供最佳解决方案，请点击“设置”开启"), "取消", me,
                       {"设置"});
        if (a) a->setTag(kLocationAlertTag);
        return;
    }
    auto page = CommonWebview::createWithUrl<CancelCheckinWebViewController>(
        cancelAddress(cancelCheckinUrl_, airportlocation_), "取消选座");
    changer_ = page;
    // Has the seat info fetched on return, when changer_ also tells whether the user really
    // cancelled.
    refreshOnReturn_ = true;
    push(page);
}

// Latitude and longitude both 0 count as no position and leave the address as it is. Otherwise
// 31.2 and 121.5 append "&Y=31.200000&X=121.500000". The leading "&" means the address must
// already have a query. The longest valid pair, "&Y=-90.000000&X=-180.000000", takes 27 characters
// and fits the buffer.
std::string CheckinResultSeatInfoViewController::cancelAddress(const std::string& url, const cl::LocationCoordinate2D& at) {
    if (at.latitude == 0 && at.longitude == 0) return url;
    char position[80];
    std::snprintf(position, sizeof position, "&Y=%f&X=%f", at.latitude, at.longitude);
    return url + position;
}

void CheckinResultSeatInfoViewController::openSettings() {
    auto app = ui::Application::sharedApplication();
    // The address that opens an app's own settings exists from iOS 8 on, so earlier systems are
    // sent to the location page of the system settings.
    if (ns::Device::compareVersions(ns::Device::current()->systemVersion(), "8.0") < 0) {
        app->openURL("prefs:root=LOCATION_SERVICES");
    } else if (app->canOpenURL(ui::kApplicationOpenSettingsURLString)) {
        app->openURL(ui::kApplicationOpenSettingsURLString);
    }
}

void CheckinResultSeatInfoViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // The failure alert has a single button, so the index does not matter: closing it goes back to
    // the previous screen.
    if (alert.tag() == kSeatInfoFailedTag) {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    } else if (alert.tag() == kLocationAlertTag && index == 1) {
        openSettings();
    }
}

void CheckinResultSeatInfoViewController::showGuide() {
    push(CommonWebview::createWithUrl<ActivitiesWebViewController>(boardingPass_ ? boardingPass_->guideUrl.value_or("") : "",
                                                                   "使用说明"));
}

// No journey data is handed over, only the ticket and coupon of the record, and both are set
// before the screen is pushed.
void CheckinResultSeatInfoViewController::addWallet() {
    auto pass = BoardCardViewController::createWithJourneyDataFromCheckinHistory(ns::Value());
    pass->setSourceType(2);
    pass->setTktNo(record().tktNum);
    pass->setCoupon(record().coupon);
    push(pass);
}

// Runs on loading and whenever the app becomes active. The previous manager is stopped before it
// is replaced, so no more than one search is running, and the delegate is set before the start so
// that it gets the first update.
void CheckinResultSeatInfoViewController::getCurrentLocation() {
    if (locationManager_) locationManager_->stopUpdatingLocation();
    locationManager_ = cl::LocationManager::create();
    locationManager_->setDelegate(self<CheckinResultSeatInfoViewController>());
    locationManager_->setDesiredAccuracy(cl::kLocationAccuracyBest);
    locationManager_->setDistanceFilter(100);
    locationManager_->requestWhenInUseAuthorization();
    locationManager_->startUpdatingLocation();
}

// One update is enough, so the search ends at once. The last location in the list is the newest;
// an empty list keeps the position known before.
void CheckinResultSeatInfoViewController::locationManagerDidUpdateLocations(cl::LocationManager& manager,
                                                                            const std::vector<cl::Location>& locations) {
    manager.stopUpdatingLocation();
    if (!locations.empty()) airportlocation_ = locations.back().coordinate();
}

// A failed search also ends and leaves the earlier position untouched, so cancelling still works
// with the old one or with none.
void CheckinResultSeatInfoViewController::locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Error&) {
    manager.stopUpdatingLocation();
}

// ---- table ----

std::optional<long> CheckinResultSeatInfoViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(arySection_.size());
}

long CheckinResultSeatInfoViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // The passenger section has a row for the details and one for the two buttons; the other
    // sections have a single row.
    return kindOf(section) == kPassenger ? 2 : 1;
}

// Gives both the row height and the label height in noPassCell, so width L(290), size 12 and
// wrapping by character must stay equal to that label's.
double CheckinResultSeatInfoViewController::noPassTextHeight() const {
    const std::string des = boardingPass_ ? boardingPass_->des.value_or("") : "";
    return checkinViews::textHeight(des, seat_info_detail::L(290), 12, 0, 1000, ui::LineBreakMode::ByCharWrapping);
}

std::optional<double> CheckinResultSeatInfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                           const ui::IndexPath& path) {
    using seat_info_detail::L;
    switch (kindOf(path.section)) {
        case kPassenger:
            // The button row is the button's 43 plus 15 above and below, 73 in all.
            if (path.row == 1) return L(73);
            // A passenger with a card needs the third text line and gets 150; without one the row
            // ends at 105.
            return L(passengerInfo_ && !PassengerInfo::blank(passengerInfo_->ffpNum) ? 150 : 105);
        case kGuide:
            return L(37);
        case kQRCode:
            return L(327);
        default:
            // The text starts at an unscaled 44 in noPassCell, so 52 leaves 8 points below it.
            return noPassTextHeight() + 52;
    }
}

std::optional<double> CheckinResultSeatInfoViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    if (kindOf(section) != kNoPass) return 0;
    // Only the no-pass section has a gap above it. On screens at least 667 high it grows with the
    // width, from 16 at 375 to about 17.7 at 414.
    return ZelScreenMetrics::screenHeight() >= 667 ? 16 * ZelScreenMetrics::screenWidth() / 375 : 16;
}

ui::ViewPtr CheckinResultSeatInfoViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    if (kindOf(section) != kNoPass) return nullptr;
    auto v = ui::View::create();
    v->setBackgroundColor(ui::Color::clearColor());
    return v;
}

ui::TableViewCellPtr CheckinResultSeatInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& path) {
    switch (kindOf(path.section)) {
        case kPassenger:
            return path.row == 0 ? passengerCell(table) : buttonCell(table);
        case kGuide:
            return guideCell(table);
        case kQRCode:
            return codeCell(table);
        default:
            return noPassCell(table);
    }
}

ui::TableViewCellPtr CheckinResultSeatInfoViewController::passengerCell(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<CheckResultSeatInfoTableViewCell>(
        table.dequeueReusableCellWithIdentifier("SeatInfoPassengerCell"));
    if (!cell)
        cell = CheckResultSeatInfoTableViewCell::createWithStyle<CheckResultSeatInfoTableViewCell>(
            ui::TableViewCellStyle::Default, "SeatInfoPassengerCell");
    const auto& p = record();
    // Name and icon are cleared first, because a recycled cell would otherwise keep the old
    // airline when the flight number is missing or too short.
    cell->airlineNameLabel->setText("");
    cell->airlineIconImage->setImage(nullptr);
    // The first two characters are taken as the airline code, hence the length check: "AB1234"
    // gives "AB" and the icon checkininfo_AB.png. An unknown airline still shows the flight
    // number, with no name before it.
    if (p.flightNum && p.flightNum->size() >= 2) {
        const std::string code = p.flightNum->substr(0, 2);
        auto airline = LocalDataManager::getAirlineByCodeOrName(code);
        cell->airlineNameLabel->setText((airline ? airline->name.value_or("") : std::string()) + "  " + *p.flightNum);
        cell->airlineIconImage->setImage(ui::Image::imageNamed("checkininfo_" + code + ".png"));
    }
    cell->nameLabel->setText(PassengerInfo::plain(p.passengerName));
    cell->seatNumLabel->setText(PassengerInfo::plain(p.paSeatNum));
    // The same test chooses the row height, so the card line is visible exactly when the row has
    // room for it.
    const bool card = !PassengerInfo::blank(p.ffpNum);
    cell->ffpLabel->setText(card ? PassengerInfo::plain(p.ffpType) + " " + *p.ffpNum : "");
    cell->ffpLabel->setHidden(!card);
    cell->ffpTitleLabel->setHidden(!card);
    return cell;
}

ui::TableViewCellPtr CheckinResultSeatInfoViewController::buttonCell(ui::TableView& table) {
    using namespace seat_info_detail;
    auto cell = plainCell(table, "SeatInfoButtonCell");
    cell->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<CheckinResultSeatInfoViewController>();
    cell->contentView()->addSubview(checkinViews::line({L(15), 0, L(345), 0.5}, "dadada"));
    // The buttons are made anew on each call, as plainCell has emptied the cell, and the members
    // refer to the latest pair. Two widths of 165 and a gap of 15 fill the 345 points under the
    // line.
    changeButton_ = actionButton({L(15), L(15), L(165), L(43)}, "调换座位", zelAction(me, &CheckinResultSeatInfoViewController::changeSeat));
    cancelButton_ = actionButton({L(195), L(15), L(165), L(43)}, "取消选座", zelAction(me, &CheckinResultSeatInfoViewController::cancelButton));
    const auto [change, cancel] = buttonsEnabled(record().tktStatus, isAllowedModifySeat_, isAllowedCancel_);
    setAble(*changeButton_, change);
    setAble(*cancelButton_, cancel);
    cell->contentView()->addSubview(changeButton_);
    cell->contentView()->addSubview(cancelButton_);
    return cell;
}

ui::TableViewCellPtr CheckinResultSeatInfoViewController::guideCell(ui::TableView& table) {
    using seat_info_detail::L;
    auto cell = seat_info_detail::plainCell(table, "SeatInfoGuideCell");
    auto label = checkinViews::label({L(15), 0, L(345), L(37)}, ZelScreenMetrics::fontSize375(13), "#419bff", "",
                                     ui::TextAlignment::Center);
    label->setNumberOfLines(0);
    // Without a description the label stays empty. The underline only makes the text look like a
    // link; the tap is handled by the row selection.
    if (boardingPass_ && boardingPass_->guideUrlDes) {
        ui::TextAttributes a;
        a.font = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(13));
        a.foregroundColor = qorinColor::hexColor("#419bff");
        a.underlineStyle = 1;
        label->setAttributedText(ui::AttributedString(*boardingPass_->guideUrlDes, a));
    }
    cell->contentView()->addSubview(label);
    return cell;
}

ui::TableViewCellPtr CheckinResultSeatInfoViewController::codeCell(ui::TableView& table) {
    using seat_info_detail::L;
    auto cell = seat_info_detail::plainCell(table, "SeatInfoCodeCell");
    auto panel = ui::ImageView::createWithFrame({L(15), L(10), L(345), L(310)});
    // The insets of 20 keep the edges and corners of the background unstretched while its middle
    // fills the panel.
    if (auto bg = ui::Image::imageNamed("passboard_bg")) panel->setImage(bg->resizableImageWithCapInsets({20, 20, 20, 20}));
    cell->contentView()->addSubview(panel);
    // Centres the code in the design width: (375 - 240) / 2 puts its left edge at 67.5.
    auto code = ui::ImageView::createWithFrame({(L(375) - L(240)) / 2, L(25), L(240), L(240)});
    code->setImage(boardingPassImage_);
    cell->contentView()->addSubview(code);
    cell->contentView()->addSubview(checkinViews::label({0, L(275), L(375), L(30)}, ZelScreenMetrics::fontSize375(14),
                                                        "484848", "点击二维码查看详情", ui::TextAlignment::Center));
    return cell;
}

ui::TableViewCellPtr CheckinResultSeatInfoViewController::noPassCell(ui::TableView& table) {
    using seat_info_detail::L;
    auto cell = seat_info_detail::plainCell(table, "SeatInfoNoPassCell");
    cell->setBackgroundColor(ui::Color::whiteColor());
    auto icon = ui::ImageView::createWithFrame({L(15), L(14), L(22), L(22)});
    icon->setImage(ui::Image::imageNamed("check_passbook_no"));
    cell->contentView()->addSubview(icon);
    cell->contentView()->addSubview(checkinViews::label({L(45), L(12), L(300), L(26)}, ZelScreenMetrics::fontSize375(15),
                                                        "484848", boardingPass_ ? boardingPass_->title.value_or("") : ""));
    // The 44 is unscaled like the 52 in the row height; changing only one of them would cut the
    // text or move it off its margin.
    auto des = checkinViews::label({L(45), 44, L(290), noPassTextHeight()}, 12, "#858585",
                                   boardingPass_ ? boardingPass_->des.value_or("") : "");
    des->setNumberOfLines(0);
    des->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    cell->contentView()->addSubview(des);
    return cell;
}

// Only the guide and the code react to a row tap. The passenger section has its own buttons, and
// the no-pass row offers nothing to open.
void CheckinResultSeatInfoViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    if (kindOf(path.section) == kGuide)
        showGuide();
    else if (kindOf(path.section) == kQRCode)
        addWallet();
}
