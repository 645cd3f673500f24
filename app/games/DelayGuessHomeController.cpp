/*
 * Runs a screen on which a user bets beans on a flight's delay and picks flights to predict. Each
 * appearance asks the server for the state of the current activity, and updateView turns the reply
 * into a scrolled page stacked from top to bottom: flight header, guess panel, prediction panel,
 * and sometimes a list of flights. Views are made when first needed and then refilled, so a
 * refresh keeps them in place. While the guess is in its counting state a repeating timer asks
 * again, and leaving the screen stops it. Button handlers act on the models and the stake kept
 * from the latest reply.
 */
#include "app/games/DelayGuessHomeController.h"

#include <climits>
#include <cmath>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/AirInfoCell.h"
#include "app/games/GamesViews.h"
#include "app/services/CommonUtil.h"
#include "app/services/ZelBaseModel.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(DelayGuessHomeController, [](auto& c) {
    c.property("pid", &DelayGuessHomeController::pid, &DelayGuessHomeController::setPid).input();
})

namespace guess_home_detail {

// Callers give only the number; the name that goes with it in the request is looked up here.
ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

// Seconds times beans a minute, from server numbers: kept in range.
long long saturatingProduct(long long a, long long b) {
    long long out = 0;
    // On overflow the result holds only wrapped bits, so the direction is taken from the operands:
    // differing signs give the lowest value, equal signs the highest.
    if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? LLONG_MIN : LLONG_MAX;
    return out;
}

// Clamped before the cast, because a plain cast would drop the high bits: 3000000000 becomes
// 2147483647 here instead of a negative number.
int narrow(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace guess_home_detail

// The timer's block holds this screen weakly, so the screen can be destroyed while a timer is
// still set. It is cancelled here, and the guess panel's count is stopped with it.
DelayGuessHomeController::~DelayGuessHomeController() {
    if (pressingTimer_) pressingTimer_->invalidate();
    if (guessView_) guessView_->stop();
}

void DelayGuessHomeController::init() {
    ZelUIViewController::init();
    airArray_.clear();
}

// Only the empty page and the tool bar are made here. The panels wait for the first reply, and
// updateView takes its widths from page_, which therefore has to exist before a reply is handled.
void DelayGuessHomeController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<DelayGuessHomeController>();
    setTitle("旅豆中心");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &DelayGuessHomeController::navBackButtonClicked)));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("竞猜记录", zelAction(me, &DelayGuessHomeController::goRecords)));
    const cg::Rect client = ZelExtend::clientRect(*this);
    // Has to match the height used in buildToolView, so that the page ends exactly where the bar
    // begins.
    const double bar = 52.5 * gamesViews::s375();
    page_ = ui::ScrollView::createWithFrame({client.origin.x, client.origin.y, client.size.width, client.size.height - bar});
    page_->setPagingEnabled(false);
    page_->setShowsVerticalScrollIndicator(false);
    page_->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(page_);
    buildToolView();
}

void DelayGuessHomeController::buildToolView() {
    using namespace gamesViews;
    auto me = self<DelayGuessHomeController>();
    const double s = s375();
    const cg::Rect client = ZelExtend::clientRect(*this);
    const double W = client.size.width, h = 52.5 * s;
    toolView_ = ui::View::createWithFrame({0, client.maxY() - h, W, h});
    toolView_->setBackgroundColor(ui::Color::whiteColor());
    toolView_->addSubview(rule({0, 0, W, 1}, "#eeeeef"));
    // Inset by 12 at both ends, which leaves 28.5 of the bar's 52.5, before scaling.
    toolView_->addSubview(rule({W / 2, 12 * s, 1, h - 24 * s}, "#eeeeef"));
    const std::pair<const char*, const char*> halves[] = {{"tool_bean.png", "旅豆明细"}, {"tool_exchange.png", "兑换中心"}};
    // Each half is laid out around its own middle. With W at 375 and s at 1 the left icon starts
    // at 43.75 and its text at 71.75; the right half is the same plus 187.5.
    for (int i = 0; i < 2; ++i) {
        const double x = i * W / 2;
        toolView_->addSubview(picture({x + W / 4 - 50 * s, (h - 20 * s) / 2, 21.5 * s, 20 * s}, halves[i].first));
        toolView_->addSubview(label({x + W / 4 - 22 * s, 0, 90 * s, h}, f375(14), "#7a7f83", halves[i].second));
        // A clear button covers the whole half and is added last, so a tap on the icon or the text
        // reaches it too.
        auto b = clearButton({x, 0, W / 2, h});
        zelAddAction(*b, zelAction(me, i == 0 ? &DelayGuessHomeController::goBeanDetail
                                              : &DelayGuessHomeController::goExchange));
        toolView_->addSubview(b);
    }
    view()->addSubview(toolView_);
    view()->bringSubviewToFront(toolView_.get());
}

