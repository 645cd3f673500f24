/*
 * Drives the prediction screen from two server replies. The state reply replaces the models, maps
 * detailFlag to predictStatus, picks the rectangles for that state and then rebuilds header,
 * footer and rows; the limits reply fills predictInitModel_, may clear allowGuess_ and rebuilds
 * the footer. The two can arrive in either order, and rebuildFooter draws from whatever has come
 * so far. A bet runs from guessButtonDelegate through the two cards to confirmNextAlert, and a
 * placed bet asks for the state again. Network and timer callbacks hold the screen weakly, so one
 * that fires after the screen is gone does nothing.
 */
#include "app/games/PredictViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/GamesViews.h"
#include "app/services/ZelBaseModel.h"
#include "app/shell/FunctionProxy.h"
#include "app/services/ProductHosts.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

// The inputs are set by these names, so renaming a key breaks callers that use setValueForKey with
// it. "flightModel" goes through the Value setter, which is why fields are accepted as well as a
// record.
ZEL_DEFINE_CLASS(PredictViewController, [](auto& c) {
    c.property("flightModel", &PredictViewController::flightModelValue, &PredictViewController::setFlightModelValue)
        .input();
    c.property("issueId", &PredictViewController::issueId, &PredictViewController::setIssueId).input();
})

namespace predict_screen_detail {

// Names the call by number and by the name looked up for that number, so the two cannot disagree.
ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

double s() { return gamesViews::s375(); }
// Scales position and size alike: with s() at 1.2, R(0, 234, 375, 369) gives (0, 280.8, 450,
// 442.8). Values passed to R must therefore be unscaled design points.
cg::Rect R(double x, double y, double w, double h) { return {x * s(), y * s(), w * s(), h * s()}; }

}  // namespace predict_screen_detail

// Covers a screen that is destroyed without viewDidDisappear having stopped the timer.
PredictViewController::~PredictViewController() {
    if (pressingTimer_) pressingTimer_->invalidate();
}

// The record is cast to ns::Object to be held in a Value; with no flight the Value is empty.
ns::Value PredictViewController::flightModelValue() const {
    return flightModel_ ? ns::Value(std::static_pointer_cast<ns::Object>(flightModel_)) : ns::Value();
}

void PredictViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<PredictViewController>();
    allowGuess_ = true;
    const cg::Rect client = ZelExtend::clientRect(*this);
    tableView_ = ui::TableView::createWithFrame({0, 0, client.size.width, client.size.height}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The table is owned by this screen, so it gets the screen as a weak pointer; a strong one
    // would form a cycle and the destructor would not run.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    const cg::Size size = tableView_->bounds().size;
    // The pull header is as large as the table and sits directly above its content. For a 375 by
    // 603 table it starts at y = -603 and ends at 0, so it stays out of sight until the list is
    // pulled down.
    refreshHeaderView_ = CustomPullRefreshView::createWithFrame({0, -size.height, size.width, size.height},
                                                                CustomPullRefreshView::kHeader);
    refreshHeaderView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    tableView_->addSubview(refreshHeaderView_);
}

// Runs at each appearance, also on return from a pushed screen, so the state starts again at 1 and
// both requests are sent anew.
void PredictViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    using predict_screen_detail::R;
    setTitle("全民预测");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(self<PredictViewController>(), &PredictViewController::back)));
    // Made before the requests, because rebuildFooter returns at once without it and a limits
    // reply that came first would draw nothing.
    statusAndRect_ = PredictionStatusAndRect::initWithPredictionStatus(1, R(0, 234, 375, 369), R(0, 0, 375, 58),
                                                                       R(0, 0, 375, 85));
    apiRequest();
    apiRequestInitBet();
    createTimer(true);
}

void PredictViewController::viewDidDisappear(bool animated) {
    ZelUIViewController::viewDidDisappear(animated);
    createTimer(false);
}

