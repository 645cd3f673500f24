/*
 * Drives the delay-bet screen as a loop of request, reply and panel. viewDidLoad builds the fixed
 * parts and asks for the status; the reply is stored in betData_ and flag_, and the panel that
 * fits the flag replaces the one before. Placing a bet is a second request whose reply leads
 * straight to the waiting panel. One repeating timer and a list of one-shot timers call
 * getUserPointStatus again, and each such call first stops the running counters and drops the
 * pending one-shots. The panel methods read betData_ and the flight header's frame, so both must
 * be set before a panel is shown.
 */
#include "app/games/BetDetailViewController.h"

#include <cmath>
#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/GamesViews.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(BetDetailViewController)

namespace bet_detail_detail {

// Builds the request descriptor that both calls of this screen hand to ZelRequestHandler: the
// number, plus the name looked up from it, so the two cannot disagree.
ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}
double sy() { return ZelScreenMetrics::scaleY(); }
double f(double size) { return ZelScreenMetrics::fontSize320(size); }
double screenH() { return ui::Screen::mainScreen()->bounds().size.height; }
using gamesViews::integer;
using gamesViews::text;
using gamesViews::number;

}  // namespace bet_detail_detail

// The timer callbacks hold weak references to the screen, so pending timers do not keep it alive
// and this can run while they are still scheduled. Invalidating them here stops them from ticking
// for a screen that is gone.
BetDetailViewController::~BetDetailViewController() {
    if (refreshTimer_) refreshTimer_->invalidate();
    cancelDelayedCalls();
    removePanel(noJourneyView_);
    removePanel(playView_);
    if (betResultView_) betResultView_->stop();
    removePanel(betResultView_);
}

void BetDetailViewController::initUI() {}

// Makes one of the two pill buttons at the foot of the scroll content. It reads the width of
// contentScrollView_, so that view must exist first. The vertical place is left at 0, and
// setbuttonFrame sets it later.
ui::ButtonPtr BetDetailViewController::linkButton(const std::string& title, const char* icon, bool right) {
    using namespace bet_detail_detail;
    const double W = contentScrollView_->bounds().size.width;
    auto b = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    const cg::Rect r = AdaptiveRectMake(20, 0, 0, 33);
    // At a width of 320 and an unscaled margin of 20, the left button spans 20 to 140 and the
    // right one 180 to 300: each is W / 2 - 40 = 120 wide.
    b->setFrame({right ? W / 2 + r.origin.x : r.origin.x, 0, W / 2 - 40, r.size.height});
    b->setBackgroundColor(ui::Color::whiteColor());
    // 16.5 is half the design height of 33, which makes the ends fully round. Change the two
    // together.
    b->layer()->setCornerRadius(16.5 * sy());
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleColor(qorinColor::hexColor("#4ca920"), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(f(15)));
    b->setImage(ui::Image::imageNamed(icon), ui::ControlStateNormal);
    b->setImageEdgeInsets({0, -AdaptiveRectMake(10, 0, 0, 0).origin.x, 0, 0});
    // The arrow starts 18 points from the right edge and is 6 wide, leaving 12 points after it;
    // the y value centres its height of 10 in the button.
    auto arrow = gamesViews::picture({b->bounds().size.width - 18, (r.size.height - 10) / 2, 6, 10}, "bet_arrow");
    b->addSubview(arrow);
    contentScrollView_->addSubview(b);
    return b;
}

