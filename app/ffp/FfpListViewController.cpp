/*
 * Pages through the user's cards as a strip of pictures and shows the miles of the selected one in
 * a panel below. The stored list fills the strip first; each appearance then requests the list,
 * and replyArrived sorts the replies by API number. cardArray_, selectedIndex_ and userFfp_ carry
 * the selection between scrolling, taps and replies. While a card has status 2 the list is
 * requested again after a delay, gated by needFresh_, isRefreshable_ and requestCount_.
 * refreshedFid_ ties a miles reply to its card even if the array was replaced meanwhile.
 */
#include "app/ffp/FfpListViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpTypeListViewController.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/TTTableImageItem.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(FfpListViewController)

int FfpListViewController::requestCount_ = 0;

namespace ffp_pager_detail {

// Names the delayed list request, so that preReFresh can cancel that one alone.
constexpr const char* kRepollKey = "getFfplist";
// In design points, before AdaptiveRectMake scales it; code that places things on the line reads
// the bounds of allLine_ instead.
constexpr double kLineLength = 260;

bool small() { return ZelScreenMetrics::screenHeight() <= 480; }
// The value for the screen: the second on screens at most 480 points high.
double pick(double normal, double short480) { return small() ? short480 : normal; }

ui::LabelPtr label(double x, double y, double w, double h, double font, const char* colour) {
    auto l = ui::Label::createWithFrame(AdaptiveRectMake(x, y, w, h));
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(font)));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

// The corner radius is half the side, which turns the 9-point square into a circle.
ui::ViewPtr dot(const char* colour) {
    auto d = ui::View::createWithFrame({0, 0, 9, 9});
    d->layer()->setCornerRadius(4.5);
    d->setBackgroundColor(qorinColor::hexColor(colour));
    return d;
}

// Labels and image views ignore touches by default, so interaction is switched on first. The view
// keeps the action through its recognizer, which is why callers capture the controller weakly: a
// strong capture would form a cycle.
template <class F>
void onTap(const ui::ViewPtr& view, F action) {
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([action](ui::GestureRecognizer& g) {
            if (g.state() == ui::GestureRecognizerState::Recognized) action();
        }));
}

}  // namespace ffp_pager_detail

// The order matters: initData supplies the cards, and updateScrollView and updateInfoView write
// into views that must exist by then. The info panel is added before the strip, so the strip lies
// on top where the two overlap.
void FfpListViewController::viewDidLoad() {
    namespace d = ffp_pager_detail;
    FfpScreen::viewDidLoad();
    setTitle("我的常客卡");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<FfpListViewController>(), &FfpListViewController::onBack)));
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "添加", zelAction(self<FfpListViewController>(), &FfpListViewController::addCard)));
    view()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));

    sizeInfoLabel_ = qorinLabel::labelWithRect(AdaptiveRectMake(20, 0, 200, 33), 0ul, 16);
    sizeInfoLabel_->setTextColor(qorinColor::hexColor("#12542b"));
    view()->addSubview(sizeInfoLabel_);

    initData();
    initInfoView(d::pick(245, 235));

    const double W = ZelScreenMetrics::screenWidth();
    // Only the origin and height of this rectangle are used. The width is the screen's less the
    // left margin on both sides, for example 320 - 2 * 20 = 280.
    const cg::Rect strip = AdaptiveRectMake(20, d::pick(33, 25), 0, 222);
    scrollView_ =
        ui::ScrollView::createWithFrame({strip.origin.x, strip.origin.y, W - 2 * strip.origin.x, strip.size.height});
    scrollView_->setPagingEnabled(true);
    scrollView_->setClipsToBounds(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<FfpListViewController>()));
    view()->addSubview(scrollView_);
    selectedIndex_ = 0;

    // The dots sit over the lower end of the strip, just above the info panel. At a vertical scale
    // of 1 they start at 222 + 5 = 227 and end at 243 with the panel at 245; on a short screen
    // they run from 218 to 234 with the panel at 235.
    const double pageY = strip.size.height + (d::small() ? -4 : 5) * ZelScreenMetrics::scaleY();
    pageControl_ = ui::PageControl::createWithFrame({0, pageY, W, 16});
    pageControl_->setNumberOfPages(static_cast<long>(cardArray_.size()));
    pageControl_->setCurrentPage(0);
    pageControl_->setPageIndicatorTintColor(qorinColor::hexColor("#dadada"));
    pageControl_->setCurrentPageIndicatorTintColor(qorinColor::hexColor("#626161"));
    std::weak_ptr<FfpListViewController> weak = self<FfpListViewController>();
    // A tap on the dots only moves the strip. The scroll events that follow reach
    // scrollViewDidScroll, which changes the selected card.
    pageControl_->addTarget(
        [weak](ui::Control&) {
            auto me = weak.lock();
            if (!me) return;
            me->scrollView_->setContentOffset(
                {static_cast<double>(me->pageControl_->currentPage()) * me->scrollView_->bounds().size.width, 0}, true);
        },
        ui::ControlEventValueChanged);
    view()->addSubview(pageControl_);

    updateScrollView();
    updateInfoView();
    // The panel stays hidden, even with stored cards, until a list reply with cards calls
    // setStripVisible(true).
    infoView_->setHidden(true);
}