// Stops the timer before the pop. The later viewDidDisappear stops it again, which has no effect
// because the pointer is already empty.
void PredictViewController::back() {
    createTimer(false);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PredictViewController::createTimer(bool start) {
    if (start) {
        // A second start keeps the running timer, so there is at most one and the state is not
        // requested twice per period.
        if (pressingTimer_) return;
        // The timer is a member of the screen; a strong capture would keep the two alive through
        // each other.
        std::weak_ptr<PredictViewController> weak = self<PredictViewController>();
        pressingTimer_ = ns::Timer::scheduledTimerWithTimeInterval(kRefreshSeconds, true, [weak](ns::Timer&) {
            if (auto me = weak.lock()) me->apiRequestWithNoLoading();
        });
        return;
    }
    if (pressingTimer_) pressingTimer_->invalidate();
    // The pointer must be cleared as well as invalidated, since a start takes a non-null pointer
    // for a running timer.
    pressingTimer_.reset();
}

ns::Value PredictViewController::flightParameters() const {
    return flightModel_ ? gamesViews::flightParameters(*flightModel_) : ns::Value::emptyDictionary();
}

// Shared by the loud request (loadingType 2) and the silent one (0) used by the timer and the
// pull-down. An issue number of 1 or more is sent alone; otherwise the flight identifies the
// issue.
void PredictViewController::stateRequest(long loadingType) {
    const ns::Value params = issueId_ >= 1 ? ns::Value::dictionary({{"issueId", std::to_string(issueId_)}})
                                           : flightParameters();
    std::weak_ptr<PredictViewController> weak = self<PredictViewController>();
    const bool silent = loadingType == 0;
    ZelBaseModel::create()->postWithAPI(
        predict_screen_detail::api(kDetailApi), params, loadingType,
        [weak, silent](const ns::Value& reply) {
            auto me = weak.lock();
            if (!me) return;
            // Closes the pull header before the reply is read, because apiResponseSuccessWithData
            // returns early on a refusal.
            if (silent) me->endPull();
            me->apiResponseSuccessWithData(reply);
        },
        [](const ns::Value&) {},
        // A failed or cancelled pull closes its header all the same.
        [weak, silent] {
            if (auto me = weak.lock(); me && silent) me->endPull();
        });
}

// Sets the loading flag and clears it in a later turn of the main queue, where the header is told
// that loading has finished. Between the two, customPullRefreshDataSourceIsLoading answers true.
void PredictViewController::endPull() {
    reloading_ = true;
    std::weak_ptr<PredictViewController> weak = self<PredictViewController>();
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto me = weak.lock()) me->doneLoadingTableViewData();
    });
}

void PredictViewController::doneLoadingTableViewData() {
    reloading_ = false;
    if (refreshHeaderView_ && tableView_) refreshHeaderView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void PredictViewController::apiRequest() { stateRequest(2); }
void PredictViewController::apiRequestWithNoLoading() { stateRequest(0); }

void PredictViewController::apiRequestInitBet() {
    std::weak_ptr<PredictViewController> weak = self<PredictViewController>();
    ZelBaseModel::create()->postWithAPI(
        predict_screen_detail::api(kInitApi), flightParameters(), 2,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->apiResponseSuccessWithInitData(reply);
        },
        [](const ns::Value&) {}, [] {});
}

// Minutes and beans travel as strings. The issue number comes from flightModel_, not from
// issueId_, so a screen opened by number alone relies on the state reply having delivered the
// flight.
void PredictViewController::apiRequestPrediction(int minutes, int beans) {
    ns::Value params = ns::Value::dictionary({{"predictTime", std::to_string(minutes)},
                                              {"betPeas", std::to_string(beans)}});
    const long long issue = flightModel_ ? flightModel_->issueId : 0;
    params.set("issueId", std::to_string(issue));
    // Without a valid issue the flight's own fields are added to identify it. Its issueId is
    // skipped, so the value set above stays: with no flight or a zero issue, "0" is sent.
    if (issue < 1) {
        const ns::Value flight = flightParameters();
        if (flight.isDictionary())
            for (const auto& [key, value] : flight.asDictionary())
                if (key != "issueId") params.set(key, value);
    }
    std::weak_ptr<PredictViewController> weak = self<PredictViewController>();
    ZelBaseModel::create()->postWithAPI(
        predict_screen_detail::api(kBetApi), params, 2,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->apiResponseSuccessWithPredictionData(reply);
        },
        [](const ns::Value&) {}, [] {});
}

