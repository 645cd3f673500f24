/*
 * Runs the live seat map: it gathers a seat and a frequent-flyer card for up to three travellers,
 * then checks them in or changes the first one's seat. The passenger list, the tab strip and the
 * map share one index, so whatever adds, removes or switches a traveller has to keep all three in
 * step. The confirm button leads through checkin, chargeTipOrCheckIn and askCharge to
 * checkinRequest, or to changeSeat. Replies come back through replyArrived, and an accepted one
 * ends in openResult.
 */
#include "app/checkin/CheckInSelectSeatController.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "ZelCore/Models/SeatSelectionModelPM.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/BoardingPassModel.h"
#include "app/checkin/CheckInAddUserInfoInputController.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinResultInfoViewController.h"
#include "app/ffp/SelectFfplistViewController.h"
#include "app/games/CheinAlertView.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

// These members are registered under string names, so code can set them by name, as this file does
// on other screens with setValueForKey. Renaming one here would not be caught by the compiler at
// such callers.
ZEL_DEFINE_CLASS(CheckInSelectSeatController, [](auto& c) {
    using S = CheckInSelectSeatController;
    c.property("seatData", &S::seatData, &S::setSeatData);
    c.property("showOverLay", &S::showOverLay, &S::setShowOverLay);
    c.property("resource", &S::resource, &S::setResource);
    c.property("authCodeSessionId", &S::authCodeSessionId, &S::setAuthCodeSessionId);
})

namespace select_seat_detail {

// Drops one leading "U" from a seat number: "U12A" becomes "12A", "12A" stays as it is, and an
// absent seat gives an empty string.
std::string withoutU(const std::optional<std::string>& seat) {
    std::string s = seat.value_or("");
    if (!s.empty() && s[0] == 'U') s.erase(0, 1);
    return s;
}

double S375(double v) { return ZelScreenMetrics::length375(v); }

// Scales with the width on screens at least 667 points high: a width of 375 gives 375 * 60 / 320,
// about 70 points. Lower screens keep 60.
double panelHeight() {
    return ZelScreenMetrics::screenHeight() >= 667 ? ZelScreenMetrics::screenWidth() * 60 / 320 : 60;
}

// A value appended to an address: escaped, so a typed "&" or "#" stays in it.
std::string escaped(const std::string& v) { return ns::percentEncode(v, {}, ns::kURLReservedCharacters); }

// A dictionary of the members that are present.
ns::Value presentOnly(std::initializer_list<std::pair<const char*, std::optional<std::string>>> members) {
    // Only absent members are left out. An empty string counts as present and is sent, which
    // matters for a seat that was chosen and then cleared.
    ns::Value out = ns::Value::emptyDictionary();
    for (const auto& [key, v] : members)
        if (v) out.set(key, *v);
    return out;
}

}  // namespace select_seat_detail

// A nil input leaves the earlier data, resource and model untouched.
void CheckInSelectSeatController::setInputData(const ns::Value& input) {
    if (input.isNil()) return;
    inputData_ = input;
    resource_ = "2";
    seatSelectionModel_ = SeatSelectionModelPM::createWithDic(input);
}

long CheckInSelectSeatController::chargeNum() const { return checkinCalls::integer(travelInfo_["chargeNum"]); }