void DelayGuessHomeController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Runs on each return from a pushed screen as well, which is how a flight stored by
    // returnFlightModel gets loaded.
    apiRequest();
}

// Stops the refresh while another screen covers this one; the reply to the next appearance starts
// it again if the guess is still counting.
void DelayGuessHomeController::viewDidDisappear(bool animated) {
    ZelUIViewController::viewDidDisappear(animated);
    createTimer(false);
}

void DelayGuessHomeController::navBackButtonClicked() {
    // Stopped at the tap, without waiting for the transition to end and viewDidDisappear to run.
    createTimer(false);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Stores the flight and makes its activity the one that later requests name. Nothing is requested
// here. A null model leaves the present choice alone.
void DelayGuessHomeController::returnFlightModel(const FlightInfoModelPtr& model) {
    if (!model) return;
    flightModel_ = model;
    pid_ = std::to_string(model->activityId);
}

// Without a chosen activity "-1" is sent. The reply block holds the screen weakly, so an answer
// that arrives after the screen is gone is dropped. The failure block is empty, so the page keeps
// what the last good reply put there.
void DelayGuessHomeController::entrance(long loadingType) {
    std::weak_ptr<DelayGuessHomeController> weak = self<DelayGuessHomeController>();
    ZelBaseModel::create()->postWithAPI(
        guess_home_detail::api(kEntranceApi), ns::Value::dictionary({{"activityId", pid_.value_or("-1")}}), loadingType,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->apiResponseSuccessWithData(reply);
        },
        [](const ns::Value&) {}, [] {});
}

void DelayGuessHomeController::apiRequest() { entrance(2); }
void DelayGuessHomeController::apiRequestWithNoLoading() { entrance(0); }

// Bets the stake kept by updateView. A flight that came with a reply sets flightModel_ but not
// pid_, so a screen opened without an activity falls back to that flight's id, and to "0" when
// there is no flight either.
void DelayGuessHomeController::guessBet() {
    std::weak_ptr<DelayGuessHomeController> weak = self<DelayGuessHomeController>();
    const std::string activity = pid_ ? *pid_ : std::to_string(flightModel_ ? flightModel_->activityId : 0);
    ZelBaseModel::create()->postWithAPI(
        guess_home_detail::api(kBetApi), ns::Value::dictionary({{"activityId", activity}, {"betPeas", stake_}}), 2,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->guessBetResponseSuccessWithData(reply);
        },
        [](const ns::Value&) {}, [] {});
}

void DelayGuessHomeController::changeRequest() {
    std::weak_ptr<DelayGuessHomeController> weak = self<DelayGuessHomeController>();
    ZelBaseModel::create()->postWithAPI(
        guess_home_detail::api(kExchangeApi), ns::Value::emptyDictionary(), 2,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->changeResponseSuccessWithData(reply);
        },
        [](const ns::Value&) {}, [] {});
}

void DelayGuessHomeController::apiResponseSuccessWithData(const ns::Value& reply) {
    const ServerReply r(reply);
    // Leaving here keeps the models and panels of the previous reply.
    if (gamesViews::failedWithAlert(r, "加载失败")) return;
    updateView(reply_values::withListsCut(r.success(), kMostListedItems));
}

