/*
 * Shows the notes that precede seat selection and decides which screen follows them. Input from a
 * caller, a push notification or a message object is brought into one data() dictionary, from
 * which the parameters of both server calls are drawn. Loading the view requests the notes; their
 * reply fills the memo, link and web flag members and reloads the table. The next button then
 * branches on the check-in type, the web flag and data(), and the seat map branch waits for a
 * second reply before it pushes a screen.
 */
#include "app/checkin/CheckinNoticeController.h"

#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinNoticeCell.h"
#include "app/checkin/CheckinViews.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/NewMessage.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"

// These names make the properties settable by key, the way this class passes values to the screens
// it opens with setValueForKey. A renamed key has to be changed at its callers too, as the
// compiler doesn't check the strings.
ZEL_DEFINE_CLASS(CheckinNoticeController, [](auto& c) {
    using S = CheckinNoticeController;
    c.property("checkinType", &S::checkinType, &S::setCheckinType);
    c.property("notificationData", &S::notificationData, &S::setNotificationData);
    c.property("summaryMessageData", &S::summaryMessageData, &S::setSummaryMessageData);
})

namespace checkin_notice_detail {

double L(double v) { return ZelScreenMetrics::length375(v); }
double smallFont() { return std::floor(12 * ZelScreenMetrics::screenWidth() / 375); }
constexpr const char* kAgreement = "点击下一步表示您已阅读并同意《网上办理乘机手续服务协议》和《危险品须知》";

// Gives strings and numbers as text and anything else, nil included, as no value. Reply fields may
// thus come as either type, and a flag can be compared with a string such as "1".
std::optional<std::string> member(const ns::Value& v) {
    if (v.isString() || v.isNumber()) return v.stringValue();
    return std::nullopt;
}

}  // namespace checkin_notice_detail

void CheckinNoticeController::init() {
    CheckinScreen::init();
    // The login state is read once, when the controller is initialised; a later login doesn't
    // change the flag by itself.
    setNeedLogin(!ZelUtil::checkUserLogin());
}

void CheckinNoticeController::setInputData(const ns::Value& input) { setData(input); }

void CheckinNoticeController::setNotificationData(const ns::Value& pm) {
    // Starting from the payload keeps its other entries, so seatMapParams can still find keys such
    // as tktNo or coupon. The two set calls add the names that noticeParams reads.
    ns::Value d = pm.isDictionary() ? pm : ns::Value::emptyDictionary();
    if (!pm["flightNo"].isNil()) d.set("pflynum", pm["flightNo"]);
    if (!pm["deptAirportName"].isNil()) d.set("pbegaddress", pm["deptAirportName"]);
    setData(d);
}

void CheckinNoticeController::setSummaryMessageData(const ns::ObjectPtr& object) {
    ns::Value d = ns::Value::emptyDictionary();
    // An object of another class fails the cast and leaves the dictionary empty. Fields without a
    // value are left out as well, so noticeParams then omits their parameters.
    if (auto message = std::dynamic_pointer_cast<NewMessage>(object)) {
        if (message->flightNo) d.set("pflynum", *message->flightNo);
        if (message->startCity) d.set("pbegaddress", *message->startCity);
    }
    setData(d);
}

ns::Value CheckinNoticeController::noticeParams(const ns::Value& data) {
    ns::Value p = ns::Value::emptyDictionary();
    if (auto airport = checkin_notice_detail::member(data["pbegaddress"])) p.set("airport", *airport);
    // The airline is the first two characters of the flight number: "ZZ1234" gives "ZZ". The
    // length check leaves the parameter out for a shorter number, so a single character is never
    // sent as an airline.
    if (auto flight = checkin_notice_detail::member(data["pflynum"]); flight && flight->size() >= 2)
        p.set("airline", flight->substr(0, 2));
    return p;
}

// Copies the listed keys under their own names and leaves out those that are nil. It serves both
// the request and the handling of its reply, so a key added here reaches both.
ns::Value CheckinNoticeController::seatMapParams(const ns::Value& data) {
    ns::Value p = ns::Value::emptyDictionary();
    for (const char* key : {"tktNo", "coupon", "flightNo", "flightDate", "deptCode", "destCode", "resource"})
        if (!data[key].isNil()) p.set(key, data[key]);
    return p;
}

void CheckinNoticeController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    auto me = self<CheckinNoticeController>();
    setTitle("选座说明");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &CheckinNoticeController::navBackButtonClicked)));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("选座记录", zelAction(me, &CheckinNoticeController::openHistory)));
    // The table must exist before the notice reply is handled, because getCheckinNoticeSuccess
    // calls reloadData on it without a check. That is why the request is sent last.
    contentTable_ = checkinViews::clearTable(view()->bounds(), me);
    send(checkinCalls::kNotice, noticeParams(data()));
}