// Order matters here: the scroll view comes before linkButton, and both buttons and the disclaimer
// come before setbuttonFrame, which dereferences them. The status request goes last, when the
// views that its reply fills have been made.
void BetDetailViewController::viewDidLoad() {
    ZelFormViewController::viewDidLoad();
    using namespace bet_detail_detail;
    auto me = self<BetDetailViewController>();
    setTitle("延误猜一猜");
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItemWithImage(
        ui::Image::imageNamed("bet_listBarButton"), zelAction(me, &BetDetailViewController::goToBetHistory)));

    const cg::Rect client = ZelExtend::clientRect(*this);
    const double W = client.size.width;
    contentScrollView_ = ui::ScrollView::createWithFrame(client);
    contentScrollView_->setContentSize({W, 504 * sy()});
    contentScrollView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    view()->addSubview(contentScrollView_);
    contentScrollView_->addSubview(gamesViews::rule({0, 0, W, 45 * sy()}, "#ffffff"));

    flightInfoView_ = FlightInfoForBetView::createWithFrame({0, 5 * sy(), W, 105 * sy()});
    // The header stays hidden until a reply brings flight data; the play and result panels reveal
    // it.
    flightInfoView_->setHidden(true);
    contentScrollView_->addSubview(flightInfoView_);

    ruleButton_ = linkButton("旅豆介绍", "bet_greenBean", false);
    zelAddAction(*ruleButton_, zelAction(me, &BetDetailViewController::goToRuleViewController));
    exchangeButton_ = linkButton("兑换中心", "bet_greenExchange", true);
    zelAddAction(*exchangeButton_, zelAction(me, &BetDetailViewController::goToExchangeController));
    disclaimer_ = gamesViews::label({0, 0, W, 25 * sy()}, 10, "#b4b4b4", "本活动及奖品与苹果公司无关",
                                    ui::TextAlignment::Center);
    contentScrollView_->addSubview(disclaimer_);
    setbuttonFrame();

    // The drawer lies over the scroll view but is hidden and ignores touches until a status reply
    // reports open orders.
    betListView_ = BetListDrawerView::createWithFrame({0, 0, client.size.width, client.size.height}, ns::Value());
    betListView_->setHidden(true);
    betListView_->setUserInteractionEnabled(false);
    view()->addSubview(betListView_);

    lastResultLabel_ = gamesViews::label({0, 0, W, 45}, f(14), "#4ca920", "", ui::TextAlignment::Center);
    lastResultLabel_->setBackgroundColor(ui::Color::whiteColor());
    lastResultLabel_->setNumberOfLines(2);
    lastResultLabel_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    view()->addSubview(lastResultLabel_);
    // The result bar must stay above the drawer. A closed drawer shows its lowest 69 points at the
    // top of the screen, and the bar covers the first 45 of them, leaving a strip of 24 with the
    // drawer's arrow.
    view()->bringSubviewToFront(lastResultLabel_.get());

    getUserPointStatus();
}

// Ends the work that would go on in the background: the counting result panel, the repeating
// refresh and the one-shots. The no-trip and waiting panels are left in place.
void BetDetailViewController::viewDidDisappear(bool animated) {
    ZelFormViewController::viewDidDisappear(animated);
    stopResultPanel();
    removePanel(betResultView_);
    if (refreshTimer_) refreshTimer_->invalidate();
    // The pointer is cleared as well as invalidated, because startRefresh takes a non-null timer
    // for a running one and would fire it instead of scheduling a new one.
    refreshTimer_.reset();
    cancelDelayedCalls();
}

// Stops both moving parts of the result panel, its bean counter and its flip clock. Callers run it
// before dropping the panel; the flip view is checked because a panel may have none.
void BetDetailViewController::stopResultPanel() {
    if (!betResultView_) return;
    betResultView_->stop();
    if (betResultView_->numberFlipView()) betResultView_->numberFlipView()->stopAnimation();
}

void BetDetailViewController::cancelDelayedCalls() {
    for (const auto& t : delayed_) t->invalidate();
    delayed_.clear();
}

// Entries stay in delayed_ until cancelDelayedCalls clears the list, so the size alone would
// overcount; only timers that are still valid are counted.
std::size_t BetDetailViewController::pendingDelayedCalls() const {
    std::size_t n = 0;
    for (const auto& t : delayed_) n += t->isValid() ? 1 : 0;
    return n;
}

