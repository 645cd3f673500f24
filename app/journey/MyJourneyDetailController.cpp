/*
 * Runs the detail page of one journey. An entry setter turns its input into a journey of bare
 * identifiers, each appearance of the page posts these, and a successful reply is unpacked into
 * models that updateView hands to the detail view. The buttons are wired only then, because their
 * blocks come into being with the list's layout. Flight status and seat picture are requests of
 * their own whose replies return through serviceDidFinishLoad and push a screen; monitoring and
 * certificate screens are made by name and filled by key.
 */
#include "app/journey/MyJourneyDetailController.h"

#include <cstdio>

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "app/checkin/PassengerInfo.h"
#include "app/journey/ActivityDetailModel.h"
#include "app/journey/ActivityInforModel.h"
#include "app/journey/JourneyFlightReplies.h"
#include "app/journey/JourneyInfoView.h"
#include "app/journey/MyJourneyDetailView.h"
#include "app/journey/TicketInfoView.h"
#include "app/services/ZelRequestHandler.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/NewMessage.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ns/Device.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

// Makes the entries settable by name. The notification and message properties are write-only in
// effect: their getters return an empty value, because the setters keep only the journey built
// from the input.
ZEL_DEFINE_CLASS(MyJourneyDetailController, [](auto& c) {
    using S = MyJourneyDetailController;
    c.property("activityInfo", &S::activityInfo, &S::setActivityInfo);
    c.property(
        "notificationData", [](const S&) { return ns::Value(); },
        [](S& s, const ns::Value& v) { s.setNotificationData(v); });
    c.property(
        "summaryMessageData", [](const S&) { return std::shared_ptr<NewMessage>(); },
        [](S& s, const std::shared_ptr<NewMessage>& m) { s.setSummaryMessageData(m); });
})

namespace journey_detail_page {

// These numbers are used twice, to send a request and to recognise its reply in
// serviceDidFinishLoad, so both places must go on sharing the constants.
constexpr long kStatusService = 59;
constexpr long kSeatService = 128;

ns::Value api(long number, const char* key) {
    return ns::Value::dictionary({{"API", ns::Value(number)}, {"APIKey", ns::Value(key)}});
}

// Turns nil into an empty string, so that request values and comparisons need no nil test of their
// own.
std::string plain(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

// The first of the keys that the input has.
ns::Value firstOf(const ns::Value& input, const char* key, const char* fallback) {
    // The presence of the key decides, not its content: a "deptAirportCode" holding an empty
    // string still wins over a filled "deptCode".
    return input.contains(key) ? input[key] : input[fallback];
}

std::shared_ptr<ActivityInfo> journeyFrom(const ns::Value& deptCode, const ns::Value& destCode,
                                          const ns::Value& flightNo, const ns::Value& date, long long activityId,
                                          const ns::Value& tktNo, const ns::Value& coupon) {
    // Nil stays nil while any other value becomes a string, so a coupon that arrives as the number
    // 1 is kept as "1". City names and times are not set here, which is why getShareData has to
    // look in the detail record as well.
    auto text = [](const ns::Value& v) { return v.isNil() ? ns::Value() : ns::Value(v.stringValue()); };
    auto journey = ActivityInfo::create();
    journey->setDeptCityCode(text(deptCode));
    journey->setDestCityCode(text(destCode));
    journey->setFlightNo(text(flightNo));
    journey->setDeptFlightDate(text(date));
    journey->setActivityId(long(activityId));
    journey->setTktNo(text(tktNo));
    journey->setCoupon(text(coupon));
    return journey;
}

}  // namespace journey_detail_page

namespace jdp = journey_detail_page;

// ---- entries ----

void MyJourneyDetailController::setInputData(const ns::Value& input) {
    if (!input.isDictionary()) return;
    // Two spellings are accepted for the airports and the date, the longer one first.
    // setNotificationData knows only the shorter ones.
    activityInfo_ = jdp::journeyFrom(jdp::firstOf(input, "deptAirportCode", "deptCode"),
                                jdp::firstOf(input, "destAirportCode", "destCode"), input["flightNo"],
                                jdp::firstOf(input, "deptFlightDate", "flightDate"), input["activityId"].longLongValue(),
                                input["tktNo"], input["coupon"]);
}

void MyJourneyDetailController::setNotificationData(const ns::Value& params) {
    if (!params.isDictionary()) return;
    activityInfo_ = jdp::journeyFrom(params["deptCode"], params["destCode"], params["flightNo"], params["flightDate"],
                                params["activityId"].longLongValue(), params["tktNo"], params["coupon"]);
}

void MyJourneyDetailController::setSummaryMessageData(const std::shared_ptr<NewMessage>& message) {
    if (!message) return;
    auto v = [](const std::optional<std::string>& s) { return s ? ns::Value(*s) : ns::Value(); };
    // The message supplies no activity id, so 0 is set and the detail request sends "0" next to
    // the flight and ticket fields. The coupon is a number here and has to become text first.
    activityInfo_ = jdp::journeyFrom(v(message->startCode), v(message->endCode), v(message->flightNo),
                                v(message->flightDate), 0, v(message->ticketNo),
                                ns::Value(std::to_string(message->coupon)));
}

// ---- building ----

void MyJourneyDetailController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("行程详情");
    // initUI must come before initRereshView, since the refresh header is attached to the
    // collection view of the detail view made there.
    initUI();
    initRereshView();
    navigationItem()->setRightBarButtonItem(qorinBarButton::getZelvaneShareButton(
        zelAction(self<MyJourneyDetailController>(), &MyJourneyDetailController::onSendButtonClicked)));
}