// Without stored cards userFfp_ stays null, and updateInfoView then leaves the panel as it is.
void FfpListViewController::initData() {
    cardArray_ = FfpDataManager::cardsFrom(FfpDataManager::storedList());
    if (!cardArray_.empty()) userFfp_ = cardArray_.front();
}

// Lays out the panel from top to bottom, each offset building on the one before; top is in design
// points and is scaled here. The views are filled later by updateInfoView.
void FfpListViewController::initInfoView(double top) {
    namespace d = ffp_pager_detail;
    const double W = ZelScreenMetrics::screenWidth();
    const double sy = ZelScreenMetrics::scaleY();
    const double T = top * sy;
    infoView_ = ui::View::createWithFrame({0, T, W, std::max(0.0, view()->bounds().size.height - T)});
    infoView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(infoView_);
    std::weak_ptr<FfpListViewController> weak = self<FfpListViewController>();

    const double y0 = d::pick(25, 20);
    titleLabel_ = d::label(30, y0, 290, 46, 20, "#454545");
    d::onTap(titleLabel_, [weak] {
        if (auto me = weak.lock()) me->airTap();
    });
    infoView_->addSubview(titleLabel_);
    arrowView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow_gray.png"));
    arrowView_->setFrame(AdaptiveRectMake(303.5, y0 + 16, 7, 14));
    infoView_->addSubview(arrowView_);
    auto separator = ui::View::createWithFrame(AdaptiveRectMake(30, y0 + 45, 260, 1));
    separator->setBackgroundColor(qorinColor::hexColor("#cdcdce"));
    infoView_->addSubview(separator);

    const double doneTop = y0 + d::pick(70, 56);
    doneLabel_ = d::label(30, doneTop, 200, 11, 11, "#454545");
    doneLabel_->setText("已积里程");
    infoView_->addSubview(doneLabel_);
    freshView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("ffp_fresh.png"));
    const cg::Rect fresh = AdaptiveRectMake(0, doneTop + 10, 28, 28);
    // The icon is placed from the right edge of the screen, so only the vertical position and the
    // size come from the adaptive rectangle.
    freshView_->setFrame({W - 56 * ZelScreenMetrics::scaleX(), fresh.origin.y, fresh.size.width, fresh.size.height});
    d::onTap(freshView_, [weak] {
        if (auto me = weak.lock()) me->freshTap();
    });
    infoView_->addSubview(freshView_);

    const double valueTop = doneTop + 11 + d::pick(10, 5);
    doneValueLabel_ = d::label(30, valueTop, 200, 20, 20, "#8f55bc");
    infoView_->addSubview(doneValueLabel_);

    allLine_ = ui::View::createWithFrame(AdaptiveRectMake(30, valueTop + 20 + d::pick(20, 10), d::kLineLength, 2));
    allLine_->setBackgroundColor(ui::Color::clearColor());
    // The circles and the plane are centred on a line only 2 points high and reach beyond it, so
    // clipping would cut them off.
    allLine_->setClipsToBounds(false);
    doneLine_ = ui::View::createWithFrame(cg::RectZero);
    doneLine_->setBackgroundColor(qorinColor::hexColor("#8f55bc"));
    updateLine_ = ui::View::createWithFrame(cg::RectZero);
    updateLine_->setBackgroundColor(qorinColor::hexColor("#cdcdce"));
    startCircle_ = d::dot("#8f55bc");
    endCircle_ = d::dot("#cdcdce");
    airImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("ffp_fly.png"));
    airImageView_->setFrame({0, 0, 16, 16});
    for (const auto& v : {doneLine_, updateLine_, startCircle_, endCircle_}) allLine_->addSubview(v);
    // Added last, so that the plane is drawn over both parts of the line and the circles.
    allLine_->addSubview(airImageView_);
    infoView_->addSubview(allLine_);

    const double updateTop = valueTop + 20 + d::pick(55, 25);
    updateLabel_ = d::label(30, updateTop, 200, 11, 11, "#454545");
    updateLabel_->setText("升级还需");
    infoView_->addSubview(updateLabel_);
    updateValueLabel_ = d::label(30, updateTop + 11 + d::pick(10, 5), 200, 20, 20, "#454545");
    infoView_->addSubview(updateValueLabel_);

    // The button shares its place with the upgrade caption and value; updateInfoView shows either
    // the button or those two labels and also gives the button its final frame.
    bt_ = std::make_shared<RoundRectTitleButton>();
    bt_->initWithFrame(RoundRectTitleButton::defaultRectAtTop((updateTop + (d::small() ? 0 : 20)) * sy));
    bt_->setTitle(std::string("点击刷新里程"), ui::ControlStateNormal);
    zelAddAction(*bt_, zelAction(self<FfpListViewController>(), &FfpListViewController::buttonClicked));
    infoView_->addSubview(bt_);
    // Until the first fill the collected part is 60 % of the line.
    const double len = allLine_->bounds().size.width;
    doneLine_->setFrame({0, 0, len * 0.6, 2});
    updateLine_->setFrame({len * 0.6, 0, len * 0.4, 2});
    startCircle_->setCenter({0, 1});
    endCircle_->setCenter({len, 1});
    airImageView_->setCenter({len * 0.6, 1});
}