void DelayGuessHomeController::guessBetResponseSuccessWithData(const ns::Value& reply) {
    const ServerReply r(reply);
    if (gamesViews::failedWithAlert(r, "加载失败")) return;
    const ns::Value& data = r.success();
    // Status 0 means the bet was taken; the page is then fetched again with loading type 0 so that
    // the guess panel shows its new state. With any other status the server's own text is shown
    // and the page stays as it is.
    if (reply_values::code(data["betStatus"]) == 0) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("投注成功"), {}, "确定", {});
        apiRequestWithNoLoading();
    } else {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, gamesViews::text(data["betDesc"]), {}, "确定", {});
    }
}

// Replaces only the recommended flights; the header and both panels keep the data of the last full
// reply.
void DelayGuessHomeController::changeResponseSuccessWithData(const ns::Value& reply) {
    const ServerReply r(reply);
    if (gamesViews::failedWithAlert(r, "加载失败")) return;
    airArray_.clear();
    ns::Array list;
    const ns::Value& recommends = r.success()["recommends"];
    // Anything but an array counts as no flights, which empties the list. Each flight goes into
    // airArray_, which feeds the table, and into the boxed list for the model, so the two hold the
    // same objects in the same order.
    if (recommends.isArray())
        for (const ns::Value& r : recommends.asArray()) {
            auto f = FlightInfoModel::withObject(r);
            airArray_.push_back(f);
            list.push_back(ns::Value(std::static_pointer_cast<ns::Object>(f)));
        }
    if (predictModel_) predictModel_->recommends = list;
    if (tableView_) tableView_->reloadData();
}

// Needs flightModel_, which updateView checks before calling. The views and their button actions
// are set up once; later calls refill and resize them, so no action is attached twice.
void DelayGuessHomeController::tableHeadView() {
    const double W = page_->bounds().size.width, s = gamesViews::s375();
    auto me = self<DelayGuessHomeController>();
    if (!headerView_) {
        headerView_ = ui::View::createWithFrame({0, 0, W, 0});
        headerView_->setBackgroundColor(qorinColor::hexColor("eeeeef"));
        headerView_->setClipsToBounds(true);
        flightHeader_ = FlightInfoView::createWithFrame({0, 0, W, 127.5 * s});
        flightHeader_->setClipsToBounds(true);
        zelAddAction(*flightHeader_->flightButton(), zelAction(me, &DelayGuessHomeController::goPunctuality));
        zelAddAction(*flightHeader_->submmitButton(), zelAction(me, &DelayGuessHomeController::goTrips));
        headerView_->addSubview(flightHeader_);
        page_->addSubview(headerView_);
    }
    flightHeader_->updateView(flightModel_);
    // With the strip the flight view is 127.5 high, without it 84. The header adds a gap of 5, so
    // the next panel starts at 132.5 or 89, before scaling.
    const bool strip = activityFlag_ == 1;
    flightHeader_->setFrame({0, 0, W, (strip ? 127.5 : 84) * s});
    flightHeader_->tipView()->setHidden(!strip);
    headerView_->setFrame({0, 0, W, flightHeader_->frame().size.height + 5 * s});
}