void MyJourneyDetailController::initUI() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    detailView_ = MyJourneyDetailView::createWithFrame(ZelExtend::clientRect(*this));
    view()->addSubview(detailView_);
    // Stays hidden until the first successful reply, so an empty page is not shown. A later
    // failure does not hide it again.
    detailView_->setHidden(true);
}

void MyJourneyDetailController::initRereshView() {
    // Held weakly because the page owns the view that takes this refresh block; a strong pointer
    // in it could keep the page alive through its own view.
    std::weak_ptr<MyJourneyDetailController> weak = self<MyJourneyDetailController>();
    detailView_->setRefreshHeader(TemplateRefreshHeader::createOn(detailView_->collectionView(), [weak] {
        if (auto me = weak.lock()) me->getDetail();
    }));
}

void MyJourneyDetailController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // Runs on every appearance, also on return from a pushed screen, so the code behind the reply
    // must stand being run repeatedly.
    getDetail();
}

// ---- the detail ----

ns::Value MyJourneyDetailController::detailParameters() const {
    // Without a journey an empty one is read instead, so the request still has all seven keys,
    // with empty strings for the fields that are nil.
    auto a = activityInfo_ ? activityInfo_ : ActivityInfo::create();
    return ns::Value::dictionary({{"activityId", ns::Value(std::to_string(a->activityId()))},
                                  {"flightDate", ns::Value(jdp::plain(a->deptFlightDate()))},
                                  {"flightNo", ns::Value(jdp::plain(a->flightNo()))},
                                  {"deptCityCode", ns::Value(jdp::plain(a->deptCityCode()))},
                                  {"destCityCode", ns::Value(jdp::plain(a->destCityCode()))},
                                  {"tktNo", ns::Value(jdp::plain(a->tktNo()))},
                                  {"coupon", ns::Value(jdp::plain(a->coupon()))}});
}

void MyJourneyDetailController::getDetail() {
    std::weak_ptr<MyJourneyDetailController> weak = self<MyJourneyDetailController>();
    auto model = ActivityDetailModel::create();
    model->postWithAPI(
        ActivityDetailModel::api(), detailParameters(),
        [weak](const ns::Value& reply) {
            // The reply may come after the page is gone; it is then dropped, with no alert.
            auto me = weak.lock();
            if (!me) return;
            // A failure keeps what is shown and says why.
            const ServerReply r(reply);
            if (!r.succeeded()) {
                UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("行程详情获取失败，请稍后再试"), {},
                                                        "确定");
                return;
            }
            me->detailView_->setHidden(false);
            me->getDetailSuccessWithDic(reply);
        },
        [](const ns::Value&) {}, [] { ns::logDebug("网络异常\n"); });
}