// Builds the views first and fills them from seatData_ afterwards, so seatData_ has to be set
// before the view loads.
void CheckInSelectSeatController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    auto me = self<CheckInSelectSeatController>();
    setTitle("实时座位图");
    const cg::Rect r = ZelExtend::clientRect(*this);
    const double top = r.origin.y, width = r.size.width, height = r.size.height;
    const double W = ZelScreenMetrics::screenWidth();

    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &CheckInSelectSeatController::navBackButtonClicked)));
    // Without this permission addPeerButton_ and addPeerItem_ stay null, which is why
    // setButtonStates tests the button before using it.
    if (checkinCalls::integer(seatData_["isAllowedAddPeer"]) == 1) {
        auto holder = ui::View::createWithFrame({0, 0, 72, 44});
        addPeerButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
        addPeerButton_->setFrame({0, 0, 72, 44});
        addPeerButton_->setTitle(std::string("同行人选座"), ui::ControlStateNormal);
        addPeerButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        addPeerButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        zelAddAction(*addPeerButton_, zelAction(me, &CheckInSelectSeatController::addPeer));
        holder->addSubview(addPeerButton_);
        addPeerItem_ = ui::BarButtonItem::createWithCustomView(holder);
    }

    // The three strips stack to fixed offsets: 33 for the header, 33 + 46 = 79 for the tabs, 79 +
    // 50 = 129 for the info row. The map starts at 129, so a changed height has to be carried into
    // the later offsets.
    seatHeaderView_ = SeatHeaderView::createWithFrame({0, top, width, 33});
    view()->addSubview(seatHeaderView_);
    userTabView_ = UserTabView::createWithFrame({0, top + 33, width, 46});
    userTabView_->setDelegage(std::weak_ptr<UserTabViewDelegate>(me));
    view()->addSubview(userTabView_);
    editButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    editButton_->setFrame({W - 54, 1, 36, 44});
    editButton_->setImage(ui::Image::imageNamed("checki_nav_edit"), ui::ControlStateNormal);
    zelAddAction(*editButton_, zelAction(me, &CheckInSelectSeatController::toggleEdit));
    userTabView_->addSubview(editButton_);
    seatInfoView_ = SeatInfoView::createWithFrame({0, top + 79, width, 50});
    seatInfoView_->addTarget(zelAction(me, &CheckInSelectSeatController::openCardPicker));
    view()->addSubview(seatInfoView_);
    seatView_ = SelectSeatView::createWithFrame({0, top + 129, width, height - (top + 129)});
    // The map's callback holds the screen weakly. The screen owns the map, so a strong capture
    // would form a cycle.
    std::weak_ptr<CheckInSelectSeatController> weak = me;
    seatView_->setTarget([weak](const ns::Value& cell) {
        if (auto s = weak.lock()) s->seatClicked(cell);
    });
    view()->addSubview(seatView_);
    // Added after the map, which reaches down to the same bottom edge, so the translucent bar lies
    // over the map's last 70 points.
    auto bar = ui::View::createWithFrame({0, height - 70, width, 70});
    bar->setBackgroundColor(ui::Color::colorWithWhite(0, 0.2));
    checkInButton_ = std::make_shared<RoundRectTitleButton>();
    checkInButton_->initWithFrame(RoundRectTitleButton::defaultRectAtTop(16));
    checkInButton_->setTitle(std::string("确  定"), ui::ControlStateNormal);
    zelAddAction(*checkInButton_, zelAction(me, &CheckInSelectSeatController::checkin));
    bar->addSubview(checkInButton_);
    view()->addSubview(bar);

    // The seat data.
    travelInfo_ = seatData_["checkinTravelInfo"];
    passengerInfo_ = seatData_["passengerInfo"];
    seatTypeDic_ = seatData_["seatTypeDes"];
    // The list is rebuilt with the traveller as its first entry. Index 0 stays that traveller for
    // the life of the screen: it cannot be deleted, and changeSeat and the web page branch of
    // checkinRequest use only it.
    passengers_.clear();
    auto own = PassengerInfo::create();
    own->takeKeys(passengerInfo_, {"tktNum", "passengerName", "coupon", "ffpType", "reservedSeatNum", "ffpNum", "certId"});
    // Without the seat it holds the passenger starts without a chosen seat;
    // its reserved seat is still held on the map and sent.
    own->takeKey("selectedSeatNum", passengerInfo_, "paSeatNum");
    // Remembers the seat held on arrival, so that describeSeat can tell it from the others after
    // the selection has changed.
    oldSeatNum_ = PassengerInfo::text(passengerInfo_["paSeatNum"]);
    passengers_.push_back(own);
    seatView_->setSelectedSeatNum(own->selectedSeatNum.value_or(""));
    seatView_->updateSeat(seatData_["seatMapInfo"]);
    seatView_->addUser(own);

    seatHeaderView_->flightLabel->setText(checkinCalls::text(travelInfo_["fltno"]));
    seatHeaderView_->seatTypeLabel->setText(checkinCalls::text(passengerInfo_["clazz"]) + "舱");
    seatHeaderView_->timeLabel->setText(checkinCalls::text(travelInfo_["ptdTime"]));
    seatHeaderView_->dateLabel->setText(checkinCalls::text(travelInfo_["flightDate"]));
    // The name joins the strip at index 0, matching the entry just put in passengers_ and on the
    // map. refreshInfo needs both the strip and the list filled.
    userTabView_->addUserCurrent(own->passengerName.value_or(""), true);
    if (changeSeatMode()) seatInfoView_->imageEdit->setHidden(true);
    refreshInfo();

    checkInUrl_ = PassengerInfo::text(seatData_["paUrl"]);
    // A missing flag counts as permission; only a flag that is there and reads 0 brings up the
    // refusal. The tag lets alertViewClickedButtonAtIndex tell this alert from the others.
    if (!seatData_["isAllowedChooseSeat"].isNil() && checkinCalls::integer(seatData_["isAllowedChooseSeat"]) == 0) {
        auto a = checkinCalls::alert(std::string("选座"), checkinCalls::text(seatData_["reasonOfNotAllowedChoose"]), "取消",
                                     std::weak_ptr<ui::AlertViewDelegate>(me), {"确定"});
        if (a) a->setTag(kNotAllowedAlertTag);
    }
    // Runs last because it reads the strip's passenger count. It is also what puts addPeerItem_
    // into the navigation bar.
    setButtonStates();
}