// Lays the page out from the top, each part starting where the one above ends, so the order of the
// blocks matters. It runs for the first reply and for each refresh, which is why every view is
// made only if it is not there yet.
void DelayGuessHomeController::updateView(const ns::Value& data) {
    using namespace guess_home_detail;
    auto me = self<DelayGuessHomeController>();
    const double W = page_->bounds().size.width;
    activityFlag_ = gamesViews::integer(data["activityFlag"]);
    // A reply without flight details keeps the flight already shown.
    if (data["flightInfo"].isDictionary()) flightModel_ = FlightInfoModel::withObject(data["flightInfo"]);
    float H = 0;
    if (flightModel_) {
        tableHeadView();
        H = static_cast<float>(headerView_->frame().size.height);
    }
    // Both models are used below without a null check, so this relies on withObject giving an
    // object for any value.
    guessModel_ = DelayGuessModel::withObject(data["delayGuess"]);
    predictModel_ = DelayPredictModel::withObject(data["delayPredict"]);
    airArray_.clear();
    ns::Array list;
    const ns::Value& recommends = data["delayPredict"]["recommends"];
    if (recommends.isArray())
        for (const ns::Value& r : recommends.asArray()) {
            auto f = FlightInfoModel::withObject(r);
            airArray_.push_back(f);
            list.push_back(ns::Value(std::static_pointer_cast<ns::Object>(f)));
        }
    predictModel_->recommends = list;

    // Made with no height and given its real frame below, once the model's height is known. The
    // action is attached only at this point, so refreshes do not add it again.
    if (!guessView_) {
        guessView_ = GuessInfoView::createWithFrame({0, H, W, 0});
        zelAddAction(*guessView_->submmitButton(), zelAction(me, &DelayGuessHomeController::guessClick));
        page_->addSubview(guessView_);
    }
    const float guessH = GuessInfoView::heightForViewWithModel(guessModel_);
    guessView_->setFrame({0, H, W, guessH});
    // Kept for guessClick, which names the amount in its question, and for guessBet, which sends
    // it.
    stake_ = guessModel_->premiumBean;
    // Flag 5 is the counting state: the panel counts beans up to the limit from the reply, and the
    // timer fetches fresh numbers.
    if (guessModel_->guessFlag == 5) {
        const ns::Value& g = data["delayGuess"];
        numPerMin_ = gamesViews::integer(g["numPerMin"]);
        refreshTime_ = gamesViews::integer(g["refreshTime"]);
        limitedNum_ = gamesViews::integer(g["limitedNum"]);
        guessView_->setMaxNumberOfbeen(limitedNum_);
        const long long delayMs = flightModel_ ? flightModel_->delayTime : 0;
        const int seconds = narrow(delayMs / 1000);
        // The delay is in milliseconds and the rate is per minute: 150000 ms are 150 seconds, and
        // at 20 beans a minute 3000 / 60 gives 50. Multiplying first keeps part minutes: 100
        // seconds at 7 give 11, whereas dividing first would give 7.
        const int beans = narrow(saturatingProduct(seconds, numPerMin_) / 60);
        guessView_->setNumPerMin(numPerMin_);
        guessView_->setBeanNum(beans);
        guessView_->start();
        createTimer(true);
        // Hidden only for a flight that has taken off with less than a full second of delay.
        // Having no flight also gives 0 seconds, but then the count stays visible.
        guessView_->setCountHidden(seconds == 0 && flightModel_ && flightModel_->hasTakenOff());
    } else {
        // Also stops the panel's own count, which may still be running from an earlier reply.
        createTimer(false);
    }
    guessView_->updateView(guessModel_);

    // Leaves a gap of 5, before scaling, between the two panels.
    const float Y = H + guessH + static_cast<float>(5 * gamesViews::s375());
    if (!predictView_) {
        predictView_ = GuessInfoView::createWithFrame({0, Y, W, 0});
        zelAddAction(*predictView_->submmitButton(), zelAction(me, &DelayGuessHomeController::predicClick));
        zelAddAction(*predictView_->rightButton(), zelAction(me, &DelayGuessHomeController::goPredictHome));
        page_->addSubview(predictView_);
    }
    const float predictH = GuessInfoView::heightForViewWithModel(predictModel_);
    predictView_->setFrame({0, Y, W, predictH});
    predictView_->updateView(predictModel_);

    // Room for at least three rows: one flight still takes three row heights, five flights take
    // five.
    const double rows = static_cast<double>(std::max<std::size_t>(airArray_.size(), 3)) * kRowHeight;
    const bool listed = predictModel_->predictFlag == 1;
    if (listed) {
        if (!tableView_) {
            tableView_ = ui::TableView::createWithFrame({0, Y + predictH, W, rows}, ui::TableViewStyle::Plain);
            tableView_->setBackgroundColor(ui::Color::clearColor());
            tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
            // The page does the scrolling. The table is as tall as its rows, so it needs no
            // scrolling of its own.
            tableView_->setScrollEnabled(false);
            tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
            tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
            page_->addSubview(tableView_);
        }
        // Every reply sizes the list to its rows.
        tableView_->setFrame({0, Y + predictH, W, rows});
        tableView_->reloadData();
        page_->bringSubviewToFront(tableView_.get());
    } else if (tableView_) {
        // Dropped altogether, so that the next reply with flag 1 builds a new table and
        // changeResponseSuccessWithData finds none to reload.
        tableView_->removeFromSuperview();
        tableView_.reset();
    }

    // An empty text also takes down a banner that is still showing from an earlier reply.
    bannerText_ = gamesViews::text(data["resultBar"]);
    if (CommonUtil::isNullOrEmptyString(bannerText_)) {
        if (tipView_) {
            tipView_->removeFromSuperview();
            tipView_.reset();
        }
    } else {
        showBanner();
    }
    // The banner is left out of the height, because it lies over the top of the page and does not
    // push the panels down.
    page_->setContentSize({W, Y + predictH + (listed ? rows : 0)});
}