void MyJourneyDetailController::getDetailSuccessWithDic(const ns::Value& reply) {
    const ServerReply r(reply);
    // The success test is repeated so that a direct call with a failed reply leaves the models and
    // the view unchanged too.
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    // Cleared before the parsing, so a reply whose template is absent or unreadable leaves an
    // empty list and not the blocks of the previous reply.
    layoutList_.clear();
    const ns::Value& serviceText = pdata["templateService"];
    if (serviceText.isString()) {
        // The template arrives as a string that itself holds JSON and so needs a parse of its own.
        // The result is tested before it is dereferenced, and a "layoutList" that is not an array
        // adds nothing.
        if (auto parsed = ns::json::parse(serviceText.stringValue()); parsed && (*parsed)["layoutList"].isArray())
            for (const auto& block : (*parsed)["layoutList"].asArray())
                layoutList_.push_back(TemplateLayoutModel::createWithData(block));
    }
    // A missing status becomes an empty string, which matches none of the codes "0", "1" and "2"
    // in monitorState.
    tktMonitorStatus_ = jdp::plain(pdata["tktMonitorStatus"]);
    const ns::Value& info = pdata["activityInfo"];
    // This object is made once and refilled by later replies, unlike the two models below, which
    // are replaced. A field added to the refill must be written on each reply, or it keeps the
    // value of the one before.
    if (!passengerInfo_) passengerInfo_ = PassengerInfo::create();
    passengerInfo_->tktNum = PassengerInfo::text(info["tktNo"]);
    passengerInfo_->flightDate = PassengerInfo::text(info["deptFlightDate"]);
    passengerInfo_->flightNum = PassengerInfo::text(info["flightNo"]);
    passengerInfo_->deptCode = PassengerInfo::text(info["deptCityCode"]);
    passengerInfo_->destCode = PassengerInfo::text(info["destCityCode"]);
    passengerInfo_->coupon = PassengerInfo::text(info["coupon"]);
    passengerInfo_->tktStatus = PassengerInfo::text(info["tktStatus"]);
    passengerInfo_->DI = PassengerInfo::text(info["DI"]);
    passengerInfo_->makeUpFlag = PassengerInfo::text(info["makeupFlag"]);
    activityInforModel_ = ActivityInforModel::createWithDictionaryRepresentation(info);
    flightStatusModel_ = FlightStatusInfoModel::createWithData(pdata["flightStatus"]);
    updateView();
}

// The seat picture needs both models, a plane type and an airline code, and a seat number other
// than "--". An empty seat number passes; requestSeatImage then leaves the seat out of its
// parameters. The null tests come first because the later operands dereference the models.
bool MyJourneyDetailController::offersSeatPicture() const {
    return activityInforModel_ && flightStatusModel_ && activityInforModel_->seatNo != "--" &&
           !jdp::plain(flightStatusModel_->planeType()).empty() && !activityInforModel_->airlineCode.empty();
}

// Compares the date of the journey the page was opened with, not the one in the reply.
// "2016-06-30" gives true and "2016-07-01" gives false; a date that cannot be parsed gives false
// as well.
bool MyJourneyDetailController::isBeforeMonitorStart() const {
    const std::string date = activityInfo_ ? jdp::plain(activityInfo_->deptFlightDate()) : std::string();
    auto flight = private_::dateWithString(date, "yyyy-MM-dd");
    auto start = private_::dateWithString("2016-07-01", "yyyy-MM-dd");
    return flight && start && flight->timeIntervalSinceReferenceDate() < start->timeIntervalSinceReferenceDate();
}

// Later rules overwrite earlier ones: status "1" first gives "有监控提示", but a DI of "I" then blanks
// the text. The flight date is consulted only when the status is none of "0", "1" and "2". No
// matching rule gives no state, and updateView then leaves the label as it is.
std::optional<MyJourneyDetailController::MonitorState> MyJourneyDetailController::monitorState() const {
    std::optional<MonitorState> state;
    if (tktMonitorStatus_ == "0")
        state = MonitorState{"状态正常", "53ab3a"};
    else if (tktMonitorStatus_ == "1")
        state = MonitorState{"有监控提示", "fc6120"};
    else if (tktMonitorStatus_ == "2" || isBeforeMonitorStart())
        state = MonitorState{"", "fc6120"};
    if (passengerInfo_ && passengerInfo_->DI == "I") state = MonitorState{"", "fc6120"};
    // Only "0" and "--" are exempt here; every other flag value blanks the text. monitorRefusal
    // uses the same test and must change together with this one.
    if (passengerInfo_ && passengerInfo_->makeUpFlag != "0" && passengerInfo_->makeUpFlag != "--")
        state = MonitorState{"", "fc6120"};
    return state;
}