// Fills the panel from userFfp_ and may be called again at any time after initInfoView. Without a
// card it changes nothing.
void FfpListViewController::updateInfoView() {
    const auto& c = userFfp_;
    if (!c) return;
    titleLabel_->setText(c->ffpDesc);
    freshView_->setHidden(c->isNewRefreshFFP != "1");
    // Unknown miles hide the whole line and show a question mark, so that they are not taken for
    // zero miles.
    const bool noMiles = CommonUtil::isNullOrEmptyString(c->ffpMileage);
    for (const auto& v : {allLine_, startCircle_, endCircle_}) v->setHidden(noMiles);
    airImageView_->setHidden(noMiles);
    if (noMiles) {
        doneValueLabel_->setText("? 公里");
    } else {
        doneValueLabel_->setText(c->ffpMileage);
        // Drawn within the line whatever the share says.
        const double len = allLine_->bounds().size.width;
        // ffpToUpStageMileage is used as a share of the line, not as a number of miles. With a
        // line of 260 a share of 0.25 gives 65 purple and 195 grey points with the plane at 65; a
        // share of 1.3 is cut to 1 and fills the line.
        const double done = len * std::clamp(static_cast<double>(c->ffpToUpStageMileage), 0.0, 1.0);
        doneLine_->setFrame({0, 0, done, 2});
        updateLine_->setFrame({done, 0, len - done, 2});
        airImageView_->setCenter({done, 1});
    }
    // The number only decides the case; the label shows the text as received. A value of 1200
    // shows the miles still needed, while an empty or zero value brings up the button.
    const ns::Value up(c->upStageMileage);
    if (!CommonUtil::isNullOrEmptyString(c->upStageMileage) && up.integerValue() > 0) {
        bt_->setHidden(true);
        updateLabel_->setHidden(false);
        updateValueLabel_->setHidden(false);
        updateValueLabel_->setText(c->upStageMileage + "公里");
    } else {
        bt_->setHidden(false);
        bt_->setFrame(AdaptiveRectMake(38.5, ffp_pager_detail::pick(215, 133), 244.5, 38.5));
        updateButtonByFfp(*c);
        updateLabel_->setHidden(true);
        updateValueLabel_->setHidden(true);
    }
}