// Entry point for each refresh, whether from viewDidLoad, the repeating timer or a one-shot. The
// one-shots are dropped first because the panel shown for the reply schedules its own, and old
// ones would otherwise pile up. The repeating timer is left running, so a request that fails is
// tried again at the next tick.
void BetDetailViewController::getUserPointStatus() {
    stopResultPanel();
    cancelDelayedCalls();
    ZelRequestHandler::invoke(bet_detail_detail::api(kStatusApi), ns::Value::emptyDictionary(),
                              self<BetDetailViewController>(), 0);
}

void BetDetailViewController::bet() {
    ZelRequestHandler::invoke(bet_detail_detail::api(kBetApi), ns::Value::emptyDictionary(),
                              self<BetDetailViewController>(), 2);
}

void BetDetailViewController::errorAlert(const std::string& message, const std::string& button) {
    // A failing refresh must not stack one alert per tick.
    if (auto shown = errorAlert_.lock(); shown && shown->isVisible()) return;
    // Held weakly, so this screen does not keep a dismissed alert alive. While one is visible, a
    // further message is dropped, not queued.
    errorAlert_ = UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, button, {});
}

// Turns a status reply into the screen's state. A failed reply returns before anything is changed,
// so the old panel, data and repeating timer remain. On success the order is fixed: flag_ and
// betData_ are stored and the header is placed before the panel methods run, since they read these
// to fill and position themselves.
void BetDetailViewController::getUserPointStatusSuccess(const ns::Value& reply) {
    using namespace bet_detail_detail;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        errorAlert(r.message("未能获取旅豆数据"), "确定");
        return;
    }
    const ns::Value& data = r.success();
    flag_ = static_cast<int>(integer(data["flag"]));
    const double W = contentScrollView_->bounds().size.width;
    if (integer(data["hasOrders"]) == 1) {
        betListView_->setHidden(false);
        betListView_->setUserInteractionEnabled(true);
        // With the drawer's strip showing, the header starts 16 scaled points below the bar
        // instead of 5: at a scale of 1 that is y = 61 against 50.
        flightInfoView_->setFrame({0, 45 + 16 * sy(), W, 105 * sy()});
    } else {
        betListView_->setHidden(true);
        betListView_->setUserInteractionEnabled(false);
        flightInfoView_->setFrame({0, 45 + 5 * sy(), W, 105 * sy()});
    }
    // The old timer must go before a panel is shown. startRefresh fires a timer that still exists,
    // which would send a new request at once, whose reply would fire it again, without a pause.
    // Dropping it also lets the new refreshTime_ take effect.
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_.reset();
    refreshTime_ = integer(data["refreshTime"]);
    // A zero or negative interval falls back to 60 seconds.
    if (refreshTime_ < 1) refreshTime_ = 60;
    const std::string bar = text(data["resultBar"]);
    lastResultLabel_->setText(bar.empty() ? "请期待下次行程" : bar);
    betData_ = data;
    setFlightInfoViewWith(flag_);
    setbuttonFrame();
    // Flags 3 and 1 have their own panels; whatever else arrives goes to the result panel, which
    // has extra content for 2 and 4 and otherwise shows only the bean balance.
    if (flag_ == 3)
        showPlayViewWithStatus(3);
    else if (flag_ == 1)
        showNoJourneyView(data["flightDesc"].isString() ? std::optional<std::string>(data["flightDesc"].asString())
                                                        : std::nullopt);
    else
        showResultViewWithStatus(flag_);
}

// Goes directly to the waiting panel without asking for the status again. The reply replaces
// betData_ as a whole, so it has to carry what showPlayViewWithStatus reads: bean_init, bean_num
// and deptTimeStamp.
void BetDetailViewController::betSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        // A refusal shows the server's own message, with the fixed text as its fallback; other
        // failures show the fixed text alone.
        if (r.refused())
            errorAlert(r.message("投注失败"), "确定");
        else
            errorAlert("投注失败", "好");
        return;
    }
    betData_ = r.success();
    showPlayViewWithStatus(3);
}