// The first matching rule picks the message, so an international journey of 2016-06-30 hears about
// the date and not about international flights. No value means that the monitoring screen may
// open.
std::optional<std::string> MyJourneyDetailController::monitorRefusal() const {
    if (isBeforeMonitorStart()) return std::string("对不起，目前仅支持2016/07/01之后的历史行程查看");
    if (passengerInfo_ && passengerInfo_->DI == "I") return std::string("对不起，暂不支持国际行程查看");
    if (passengerInfo_ && passengerInfo_->makeUpFlag != "0" && passengerInfo_->makeUpFlag != "--")
        return std::string("对不起，暂不支持手添行程查看");
    return std::nullopt;
}

void MyJourneyDetailController::updateView() {
    auto me = self<MyJourneyDetailController>();
    detailView_->setActivityInforModel(activityInforModel_);
    detailView_->setFlightStatusModel(flightStatusModel_);
    detailView_->setLayoutList(layoutList_);
    detailView_->collectionView()->reloadData();
    // Layout is forced now and not left for a later pass, because the info and ticket blocks are
    // fetched right below.
    detailView_->collectionView()->layoutIfNeeded();
    // The blocks exist once the list has laid out its first section.
    auto info = detailView_->infoView();
    auto ticket = detailView_->ticketView();
    if (info) {
        // updateView runs after each successful reply, so the target is taken off before it is
        // added again; otherwise repeated replies could stack up and one tap send several
        // requests.
        info->statusButton()->removeTarget(me.get(), &MyJourneyDetailController::statusButtonClick,
                                           ui::ControlEventTouchUpInside);
        info->statusButton()->addTarget(me, &MyJourneyDetailController::statusButtonClick,
                                        ui::ControlEventTouchUpInside);
    }
    // Without a ticket block the rest has nothing to work on; the status button is already wired
    // by then.
    if (!ticket) return;
    ticket->ticketInfoBtn()->addTarget(me, &MyJourneyDetailController::ticketButtonClick,
                                       ui::ControlEventTouchUpInside);
    ticket->monitorBtn()->addTarget(me, &MyJourneyDetailController::monitorBtnClick, ui::ControlEventTouchUpInside);
    // Both branches set the arrow and the target, since a block that offered the seat picture
    // after one reply may have to withdraw it after the next.
    if (offersSeatPicture()) {
        ticket->additionInfoArrow()->setHidden(false);
        ticket->additionInfoBtn()->addTarget(me, &MyJourneyDetailController::seatButtonClick,
                                             ui::ControlEventTouchUpInside);
    } else {
        ticket->additionInfoArrow()->setHidden(true);
        ticket->additionInfoBtn()->removeTarget(me.get(), &MyJourneyDetailController::seatButtonClick,
                                                ui::ControlEventTouchUpInside);
    }
    if (auto state = monitorState()) {
        ticket->monitorStatusLabel()->setText(state->text);
        ticket->monitorStatusLabel()->setTextColor(qorinColor::hexColor(state->color));
    }
}

// ---- actions ----