// The label is always made together with its view, so a new banner never writes into the label of
// a removed one.
void DelayGuessHomeController::showBanner() {
    using namespace gamesViews;
    const double s = s375(), W = page_->bounds().size.width;
    if (!tipView_) {
        tipView_ = ui::View::createWithFrame({0, 0, W, 57.5 * s});
        tipView_->setBackgroundColor(qorinColor::hexColor("#fff4ed"));
        tipLabel_ = label({15 * s, 0, W - 30 * s, 57.5 * s}, f375(14), "#fe5d2b", "", ui::TextAlignment::Center);
        tipLabel_->setNumberOfLines(0);
        tipView_->addSubview(tipLabel_);
        page_->addSubview(tipView_);
    }
    tipLabel_->setText(bannerText_);
    // Needed on each call, as updateView may just have added panels or brought the table to the
    // front.
    page_->bringSubviewToFront(tipView_.get());
    std::weak_ptr<DelayGuessHomeController> weak = self<DelayGuessHomeController>();
    ns::Timer::scheduledTimerWithTimeInterval(kBannerSeconds, false, [weak](ns::Timer&) {
        if (auto me = weak.lock()) me->tipViewDissmiss();
    });
}

// The banner may already be gone when its timer fires, since a reply without a text removes it
// too.
void DelayGuessHomeController::tipViewDissmiss() {
    if (!tipView_) return;
    tipView_->removeFromSuperview();
    tipView_.reset();
}

// Only flag 3 lets a bet be placed; in other states the tap is ignored. The bet itself waits for
// the answer to this alert.
void DelayGuessHomeController::guessClick() {
    if (!guessModel_ || guessModel_->guessFlag != 3) return;
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, "是否确认投注" + std::to_string(stake_) + "旅豆",
                                            std::weak_ptr<ui::AlertViewDelegate>(self<DelayGuessHomeController>()),
                                            "取消", {"确定"});
}

void DelayGuessHomeController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 0 is "取消" and 1 is "确定". The alerts that report a bet's result pass no delegate, so
    // closing them does not come here and cannot place another bet.
    if (index == 1) guessBet();
}

// The same button does different things by state: with flag 1, when the list is shown, it fetches
// other flights; with 2 to 4 it opens the prediction for the flight in the header, if there is
// one.
void DelayGuessHomeController::predicClick() {
    if (!predictModel_) return;
    switch (predictModel_->predictFlag) {
        case 1:
            changeRequest();
            break;
        case 2:
        case 3:
        case 4:
            if (flightModel_) openPrediction(flightModel_);
            break;
        default:
            break;
    }
}