// Fills the header from betData_, so the reply must be stored first. Only state 4 gives the red
// late mark; the other states show the green planned one.
void BetDetailViewController::setFlightInfoViewWith(int state) {
    using namespace bet_detail_detail;
    auto& v = *flightInfoView_;
    v.flightDateLabel()->setText(text(betData_["flightDate"]));
    v.startAirportLabel()->setText(gamesViews::airportName(text(betData_["deptCityCode"])));
    v.endAirportLabel()->setText(gamesViews::airportName(text(betData_["destCityCode"])));
    v.flightStatusLabel()->setText(state == 4 ? "延误" : "计划");
    v.flightStatusLabel()->setTextColor(qorinColor::hexColor(state == 4 ? "#f11212" : "#4ca920"));
    const std::string flightNo = text(betData_["flightNo"]);
    const std::string code = gamesViews::airlineCode(flightNo);
    v.airlineImageView()->setImage(gamesViews::airlineLogo(code));
    v.airlineAndFlightNoLabel()->setText(gamesViews::airlineName(code) + "  " + flightNo);
}

// Places the links and the disclaimer under the current panel. It reads flag_, so it runs again
// after each status reply. On screens up to 480 high the no-trip state uses the visible height:
// with 416 points the content is 426 high and the buttons sit at 376. Otherwise the content is 504
// and the buttons are at 446, both times the vertical scale.
void BetDetailViewController::setbuttonFrame() {
    using namespace bet_detail_detail;
    const cg::Rect client = ZelExtend::clientRect(*this);
    double top;
    if (flag_ == 1 && screenH() <= 480) {
        contentScrollView_->setContentSize({client.size.width, client.size.height + 10});
        top = client.size.height - 40;
    } else {
        contentScrollView_->setContentSize({client.size.width, 504 * sy()});
        top = (504 - 58) * sy();
    }
    for (const auto& b : {ruleButton_, exchangeButton_}) {
        cg::Rect r = b->frame();
        r.origin.y = top;
        b->setFrame(r);
    }
    cg::Rect d = disclaimer_->frame();
    d.origin.y = exchangeButton_->frame().maxY();
    disclaimer_->setFrame(d);
}

// Inserting below the rule button keeps both links and the disclaimer above the panel and
// tappable, since they were added after that button. The panel still lies over the flight header.
void BetDetailViewController::placePanel(const ui::ViewPtr& panel) {
    contentScrollView_->insertSubviewBelowSubview(panel, ruleButton_.get());
}

// Unlike the other panels this one is kept and reused between replies; only its frame and texts
// are renewed. Without a title the label keeps the text it had.
void BetDetailViewController::showNoJourneyView(const std::optional<std::string>& title) {
    removePanel(playView_);
    stopResultPanel();
    removePanel(betResultView_);
    const cg::Rect client = ZelExtend::clientRect(*this);
    const cg::Rect frame{0, 45, client.size.width, client.size.height - 45};
    if (!noJourneyView_) noJourneyView_ = BetWithoutJourneyView::createWithFrame(frame);
    else noJourneyView_->setFrame(frame);
    placePanel(noJourneyView_);
    noJourneyView_->beenLabel()->setText("您的云翼豆：" + std::to_string(gamesViews::integer(betData_["bean_num"])) + "个");
    if (title) noJourneyView_->noFlightTitleLabel()->setText(*title);
    flightInfoView_->setHidden(true);
}

// Starts the repeating status call, or, if a timer is already there, fires it for an immediate
// refresh.
void BetDetailViewController::startRefresh() {
    if (refreshTimer_) {
        // The local copy keeps the timer alive during fire(), even if the callback leads to
        // refreshTimer_ being reset.
        const auto t = refreshTimer_;
        t->fire();
        return;
    }
    std::weak_ptr<BetDetailViewController> weak = self<BetDetailViewController>();
    refreshTimer_ = ns::Timer::scheduledTimerWithTimeInterval(static_cast<double>(std::max(1LL, refreshTime_)), true,
                                                              [weak](ns::Timer&) {
                                                                  if (auto me = weak.lock()) me->getUserPointStatus();
                                                              });
}