void MyJourneyDetailController::pushScreen(const ui::ViewControllerPtr& screen) {
    // Accepts a null screen and a missing navigation controller, so the reply handlers can pass on
    // a page without testing it first.
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void MyJourneyDetailController::statusButtonClick() { flightActiveType(); }

void MyJourneyDetailController::flightActiveType() {
    // The journey's city codes are sent under the airport keys. The reply comes back to this page
    // as its delegate and is recognised by kStatusService.
    auto a = activityInfo_ ? activityInfo_ : ActivityInfo::create();
    const ns::Value params = ns::Value::dictionary({{"flightNo", ns::Value(jdp::plain(a->flightNo()))},
                                                    {"deptFlightDate", ns::Value(jdp::plain(a->deptFlightDate()))},
                                                    {"deptAirportCode", ns::Value(jdp::plain(a->deptCityCode()))},
                                                    {"destAirportCode", ns::Value(jdp::plain(a->destCityCode()))}});
    ZelRequestHandler::invoke(jdp::api(jdp::kStatusService, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), params,
                              self<MyJourneyDetailController>(), 2);
}

void MyJourneyDetailController::searchByCodeSuccess(const ns::Value& reply) {
    // The journey's own codes go along with the reply; without a journey they are empty strings.
    pushScreen(journey_flight_replies::statusPage(reply,
                                                  activityInfo_ ? jdp::plain(activityInfo_->deptCityCode()) : "",
                                                  activityInfo_ ? jdp::plain(activityInfo_->destCityCode()) : ""));
}

void MyJourneyDetailController::seatButtonClick() {
    // Tested again at the tap, because requestSeatImage dereferences both models without a null
    // test of its own.
    if (offersSeatPicture()) requestSeatImage();
}

// Requires offersSeatPicture to be true. Given that, airline and type are certain to be sent, and
// only "takedSeat" can still be left out, when the seat number is empty.
void MyJourneyDetailController::requestSeatImage() {
    ns::Value params = ns::Value::dictionary({});
    if (!activityInforModel_->airlineCode.empty()) params.set("airline", ns::Value(activityInforModel_->airlineCode));
    if (!jdp::plain(flightStatusModel_->planeType()).empty()) params.set("type", flightStatusModel_->planeType());
    if (!activityInforModel_->seatNo.empty()) params.set("takedSeat", ns::Value(activityInforModel_->seatNo));
    ZelRequestHandler::invoke(jdp::api(jdp::kSeatService, "API_AIRLINE_SEATIMAGE"), params, self<MyJourneyDetailController>(),
                              2);
}

void MyJourneyDetailController::getSeatImageSuccess(const ns::Value& reply) {
    // The plane type is read when the reply arrives, so a detail reply that came in between
    // supplies the newer value.
    pushScreen(journey_flight_replies::seatPicturePage(
        reply, flightStatusModel_ ? jdp::plain(flightStatusModel_->planeType()) : std::string()));
}

void MyJourneyDetailController::monitorBtnClick() {
    // The button stays active for journeys that cannot be monitored, and the tap explains why;
    // only without a refusal does the screen open.
    if (auto refusal = monitorRefusal()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, *refusal, {}, "确定");
        return;
    }
    gotoMonitorTicket();
}

void MyJourneyDetailController::gotoMonitorTicket() {
    // The screen is made by its class name and filled by key, so this code does not depend on its
    // type. The name and both keys are plain strings that the compiler does not check.
    auto screen = FunctionProxy::makeScreen("TicketMonitorViewController");
    if (!screen) return;
    screen->setValueForKey("activityInfo", ns::Value(activityInfo_));
    screen->setValueForKey("delegate", ns::Value(self<MyJourneyDetailController>()));
    pushScreen(screen);
}

void MyJourneyDetailController::notRemindSuccessed() {
    auto ticket = detailView_ ? detailView_->ticketView() : nullptr;
    // Does nothing before the ticket block exists or when the label already reads normal. Only the
    // label changes, not tktMonitorStatus_, so the next successful detail reply decides the text
    // afresh.
    if (!ticket || ticket->monitorStatusLabel()->text() == "状态正常") return;
    ticket->monitorStatusLabel()->setText("状态正常");
    ticket->monitorStatusLabel()->setTextColor(qorinColor::hexColor("53ab3a"));
}

void MyJourneyDetailController::ticketButtonClick() { goToTravelCertificate(); }

void MyJourneyDetailController::goToTravelCertificate() {
    auto screen = FunctionProxy::makeScreen("TicketCertificateSubmitViewController");
    if (!screen) return;
    // The button gets its target in updateView, after a reply has been unpacked, so a tap finds
    // passengerInfo_ already filled.
    screen->setValueForKey("passengerInfo", ns::Value(passengerInfo_));
    pushScreen(screen);
}