// The guide is laid over the key window, so it waits until the page has appeared. Clearing the
// flag keeps it from coming back when the user returns from a pushed screen.
void CheckInSelectSeatController::viewDidAppear(bool animated) {
    CheckinScreen::viewDidAppear(animated);
    if (showOverLay_ == "1") {
        showSeatGuide();
        showOverLay_ = "0";
    }
}

void CheckInSelectSeatController::showSeatGuide() {
    using select_seat_detail::S375;
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    windowView_ = WindowIntroductionView::createWithFrame(window->bounds());
    windowView_->addGuidePicture("companySeatIntro", {S375(220), 0, S375(155), S375(219)});
    windowView_->show();
}

void CheckInSelectSeatController::showPassengerGuide() {
    using select_seat_detail::S375;
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    windowViewSecond_ = WindowIntroductionView::createWithFrame(window->bounds());
    // Places the picture relative to the bars: their two heights plus 33 - 14 = 19 points scaled
    // by S375.
    const double y = kStatusBarHeight + kNavigationBarHeight + S375(33 - 14);
    windowViewSecond_->addGuidePicture("seatDeleteIntro", {S375(92), y, S375(283), S375(75)});
    windowViewSecond_->show();
    // Reached only when the guide was shown; without a key window the flag stays set.
    showOverLayAccompany_ = false;
}

// Shows the current passenger's card and seat in the info row. Call it after each change of the
// current index or of that passenger's data, since the labels do not follow the list by
// themselves.
void CheckInSelectSeatController::refreshInfo() {
    const long k = userTabView_->curIndex();
    if (k < 0 || static_cast<std::size_t>(k) >= passengers_.size()) return;
    const auto& p = *passengers_[static_cast<std::size_t>(k)];
    // A card needs both its type and its number. With either one blank the label is emptied rather
    // than showing half a card.
    const bool card = !PassengerInfo::blank(p.ffpType) && !PassengerInfo::blank(p.ffpNum);
    seatInfoView_->userNumberLabel->setText(card ? *p.ffpType + *p.ffpNum : std::string());
    seatInfoView_->seatNumberLabel->setText(select_seat_detail::withoutU(p.selectedSeatNum));
}

// Compares the number on the panel with the current passenger's seat and fades the panel when they
// differ. The panel is only made transparent, not removed, so describeSeat can use it again.
void CheckInSelectSeatController::dropStalePanel() {
    // After another passenger became the chosen one the panel describes that
    // passenger's seat, or nothing.
    const long k = userTabView_->curIndex();
    if (!seatDetailView_ || k < 0 || static_cast<std::size_t>(k) >= passengers_.size()) return;
    if (seatDetailView_->seatNumberLabel->text() == passengers_[static_cast<std::size_t>(k)]->selectedSeatNum.value_or(""))
        return;
    auto panel = seatDetailView_;
    ui::View::animateWithDuration(0.3, [panel] { panel->setAlpha(0); });
}

// Derives the buttons from the passenger count and edit mode, so it has to run after either
// changes. With three passengers adding is hidden; with one there is nobody to delete, so editing
// is hidden.
void CheckInSelectSeatController::setButtonStates() {
    const long count = userTabView_->userCount();
    const bool editing = userTabView_->isEdit();
    if (addPeerButton_) addPeerButton_->setHidden(count > 2 || editing);
    editButton_->setHidden(count < 2);
    if (editing && count >= 2)
        navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
            "完成", zelAction(self<CheckInSelectSeatController>(), &CheckInSelectSeatController::toggleEdit)));
    else
        navigationItem()->setRightBarButtonItem(addPeerItem_);
}

// Serves both the pencil button and "完成", which takes the right-hand place in the bar while
// editing.
void CheckInSelectSeatController::toggleEdit() {
    userTabView_->setEdit(!userTabView_->isEdit());
    setButtonStates();
}

// Moves on to the first passenger in list order who has no seat. With seats "12A", blank, blank it
// picks index 1; when everyone has a seat the current passenger stays.
void CheckInSelectSeatController::makeFirstWithoutSeatCurrent() {
    for (std::size_t i = 0; i < passengers_.size(); ++i)
        if (PassengerInfo::blank(passengers_[i]->selectedSeatNum)) {
            // The strip and the map each keep their own current index, so both are set. Otherwise
            // the next tapped seat would be shown for one passenger and stored for another.
            userTabView_->setCurIndex(static_cast<long>(i));
            seatView_->setUserIndex(static_cast<long>(i));
            return;
        }
}