// The title comes from the card and the tap's effect from pagerReaction in buttonClicked, so the
// two mappings in ffpCalls have to agree for each status.
void FfpListViewController::updateButtonByFfp(const UserFfp& card) {
    bt_->setTitle(ffpCalls::pagerButtonTitle(card), ui::ControlStateNormal);
}

// Rebuilds all the pictures from cardArray_. It has to run whenever the array is replaced, because
// each tap handler keeps the index its picture had when it was built.
void FfpListViewController::updateScrollView() {
    // Loops over a copy, since removing a view changes the strip's own list of subviews.
    for (const auto& v : std::vector<ui::ViewPtr>(scrollView_->subviews())) v->removeFromSuperview();
    const double width = scrollView_->bounds().size.width;
    std::weak_ptr<FfpListViewController> weak = self<FfpListViewController>();
    for (std::size_t i = 0; i < cardArray_.size(); ++i) {
        const cg::Rect r = AdaptiveRectMake(10, 17, 260, 165);
        auto picture = std::make_shared<TTTableImageItem>();
        // Paging stops at multiples of the strip's width, so each picture is offset by whole
        // widths. At a width of 280 and a scale of 1 the third picture starts at 2 * 280 + 10 =
        // 570.
        picture->initWithFrame({static_cast<double>(i) * width + r.origin.x, r.origin.y, r.size.width, r.size.height});
        picture->layer()->setCornerRadius(5);
        picture->setClipsToBounds(true);
        picture->setTag(static_cast<long>(i));
        const long index = static_cast<long>(i);
        ffp_pager_detail::onTap(picture, [weak, index] {
            if (auto me = weak.lock()) me->imageTap(index);
        });
        picture->loadURL(cardArray_[i]->ffpIOSPicUrl, ui::Image::imageNamed("ffp_zel_card.png"));
        scrollView_->addSubview(picture);
    }
    pageControl_->setNumberOfPages(static_cast<long>(cardArray_.size()));
    scrollView_->setContentSize({width * static_cast<double>(cardArray_.size()), scrollView_->bounds().size.height});
}

// Starts a new round of polling. The flag and the counter are set before getFfplist, which reads
// the counter and may clear the flag.
void FfpListViewController::viewWillAppear(bool animated) {
    FfpScreen::viewWillAppear(animated);
    isRefreshable_ = true;
    requestCount_ = 0;
    getFfplist();
}

// From here on a late reply can no longer schedule another request; one already scheduled is
// cancelled in viewDidDisappear.
void FfpListViewController::viewWillDisappear(bool animated) {
    FfpScreen::viewWillDisappear(animated);
    isRefreshable_ = false;
}

void FfpListViewController::viewDidDisappear(bool animated) {
    FfpScreen::viewDidDisappear(animated);
    isRefreshable_ = false;
    ns::RunLoop::main().cancelPreviousPerformRequests(this);
}