// Applies a state reply in a fixed order: models first, then predictStatus, then the rectangles
// chosen by it, and last the views built from all of these. A refused reply returns before
// anything is changed.
void PredictViewController::apiResponseSuccessWithData(const ns::Value& reply) {
    using predict_screen_detail::R;
    const ServerReply r(reply);
    if (gamesViews::failedWithAlert(r, "加载失败")) return;
    const ns::Value& data = r.success();
    // A reply without a flight keeps the one the screen has.
    if (data["flightInfo"].isDictionary()) flightModel_ = FlightInfoModel::withObject(data["flightInfo"]);
    auto model = PredictFlightDetailModel::initWithDic(data);
    // Kept apart from the detail model because the account and feedback actions read the order
    // from here.
    orderModel_ = OrderDetailModel::withObject(data["orderDetail"]);
    predictModel_ = model;
    if (!statusAndRect_)
        statusAndRect_ = PredictionStatusAndRect::initWithPredictionStatus(1, R(0, 234, 375, 369), R(0, 0, 375, 58),
                                                                           R(0, 0, 375, 85));
    // An unknown detailFlag leaves predictStatus as it was: after state 3, a flag of 9 keeps 3,
    // while a flag of 4 gives 5.
    if (auto state = predictModels::statusForDetailFlag(model->detailFlag)) statusAndRect_->predictStatus = *state;
    const long long state = statusAndRect_->predictStatus;
    updatePredictionViewWithPredictStatus(state);

    cg::Rect headerRect = statusAndRect_->predictHeaderRect;
    // The extra 40 design points go onto a copy, so the stored rectangle does not grow with each
    // refresh. In state 1 the header becomes 141 + 40 = 181 points high before scaling.
    headerRect.size.height += 40 * predict_screen_detail::s();
    headerView_ = PredictionTableHeadView::createWithFrame(headerRect, state, model->flightInfo);
    // The header view is new after each reply, so its button has to be wired again here.
    zelAddAction(*headerView_->flightInfoView()->flightButton(),
                 zelAction(self<PredictViewController>(), &PredictViewController::goPunctualView));
    // With an empty winners' board the header label is turned into a notice. The server's text
    // comes first; failing that, state 6 shows kNobodyWon and state 7 shows nothing.
    if ((state == 6 || state == 7) && model->topUserArray.empty() && headerView_->headerLabel()) {
        const auto& notice = headerView_->headerLabel();
        notice->setFrame({0, 64 * predict_screen_detail::s(), ui::Screen::mainScreen()->bounds().size.width,
                          12 * predict_screen_detail::s()});
        notice->setBackgroundColor(ui::Color::whiteColor());
        notice->setTextAlignment(ui::TextAlignment::Center);
        notice->setText(model->nobodyDesc ? *model->nobodyDesc : state == 6 ? std::string(kNobodyWon) : std::string());
        // Raised to the front so that sibling views of the header do not cover the moved label.
        if (auto* parent = notice->superview()) parent->bringSubviewToFront(notice.get());
    }
    tableView_->setTableHeaderView(headerView_);
    rebuildFooter(true);
}

// Sets only the rectangles; the caller must read them afterwards. The bottom rectangles differ in
// height but end at the same y, 603 design points: 234 + 369, 493 + 110, 446 + 157 and 553 + 50.
void PredictViewController::updatePredictionViewWithPredictStatus(long long status) {
    using predict_screen_detail::R;
    if (!statusAndRect_) return;
    auto& r = *statusAndRect_;
    switch (status) {
        case 1:
            r.updateRectBottom(R(0, 234, 375, 369), R(0, 0, 375, 141), R(0, 0, 375, 317));
            break;
        case 2:
        case 3:
            r.updateRectBottom(R(0, 493, 375, 110), R(0, 0, 375, 174), R(0, 0, 375, 195));
            break;
        case 5:
            r.updateRectBottom(R(0, 446, 375, 157), R(0, 0, 375, 174), R(0, 0, 375, 195));
            break;
        case 6:
        case 7:
            r.updateRectBottom(R(0, 553, 375, 50), R(0, 0, 375, 174), R(0, 0, 375, 205));
            break;
        // Other values keep the rectangles of the state before.
        default:
            break;
    }
}

// Builds a fresh footer from the current state, model and allowGuess_, since these are passed at
// creation. moveRule is true for the state reply and false for the limits reply. predictModel_ is
// still null here when the limits arrive first.
void PredictViewController::rebuildFooter(bool moveRule) {
    if (!statusAndRect_ || !tableView_) return;
    auto me = self<PredictViewController>();
    footerStaticView_ = PredictionStaticsView::createWithFrame(statusAndRect_->predictFooterRect,
                                                               statusAndRect_->predictStatus, predictModel_, allowGuess_);
    if (moveRule) footerStaticView_->line1View()->setFrame(predict_screen_detail::R(0, -1, 375, 1));
    // Both delegates belong to the new views and must be set on each rebuild, or the buttons of
    // the new footer would reach nobody.
    footerStaticView_->setDelegate(std::weak_ptr<PredictionStaticsViewDelegate>(me));
    footerStaticView_->footer()->setDelegate(std::weak_ptr<PredictionFootBottomViewDelegate>(me));
    tableView_->setTableFooterView(footerStaticView_);
    // The rows come from the same models, so they are reloaded together with the footer.
    tableView_->reloadData();
}