// Handles a tap on the map for the passenger who is current when it arrives. A nil cell clears the
// seat, a cell of type "A" is taken, and other cells are only described.
void CheckInSelectSeatController::seatClicked(const ns::Value& cell) {
    const long k = userTabView_->curIndex();
    if (k < 0 || static_cast<std::size_t>(k) >= passengers_.size()) return;
    if (cell.isNil()) {
        seatInfoView_->seatNumberLabel->setText("");
        // Stored as an empty string, not as absent. PassengerInfo::blank still has to see it as
        // unchosen in checkin, while presentOnly keeps it as a member of the request.
        passengers_[static_cast<std::size_t>(k)]->selectedSeatNum = std::string();
        if (seatDetailView_) {
            auto panel = seatDetailView_;
            ui::View::animateWithDuration(0.3, [panel] { panel->setAlpha(0); });
        }
        return;
    }
    if (checkinCalls::text(cell["seatType"]) == "A") {
        const std::string seat = checkinCalls::text(cell["seatNum"]);
        seatInfoView_->seatNumberLabel->setText(seat);
        passengers_[static_cast<std::size_t>(k)]->selectedSeatNum = seat;
        // Must follow the assignment above, or the passenger who just got a seat would still be
        // found without one. The refresh afterwards then shows the passenger moved to, replacing
        // the number set a moment ago.
        makeFirstWithoutSeatCurrent();
        refreshInfo();
    }
    // Describes the tapped seat even if the current passenger has just moved on. dropStalePanel is
    // not called here, as it could fade the panel at once.
    describeSeat(cell);
}

// Creates the panel on first use and reuses it later. It sits directly above the 70 point bottom
// bar, its top being the client height less 70 and less its own height.
void CheckInSelectSeatController::describeSeat(const ns::Value& cell) {
    if (!seatDetailView_) {
        const cg::Rect r = ZelExtend::clientRect(*this);
        const double p = select_seat_detail::panelHeight();
        seatDetailView_ = SeatDetailView::createWithFrame({0, r.size.height - 70 - p, ZelScreenMetrics::screenWidth(), p});
        seatDetailView_->setBackgroundColor(ui::Color::whiteColor());
        view()->addSubview(seatDetailView_);
    }
    view()->bringSubviewToFront(seatDetailView_.get());
    const std::string type = checkinCalls::text(cell["seatType"]), number = checkinCalls::text(cell["seatNum"]);
    const char* picture = type == "A" ? "checkin_bigseat_cur.png" : type == "C" ? "checkin_bigseat_selected.png"
                                                                                 : "checkin_bigseat_no.png";
    seatDetailView_->seatIconImageView->setImage(ui::Image::imageNamed(picture));
    // The seat held on arrival gets its own sentence, whatever its type; other seats take the text
    // that the seat data gives for their type.
    seatDetailView_->seatDesLabel->setText(oldSeatNum_ && number == *oldSeatNum_ ? std::string("这是您已经完成选定的座位")
                                                                                  : checkinCalls::text(seatTypeDic_[type]));
    seatDetailView_->seatNumberLabel->setText(number);
    // Starting from transparent makes the panel fade in for each described seat, including when it
    // was already visible.
    seatDetailView_->setAlpha(0);
    auto panel = seatDetailView_;
    ui::View::animateWithDuration(0.3, [panel] { panel->setAlpha(1); });
}

// The strip has already chosen the passenger, so only the map, the info row and the panel have to
// follow.
void CheckInSelectSeatController::userTabViewClickItemAtIndex(UserTabView&, long index) {
    seatView_->setUserIndex(index);
    refreshInfo();
    dropStalePanel();
}

// Removes a fellow passenger from the map and the list, then brings the buttons, the current index
// and the info row into line with the shorter list.
void CheckInSelectSeatController::userTabViewDeleteItemAtIndex(UserTabView&, long t) {
    // Index 0 is the traveller whose trip this is and cannot be removed. Indexes past the end are
    // ignored, so the erase below stays within the list.
    if (t <= 0 || static_cast<std::size_t>(t) >= passengers_.size()) return;
    seatView_->deleteUserAtIndex(t);
    // Edit mode ends before setButtonStates runs, because that method reads the mode to choose
    // between "完成" and the add button.
    if (userTabView_->userCount() <= 1 && userTabView_->isEdit()) userTabView_->setEdit(false);
    passengers_.erase(passengers_.begin() + t);
    setButtonStates();
    // Has to come after the erase: the entries behind the removed one have moved down, so an index
    // found earlier could name the wrong passenger.
    makeFirstWithoutSeatCurrent();
    refreshInfo();
    dropStalePanel();
}