// needFresh_ is cleared with each request, so polling goes on only if a later reply again reports
// a card with status 2.
void FfpListViewController::getFfplist() {
    needFresh_ = false;
    send(ffpCalls::kFfpList, ns::Value::dictionary({{"resourceVersion", "1"}}), 0);
    // Tested before the count goes up, so the request that brings the count to kRequestLimit still
    // goes out but no further one is scheduled after it. The counter is static and thus shared by
    // all instances.
    if (requestCount_ >= kRequestLimit - 1) isRefreshable_ = false;
    ++requestCount_;
}

// Schedules the next list request if a card is still updating and polling is allowed. Callers set
// needFresh_ first; otherwise the call does nothing.
void FfpListViewController::preReFresh() {
    if (!needFresh_ || !isRefreshable_) return;
    auto& loop = ns::RunLoop::main();
    // One pending request at most.
    loop.cancelPreviousPerformRequests(this, ffp_pager_detail::kRepollKey);
    std::weak_ptr<FfpListViewController> weak = self<FfpListViewController>();
    loop.performAfterDelay(self<FfpListViewController>(), ffp_pager_detail::kRepollKey, kRepollSeconds, [weak] {
        if (auto me = weak.lock()) me->getFfplist();
    });
}

void FfpListViewController::setStripVisible(bool visible) {
    infoView_->setHidden(!visible);
    scrollView_->setHidden(!visible);
    pageControl_->setHidden(!visible);
}

void FfpListViewController::replyArrived(long api, const ns::Value& reply) {
    switch (api) {
        case ffpCalls::kFfpList:
            getFfplistSuccess(reply);
            break;
        case ffpCalls::kFfpMile:
        case ffpCalls::kFfpMileSyn:
            updateFfpMileSuccess(api, reply);
            break;
        case ffpCalls::kDeleteFfp:
            deleteFfpSuccess(reply);
            break;
        default:
            break;
    }
}

// A failed list call is only logged. No repeat is scheduled here, so the cards stay as they are.
void FfpListViewController::callEnded(long api, bool cancelled) {
    if (api == ffpCalls::kFfpList && !cancelled) ns::logDebug(" API_GETFFPLIST failure\n");
}

// Takes over a new list, or only continues polling, by the value of "filtered": 0 replaces and
// stores the cards, 1 leaves them alone, and other values are ignored. The size text is updated in
// each of these cases.
void FfpListViewController::getFfplistSuccess(const ns::Value& reply) {
    // A failure keeps the cards on show.
    const auto data = ffpCalls::cardListData(reply);
    if (!data) return;
    const ns::Value& pdata = *data;
    sizeInfo_ = pdata["sizeInfo"].isNil() ? std::string() : pdata["sizeInfo"].stringValue();
    sizeInfoLabel_->setText(sizeInfo_);
    const ns::Value& list = pdata["list"];
    const long filtered = pdata["filtered"].integerValue();
    auto fresh = FfpDataManager::cardsFrom(list);
    // A single card with status 2 is enough to keep polling.
    const bool updating = std::any_of(fresh.begin(), fresh.end(), [](const UserFfpPtr& c) { return c->status == 2; });
    if (filtered == 1) {
        if (updating) needFresh_ = true;
        preReFresh();
        return;
    }
    if (filtered != 0) return;
    if (!fresh.empty()) {
        cardArray_ = fresh;
        if (updating) needFresh_ = true;
    }
    // The store is written even for an empty list, so deleted cards do not come back from it at
    // the next start of this screen. A list that is no array is stored as an empty one.
    FfpDataManager::sharedInstance()->saveFfpList(list.isArray() ? list : ns::Value::emptyArray());
    // With no card left the panel, strip and dots are hidden. Clearing userFfp_ makes the refresh
    // and delete actions return early.
    if (fresh.empty()) {
        setStripVisible(false);
        userFfp_ = nullptr;
        return;
    }
    setStripVisible(true);
    // The selection survives a refresh by its index, falling back to the first card when the list
    // became shorter: index 3 with two cards gives the first. userFfp_ must point into the new
    // array, because later code compares cards by pointer.
    userFfp_ = selectedIndex_ >= 0 && selectedIndex_ < static_cast<long>(cardArray_.size())
                   ? cardArray_[static_cast<std::size_t>(selectedIndex_)]
                   : cardArray_.front();
    updateInfoView();
    updateScrollView();
    preReFresh();
}