std::string MyJourneyDetailController::getShareData() const {
    // Opened other than from the list, the journey lacks names and times: the
    // detail record has them.
    auto pick = [&](const ns::Value& fromJourney, const std::string& fromDetail) {
        // The journey's value wins, then the detail record's, then "--". A journey without a
        // departure city whose detail says "北京" yields "班机从北京飞到".
        const std::string v = jdp::plain(fromJourney);
        if (!v.empty()) return v;
        return fromDetail.empty() ? std::string("--") : fromDetail;
    };
    // Empty models take the place of missing ones, so sharing before the first reply still builds
    // the whole sentence, with "--" for the gaps.
    auto a = activityInfo_ ? activityInfo_ : ActivityInfo::create();
    auto d = activityInforModel_ ? activityInforModel_ : ActivityInforModel::create();
    const std::string sentence = "我于" + pick(a->deptFlightDate(), d->deptFlightDate) + "乘坐" +
                                 pick(a->flightNo(), d->flightNo) + "班机从" +
                                 pick(a->deptCityName(), d->deptCityName) + "飞到" +
                                 pick(a->destCityName(), d->destCityName) + ",起飞时间" + pick(a->std(), d->std) +
                                 ",到达时间" + pick(a->sta(), d->sta);
    return "#云翼行记#" + sentence + "。  自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记" +
           ns::Settings::shared()->value("share.downloadURL").stringValue();
}

ns::Value MyJourneyDetailController::shareDictionary() const {
    // A flight status built from nil replaces a missing one, and the text helper turns nil fields
    // into empty strings, so the keys are present whatever has loaded. The date alone comes from
    // the detail record.
    auto f = flightStatusModel_ ? flightStatusModel_ : FlightStatusInfoModel::createWithData(ns::Value());
    auto text = [](const ns::Value& v) { return ns::Value(jdp::plain(v)); };
    return ns::Value::dictionary(
        {{"pdate1", ns::Value(activityInforModel_ ? activityInforModel_->deptFlightDate : std::string())},
         {"pairport1", text(f->deptCityCode())},
         {"pairport2", text(f->destCityCode())},
         {"pterminal1", text(f->deptTerminal())},
         {"pterminal2", text(f->destTerminal())},
         {"pplantime1", text(f->std())},
         {"pplantime2", text(f->sta())},
         {"flightDistance", text(f->distanceDesc())},
         {"flightDuration", text(f->flyTimeDesc())},
         {"pflycode", text(f->flightNo())},
         {"ontime", text(f->punctualityRate())},
         {"pflytype", text(f->planeType())},
         {"pflystatus", text(f->flightStatus())}});
}

void MyJourneyDetailController::onSendButtonClicked() {
    const std::string text = getShareData();
    // The picture is taken before the share call, so that whatever sharing puts on the screen is
    // not in it.
    auto picture = UIImageUtil::screenSnap();
    auto me = self<MyJourneyDetailController>();
    // From system version 10 on, the web share model is used and gets the flight facts as a
    // dictionary. Below that a fixed list of channels is passed and the dictionary is not built.
    if (ns::Device::current()->systemVersionFloat() >= 10) {
        ShareManager::shareImage(picture, "分享航班", text, text, me, false, shareDictionary(),
                                 ShareManager::kWebShareModel, true);
    } else {
        ShareManager::shareImage(picture, std::string(), "分享航班", text, text, me, true,
                                 {"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享", "短信分享"});
    }
}

// ---- the page's own requests ----

void MyJourneyDetailController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Both kinds of reply arrive here and are told apart by service number alone. The page is
    // pushed first, and the base class then handles the ending for any service, including a null
    // one.
    if (service && service->serviceType() == jdp::kStatusService) searchByCodeSuccess(service->data());
    if (service && service->serviceType() == jdp::kSeatService) getSeatImageSuccess(service->data());
    ZelUIViewController::serviceDidFinishLoad(service);
}

void MyJourneyDetailController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                            const ns::ErrorPtr& error) {
    // The base class deals with the failure first; this page adds only a log line, pushes nothing
    // and keeps what it shows.
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service && service->serviceType() == jdp::kStatusService) ns::logDebug("searchflightbycode failure\n");
    if (service && service->serviceType() == jdp::kSeatService) ns::logDebug("get seat image failure\n");
}