// Schedules one status call just after take-off. The argument is the time left in milliseconds:
// 90500 gives 90 + 1 = 91 seconds. The added second makes up for the division rounding down, and
// zero still waits one second. A negative value, a departure already past, schedules nothing.
void BetDetailViewController::refreshAfterDeparture(long long deptTimeStamp) {
    if (deptTimeStamp < 0) return;
    std::weak_ptr<BetDetailViewController> weak = self<BetDetailViewController>();
    delayed_.push_back(ns::Timer::scheduledTimerWithTimeInterval(static_cast<double>(deptTimeStamp / 1000 + 1), false,
                                                                 [weak](ns::Timer&) {
                                                                     if (auto me = weak.lock()) me->getUserPointStatus();
                                                                 }));
}

// Builds a fresh waiting panel under the header, filling the rest of the scroll view's height. The
// status argument is not used.
void BetDetailViewController::showPlayViewWithStatus(int) {
    using namespace bet_detail_detail;
    removePanel(noJourneyView_);
    stopResultPanel();
    removePanel(betResultView_);
    flightInfoView_->setHidden(false);
    removePanel(playView_);
    const double top = flightInfoView_->frame().maxY();
    playView_ = BettedAndWaittingForTakeOffView::createWithFrame(
        {0, top, contentScrollView_->bounds().size.width, contentScrollView_->frame().size.height - top});
    placePanel(playView_);
    // Must come before refreshAfterDeparture: if a timer exists, startRefresh fires it, and the
    // status call that follows clears delayed_, which would take the new one-shot with it.
    startRefresh();
    paypeas_ = integer(betData_["bean_init"]);
    playView_->playingInfoLabel()->setText("");
    playView_->numberOfbeenLabel()->setText("旅豆总数：" + std::to_string(integer(betData_["bean_num"])) +
                                            " 本次已投注:" + std::to_string(paypeas_));
    const long long dts = integer(betData_["deptTimeStamp"]);
    playView_->numberFlipView()->setTargetCountdown(static_cast<double>(dts));
    refreshAfterDeparture(dts);
}