void CheckinNoticeController::openHistory() { push(FunctionProxy::makeScreen("CheckinHistoryListViewController")); }

// Tag 2 selects the second link and its title; any other tag gets the first. The links are read at
// the time of the tap, so a link that hasn't arrived yet opens the page with an empty string.
void CheckinNoticeController::noticeClick(long tag) {
    const auto& link = tag == 2 ? noticelink2_ : noticelink1_;
    auto page = FunctionProxy::makeScreen("JourneyInfoSynopsisViewController");
    if (!page) return;
    page->setValueForKey("webLoadString", ns::Value(link.value_or(std::string())));
    page->setTitle(tag == 2 ? "危险品须知" : "旅客须知");
    push(page);
}

// With withData the input screen receives data() under "checkinData"; without it the key isn't set
// at all.
void CheckinNoticeController::openIdentityInput(bool withData) {
    auto input = FunctionProxy::makeScreen("CheckInUserInfoInputController");
    if (!input) return;
    if (withData) input->setValueForKey("checkinData", data());
    push(input);
}

// The order of the tests sets the priority: a check-in from a link goes to identity input even
// when the web flag is "1", and the flag in turn wins over the seat map. The flag comes from the
// notice reply, so a tap before that reply skips the web branch. Without data there is nothing to
// build a seat map request from, and the user is asked to enter it.
void CheckinNoticeController::nextAction() {
    if (checkinType_ == kFromLink) {
        openIdentityInput(true);
    } else if (isAdoptWebApp_ && *isAdoptWebApp_ == "1") {
        auto web = FunctionProxy::makeScreen("NewCheckinViewController");
        if (!web) return;
        web->setValueForKey("checkinType", ns::Value(checkinType_));
        web->setValueForKey("tripData", data());
        push(web);
    } else if (!data().isNil()) {
        // Nothing is pushed here; the seat screen opens from getCheckSeatMapSuccess once the reply
        // has come through replyArrived.
        send(checkinCalls::kSeatMap, seatMapParams(data()));
    } else {
        openIdentityInput(false);
    }
}

void CheckinNoticeController::replyArrived(long api, const ns::Value& reply) {
    if (api == checkinCalls::kNotice) getCheckinNoticeSuccess(reply);
    if (api == checkinCalls::kSeatMap) getCheckSeatMapSuccess(reply);
}

void CheckinNoticeController::getCheckinNoticeSuccess(const ns::Value& reply) {
    // Without its texts the page keeps what it shows.
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    using checkin_notice_detail::member;
    const ns::Value& d = r.success();
    // A successful reply replaces all five values together, so a field it lacks becomes empty
    // rather than keeping its earlier value.
    processMemo_ = member(d["processMemo"]);
    cancelMemo_ = member(d["cancelMemo"]);
    noticelink1_ = member(d["noticelink1"]);
    noticelink2_ = member(d["noticelink2"]);
    isAdoptWebApp_ = member(d["isAdoptWebAppIos"]);
    // Reloading also makes the table ask for the row heights again, which depend on the length of
    // the new memos.
    contentTable_->reloadData();
}

void CheckinNoticeController::getCheckSeatMapSuccess(const ns::Value& reply) {
    // The parameters are rebuilt from data() as it is now, not remembered from the request. If no
    // map comes out, the user stays on this page.
    const auto map = checkinCalls::seatMapOf(reply, seatMapParams(data()), "获取座位图失败");
    if (!map) return;
    auto seat = FunctionProxy::makeScreen("CheckInSelectSeatController");
    if (!seat) return;
    seat->setValueForKey("seatData", *map);
    push(seat);
}

std::optional<long> CheckinNoticeController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(arySection_.size());
}

long CheckinNoticeController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

// Heights go by section position, whereas the cells are chosen by the kind stored in arySection_.
// Reordering that array therefore means changing these branches as well. For the two notes, L(185)
// covers the L(155) above the text in CheckinNoticeCell plus a margin below it.
std::optional<double> CheckinNoticeController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath& path) {
    using checkin_notice_detail::L;
    if (path.section == 0) return CheckinNoticeCell::textHeight(processMemo_.value_or("")) + L(185);
    if (path.section == 1) return CheckinNoticeCell::textHeight(cancelMemo_.value_or("")) + L(185);
    if (path.section == 2) return L(83);
    return L(42);
}