void PredictViewController::apiResponseSuccessWithInitData(const ns::Value& reply) {
    // No limits, or a refusal: nothing to show, and the form stays as it is.
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& data = r.success();
    predictInitModel_ = PredictInitModel::initWithDic(data);
    // Too few beans for the smallest stake bars the bet: 50 beans against a minimum of 100 clears
    // the flag, exactly 100 does not. The flag must be cleared before the rebuild, which hands it
    // to the footer.
    if (predictInitModel_->userPeas < predictInitModel_->minPeas) allowGuess_ = false;
    rebuildFooter(false);
}

void PredictViewController::apiResponseSuccessWithPredictionData(const ns::Value& reply) {
    // The new state is not guessed locally; the server is asked again and its detailFlag moves the
    // screen on.
    if (gamesViews::betPlaced(reply)) apiRequest();
}

// Takes a null screen or a missing navigation controller as nothing to do, so callers can pass on
// what a factory returned.
void PredictViewController::push(const ui::ViewControllerPtr& screen) {
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void PredictViewController::goPunctualView() { push(gamesViews::punctualityScreen(flightModel_)); }

// The screen is made by class name and filled by key, so this code does not depend on its type.
// Values are set before the push, and a model that has not arrived is left unset.
void PredictViewController::detailButtonClicked() {
    auto screen = FunctionProxy::makeScreen("PredictDetailViewController");
    if (!screen) return;
    if (flightModel_) screen->setValueForKey("flightModel", flightModelValue());
    if (predictModel_) screen->setValueForKey("predictModel", ns::Value(std::static_pointer_cast<ns::Object>(predictModel_)));
    push(screen);
}

void PredictViewController::predictedAccurateDelegate() {
    auto screen = FunctionProxy::makeScreen("AccountViewController");
    // Without an order there is no account to show, so the tap is ignored.
    if (!screen || !orderModel_) return;
    screen->setValueForKey("orderModel", ns::Value(std::static_pointer_cast<ns::Object>(orderModel_)));
    push(screen);
}

void PredictViewController::tapRuleDetailDelegate() {
    if (!predictModel_ || !predictModel_->introUrl) return;
    const std::string& url = *predictModel_->introUrl;
    // Only addresses of the product's own pages open in the bridged page.
    if (!productHosts::isAllowedWebURL(url)) return;
    push(FunctionProxy::makeWebPage(url, "全民预测规则说明"));
}

void PredictViewController::tapUserFeedBackDelegate() {
    const long long order = orderModel_ ? orderModel_->orderId : 0;
    // An order number of 0 counts as no order. The tests run left to right, so the null checks
    // must stay ahead of the uses of feedBackUrl.
    if (!predictModel_ || !predictModel_->feedBackUrl || predictModel_->feedBackUrl->empty() || order == 0 ||
        !productHosts::isAllowedWebURL(*predictModel_->feedBackUrl)) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("请稍后再试"), {}, "确定", {});
        return;
    }
    push(FunctionProxy::makeWebPage(*predictModel_->feedBackUrl + "?orderId=" + std::to_string(order), "用户反馈"));
}

void PredictViewController::guessButtonDelegate() {
    auto me = self<PredictViewController>();
    // An alert that is still up is dismissed before its pointer is replaced; afterwards nothing
    // here could reach it.
    if (timeAlert_) timeAlert_->dismiss();
    timeAlert_ = CustomDelayBetAlert::createWithFrame(ui::Screen::mainScreen()->bounds());
    timeAlert_->timeAlert()->setDelegate(std::weak_ptr<TimeBetAlertViewDelegate>(me));
    timeAlert_->beasAlert()->setDelegate(std::weak_ptr<BeasBetAlertViewDelegate>(me));
    // Handed over before the card is shown, and only if the limits reply has arrived.
    if (predictInitModel_) timeAlert_->setPredictInitModel(predictInitModel_);
    timeAlert_->showWithTag(CustomDelayBetAlert::kTimeCard);
    // The time card bounces once.
    auto layer = timeAlert_->timeAlert()->layer();
    // Grows the card to 1.05 times its size in 0.25 s and, through autoreverse, back in another
    // 0.25 s. As it is not removed on completion, it stays on the layer until animationDidStop
    // removes it, so the key must be the same in both places.
    auto bounce = ca::BasicAnimation::animationWithKeyPath("transform");
    bounce->setFromValue(layer->transform());
    bounce->setToValue(layer->transform().scaled(1.05, 1.05, 1));
    bounce->setDuration(0.25);
    bounce->setRepeatCount(1);
    bounce->setAutoreverses(true);
    bounce->setFillMode(ca::FillMode::Forwards);
    bounce->setRemovedOnCompletion(false);
    bounce->setDelegate(std::weak_ptr<ca::AnimationDelegate>(me));
    layer->addAnimation(bounce, "someKey");
}