// The form answers through controllerAddUser. Nobody joins the list until the server's reply has
// been accepted in addPassengerReply.
void CheckInSelectSeatController::addPeer() {
    auto form = CheckInAddUserInfoInputController::create();
    form->setDelegate(std::weak_ptr<AddUserInfoDelegate>(self<CheckInSelectSeatController>()));
    push(form);
}

// Maps the form's displayed type to the code the request carries: "客票号" gives "1" and "护照" gives
// "2". Any other text, including an empty one, falls back to "0".
std::string CheckInSelectSeatController::typeCode(const std::string& shown) {
    if (shown == "客票号") return "1";
    if (shown == "护照") return "2";
    return "0";
}

// Keeps what was typed in addPassengerInfo_ until the reply comes, since certType and mobile are
// not taken from the reply. A further add replaces the pending entry.
void CheckInSelectSeatController::controllerAddUser(ui::ViewController&, const std::string& name,
                                                    const std::string& idNumber, const std::string& idType,
                                                    const std::string& phoneNumber) {
    addPassengerInfo_ = PassengerInfo::create();
    addPassengerInfo_->certId = idNumber;
    addPassengerInfo_->certType = typeCode(idType);
    addPassengerInfo_->passengerName = name;
    addPassengerInfo_->mobile = phoneNumber;
    send(checkinCalls::kAddPeers, ns::Value::dictionary({{"certType", *addPassengerInfo_->certType},
                                                         {"certNo", idNumber},
                                                         {"userMobile", phoneNumber}}));
}

// Admits the pending passenger only after the reply succeeded, its result code is "00", the ticket
// is not yet listed and there is room. An earlier exit leaves the list, the strip and the map as
// they were.
void CheckInSelectSeatController::addPassengerReply(const ns::Value& reply) {
    using namespace checkinCalls;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        alert(std::nullopt, r.message("添加旅客失败，请稍后再试"), "确定");
        return;
    }
    const ns::Value& d = r.success();
    showOverLayAccompany_ = d["showOverLay"].boolValue();
    if (showOverLayAccompany_) showPassengerGuide();
    if (text(d["resultCode"]) != "00") {
        alert(std::nullopt, text(d["resultMsg"]), "确定");
        return;
    }
    const ns::Value& info = d["s2cPassengerInfo"];
    // The ticket number identifies a passenger here. A reply without one skips the duplicate
    // check.
    const auto ticket = PassengerInfo::text(info["tktNum"]);
    if (ticket && std::any_of(passengers_.begin(), passengers_.end(), [&](const auto& p) { return p->tktNum == ticket; })) {
        alert(std::nullopt, std::string("该乘客已添加"), "确定");
        return;
    }
    // The strip and the map take three passengers at most.
    if (passengers_.size() >= kMaxPassengers || !addPassengerInfo_) return;
    auto p = addPassengerInfo_;
    // The reply's name is taken here because the form hands over an empty one.
    p->takeKeys(info, {"tktNum", "coupon", "passengerName", "ffpNum", "ffpType", "reservedSeatNum", "certId"});
    // A reserved seat becomes the chosen one without its "U": "U12A" selects "12A", while
    // reservedSeatNum keeps its full form for the request. Without a reservation the passenger has
    // no chosen seat and can become current below.
    if (!PassengerInfo::blank(p->reservedSeatNum)) p->selectedSeatNum = select_seat_detail::withoutU(p->reservedSeatNum);
    // List, strip and map each append the same passenger, which gives it the same index in all
    // three.
    passengers_.push_back(p);
    userTabView_->addUserCurrent(p->passengerName.value_or(""), false);
    seatView_->addUser(p);
    addPassengerInfo_ = nullptr;
    setButtonStates();
    makeFirstWithoutSeatCurrent();
    refreshInfo();
    dropStalePanel();
}

// The card is fixed while changing a seat, which is also why viewDidLoad hides the edit picture in
// that mode.
void CheckInSelectSeatController::openCardPicker() {
    if (changeSeatMode()) return;
    auto me = self<CheckInSelectSeatController>();
    auto picker = SelectFfplistViewController::create();
    picker->setDelegate(std::weak_ptr<SelectFfpCardDelegate>(me));
    picker->setDataDic(travelInfo_);
    picker->setFromViewController(me);
    push(picker);
}