// Only the second section gets a gap, which sets the two notes apart. The header view below
// repeats the L(6) height and is clear, so the background shows through.
std::optional<double> CheckinNoticeController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return section == 1 ? checkin_notice_detail::L(6) : 0.0;
}

ui::ViewPtr CheckinNoticeController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    if (section != 1) return nullptr;
    auto v = ui::View::createWithFrame({0, 0, table.bounds().size.width, checkin_notice_detail::L(6)});
    v->setBackgroundColor(ui::Color::clearColor());
    return v;
}

ui::TableViewCellPtr CheckinNoticeController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    // Kinds 1 and 2 are the button and agreement rows; any other value falls through to a note.
    // The path must lie within arySection_, whose size is what numberOfSectionsInTableView
    // reports.
    const long kind = arySection_[static_cast<std::size_t>(path.section)];
    if (kind == 1) return buttonCell(table);
    if (kind == 2) return agreementCell(table);
    auto cell = std::dynamic_pointer_cast<CheckinNoticeCell>(
        table.dequeueReusableCellWithIdentifier(CheckinNoticeCell::kIdentifier));
    if (!cell) cell = CheckinNoticeCell::createWithStyle<CheckinNoticeCell>(ui::TableViewCellStyle::Default, CheckinNoticeCell::kIdentifier);
    // Both notes share one reuse identifier, so a dequeued cell may come from the other section.
    // Text and type are set on each pass for that reason.
    if (path.section == 0)
        cell->setContentStringForType(processMemo_.value_or(""), 0);
    else
        cell->setContentStringForType(cancelMemo_.value_or(""), 1);
    return cell;
}

ui::TableViewCellPtr CheckinNoticeController::buttonCell(ui::TableView& table) {
    auto cell = table.dequeueReusableCellWithIdentifier("CheckinNextCell");
    // A reused cell already has its button and action. Going on would stack a second button over
    // the first.
    if (cell) return cell;
    cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "CheckinNextCell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clearColor());
    const double W = ZelScreenMetrics::screenWidth();
    auto next = RoundRectTitleButton::create();
    next->initWithFrame({20, 19, W - 40, 45});
    next->setTitle(std::string("下一步"), ui::ControlStateNormal);
    zelAddAction(*next, zelAction(self<CheckinNoticeController>(), &CheckinNoticeController::nextAction));
    cell->contentView()->addSubview(next);
    return cell;
}

ui::TableViewCellPtr CheckinNoticeController::agreementCell(ui::TableView& table) {
    using checkin_notice_detail::L;
    // As in buttonCell, the fixed content is built just once and a dequeued cell is returned
    // untouched.
    auto cell = table.dequeueReusableCellWithIdentifier("CheckinAgreementCell");
    if (cell) return cell;
    cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "CheckinAgreementCell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clearColor());
    const double W = ZelScreenMetrics::screenWidth();
    auto label = checkinViews::label({20, 0, W - 31, L(42)}, checkin_notice_detail::smallFont(), "7f7f7f");
    checkinViews::setSpacedText(*label, checkin_notice_detail::kAgreement, checkin_notice_detail::smallFont(), "7f7f7f",
                                L(6));
    // The spaced text has to be set first, since the colours are added to the attributed text read
    // back from the label.
    ui::AttributedString text = label->attributedText();
    // Ranges count characters, not bytes. The first title with its brackets occupies positions 14
    // to 27, the 和 is at 28, and the second title runs from 29 to 35. Any edit to kAgreement
    // before or inside a title means counting again.
    text.addForegroundColor(qorinColor::hexColor("419bff"), ns::Range(14, 14));
    text.addForegroundColor(qorinColor::hexColor("419bff"), ns::Range(29, 7));
    label->setAttributedText(text);
    cell->contentView()->addSubview(label);
    auto me = self<CheckinNoticeController>();
    // Two clear buttons, each half the screen wide, lie over the label and take the taps; tag 2 is
    // on the left and tag 1 on the right. They are added after the label so that they sit above
    // it.
    for (long tag : {2L, 1L}) {
        auto b = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
        b->setFrame({tag == 2 ? 0 : W / 2, 0, W / 2, L(42)});
        b->setTag(tag);
        b->setBackgroundColor(ui::Color::clearColor());
        // The action holds the controller weakly. A strong pointer could close a cycle, as the
        // controller holds the table that shows this cell and its button. A tap after the
        // controller is gone does nothing.
        std::weak_ptr<CheckinNoticeController> weak = me;
        zelAddAction(*b, [weak, tag](ui::Control&) {
            if (auto s = weak.lock()) s->noticeClick(tag);
        });
        cell->contentView()->addSubview(b);
    }
    return cell;
}