void PredictViewController::animationDidStop(const ca::AnimationPtr&, bool) {
    if (!timeAlert_) return;
    const auto& card = timeAlert_->timeAlert();
    // Settles the card in its final frame, with a smaller top margin on small screens. At scale 1
    // the width of 335 leaves 20 points on either side of a 375-point screen.
    card->setFrame({20, CustomDelayBetAlert::isSmallScreen() ? 64.0 : 130.0, 335 * predict_screen_detail::s(),
                    420 * predict_screen_detail::s()});
    card->layer()->setTransform(card->layer()->transform());
    card->layer()->removeAnimationForKey("someKey");
}

// Swaps the cards within one alert object, so the time card's control is still there when
// confirmNextAlert reads the minutes.
void PredictViewController::confirmNextAlertTime() {
    if (!timeAlert_) return;
    timeAlert_->dismiss();
    timeAlert_->showWithTag(CustomDelayBetAlert::kBeanCard);
}

void PredictViewController::cancelButtonDismissTime() {
    if (timeAlert_) timeAlert_->dismiss();
}

// The way back from the beans to the time card, without the bounce of the first opening.
void PredictViewController::backAlert() {
    if (!timeAlert_) return;
    timeAlert_->dismiss();
    timeAlert_->showWithTag(CustomDelayBetAlert::kTimeCard);
}

void PredictViewController::cancelButtonDismiss() {
    if (timeAlert_) timeAlert_->dismiss();
}

// Last step of the bet: reads both cards, sends the request and closes the alert without waiting
// for the reply.
void PredictViewController::confirmNextAlert() {
    if (!timeAlert_) return;
    const int minutes = timeAlert_->timeAlert()->betControlView->selectedNumber();
    const int beans = timeAlert_->beasAlert()->betControlView->selectedNumber();
    apiRequestPrediction(minutes, beans);
    timeAlert_->dismiss();
}

// The silent request is the one that calls endPull; a loud one would leave the pulled header open.
void PredictViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) { apiRequestWithNoLoading(); }

std::optional<bool> PredictViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    return reloading_;
}

// The screen is the table's delegate, so the pull header learns of scrolling and of the end of a
// drag only through these two calls.
void PredictViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->refreshScrollViewDidScroll(scrollView);
}

void PredictViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView_) refreshHeaderView_->refreshScrollViewDidEndDragging(scrollView);
}

// No rows before the first reply. States 6 and 7 count the winners, 1 and 2 have no list, and the
// others, such as 3 and 5, count the predicted times.
long PredictViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    if (!predictModel_ || !statusAndRect_) return 0;
    const long long state = statusAndRect_->predictStatus;
    if (state == 6 || state == 7) return static_cast<long>(predictModel_->topUserArray.size());
    if (state == 1 || state == 2) return 0;
    return static_cast<long>(predictModel_->topTimeArray.size());
}

std::optional<double> PredictViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight * predict_screen_detail::s();
}

ui::TableViewCellPtr PredictViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
    const std::size_t row = static_cast<std::size_t>(path.row);
    const int flag = predictModel_ ? predictModel_->detailFlag : 0;
    // The cell kind follows detailFlag, and flags 6 and 7 map to the same states, so it matches
    // the winners counted as rows.
    if (predictModel_ && (flag == 6 || flag == 7)) {
        // Each kind has its own reuse identifier. The cast gives null when nothing can be reused,
        // and a new cell is then made.
        auto cell = std::dynamic_pointer_cast<PredictTripleCell>(
            table.dequeueReusableCellWithIdentifier(PredictTripleCell::kIdentifier));
        if (!cell)
            cell = PredictTripleCell::createWithStyle<PredictTripleCell>(ui::TableViewCellStyle::Default,
                                                                         PredictTripleCell::kIdentifier);
        if (row < predictModel_->topUserArray.size())
            cell->setCellContentWithUser(predictModel_->topUserArray[row], path.row);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<PredictCell>(table.dequeueReusableCellWithIdentifier(PredictCell::kIdentifier));
    if (!cell) cell = PredictCell::createWithStyle<PredictCell>(ui::TableViewCellStyle::Default, PredictCell::kIdentifier);
    // The row is checked against the list before indexing, as the models are replaced on each
    // reply.
    if (predictModel_ && row < predictModel_->topTimeArray.size())
        cell->setCellContentWithTopTime(predictModel_->topTimeArray[row], path.row,
                                        static_cast<long>(predictModel_->topTimeArray.size()));
    return cell;
}