UserFfpPtr FfpListViewController::cardWithFid(std::int64_t fid) const {
    for (const auto& c : cardArray_)
        if (c->fid == fid) return c;
    return nullptr;
}

// Handles the replies of both miles calls. The card is looked up by the id noted when the call was
// sent; if it has left the list meanwhile, the reply is dropped.
void FfpListViewController::updateFfpMileSuccess(long api, const ns::Value& reply) {
    const auto data = ffpCalls::milesData(reply);
    if (!data) return;
    auto card = cardWithFid(refreshedFid_);
    if (!card) return;
    const long s = *ffpCalls::status(*data);
    // Status 7 on the call for cards with a verification code opens the code dialog. The card's
    // own status is left unchanged.
    if (api == ffpCalls::kFfpMileSyn && s == 7) {
        showAction();
        return;
    }
    // A refused login leads to the miles page: directly for the verification code call, otherwise
    // after the user confirms the password alert.
    if (s == -1) {
        if (api == ffpCalls::kFfpMileSyn) {
            const auto at = std::find(cardArray_.begin(), cardArray_.end(), card);
            showSelectFfpMile(static_cast<long>(at - cardArray_.begin()));
            return;
        }
        auto alert = UIAlertViewUtil::showAlertViewWithTitle(
            std::nullopt, std::string("请核对密码"),
            std::weak_ptr<ui::AlertViewDelegate>(self<FfpListViewController>()), std::string("取消"), {"确定"});
        alert->setTag(kPasswordAlertTag);
        return;
    }
    card->status = s;
    // Only the card on show needs redrawing, and only for the statuses 4 and 2; for another card
    // the new status shows once the user pages to it.
    if (card == userFfp_ && (s == 4 || s == 2)) updateInfoView();
    if (s == 2) {
        needFresh_ = true;
        preReFresh();
    }
}

// The card is not removed locally. The list is requested again and its reply updates the array,
// the store and the views.
void FfpListViewController::deleteFfpSuccess(const ns::Value& reply) {
    if (ffpCalls::cardDeleted(reply)) getFfplist();
}

// Runs for drags as well as for the animated move started by the dots, and keeps the index, the
// dots and the panel together.
void FfpListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    const double width = scroll.bounds().size.width;
    if (width <= 0) return;
    // Rounds to the nearest page: at a width of 280 an offset of 130 still gives page 0, while 150
    // gives page 1. The check above prevents a division by zero before layout.
    selectedIndex_ = std::lround(scroll.contentOffset().x / width);
    if (selectedIndex_ != pageControl_->currentPage()) {
        pageControl_->setCurrentPage(selectedIndex_);
        pageControl_->updateCurrentPageDisplay();
    }
    const long page = pageControl_->currentPage();
    // The bounds check covers an empty list. The pointer comparison limits the redraw to a real
    // change of card, as this method runs many times during one swipe.
    if (page >= 0 && page < static_cast<long>(cardArray_.size()) &&
        cardArray_[static_cast<std::size_t>(page)] != userFfp_) {
        userFfp_ = cardArray_[static_cast<std::size_t>(page)];
        updateInfoView();
    }
}

void FfpListViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
    pageControl_->updateCurrentPageDisplay();
}

void FfpListViewController::openCard(const UserFfpPtr& card) { push(ffpCalls::makeCardPage(card)); }

// The index is remembered because the list is requested again on return, and its reply picks the
// card on show by selectedIndex_.
void FfpListViewController::imageTap(long index) {
    if (index < 0 || index >= static_cast<long>(cardArray_.size())) return;
    selectedIndex_ = index;
    userFfp_ = cardArray_[static_cast<std::size_t>(index)];
    openCard(userFfp_);
}

void FfpListViewController::airTap() { openCard(userFfp_); }