// Gives the card to the passenger current at the time of the answer. Type and number are replaced
// together, so parts of two cards are never mixed.
void CheckInSelectSeatController::selectedFfpCard(const UserFfpPtr& card) {
    const long k = userTabView_->curIndex();
    if (!card || k < 0 || static_cast<std::size_t>(k) >= passengers_.size()) return;
    passengers_[static_cast<std::size_t>(k)]->ffpType = card->ffpAirline;
    passengers_[static_cast<std::size_t>(k)]->ffpNum = card->ffpNum;
    refreshInfo();
}

// A newly added card is treated as a chosen one.
void CheckInSelectSeatController::addFfpCard(const UserFfpPtr& card) { selectedFfpCard(card); }

// Leaves at once only when there is nothing to lose: a single passenger and no seat selected on
// the map. Otherwise the pop waits for kLeaveAlertTag in alertViewClickedButtonAtIndex.
void CheckInSelectSeatController::navBackButtonClicked() {
    if (userTabView_->userCount() <= 1 && seatView_->selectedSeatCount() < 1) {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    auto a = checkinCalls::alert(std::string("提示"), std::string("返回后所添加旅客和所选座位都清空，是否确定要返回？"),
                                 "留在本页", std::weak_ptr<ui::AlertViewDelegate>(self<CheckInSelectSeatController>()),
                                 {"确定返回"});
    if (a) a->setTag(kLeaveAlertTag);
}

// Prefers the flight detail page when controllerWithClass finds one, and goes home otherwise.
void CheckInSelectSeatController::leaveAfterRefusal() {
    if (auto detail = controllerWithClass("MyFlightDetailController")) {
        if (auto* nav = navigationController()) nav->popToViewController(detail, true);
        return;
    }
    FunctionProxy::backToHome(false);
}

// Receives the answers to all tagged alerts of this screen. Index 1 is the button passed in the
// list, such as "继续"; apart from the refusal alert, any other answer changes nothing.
void CheckInSelectSeatController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    switch (alert.tag()) {
        case kLeaveAlertTag:
            if (index == 1)
                if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
            break;
        case kMissingSeatAlertTag:
            if (index == 1) chargeTipOrCheckIn();
            break;
        case kEarnPointsAlertTag:
            if (index == 1)
                if (auto exchange = FunctionProxy::makeScreen("ExchangeCenterViewController")) {
                    exchange->setValueForKey("selectIndex", ns::Value(1));
                    push(exchange);
                }
            break;
        case kNotAllowedAlertTag:
            // No seat can be chosen; a points charge is still asked for, as
            // it is the traveller's consent to spend them.
            if (index == 1)
                askCharge([weak = std::weak_ptr<CheckInSelectSeatController>(self<CheckInSelectSeatController>())] {
                    if (auto s = weak.lock()) s->checkinRequest();
                });
            else
                leaveAfterRefusal();
            break;
        default:
            break;
    }
}

// Passengers without a seat do not block check-in, but the user has to agree to a random one
// first. That agreement arrives under kMissingSeatAlertTag and continues with the same
// chargeTipOrCheckIn.
void CheckInSelectSeatController::checkin() {
    const bool missing = std::any_of(passengers_.begin(), passengers_.end(),
                                     [](const auto& p) { return PassengerInfo::blank(p->selectedSeatNum); });
    if (!missing) {
        chargeTipOrCheckIn();
        return;
    }
    auto a = checkinCalls::alert(std::string("还有旅客没有选取座位，要继续吗？"), std::string("继续会为该旅客随机分配座位"),
                                 "先选好座位", std::weak_ptr<ui::AlertViewDelegate>(self<CheckInSelectSeatController>()),
                                 {"继续"});
    if (a) a->setTag(kMissingSeatAlertTag);
}

// Runs then at once when there is no charge, otherwise only after the user answers 1. Any other
// answer ends the attempt and leaves the page as it is.
void CheckInSelectSeatController::askCharge(std::function<void()> then) {
    if (chargeNum() <= 0) {
        then();
        return;
    }
    // The charge counts once per listed passenger, seated or not: 500 for three passengers shows
    // 1500. The check above leaves only positive values, so the cast to unsigned cannot wrap.
    const std::string second =
        ns::stringWithFormat("%lu旅豆可直接兑换", static_cast<unsigned long>(chargeNum()) * passengers_.size());
    std::weak_ptr<CheckInSelectSeatController> weak = self<CheckInSelectSeatController>();
    // If the screen is gone when the answer comes, then is not run. The callers also capture the
    // screen weakly, so the open alert does not keep it alive.
    CheinAlertView::showAlertWithTitl(checkinCalls::text(travelInfo_["chargeDesc"]), second, [weak, then](long answer) {
        if (weak.lock() && answer == 1) then();
    });
}