// Builds a new result panel each time, so its join button gets its action only once. State 4
// counts the beans won by a late flight, state 2 offers the bet.
void BetDetailViewController::showResultViewWithStatus(int s) {
    using namespace bet_detail_detail;
    removePanel(noJourneyView_);
    removePanel(playView_);
    stopResultPanel();
    removePanel(betResultView_);
    flightInfoView_->setHidden(false);
    const double top = flightInfoView_->frame().maxY();
    betResultView_ = BetResultView::createWithFrame(
        {0, top, contentScrollView_->bounds().size.width, AdaptiveRectMake(0, 0, 0, 418).size.height}, s);
    placePanel(betResultView_);
    auto& panel = *betResultView_;
    const long long beans = integer(betData_["bean_num"]);
    panel.numberOfBeenLabel()->setText("您的云翼豆:" + std::to_string(beans) + "个");
    panel.discountLabel()->setHidden(true);
    // Late flight: delayTime is in milliseconds and numPerMin is the beans earned per minute. The
    // panel gets its time, interval, limit and starting number before start() sets it counting.
    if (s == 4) {
        startRefresh();
        const double d = number(betData_["delayTime"]);
        const int n = static_cast<int>(integer(betData_["numPerMin"]));
        if (panel.numberFlipView()) panel.numberFlipView()->setTargetTime(d);
        // A rate of nothing gives no interval (the panel then does not count).
        panel.setTimeInterval(n > 0 ? 60.0 / n : 0);
        panel.numberOfBeenLabel()->setText("旅豆总数:" + std::to_string(beans) +
                                           " 本次已投注:" + std::to_string(integer(betData_["bean_init"])));
        panel.setMaxNumberOfbeen(integer(betData_["limitedNum"]));
        // Beans earned so far, fractions dropped: 100000 ms at 4 a minute is 1.67 minutes, or
        // 6.67, so 6. The matching interval is 60 / 4 = 15 seconds a bean.
        const double won = std::trunc(d / 1000 / 60 * n);
        // Clamped while still a double, because converting a value outside the range of int is
        // undefined behaviour.
        panel.setBeanNum(static_cast<int>(std::clamp(won, -2147483648.0, 2147483647.0)));
        panel.start();
    } else if (s == 2) {
        const long long dts = integer(betData_["deptTimeStamp"]);
        if (panel.numberFlipView()) panel.numberFlipView()->setTargetCountdown(static_cast<double>(dts));
        refreshAfterDeparture(dts);
        const int b = static_cast<int>(integer(betData_["bean_init"]));
        panel.setBeanNum(b);
        const double t = number(betData_["discount"]);
        // Only a value strictly between 0 and 10 is a real discount; outside that the badge stays
        // hidden. Whole values lose the decimal: 8 gives "8折", 8.5 gives "8.5折".
        if (t > 0 && t < 10) {
            char badge[32];
            std::snprintf(badge, sizeof badge, t == std::floor(t) ? "%.0f折" : "%.1f折", t);
            panel.discountLabel()->setText(badge);
            panel.discountLabel()->setHidden(false);
        }
        // Minutes of delay needed to earn the stake back at ten beans a minute, rounded up: 25
        // beans give 2 + 1 = 3, 20 give 2.
        const int minutes = b / 10 + (b % 10 != 0 ? 1 : 0);
        if (panel.getBeensSubTitleLabel())
            panel.getBeensSubTitleLabel()->setText("延误" + std::to_string(minutes) + "分钟就能盈利哦！");
        panel.numberOfBeenLabel()->setText("旅豆总数:" + std::to_string(beans) + " 本次需投注:" + std::to_string(b));
        if (panel.joinButton())
            zelAddAction(*panel.joinButton(), zelAction(self<BetDetailViewController>(), &BetDetailViewController::bet));
    }
}

// Does nothing when the screen could not be made or this controller is in no navigation stack, so
// the goTo methods need no checks of their own.
void BetDetailViewController::push(const ui::ViewControllerPtr& screen) {
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void BetDetailViewController::goToBetHistory() { push(FunctionProxy::makeScreen("ZelBeanDetailController")); }

// The address comes from the last stored reply. If it is empty or not allowed, the tap has no
// effect and no message is shown.
void BetDetailViewController::goToRuleViewController() {
    const std::string url = gamesViews::text(betData_["beanIntroduction"]);
    // Only an address the program trusts opens in the bridged page.
    if (url.empty() || !productHosts::isAllowedWebURL(url)) return;
    push(FunctionProxy::makeWebPage(url, "旅豆说明"));
}

void BetDetailViewController::goToExchangeController() {
    push(FunctionProxy::makeScreen("ExchangeCenterViewController"));
}

void BetDetailViewController::pullDrawer() { betListView_->pullMessageList(); }

void BetDetailViewController::loginDidSuccess(long) {}

// Without a login the screen has nothing to show, so it leaves the stack, without animation.
void BetDetailViewController::cancelLogin() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(false);
}

void BetDetailViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

// Replies are told apart by their service type. The loading view is hidden first, whatever the
// type; the failure and cancel callbacks hide it too, so that no ending leaves it on screen.
void BetDetailViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    if (service->serviceType() == kStatusApi) getUserPointStatusSuccess(service->data());
    else if (service->serviceType() == kBetApi) betSuccess(service->data());
}

// Only the loading view is dealt with: the current panel and data stay, and no alert appears.
void BetDetailViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                          const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
}

void BetDetailViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
}