void FfpListViewController::freshTap() { updateFfpInfo(); }

// What the button does depends on the status of the selected card. The delete case only asks here;
// the request goes out from the alert's callback.
void FfpListViewController::buttonClicked() {
    if (!userFfp_) return;
    switch (ffpCalls::pagerReaction(userFfp_->status)) {
        case ffpCalls::Reaction::AskMiles:
            updateFfpInfo();
            break;
        case ffpCalls::Reaction::LogQuerying:
            ns::logDebug("查询中\n");
            break;
        case ffpCalls::Reaction::Password:
            showSelectFfpMile(selectedIndex_);
            break;
        case ffpCalls::Reaction::ConfirmDelete:
            fixCard();
            break;
        default:
            break;
    }
}

// Asks for new miles of the selected card. The id is noted first so that updateFfpMileSuccess can
// find the card, and ifNeedVeriCode picks the call, which in turn decides how statuses 7 and -1
// are handled.
void FfpListViewController::updateFfpInfo() {
    if (!userFfp_) return;
    refreshedFid_ = userFfp_->fid;
    FfpDataManager::sharedInstance()->setUpdateStatus(1, *userFfp_);
    send(userFfp_->ifNeedVeriCode ? ffpCalls::kFfpMileSyn : ffpCalls::kFfpMile,
         ns::Value::dictionary({{"ffpId", userFfp_->fidText()}}), 2);
}

void FfpListViewController::showSelectFfpMile(long index) {
    if (index < 0 || index >= static_cast<long>(cardArray_.size())) return;
    push(screenForCard<FfpMileViewController>(cardArray_[static_cast<std::size_t>(index)]));
}

// Asks whether to delete the selected card; the tag tells the shared alert callback which question
// was answered.
void FfpListViewController::fixCard() {
    if (!userFfp_) return;
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(
        std::nullopt, std::string("确定要删除吗？"),
        std::weak_ptr<ui::AlertViewDelegate>(self<FfpListViewController>()), std::string("取消"), {"确定"});
    alert->setTag(kDeleteAlertTag);
}

// Index 0 is the cancel button, so only index 1, the confirmation, goes on.
void FfpListViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (index != 1) return;
    if (alert.tag() == kPasswordAlertTag) {
        // Looked up again by id, since a list reply may have replaced the array while the alert
        // was open.
        if (auto card = cardWithFid(refreshedFid_)) {
            const auto at = std::find(cardArray_.begin(), cardArray_.end(), card);
            showSelectFfpMile(static_cast<long>(at - cardArray_.begin()));
        }
    } else if (alert.tag() == kDeleteAlertTag && userFfp_) {
        send(ffpCalls::kDeleteFfp, ns::Value::dictionary({{"ffpId", userFfp_->fid}}), 0);
    }
}

void FfpListViewController::addCard() { push(FfpTypeListViewController::create()); }

void FfpListViewController::onBack() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void FfpListViewController::showAction() {
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<long>(cardArray_.size()) || !userFfp_) return;
    codeDialog_.show(self<FfpListViewController>(), *cardArray_[static_cast<std::size_t>(selectedIndex_)]);
}

// Sends the typed code as a new miles request for the selected card. Without a code the dialog
// stays open. The parameters are read from the dialog before it closes, and refreshedFid_ is set
// as in updateFfpInfo so that the reply finds its card.
void FfpListViewController::subumitPopView() {
    const auto code = codeDialog_.typedCode();
    if (!code) return;
    if (selectedIndex_ >= 0 && selectedIndex_ < static_cast<long>(cardArray_.size())) {
        const auto& card = cardArray_[static_cast<std::size_t>(selectedIndex_)];
        refreshedFid_ = card->fid;
        FfpDataManager::sharedInstance()->setUpdateStatus(1, *card);
        send(ffpCalls::kFfpMileSyn, codeDialog_.refreshParams(*card, *code), 2);
    }
    codeDialog_.close();
}

std::optional<bool> FfpListViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}