// A seat change is sent without asking about a charge; a check-in passes through askCharge first.
void CheckInSelectSeatController::chargeTipOrCheckIn() {
    if (changeSeatMode()) {
        changeSeat();
        return;
    }
    askCharge([weak = std::weak_ptr<CheckInSelectSeatController>(self<CheckInSelectSeatController>())] {
        if (auto s = weak.lock()) s->alertClick(1);
    });
}

void CheckInSelectSeatController::alertClick(long answer) {
    if (answer == 1) checkinRequest();
}

// Adds seat and card to the page address. Only "&" is ever put in front, so the given address must
// already have its query part begun. Seat "12A" without a card adds just "&seat=12A".
std::string CheckInSelectSeatController::codePageAddress(const std::string& url, const PassengerInfo& p) {
    using select_seat_detail::escaped;
    std::string address = url;
    // The chosen seat wins and the reserved one stands in when none is chosen. With neither, no
    // seat parameter is added.
    if (!PassengerInfo::blank(p.selectedSeatNum))
        address += "&seat=" + escaped(*p.selectedSeatNum);
    else if (p.reservedSeatNum)
        address += "&seat=" + escaped(*p.reservedSeatNum);
    if (!PassengerInfo::blank(p.ffpType)) address += "&ffpType=" + escaped(*p.ffpType);
    if (!PassengerInfo::blank(p.ffpNum)) address += "&ffpNo=" + escaped(*p.ffpNum);
    return address;
}

// Builds one passenger's entry of the check-in request. Reserved and chosen seats travel as
// separate members, and absent values are omitted instead of being sent empty.
ns::Value CheckInSelectSeatController::checkinMessage(const PassengerInfo& p,
                                                      const std::optional<std::string>& authCodeSessionId) {
    return select_seat_detail::presentOnly({{"tktNo", p.tktNum},
                                                     {"coupon", p.coupon},
                                                     {"ffpType", p.ffpType},
                                                     {"ffpNum", p.ffpNum},
                                                     {"reservedSeatNum", p.reservedSeatNum},
                                                     {"selectedSeatNum", p.selectedSeatNum},
                                                     {"authCodeSessionId", authCodeSessionId}});
}

// Has two ways on: with an address in the seat data it opens a web page for the first passenger,
// otherwise it sends all passengers in one request.
void CheckInSelectSeatController::checkinRequest() {
    if (checkInUrl_ && !passengers_.empty()) {
        const auto& p = passengers_.front();
        auto page = FunctionProxy::makeScreen("CheckinCodeInputWebViewController");
        if (!page) return;
        page->setValueForKey("url", ns::Value(codePageAddress(*checkInUrl_, *p)));
        page->setTitle("手机选座");
        // The page also receives the passenger object itself, besides the seat and card written
        // into its address.
        page->setValueForKey("passengerInfo", ns::Value(std::static_pointer_cast<ns::Object>(p)));
        push(page);
        return;
    }
    ns::Value messages = ns::Value::emptyArray();
    for (const auto& p : passengers_) messages.append(checkinMessage(*p, authCodeSessionId_));
    // Stops a second check-in while this one is under way. replyArrived and callEnded both enable
    // the button again.
    checkInButton_->setEnabled(false);
    send(checkinCalls::kCheckin, ns::Value::dictionary({{"c2sPaCheckInMessages", messages}}));
    // The session id serves a single request. It was copied into each passenger's message above; a
    // repeated check-in goes without it unless it is set again.
    authCodeSessionId_.reset();
}

// Sends only the first passenger, the one whose existing seat is being changed. Neither the
// reserved seat nor the session id is part of this request.
void CheckInSelectSeatController::changeSeat() {
    if (passengers_.empty()) return;
    const auto& p = *passengers_.front();
    const ns::Value params = select_seat_detail::presentOnly({{"tktNum", p.tktNum},
                                                                       {"coupon", p.coupon},
                                                                       {"ffpType", p.ffpType},
                                                                       {"ffpNum", p.ffpNum},
                                                                       {"selectedSeatNum", p.selectedSeatNum}});
    checkInButton_->setEnabled(false);
    send(checkinCalls::kChangeSeat, params);
}

// Sends each reply to its handler by call number. The button is enabled beforehand, so a handler
// that ends in an alert leaves a usable page.
void CheckInSelectSeatController::replyArrived(long api, const ns::Value& reply) {
    checkInButton_->setEnabled(true);
    if (api == checkinCalls::kAddPeers) addPassengerReply(reply);
    if (api == checkinCalls::kCheckin) checkinSuccess(reply);
    if (api == checkinCalls::kChangeSeat) getChangeSeatSuccess(reply);
}