void DelayGuessHomeController::createTimer(bool start) {
    if (start) {
        // A running timer is kept, so the refreshes it causes do not pile up further timers; a
        // changed interval takes effect only after a stop. An interval below one second starts
        // nothing, which keeps a missing or zero value from causing constant requests.
        if (pressingTimer_ || refreshTime_ < 1) return;
        std::weak_ptr<DelayGuessHomeController> weak = self<DelayGuessHomeController>();
        pressingTimer_ = ns::Timer::scheduledTimerWithTimeInterval(static_cast<double>(refreshTime_), true,
                                                                   [weak](ns::Timer&) {
                                                                       if (auto me = weak.lock())
                                                                           me->apiRequestWithNoLoading();
                                                                   });
        return;
    }
    // Stopping is harmless when no timer runs. The pointer is cleared as well, because a later
    // start does nothing while it is set.
    if (pressingTimer_) pressingTimer_->invalidate();
    pressingTimer_.reset();
    if (guessView_) guessView_->stop();
}

// Takes a null screen, so callers can pass on what makeScreen returns without checking it.
void DelayGuessHomeController::push(const ui::ViewControllerPtr& screen) {
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

// The screen is made by name and its type is not known here, so the flight is handed over by key,
// and before the push so that it is in place when the screen appears.
void DelayGuessHomeController::openPrediction(const FlightInfoModelPtr& flight) {
    auto screen = FunctionProxy::makeScreen("PredictViewController");
    if (!screen) return;
    screen->setValueForKey("flightModel", ns::Value(std::static_pointer_cast<ns::Object>(flight)));
    push(screen);
}

void DelayGuessHomeController::goRecords() {
    auto screen = FunctionProxy::makeScreen("RecordGuessViewController");
    if (!screen) return;
    screen->setValueForKey("selectIndex", ns::Value(0));
    push(screen);
}

void DelayGuessHomeController::goPunctuality() { push(gamesViews::punctualityScreen(flightModel_)); }

// This screen becomes the list's delegate. A flight that comes back through returnFlightModel is
// loaded when this screen appears again.
void DelayGuessHomeController::goTrips() {
    auto list = GuessListViewController::create();
    list->setDelegate(self<DelayGuessHomeController>());
    push(list);
}

void DelayGuessHomeController::goPredictHome() { push(FunctionProxy::makeScreen("PredictHomeViewController")); }
void DelayGuessHomeController::goBeanDetail() { push(FunctionProxy::makeScreen("ZelBeanDetailController")); }
void DelayGuessHomeController::goExchange() { push(FunctionProxy::makeScreen("ExchangeCenterViewController")); }

// May be fewer than the three rows the table has room for; the rest stays blank.
long DelayGuessHomeController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(airArray_.size());
}

std::optional<double> DelayGuessHomeController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Has to be the height updateView sizes the table with; a larger one would cut off the last
    // rows, as the table does not scroll.
    return kRowHeight;
}

ui::TableViewCellPtr DelayGuessHomeController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<AirInfoCell>(table.dequeueReusableCellWithIdentifier(AirInfoCell::kIdentifier));
    if (!cell) cell = AirInfoCell::createWithStyle<AirInfoCell>(ui::TableViewCellStyle::Default, AirInfoCell::kIdentifier);
    const std::size_t row = static_cast<std::size_t>(path.row);
    // A row outside the list leaves the cell's content unset. A negative row becomes a huge number
    // in the cast and fails the same test.
    if (row < airArray_.size()) cell->updateCellWithModel(airArray_[row]);
    cell->iconImageView()->setHidden(true);
    return cell;
}

void DelayGuessHomeController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    const std::size_t row = static_cast<std::size_t>(path.row);
    // Opens the prediction for the tapped flight, not for the one in the header.
    if (row < airArray_.size()) openPrediction(airArray_[row]);
    table.deselectRowAtIndexPath(path, true);
}