// Ignores which call ended and how, so the button also comes back after a call that brought no
// usable reply.
void CheckInSelectSeatController::callEnded(long, bool) { checkInButton_->setEnabled(true); }

// Turns the reply's entries into passengers for the result page. A value that is not an array
// gives an empty list, and entries that are not dictionaries are skipped.
std::vector<PassengerInfoPtr> CheckInSelectSeatController::resultsFrom(const ns::Value& entries, bool seatChange,
                                                                       const ns::Value& trip) const {
    std::vector<PassengerInfoPtr> out;
    if (!entries.isArray()) return out;
    for (const auto& e : entries.asArray()) {
        if (!e.isDictionary()) continue;
        auto p = PassengerInfo::create();
        p->takeKeys(e, {"resultCode", "resultMsg", "paSeatNum", "passengerName", "coupon", "ffpNum", "boardingNumber",
                        "tktNum", "solution", "errorDes"});
        // After a seat change each entry carries its own flight data. After a check-in the data
        // comes from the shared trip, where the flight number is called "fltno" and has to be
        // renamed.
        if (seatChange) {
            p->takeKeys(e, {"surName", "flightNum", "deptCode", "destCode", "flightDate"});
        } else {
            p->takeKey("flightNum", trip, "fltno");
            p->takeKeys(trip, {"flightDate", "deptCode", "destCode"});
        }
        out.push_back(p);
    }
    return out;
}

// Both outcomes share this page; sourceType is 0 after a check-in and 1 after a seat change.
void CheckInSelectSeatController::openResult(std::vector<PassengerInfoPtr> results, const ns::Value& d,
                                             long sourceType) {
    auto result = CheckinResultInfoViewController::create();
    result->setSourceType(sourceType);
    result->setResultArray(std::move(results));
    result->setIsNeedAddFavorite(checkinCalls::integer(d["isNeedAddFavorite"]));
    result->setBoardingPass(BoardingPassModel::createWithOffer(d["boardingPass"]));
    result->setPaAttention(checkinCalls::text(d["paAttention"]));
    push(result);
}

// Opens the result page only after the reply, its errCode and its passenger entries have each
// passed; every other case ends in a message and stays here.
void CheckInSelectSeatController::checkinSuccess(const ns::Value& reply) {
    using namespace checkinCalls;
    checkInButton_->setEnabled(true);
    const ServerReply r(reply);
    if (!r.succeeded()) return sayNoSeatResult(r, "选座");
    const ns::Value& d = r.success();
    const auto errCode = code(d["errCode"], 0);
    // Code -1 offers a way out instead of a plain failure: answering "获取" opens the exchange
    // screen through kEarnPointsAlertTag. It must be tested before the general non-zero case,
    // which would otherwise swallow it.
    if (errCode == -1) {
        auto a = alert(std::string(""), text(d["errMsg"]), "取消",
                       std::weak_ptr<ui::AlertViewDelegate>(self<CheckInSelectSeatController>()), {"获取"});
        if (a) a->setTag(kEarnPointsAlertTag);
        return;
    }
    if (errCode != 0) {
        alert(std::string("选座失败"), text(d["errMsg"]), "取消");
        return;
    }
    if (!namesItsPassengers(d["passengerInfos"])) return sayNoSeatResult(r, "选座");
    auto results = resultsFrom(d["passengerInfos"], false, d["checkinTravelInfo"]);
    // Posted only once the check-in is confirmed and its passengers are named, so listeners are
    // not told of a refused one. A seat change does not post it.
    ns::DarwinNotificationCenter::defaultCenter()->postNotification("CheckinWatchNotification");
    openResult(std::move(results), d, 0);
}

// Follows checkinSuccess, except that every non-zero code is a plain refusal with no offer of
// points.
void CheckInSelectSeatController::getChangeSeatSuccess(const ns::Value& reply) {
    using namespace checkinCalls;
    checkInButton_->setEnabled(true);
    const ServerReply r(reply);
    if (!r.succeeded()) return sayNoSeatResult(r, "修改座位");
    const ns::Value& d = r.success();
    if (code(d["errCode"], 0) != 0) {
        alert(std::string("修改座位"), text(d["errMsg"]), "取消");
        return;
    }
    if (!namesItsPassengers(d["passengerInfos"])) return sayNoSeatResult(r, "修改座位");
    // The trip is passed as nil because resultsFrom reads the flight data from the entries
    // themselves in this mode.
    openResult(resultsFrom(d["passengerInfos"], true, ns::Value()), d, 1);
}
